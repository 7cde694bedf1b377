#include "core/collection/settings.h"
#include "core/graph/graphform.h"
#include "core/shell/app.h"
#include "gui/shell/export_run.h"
#include "support/scripted_host.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lorimund;

namespace {
// Every file of a folder with a hash of its content.
QStringList folderPrint(const QString &path)
{
    QStringList out;
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        out << file + QLatin1Char(' ') + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
    }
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
        App app(host, folder.path());
        app.startup();
        graphform &g = app.graph();
        g.Form_Size(600 * 15, 600 * 15);
        g.show();
        g.Form_Resize(500 * 15 + 50 + 255, 400 * 15 + 450 + 255, 255, 255);
        ASSERT_TRUE(app.settings().saveini().isEmpty());
    }
    const QStringList before = folderPrint(folder.path());
    ASSERT_FALSE(before.isEmpty());

    ExportRun run;
    run.file = out.filePath(QStringLiteral("bild.png"));
    run.options.dpi = 192;
    ASSERT_EQ(runExport(run, folder.path()), QString());
    const QImage png(run.file);
    EXPECT_EQ(png.size(), QSize(1000, 800)) << "as on screen, at twice the screen's 96 dpi";
    EXPECT_EQ(folderPrint(folder.path()), before) << "the program folder is left as it was";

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
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("bild.png")});
    EXPECT_EQ(folderPrint(folder.path()), before);
}
