#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>

namespace lorimund {

namespace {

// The options QGuiApplication and QApplication take from every program's
// command line, and the ones among them that take a value.
const char *const qtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
    "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon",
    "session", "display", "name", "visual", "ncols", "cmap", "style", "stylesheet",
};
const char *const qtFlagOptions[] = {"reverse", "nograb", "dograb", "widgetcount", "testability"};

QString formatHelp(const QString &program, const QList<QCommandLineOption> &options)
{
    QString text = QStringLiteral("Aufruf: %1 [Optionen]\n"
                                  "Lorimund 2 zeichnet Graphen von Funktionen und ebenen Kurven "
                                  "mit dynamischen Parametern.\n\nOptionen:\n")
                       .arg(program);
    QList<QString> names;
    qsizetype width = 0;
    for (const QCommandLineOption &option : options) {
        QStringList forms;
        for (const QString &n : option.names())
            forms << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        names << forms.join(QStringLiteral(", "));
        width = std::max(width, names.last().size());
    }
    for (qsizetype i = 0; i < options.size(); ++i)
        text += QStringLiteral("  ") + names[i].leftJustified(width + 2) + options[i].description() + u'\n';
    text += QStringLiteral("\nOhne Optionen startet das Programm mit der Sammlung und den Einstellungen "
                           "des letzten Laufs.\n");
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
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QStringLiteral("--"))
            break;
        const qsizetype eq = a.indexOf(u'=');
        if (!a.startsWith(u'-') || eq < 0)
            continue;
        QString name = a.left(eq);
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        if (flags.contains(name))
            return a.left(eq);
    }
    return {};
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QString &version)
{
    const QString program = arguments.isEmpty() ? QStringLiteral("lorimund")
                                                : QFileInfo(arguments.first()).fileName();
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("zeigt diese Hilfe an"));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("zeigt die Versionsnummer an"));
    const QList<QCommandLineOption> shown{help, versionOption};

    QCommandLineParser parser;
    // Qt's options are written with one dash (-platform xcb): read them as words, not as letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(shown);
    for (const char *name : qtValueOptions) {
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
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments)) {
        QString what;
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
    return result;
}

} // namespace lorimund
