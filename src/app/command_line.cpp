/*
 * Turns the program's argument list into one CommandLine: an action, with either a text to print
 * or the data of a start or an export. parseCommandLine registers its own options and Qt's, lets
 * QCommandLineParser split the words, and then checks the combinations and value ranges that the
 * parser knows nothing about. The checks run in a fixed order and the first one that fails decides
 * the message. Nothing is printed, opened or drawn here; help and error texts are only returned,
 * ending in a newline.
 */
#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lorimund {

namespace {

// The options QGuiApplication and QApplication take from every program's
// command line, and the ones among them that take a value.
const char *const qtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
    "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon",
    "session", "display", "name", "visual", "ncols", "cmap", "style", "stylesheet",
};
// Registered without a value, so the word after -reverse stays an argument of its own, for
// instance the collection file.
const char *const qtFlagOptions[] = {"reverse", "nograb", "dograb", "widgetcount", "testability"};

// Builds the help in two passes: the first joins the names of each option and finds the widest,
// the second pads them so that the descriptions line up. Only the options passed in appear, so
// Qt's own stay out of the help.
QString formatHelp(const QString &program, const QList<QCommandLineOption> &options)
{
    QString text = QStringLiteral("Aufruf: %1 [Optionen] [Sammlungsdatei]\n"
                                  "Lorimund 2 zeichnet Graphen von Funktionen und ebenen Kurven "
                                  "mit dynamischen Parametern.\n\nOptionen:\n")
                       .arg(program);
    QList<QString> names;
    // Ends as the length of the longest joined name. With "--schwarzweiss" (14 characters) as the
    // longest, each name is padded to 16, so "-h, --help" (10) is followed by 6 blanks.
    qsizetype width = 0;
    for (const QCommandLineOption &option : options) {
        QStringList forms;
        for (const QString &n : option.names())
            forms << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        // One string per option in the same order as the list, because the second loop uses one
        // index for both.
        names << forms.join(QStringLiteral(", "));
        width = std::max(width, names.last().size());
    }
    for (qsizetype i = 0; i < options.size(); ++i)
        text += QStringLiteral("  ") + names[i].leftJustified(width + 2) + options[i].description() + u'\n';
    text += QStringLiteral("\nOhne Optionen startet das Programm mit der Sammlung und den Einstellungen "
                           "des letzten Laufs. Eine angegebene Sammlungsdatei öffnet es danach wie "
                           "\"Datei - Öffnen\".\n"
                           "Mit --export zeichnet es die Graphik des letzten Laufs (oder den Eintrag der "
                           "angegebenen Sammlungsdatei) ohne Fenster und schreibt nur diese eine Datei.\n");
    return text;
}

// The first argument that gives a value (--version=1) to an option that takes none.
QString flagWithValue(const QStringList &arguments, const QList<QCommandLineOption> &shown)
{
    QStringList flags;
    for (const QCommandLineOption &option : shown)
        flags << option.names();
    for (const char *name : qtFlagOptions)
        flags << QString::fromLatin1(name);
    // Starts at 1 because argument 0 is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // After a bare "--" the parser takes everything as positional, so a file name such as
        // "-a=b" there is no option.
        if (a == QStringLiteral("--"))
            break;
        const qsizetype eq = a.indexOf(u'=');
        if (!a.startsWith(u'-') || eq < 0)
            continue;
        // For "--version=1" the sign is at 9, so this takes "--version" and the loop strips it to
        // "version", the form in which the names are stored. One dash or two makes no difference,
        // as in the parser.
        QString name = a.left(eq);
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        // Returned with its dashes, so the message repeats the option as it was typed.
        if (flags.contains(name))
            return a.left(eq);
    }
    // An empty result tells the caller that no argument matched.
    return {};
}

} // namespace

// Parse errors come first, then help, version, the number of files and finally the export options.
// A new option has to be added to the shown list and, if it only makes sense for an export, to the
// list that is refused without --export.
CommandLine parseCommandLine(const QStringList &arguments, const QString &version)
{
    // Without a path, so messages begin with "lorimund" even when the program was started as
    // "/usr/bin/lorimund".
    const QString program = arguments.isEmpty() ? QStringLiteral("lorimund")
                                                : QFileInfo(arguments.first()).fileName();
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("zeigt diese Hilfe an"));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("zeigt die Versionsnummer an"));
    // The last argument names the value, and its presence is what makes the parser expect one.
    // Options built without it, such as --legende, are plain switches.
    const QCommandLineOption exportOption(QStringLiteral("export"),
                                          QStringLiteral("schreibt die Graphik ohne Fenster in die Datei (.png, .svg "
                                                         "oder .pdf) und beendet das Programm"),
                                          QStringLiteral("datei"));
    const QCommandLineOption sizeOption(QStringLiteral("groesse"),
                                        QStringLiteral("Größe des Bildes, z. B. 160x120mm oder 1600x1200px "
                                                       "(ohne: wie am Bildschirm)"),
                                        QStringLiteral("BxH"));
    const QCommandLineOption scaleOption(QStringLiteral("massstab"),
                                         QStringLiteral("1 Einheit = so viele cm auf dem Papier, z. B. 1cm "
                                                        "(x und y getrennt: 1cm:2cm)"),
                                         QStringLiteral("laenge"));
    const QCommandLineOption dpiOption(QStringLiteral("dpi"),
                                       QStringLiteral("Auflösung eines PNG-Bildes in Punkten je Zoll (Vorgabe 300)"),
                                       QStringLiteral("zahl"));
    const QCommandLineOption legendOption(QStringLiteral("legende"),
                                          QStringLiteral("mit Legende: Name und Term jedes sichtbaren Graphen"));
    const QCommandLineOption monoOption(QStringLiteral("schwarzweiss"),
                                        QStringLiteral("schwarzweiß: Linienarten statt Farben, Gitter hellgrau"));
    const QCommandLineOption entryOption(QStringLiteral("eintrag"),
                                         QStringLiteral("der Eintrag der angegebenen Sammlungsdatei, der gezeichnet "
                                                        "wird (ohne: der erste)"),
                                         QStringLiteral("name"));
    const QCommandLineOption animationOption(QStringLiteral("animation"),
                                             QStringLiteral("schreibt mit --export eine Animation (.gif oder .mp4), "
                                                            "in der der Parameter läuft"),
                                             QStringLiteral("parameter"));
    const QCommandLineOption fromOption(QStringLiteral("von"),
                                        QStringLiteral("Startwert des Parameters (ohne: die untere Grenze des Reglers)"),
                                        QStringLiteral("zahl"));
    const QCommandLineOption toOption(QStringLiteral("bis"),
                                      QStringLiteral("Endwert des Parameters (ohne: die obere Grenze des Reglers)"),
                                      QStringLiteral("zahl"));
    const QCommandLineOption framesOption(QStringLiteral("bilder"),
                                          QStringLiteral("Anzahl der Bilder, 1 bis 2000 (ohne: nach der Schrittweite "
                                                         "des Timers)"),
                                          QStringLiteral("zahl"));
    const QCommandLineOption fpsOption(QStringLiteral("bildrate"),
                                       QStringLiteral("Bilder je Sekunde der Animation, 1 bis 50 (Vorgabe 25)"),
                                       QStringLiteral("zahl"));
    const QCommandLineOption valueOption(QStringLiteral("wert"),
                                         QStringLiteral("schreibt den Wert des Parameters in die Ecke der Animation"));
    // This list feeds the parser, the help text and flagWithValue; its order is the order of the
    // lines in the help.
    const QList<QCommandLineOption> shown{help,        versionOption,   exportOption, sizeOption,   scaleOption,
                                          dpiOption,   legendOption,    monoOption,   entryOption,  animationOption,
                                          fromOption,  toOption,        framesOption, fpsOption,    valueOption};

    QCommandLineParser parser;
    // Qt's options are written with one dash (-platform xcb): read them as words, not as letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(shown);
    for (const char *name : qtValueOptions) {
        // Needs a value name: without it "xcb" in "-platform xcb" would count as a positional
        // argument and be taken for the collection file.
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("wert"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char *name : qtFlagOptions) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    CommandLine result;
    const QString hint = QStringLiteral("\"%1 --help\" zeigt die möglichen Optionen.\n").arg(program);
    // The parser expects the program's name as first element, so an empty list is replaced by that
    // name alone. This parses without error, and so arguments.last() below is never reached with
    // an empty list.
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments)) {
        QString what;
        // Unknown names are asked for first because the parser reports them by name; the other
        // failures have to be worked out from the arguments.
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
            what = QStringLiteral("Unbekannte Option: %1")
                       .arg((unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"))
                            + unknown.first());
        else if (const QString flag = flagWithValue(arguments, shown); !flag.isEmpty())
            what = QStringLiteral("Die Option %1 hat keinen Wert").arg(flag);
        else
            // The only failure left: an option that needs a value ends the line.
            what = QStringLiteral("Der Option %1 fehlt ihr Wert").arg(arguments.last());
        result.action = CommandLine::Action::Error;
        result.text = QStringLiteral("%1: %2\n").arg(program, what) + hint;
        return result;
    }
    // Help wins over the version, and both win over the checks below: "--help a b" shows the help
    // although two files are given.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        result.text = formatHelp(program, shown);
        return result;
    }
    if (parser.isSet(versionOption)) {
        result.action = CommandLine::Action::Version;
        result.text = QStringLiteral("Lorimund %1\n").arg(version);
        return result;
    }
    // The program's name is not among them; what remains can only be the collection file.
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.action = CommandLine::Action::Error;
        result.text = QStringLiteral("%1: Es kann nur eine Sammlungsdatei angegeben werden, nicht %2\n")
                          .arg(program)
                          .arg(files.size())
            + hint;
        return result;
    }
    if (!files.isEmpty())
        result.collectionFile = files.first();
    // Starts from a fresh CommandLine instead of changing the result, so an error carries none of
    // the file names or export values read so far.
    const auto fail = [&](const QString &what) {
        CommandLine error;
        error.action = CommandLine::Action::Error;
        error.text = QStringLiteral("%1: %2\n").arg(program, what) + hint;
        return error;
    };
    // An ordinary start: the result keeps its default action, with the collection file if one was
    // given. Options that would have no effect here are refused by name instead of being ignored.
    if (!parser.isSet(exportOption)) {
        for (const QCommandLineOption *o : {&sizeOption, &scaleOption, &dpiOption, &legendOption, &monoOption,
                                            &entryOption, &animationOption, &fromOption, &toOption, &framesOption,
                                            &fpsOption, &valueOption})
            if (parser.isSet(*o))
                return fail(QStringLiteral("Die Option --%1 gilt nur zusammen mit --export").arg(o->names().first()));
        return result;
    }
    result.action = CommandLine::Action::Export;
    // If --export is given several times, the parser returns the last value.
    result.exportFile = parser.value(exportOption);
    // A reference into the result: parseSize, parseScale and the assignments below fill the
    // returned options directly.
    ExportOptions &o = result.exportOptions;
    AnimationRequest::Format animationFormat{};
    const bool animationFile = animationFormatForFile(result.exportFile, animationFormat);
    // Either sign of an animation, the option or the file's ending, leads in here, so that a
    // mismatch gets its own message: "--export a.gif" lacks --animation, and "--animation a
    // --export a.png" has the wrong ending. The format found is used only for this test and is not
    // stored.
    if (parser.isSet(animationOption) || animationFile) {
        if (!parser.isSet(animationOption))
            return fail(QStringLiteral("Eine Animation (.gif oder .mp4) braucht --animation mit dem Namen des "
                                       "Parameters"));
        if (!animationFile)
            return fail(QStringLiteral("Eine Animation wird als .gif oder .mp4 geschrieben, nicht als „%1“")
                            .arg(result.exportFile));
        for (const QCommandLineOption *option : {&scaleOption, &dpiOption})
            if (parser.isSet(*option))
                return fail(QStringLiteral("Die Option --%1 gilt nicht für Animationen").arg(option->names().first()));
        AnimationByName &a = result.animation;
        // Must not stay empty: further down a non-empty parameter is what marks the export as an
        // animation and skips the check for image endings.
        a.parameter = parser.value(animationOption).trimmed();
        if (a.parameter.isEmpty())
            return fail(QStringLiteral("Der Option --animation fehlt der Name des Parameters"));
        const auto number = [&parser](const QCommandLineOption &option) -> std::optional<double> {
            QString text = parser.value(option).trimmed();
            text.replace(u',', u'.');
            bool ok = false;
            const double v = text.toDouble(&ok);
            return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
        };
        // A limit that was not given keeps its default, so it can be told apart from a given 0.
        // The two are not compared with each other: a run from 5 to 1 passes here.
        for (const auto &[option, value] : {std::pair{&fromOption, &a.from}, std::pair{&toOption, &a.to}}) {
            if (!parser.isSet(*option))
                continue;
            *value = number(*option);
            if (!*value)
                return fail(QStringLiteral("Der Wert „%1“ von --%2 ist keine Zahl")
                                .arg(parser.value(*option), option->names().first()));
        }
        // Both bounds are included, and out is written only on success. toInt takes whole numbers
        // only, so "25.0" is refused like a value out of range.
        const auto whole = [&](const QCommandLineOption &option, int lo, int hi, int &out) {
            bool ok = false;
            const int v = parser.value(option).trimmed().toInt(&ok);
            if (!ok || v < lo || v > hi)
                return false;
            out = v;
            return true;
        };
        if (parser.isSet(framesOption) && !whole(framesOption, 1, kMaxAnimationFrames, a.frames))
            return fail(QStringLiteral("Die Bilderzahl „%1“ ist keine ganze Zahl von 1 bis %2")
                            .arg(parser.value(framesOption))
                            .arg(kMaxAnimationFrames));
        if (parser.isSet(fpsOption) && !whole(fpsOption, kMinAnimationFps, kMaxAnimationFps, a.fps))
            return fail(QStringLiteral("Die Bildrate „%1“ ist keine ganze Zahl von %2 bis %3")
                            .arg(parser.value(fpsOption))
                            .arg(kMinAnimationFps)
                            .arg(kMaxAnimationFps));
        a.showValue = parser.isSet(valueOption);
        // A size in millimetres parses but is refused for an animation. The side limit is tested
        // only after that, when the pixel fields hold the parsed values; each side is checked by
        // itself.
        if (parser.isSet(sizeOption)) {
            if (!parseSize(parser.value(sizeOption), o) || o.size != ExportOptions::Size::Pixels)
                return fail(QStringLiteral("Die Größe „%1“ einer Animation ist nicht lesbar (Beispiel: 800x600px)")
                                .arg(parser.value(sizeOption)));
            if (o.widthPixels > kMaxAnimationSide || o.heightPixels > kMaxAnimationSide)
                return fail(QStringLiteral("Ein Bild der Animation kann höchstens %1 × %1 Pixel groß sein")
                                .arg(kMaxAnimationSide));
        }
    } else {
        // The counterpart for still images. --legende, --schwarzweiss and --eintrag are in neither
        // list of refusals and apply to both kinds of export.
        for (const QCommandLineOption *option : {&fromOption, &toOption, &framesOption, &fpsOption, &valueOption})
            if (parser.isSet(*option))
                return fail(
                    QStringLiteral("Die Option --%1 gilt nur zusammen mit --animation").arg(option->names().first()));
    }
    // Sets the image format from the file's ending. For an animation the call is skipped and
    // o.format keeps its default.
    if (result.animation.parameter.isEmpty() && !formatForFile(result.exportFile, o.format))
        return fail(QStringLiteral("Die Datei „%1“ hat keine bekannte Endung (.png, .svg oder .pdf)")
                        .arg(result.exportFile));
    // Tested before either value is parsed, since both parsers write into the same options.
    if (parser.isSet(sizeOption) && parser.isSet(scaleOption))
        return fail(QStringLiteral("Die Optionen --groesse und --massstab schließen einander aus"));
    // Here both units are allowed. For an animation the text is read a second time, after passing
    // the stricter check above.
    if (parser.isSet(sizeOption) && !parseSize(parser.value(sizeOption), o))
        return fail(QStringLiteral("Die Größe „%1“ ist nicht lesbar (Beispiele: 160x120mm, 1600x1200px)")
                        .arg(parser.value(sizeOption)));
    if (parser.isSet(scaleOption) && !parseScale(parser.value(scaleOption), o))
        return fail(QStringLiteral("Der Maßstab „%1“ ist nicht lesbar (Beispiele: 1cm, 0,5cm, 1cm:2cm)")
                        .arg(parser.value(scaleOption)));
    // Both ends of the range are included: 30 and 2400 pass, 29 does not. The file's ending plays
    // no part, so the option is also accepted for .svg and .pdf.
    if (parser.isSet(dpiOption)) {
        bool ok = false;
        const int dpi = parser.value(dpiOption).toInt(&ok);
        if (!ok || dpi < 30 || dpi > 2400)
            return fail(QStringLiteral("Die Auflösung „%1“ ist keine ganze Zahl von 30 bis 2400")
                            .arg(parser.value(dpiOption)));
        o.dpi = dpi;
    }
    o.legend = parser.isSet(legendOption);
    o.blackWhite = parser.isSet(monoOption);
    // The name refers to an entry of the given file, so it means nothing without one. Whether such
    // an entry exists is not checked here.
    if (parser.isSet(entryOption)) {
        if (result.collectionFile.isEmpty())
            return fail(QStringLiteral("Die Option --eintrag braucht eine Sammlungsdatei"));
        result.entry = parser.value(entryOption);
    }
    return result;
}

} // namespace lorimund
