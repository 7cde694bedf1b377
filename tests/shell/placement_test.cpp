// The graph window's place kept in the settings file ("Graphenfenster individuell
// änderbar"): taken again at the next start once the window is on screen, and not lost
// to the values of a window not yet laid out.

#include "core/collection/settings.h"
#include "core/graph/graphform.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "gui/base/on_screen.h"
#include "gui/shell/mother_view.h"
#include "support/scripted_host.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lorimund;

namespace {
QStringList attribs(const QString &iniPath)
{
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Attribs="))
            return QString::fromLatin1(line.mid(8).trimmed()).split(QLatin1Char(':'));
    return {};
}
} // namespace

TEST(Placement, TheGraphWindowsStoredSizeComesBackAtTheNextStart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ini = folder.filePath(QStringLiteral("Lorimund.ini"));
    {
        // Field 28 "Graphenfenster individuell änderbar" on; inner height 6000, inner
        // width 7500, graph left 9000, term editor left 0.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Lorimund]\r\nAttribs=x:y:16:12:-1:210:0:0:0,5:0,5:10:10:20:20:2:2:-1:-1:-1:-1:-1:1:10:12:1:0:0:4:"
                "-1:6000:7500:9000:0:10:1:2:-1:1:0\r\n");
        QFile tmp(folder.filePath(QStringLiteral("lorimund.tmp")));
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write("[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=x^2\r\n}\r\n");
    }
    lorimund::testing::ScriptedHost host;
    auto app = std::make_unique<App>(host, folder.path());
    auto window = std::make_unique<motherView>(*app);
    app->startup();
    // Written while the windows are not yet on screen, the stored place stays.
    QStringList f = attribs(ini);
    ASSERT_EQ(f.size(), 39);
    EXPECT_EQ(f.mid(29, 4), QStringList({"6000", "7500", "9000", "0"}));

    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const graphform &g = app->graph();
    // The inner size as stored, to the pixel.
    EXPECT_NEAR(g.VScroll1.left + g.VScroll1.width + 20, 7500, 15);
    EXPECT_NEAR(g.Label1.top + g.Label1.height, 6000, 15);
    EXPECT_LE(app->termEditor().window.left + app->termEditor().window.width, g.state.left)
        << "the term editor stays beside it";
    app->settings().saveini();
    f = attribs(ini);
    ASSERT_EQ(f.size(), 39);
    EXPECT_NEAR(f[29].toDouble(), 6000, 15);
    EXPECT_NEAR(f[30].toDouble(), 7500, 15);
}

// The very first start (no settings file): nothing is written for the graph window's
// size before it is laid out, and sizes below its least size (such as the 0 and 20 that
// older versions wrote before the layout) are not taken from a file or an entry.
TEST(Placement, NoSizeIsWrittenBeforeTheLayoutAndTooSmallOnesAreNotTaken)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ini = folder.filePath(QStringLiteral("Lorimund.ini"));
    lorimund::testing::ScriptedHost host;
    auto app = std::make_unique<App>(host, folder.path());
    auto window = std::make_unique<motherView>(*app);
    app->startup();
    app->settings().saveini(true);
    QStringList f = attribs(ini);
    ASSERT_EQ(f.size(), 39);
    EXPECT_EQ(f.mid(29, 2), QStringList({"", ""})) << "a size not known yet is not written";

    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const graphform &g = app->graph();
    const double width = g.VScroll1.left + g.VScroll1.width + 20;
    const double height = g.Label1.top + g.Label1.height;
    ASSERT_GT(width, kLeastGraphInnerSize);
    // An entry's string with the sizes of a window that was never laid out.
    QStringList stub = app->settings().getattribs().split(QLatin1Char(':'));
    stub[28] = QStringLiteral("-1");
    stub[29] = QStringLiteral("0");
    stub[30] = QStringLiteral("20");
    app->settings().setattribs(stub.join(QLatin1Char(':')), 1);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_NEAR(g.VScroll1.left + g.VScroll1.width + 20, width, 15) << "the width stays";
    EXPECT_NEAR(g.Label1.top + g.Label1.height, height, 15) << "the height stays";
    app->settings().saveini(true);
    f = attribs(ini);
    EXPECT_NEAR(f[30].toDouble(), width, 15);
}

TEST(Placement, MenusAndDialogsAreKeptOnTheScreen)
{
    const QRect room(0, 20, 1366, 748); // below a panel 20 pixels high
    const QSize menu(330, 100);
    const struct {
        QPoint at, expected;
    } cases[] = {
        {{100, 100}, {100, 100}},                 // fits: stays
        {{1300, 600}, {1366 - 330, 600}},         // over the right edge
        {{1300, 740}, {1366 - 330, 768 - 100}},   // over the bottom right corner
        {{-40, 5}, {0, 20}},                      // left of and above the room
        {{1366 - 330, 768 - 100}, {1036, 668}},   // exactly at the edges
    };
    for (const auto &c : cases)
        EXPECT_EQ(keptInside(c.at, menu, room), c.expected) << c.at.x() << "," << c.at.y();
    // Larger than the room: its top-left corner.
    EXPECT_EQ(keptInside({500, 500}, QSize(2000, 1000), room), room.topLeft());
}
