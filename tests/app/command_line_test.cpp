/*
 * Checks how command-line arguments become an action (run, help, version, error or export) and the
 * data that goes with it. The tests go through parse(), which supplies a program name and a fixed
 * version, and then inspect the returned CommandLine. A table covers plain runs, help, version and
 * error messages; separate tests follow complete export and animation calls field by field,
 * including the values left when options are missing. The expected messages are German, so a
 * change of wording has to be followed here.
 */
#include "command_line.h"

#include <gtest/gtest.h>

using lorimund::CommandLine;
using lorimund::parseCommandLine;

namespace {

CommandLine parse(QStringList args)
{
    // The first entry of an argument list is the program itself, so the cases can list just what a
    // user types after it. The list is taken by value, which leaves the caller's copy unchanged.
    args.prepend(QStringLiteral("/usr/bin/lorimund"));
    // The version cases expect this number in "Lorimund 2.0.35", so both have to change together.
    return parseCommandLine(args, QStringLiteral("2.0.35"));
}

struct Case {
    // Becomes the suffix of the test name. GoogleTest needs it to be unique within the table and
    // made of letters and digits, without spaces or hyphens.
    const char *name;
    QStringList args;
    CommandLine::Action action;
    const char *textHas; // a piece of the printed text, or of the collection file for Run
};

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, AnswersAsExpected)
{
    const Case &c = GetParam();
    const CommandLine r = parse(c.args);
    EXPECT_EQ(r.action, c.action);
    // The branch follows the expected action, not the returned one. For Run the file name must
    // match exactly; for the others a fragment is enough, so the rest of a message may change
    // freely.
    if (c.action == CommandLine::Action::Run)
        EXPECT_EQ(r.collectionFile, QString::fromUtf8(c.textHas));
    else
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.textHas))) << r.text.toStdString();
}

using A = CommandLine::Action;
// Several rows fix which rule wins. Help beats version, but an unknown option beats help. "-hv" is
// read as one long option, hence the "--hv" in its message, and not as -h plus -v. In the Qt row
// "xcb" is consumed as the value of -platform, which leaves "a.txt" as the one collection file.
// The frame rows sit just outside the permitted 1 to 2000, at 0 and 2001.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    ::testing::Values(
        Case{"nothing", {}, A::Run, ""},
        Case{"collectionFile", {"Kurven.txt"}, A::Run, "Kurven.txt"},
        Case{"fileAfterDoubleDash", {"--", "-neu.txt"}, A::Run, "-neu.txt"},
        // Qt's own options stay QApplication's, with their values, in both spellings.
        Case{"qtOptionsWithValues", {"-platform", "xcb", "-style=fusion", "-reverse", "a.txt"}, A::Run, "a.txt"},
        Case{"sessionRestore", {"-session", "1234abcd"}, A::Run, ""},
        Case{"helpShort", {"-h"}, A::Help, "--version"},
        Case{"helpLong", {"--help"}, A::Help, "Aufruf: lorimund [Optionen]"},
        Case{"helpWins", {"--version", "--help"}, A::Help, "zeigt diese Hilfe an"},
        Case{"versionShort", {"-v"}, A::Version, "Lorimund 2.0.35\n"},
        Case{"versionLong", {"--version"}, A::Version, "Lorimund 2.0.35\n"},
        Case{"unknownLong", {"--drucken"}, A::Error, "lorimund: Unbekannte Option: --drucken\n"},
        Case{"unknownShort", {"-x"}, A::Error, "Unbekannte Option: -x"},
        Case{"unknownBeatsHelp", {"--help", "--neu"}, A::Error, "Unbekannte Option: --neu"},
        Case{"lettersAreNotSplit", {"-hv"}, A::Error, "Unbekannte Option: --hv"},
        Case{"valueMissing", {"-platform"}, A::Error, "Der Option -platform fehlt ihr Wert"},
        Case{"valueNotTaken", {"--version=2"}, A::Error, "Die Option --version hat keinen Wert"},
        Case{"twoFiles", {"a.txt", "b.txt"}, A::Error, "nur eine Sammlungsdatei"},
        Case{"exportWithoutFile", {"--export"}, A::Error, "Der Option --export fehlt ihr Wert"},
        Case{"exportUnknownFormat", {"--export", "bild.tif"}, A::Error, "keine bekannte Endung"},
        Case{"gifWithoutAnimation", {"--export", "bild.gif"}, A::Error, "braucht --animation"},
        Case{"animationAsPicture", {"--export", "bild.png", "--animation", "a"}, A::Error, "als .gif oder .mp4"},
        Case{"animationWithoutExport", {"--animation", "a"}, A::Error, "--animation gilt nur zusammen mit --export"},
        Case{"framesWithoutAnimation", {"--export", "b.png", "--bilder", "5"}, A::Error,
             "--bilder gilt nur zusammen mit --animation"},
        Case{"noFrame", {"--export", "f.gif", "--animation", "a", "--bilder", "0"}, A::Error,
             "Die Bilderzahl „0“ ist keine ganze Zahl von 1 bis 2000"},
        Case{"tooManyFrames", {"--export", "f.gif", "--animation", "a", "--bilder", "2001"}, A::Error, "von 1 bis 2000"},
        Case{"startUnreadable", {"--export", "f.gif", "--animation", "a", "--von", "x"}, A::Error,
             "Der Wert „x“ von --von ist keine Zahl"},
        Case{"animationTooLarge", {"--export", "f.mp4", "--animation", "a", "--groesse", "5000x100px"}, A::Error,
             "höchstens 4096 × 4096 Pixel"},
        Case{"animationInMillimetres", {"--export", "f.gif", "--animation", "a", "--groesse", "160x120mm"}, A::Error,
             "Beispiel: 800x600px"},
        Case{"animationDpi", {"--export", "f.gif", "--animation", "a", "--dpi", "300"}, A::Error,
             "--dpi gilt nicht für Animationen"},
        Case{"sizeAndScale", {"--export", "b.pdf", "--groesse", "1x1mm", "--massstab", "1cm"}, A::Error,
             "--groesse und --massstab schließen einander aus"},
        Case{"sizeUnreadable", {"--export", "b.pdf", "--groesse", "groß"}, A::Error, "Die Größe „groß“ ist nicht lesbar"},
        Case{"scaleUnreadable", {"--export", "b.pdf", "--massstab", "-1cm"}, A::Error, "Der Maßstab „-1cm“"},
        Case{"dpiUnreadable", {"--export", "b.png", "--dpi", "2,5"}, A::Error, "Die Auflösung „2,5“"},
        Case{"dpiWithoutExport", {"--dpi", "300"}, A::Error, "--dpi gilt nur zusammen mit --export"},
        Case{"entryWithoutCollection", {"--export", "b.png", "--eintrag", "E"}, A::Error,
             "--eintrag braucht eine Sammlungsdatei"}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Takes three different kinds of error: an unknown option, one file too many and a missing value.
// The hint must be the very end of the text, line break included, whatever message stands before
// it.
TEST(CommandLine, ErrorsPointToTheHelp)
{
    for (const QStringList &args : {QStringList{"--drucken"}, QStringList{"a", "b"}, QStringList{"-platform"}}) {
        const CommandLine r = parse(args);
        // A wrong action ends the whole test here, so the remaining lists are not tried.
        ASSERT_EQ(r.action, CommandLine::Action::Error);
        EXPECT_TRUE(r.text.endsWith(QStringLiteral("\"lorimund --help\" zeigt die möglichen Optionen.\n")))
            << r.text.toStdString();
    }
}

// Options and the collection file are mixed on purpose: "s.txt" follows --schwarzweiss, which
// takes no value, and so must be recognised as the collection file although another option comes
// after it.
TEST(CommandLine, ExportTakesItsOptions)
{
    const CommandLine r = parse({"--export", "blatt.PDF", "--massstab", "0,5cm:1cm", "--dpi", "600", "--legende",
                                 "--schwarzweiss", "s.txt", "--eintrag", "Parabel"});
    ASSERT_EQ(r.action, CommandLine::Action::Export) << r.text.toStdString();
    EXPECT_EQ(r.exportFile, QStringLiteral("blatt.PDF"));
    // The format comes from the file ending regardless of case, while the file name itself keeps
    // its capitals.
    EXPECT_EQ(r.exportOptions.format, lorimund::ExportOptions::Format::Pdf);
    EXPECT_EQ(r.exportOptions.size, lorimund::ExportOptions::Size::Scale);
    // "0,5cm:1cm" is split at the colon: 0.5 cm per unit for x and 1 cm for y, with the decimal
    // comma understood.
    EXPECT_DOUBLE_EQ(r.exportOptions.cmPerUnitX, 0.5);
    EXPECT_DOUBLE_EQ(r.exportOptions.cmPerUnitY, 1);
    EXPECT_EQ(r.exportOptions.dpi, 600);
    EXPECT_TRUE(r.exportOptions.legend && r.exportOptions.blackWhite);
    EXPECT_EQ(r.collectionFile, QStringLiteral("s.txt"));
    EXPECT_EQ(r.entry, QStringLiteral("Parabel"));

    const CommandLine plain = parse({"--export", "b.png"});
    ASSERT_EQ(plain.action, CommandLine::Action::Export);
    // Comparing the whole structure also catches an option that changes without being asked for.
    // It holds only while a PNG target leaves the format at its default.
    EXPECT_EQ(plain.exportOptions, lorimund::ExportOptions{}) << "as on screen, 300 dpi, no legend";
    const CommandLine sized = parse({"--export", "b.svg", "--groesse", "160x120mm"});
    EXPECT_EQ(sized.exportOptions.size, lorimund::ExportOptions::Size::Millimetres);
    EXPECT_DOUBLE_EQ(sized.exportOptions.widthMm, 160);
    const QString help = parse({"--help"}).text;
    // An export option missing from the help text fails here under its own name.
    for (const char *option : {"--export", "--groesse", "--massstab", "--dpi", "--legende", "--schwarzweiss", "--eintrag"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
}

// --wert and --legende take no value: the next argument is a separate option in the first case and
// the collection file in the second.
TEST(CommandLine, AnimationTakesItsOptions)
{
    const CommandLine r = parse({"--export", "film.gif", "--animation", "a", "--von", "0", "--bis", "2,5", "--bilder",
                                 "50", "--bildrate", "10", "--wert", "--groesse", "800x600px", "--legende", "s.txt",
                                 "--eintrag", "Welle"});
    ASSERT_EQ(r.action, CommandLine::Action::Export) << r.text.toStdString();
    EXPECT_EQ(r.exportFile, QStringLiteral("film.gif"));
    EXPECT_EQ(r.animation.parameter, QStringLiteral("a"));
    // Plain equality is enough for the two bounds, because 0 and 2.5 are represented exactly in
    // binary.
    EXPECT_EQ(r.animation.from, 0.0);
    EXPECT_EQ(r.animation.to, 2.5);
    EXPECT_EQ(r.animation.frames, 50);
    EXPECT_EQ(r.animation.fps, 10);
    EXPECT_TRUE(r.animation.showValue);
    // Animations are measured in pixels; the table above shows that a size in millimetres is
    // refused for them.
    EXPECT_EQ(r.exportOptions.size, lorimund::ExportOptions::Size::Pixels);
    EXPECT_EQ(r.exportOptions.widthPixels, 800);
    EXPECT_EQ(r.exportOptions.heightPixels, 600);
    EXPECT_TRUE(r.exportOptions.legend);
    EXPECT_EQ(r.entry, QStringLiteral("Welle"));

    const CommandLine plain = parse({"--export", "film.MP4", "--animation", "z"});
    ASSERT_EQ(plain.action, CommandLine::Action::Export) << plain.text.toStdString();
    // With --von and --bis left out, neither bound may count as set.
    EXPECT_FALSE(plain.animation.from || plain.animation.to) << "the slider's range";
    // Zero can stand for "not given" because a typed --bilder 0 is rejected as an error, so the
    // two never mix.
    EXPECT_EQ(plain.animation.frames, 0) << "the timer's step";
    EXPECT_EQ(plain.animation.fps, 25);
    EXPECT_EQ(plain.exportOptions.size, lorimund::ExportOptions::Size::Screen);
    EXPECT_TRUE(parse({"--help"}).text.contains(QStringLiteral("--animation")));
}

TEST(CommandLine, HelpListsOnlyTheProgramsOwnOptions)
{
    const QString help = parse({"--help"}).text;
    EXPECT_TRUE(help.contains(QStringLiteral("-h, --help")));
    EXPECT_TRUE(help.contains(QStringLiteral("-v, --version")));
    // The parser accepts -platform, yet the help must not mention it. "Usage" is the English
    // heading of Qt's generated help, whereas this program's text begins with "Aufruf".
    EXPECT_FALSE(help.contains(QStringLiteral("platform")));
    EXPECT_FALSE(help.contains(QStringLiteral("Usage")));
}

} // namespace
