/*
 * Runs whole exports through runExport, from a program folder to a finished picture or animation.
 * The first test prepares the folder with a real session that stores its graph window's size, then
 * checks that an export uses that size and leaves the folder unchanged. The second exports a
 * parameter of an entry from the examples file, once with the stored range and step and once with
 * given ones. Output goes to a separate temporary folder, where failed runs must leave nothing
 * behind.
 */
#include "core/collection/settings.h"
#include "core/graph/graphform.h"
#include "core/shell/app.h"
#include "gui/shell/export_run.h"
#include "support/scripted_host.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lorimund;

namespace {
// Every file of a folder with a hash of its content.
QStringList folderPrint(const QString &path)
{
    // Each line joins path and hash, so added, removed, renamed and changed files all alter the
    // list. Hidden files and subfolders are included.
    QStringList out;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        out << file + QLatin1Char(' ') + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
    }
    // The directory iterator promises no order, so without sorting two prints of the same folder
    // could differ.
    out.sort();
    return out;
}
} // namespace

TEST(ExportRun, TheStoredGraphWindowsSizeAndNothingWrittenButThePicture)
{
    QTemporaryDir folder, out;
    {
        // A run with a graph window of 500 x 400 pixels inside, its settings saved.
        lorimund::testing::ScriptedHost host;
        // The session lives in this block and is gone before the export starts, so the export can
        // take the window's size from the saved settings alone.
        App app(host, folder.path());
        app.startup();
        graphform &g = app.graph();
        // Form sizes count 15 units to a pixel. The second call adds the border shares to 500 * 15
        // and 400 * 15, which leaves 500 by 400 pixels for the inside.
        g.Form_Size(600 * 15, 600 * 15);
        g.show();
        g.Form_Resize(500 * 15 + 50 + 255, 400 * 15 + 450 + 255, 255, 255);
        ASSERT_TRUE(app.settings().saveini().isEmpty());
    }
    const QStringList before = folderPrint(folder.path());
    // An empty print would make the later comparisons succeed without proving anything.
    ASSERT_FALSE(before.isEmpty());

    ExportRun run;
    run.file = out.filePath(QStringLiteral("bild.png"));
    run.options.dpi = 192;
    ASSERT_EQ(runExport(run, folder.path()), QString());
    const QImage png(run.file);
    EXPECT_EQ(png.size(), QSize(1000, 800)) << "as on screen, at twice the screen's 96 dpi";
    EXPECT_EQ(folderPrint(folder.path()), before) << "the program folder is left as it was";

    // An unknown ending, a missing collection and a missing target folder each have their own
    // message. The ending is svg in the last two, so that they get past the first check.
    struct Failure {
        const char *file, *collection, *entry, *message;
    } failures[] = {
        {"bild.gif", "", "", "hat keine bekannte Endung"},
        {"bild.svg", "fehlt.txt", "", "Die Sammlungsdatei „fehlt.txt“ kann nicht gelesen werden."},
        {"keine/bild.svg", "", "", "konnte nicht geschrieben werden"},
    };
    for (const Failure &f : failures) {
        ExportRun bad;
        bad.file = out.filePath(QString::fromUtf8(f.file));
        bad.collectionFile = QString::fromUtf8(f.collection);
        bad.entry = QString::fromUtf8(f.entry);
        const QString message = runExport(bad, folder.path());
        EXPECT_TRUE(message.contains(QString::fromUtf8(f.message))) << f.file << ": " << message.toStdString();
    }
    // None of the failures may leave a file, not even a partly written one.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("bild.png")});
    EXPECT_EQ(folderPrint(folder.path()), before);
}

// An animation of a parameter of a collection's entry: its slider's range and its timer's
// step unless given; nothing is written for a parameter the entry lacks or a bad folder.
TEST(ExportRun, AnimationOfAnEntrysParameter)
{
    QTemporaryDir folder, out;
    const QString examples = QStringLiteral(LORIMUND_EXAMPLES);
    ASSERT_TRUE(QFile::exists(examples));
    ExportRun run;
    run.collectionFile = examples;
    run.entry = QStringLiteral("Animierter Parameter");
    run.options.size = ExportOptions::Size::Pixels;
    run.options.widthPixels = 64;
    run.options.heightPixels = 48;
    run.animation.parameter = QStringLiteral("z");
    run.file = out.filePath(QStringLiteral("welle.gif"));
    ASSERT_EQ(runExport(run, folder.path()), QString());
    QImageReader gif(run.file);
    EXPECT_EQ(gif.size(), QSize(64, 48));
    // 6.28 / 0.05 is 125.6, so 125 whole steps fit; with the starting value that makes 126 frames,
    // the last at 6.25.
    EXPECT_EQ(gif.imageCount(), 126) << "z from 0 to 6,28 in steps of 0,05, one pass";

    // Given values replace the slider's range and the timer's step. Entry, picture size and
    // parameter remain from the first run, while the new ending selects video.
    run.animation.from = 1;
    run.animation.to = 2;
    run.animation.frames = 7;
    run.file = out.filePath(QStringLiteral("welle.mp4"));
    ASSERT_EQ(runExport(run, folder.path()), QString());
    EXPECT_GT(QFileInfo(run.file).size(), 0);

    struct Failure {
        const char *file, *parameter, *message;
    } failures[] = {
        {"a.gif", "q", "Die Graphik hat keinen Parameter „q“."},
        {"a.png", "z", "keine bekannte Endung (.gif oder .mp4)"},
        {"keine/a.gif", "z", "Den Ordner"},
    };
    for (const Failure &f : failures) {
        // Copies the run that has just succeeded, so the file name and the parameter are the sole
        // possible causes of the refusal.
        ExportRun bad = run;
        bad.file = out.filePath(QString::fromUtf8(f.file));
        bad.animation.parameter = QString::fromUtf8(f.parameter);
        const QString message = runExport(bad, folder.path());
        EXPECT_TRUE(message.contains(QString::fromUtf8(f.message))) << f.file << ": " << message.toStdString();
    }
    // Both good files remain, and the hidden filter would also reveal a temporary file left by a
    // failed run.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("welle.gif"), QStringLiteral("welle.mp4")}));
}
