/*
 * Starts the whole application on a scripted host and a temporary folder and checks what startup,
 * the menu handlers and the docking leave behind. Each test builds its own App and calls startup
 * before it looks at the model, the evaluator or the windows. The later tests change window sizes
 * or menu checks, trigger a handler and read the result back from the window states. Window
 * measures are in twips, 15 to a pixel.
 */
#include "core/collection/sammlung.h"
#include "core/graph/graphform.h"
#include "core/params/para.h"
#include "core/params/parameter_list.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"
#include "support/type_rows.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lorimund;

namespace {
QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty result as an empty file. The callers
    // compare with non-empty text, so a missing file still fails there.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
} // namespace

// Google Test builds a new fixture for each test, so every test begins with an empty folder and a
// host without messages. Both members outlive the App, which is a local of the test body.
class AppStartup : public ::testing::Test {
protected:
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
};

TEST_F(AppStartup, FirstStartCreatesTheTemporaryCollection)
{
    ASSERT_TRUE(folder.isValid());
    App app(host, folder.path());
    app.startup();
    const QString tmp = folder.filePath(QStringLiteral("lorimund.tmp"));
    EXPECT_EQ(app.model().session.tempCollectionPath, tmp);
    // Compared as raw bytes, so the CR LF line ends count as well as the section names.
    EXPECT_EQ(readAll(tmp), QByteArray("[Lorimund]\r\n\r\n[Funktionenplotter]\r\n"));
    // The temporary collection is kept under its own path and does not count as an opened
    // collection.
    EXPECT_TRUE(app.model().session.collectionPath.isEmpty());
    EXPECT_FALSE(app.model().session.collectionChanged);
    EXPECT_EQ(app.model().session.busy, 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AppStartup, KeepsAnExistingTemporaryCollection)
{
    const QString tmp = folder.filePath(QStringLiteral("lorimund.tmp"));
    // This text differs from what a first start writes, so an overwritten file would show in the
    // comparison.
    const QByteArray old("[Funktionenplotter]\r\n{short:Alt\r\nlong:\\end\\}\r\n");
    {
        // The inner block closes the file, and so flushes it, before the application starts and
        // looks at it.
        QFile f(tmp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    App app(host, folder.path());
    app.startup();
    EXPECT_EQ(readAll(tmp), old);
}

TEST_F(AppStartup, DefaultsAfterStart)
{
    App app(host, folder.path());
    app.startup();
    const PlotModel &m = app.model();
    EXPECT_EQ(m.doc.xMin, -10);
    EXPECT_EQ(m.doc.xMax, 10);
    EXPECT_EQ(m.doc.yMin, -10);
    EXPECT_EQ(m.doc.yMax, 10);
    EXPECT_EQ(m.doc.tMin, 0);
    EXPECT_EQ(m.doc.tMax, 10);
    EXPECT_EQ(m.doc.settings.angleMode, 1);
    EXPECT_EQ(m.doc.settings.familyCount, 10);
    EXPECT_EQ(m.doc.settings.familyStep, 1.0);
    EXPECT_EQ(m.doc.settings.epsilonText, QStringLiteral("1E-10"));
    EXPECT_EQ(m.doc.xLabelFormat, QStringLiteral("0.##"));
    EXPECT_EQ(m.session.entryKeys.size(), 23);
    EXPECT_EQ(m.session.entryKeys.at(14), QStringLiteral("Attribs="));
    EXPECT_EQ(m.session.entryKeys.at(22), QStringLiteral("$"));
    EXPECT_EQ(m.session.entryBuffer[0], QStringLiteral("__tmp__"));
    EXPECT_EQ(m.session.mouseMode, 4);
    for (int i = 0; i < kRowCount; ++i) {
        EXPECT_EQ(m.doc.fn[i].def.curvePartner, -2) << i;
        EXPECT_TRUE(m.doc.fn[i].appearance.visible) << i;
        EXPECT_EQ(m.doc.fn[i].appearance.colourSlot, i) << i;
        EXPECT_EQ(m.doc.fn[i].sampling.nodeCount, 499) << i;
    }
    // A handle of -1 marks a slot without an evaluator variable; after startup no parameter is
    // defined yet.
    for (int s = 0; s < kSlotCount; ++s)
        EXPECT_EQ(m.derived.params[s].paramHandle, -1) << s;
    for (int i = 0; i < kRowCount; ++i)
        EXPECT_EQ(m.doc.colourTable[i], m.doc.defaultColours[i]);
    EXPECT_TRUE(app.mainWindow().menu.isChecked(QStringLiteral("mn_rad")));
    EXPECT_TRUE(app.mainWindow().menu.isChecked(QStringLiteral("mn_axevis")));
    EXPECT_FALSE(app.mainWindow().menu.isChecked(QStringLiteral("mn_autoint")));
    // The program's own definitions are there before any formula is interpreted.
    EXPECT_DOUBLE_EQ(app.evaluator().evEval("pi"), M_PI);
    EXPECT_DOUBLE_EQ(app.evaluator().evEval("wurzel(9)"), 3);
}

TEST_F(AppStartup, AngleModeChecksExactlyOneItemAndReachesTheEvaluator)
{
    App app(host, folder.path());
    app.startup();
    mother &w = app.mainWindow();
    const struct {
        int mode;
        const char *checked;
        // The same 90 is read in three units: as degrees it gives 1, as gon sin(81°), about 0.988,
        // and as radians about 0.894. The values lie far enough apart to show which mode the
        // evaluator really uses. Mode 1 comes last because it is already set after startup; this
        // way each step is a real change.
        double sin90;
    } cases[] = {{2, "mn_deg", 1.0}, {3, "mn_grad", std::sin(90 * M_PI / 200)}, {1, "mn_rad", std::sin(90.0)}};
    for (const auto &c : cases) {
        w.winkelmas(c.mode);
        EXPECT_EQ(app.model().doc.settings.angleMode, c.mode);
        // Counting over all three items shows that the previous one was unchecked, which a look at
        // the new one alone would miss.
        int checked = 0;
        for (const char *name : {"mn_rad", "mn_deg", "mn_grad"})
            checked += w.menu.isChecked(QString::fromLatin1(name)) ? 1 : 0;
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(w.menu.isChecked(QString::fromLatin1(c.checked)));
        EXPECT_NEAR(app.evaluator().evEval("sin(90)"), c.sin90, 1e-12) << c.mode;
    }
}

TEST_F(AppStartup, DefaultResetKeepsNodeCountsWhenAsked)
{
    App app(host, folder.path());
    app.startup();
    app.model().doc.fn[2].sampling.nodeCount = 100;
    // With 1 the node counts survive the reset, with 0 they return to 499. The order matters: the
    // first call must leave the 100 in place for the second to have something to reset.
    app.setDefaults(1);
    EXPECT_EQ(app.model().doc.fn[2].sampling.nodeCount, 100);
    app.setDefaults(0);
    EXPECT_EQ(app.model().doc.fn[2].sampling.nodeCount, 499);
}

TEST_F(AppStartup, TwoApplicationsAreIndependent)
{
    // The two applications share the host but not the folder, so each has its own temporary
    // collection.
    QTemporaryDir other;
    App a(host, folder.path());
    App b(host, other.path());
    a.startup();
    b.startup();
    a.model().doc.xMin = -3;
    // Were the angle mode shared between the evaluators, sin(90) in b would now be 1 instead of
    // about 0.894.
    a.mainWindow().winkelmas(2);
    EXPECT_EQ(b.model().doc.xMin, -10);
    EXPECT_EQ(b.model().doc.settings.angleMode, 1);
    EXPECT_NEAR(b.evaluator().evEval("sin(90)"), std::sin(90.0), 1e-12);
}

TEST_F(AppStartup, ResizingTheMainWindowDocksGraphAndTermEditor)
{
    App app(host, folder.path());
    app.startup();
    mother &w = app.mainWindow();
    app.graph().move(6000, 0, 9000, 9500);
    w.ScaleWidth = 20000;
    w.ScaleHeight = 12000;
    w.MDIForm_Resize();
    // Docked means that the right edge of the graph window meets the right edge of the main
    // window.
    EXPECT_EQ(app.graph().state.left + app.graph().state.width, 20000);
    EXPECT_EQ(app.termEditor().window.left, 0);
    EXPECT_EQ(app.termEditor().window.top, 0);
    // Not sized by the user, the graph window starts where the term editor ends.
    EXPECT_EQ(app.graph().state.left, app.termEditor().window.width);
    EXPECT_EQ(app.graph().state.height, 12000);

    // Sized by the user, it keeps its size and moves to the edge.
    w.mn_gri_Click();
    // The first resize changed the size, so it is set again here. At a width of 9000 the docked
    // left edge is 20000 - 9000 = 11000, and the height of 9500 must not grow to 12000.
    app.graph().move(6000, 0, 9000, 9500);
    w.MDIForm_Resize();
    EXPECT_EQ(app.graph().state.left, 11000);
    EXPECT_EQ(app.graph().state.height, 9500);

    // Undocked, a resize leaves the windows where they are.
    w.mn_dock_Click();
    EXPECT_FALSE(w.menu.isChecked(QStringLiteral("mn_dock")));
    // Still docked, the window would move to 30000 - 9000 = 21000; staying at 11000 shows that the
    // resize left it alone.
    w.ScaleWidth = 30000;
    w.MDIForm_Resize();
    EXPECT_EQ(app.graph().state.left, 11000);
}

TEST_F(AppStartup, OnASmallScreenNoDockedWindowOrSliderCoversAnother)
{
    // 1366 x 768 pixels less the menu bar, a parameter family with its two sliders, the
    // collection window and the parameter list as large as their views first make them.
    App app(host, folder.path());
    app.startup();
    mother &w = app.mainWindow();
    ASSERT_TRUE(w.menu.isChecked(QStringLiteral("mn_pardock")));
    // In twips this is 20490 x 11220; 20 of the 768 pixel rows go to the menu bar.
    const double W = 1366 * 15, H = 748 * 15;
    w.ScaleWidth = W;
    w.ScaleHeight = H;
    // The term has two free names, a and b, and so brings up two sliders and the parameter list.
    lorimund::testing::typeRows(app, {QStringLiteral("f(x)=a*(x-b)^2")});
    sammlung &s = app.collection();
    s.window.visible = true;
    s.window.height = 4900;
    Parameter &list = app.paramList();
    ASSERT_TRUE(list.window.visible);
    list.window.height = 5000;
    // The second pass starts from the layout the first one left, so it also covers making room for
    // a window that appears later.
    for (const bool description : {false, true}) {
        s.detail.window.visible = description;
        s.detail.window.height = 3000;
        w.MDIForm_Resize();
        SCOPED_TRACE(description ? "with the description" : "without the description");
        std::vector<std::pair<QString, WindowState>> placed = {{QStringLiteral("graph"), app.graph().state},
                                                               {QStringLiteral("terms"), app.termEditor().window},
                                                               {QStringLiteral("collection"), s.window},
                                                               {QStringLiteral("list"), list.window}};
        if (description)
            placed.push_back({QStringLiteral("description"), s.detail.window});
        // Only slots in use are asked for their window, and hidden sliders cannot cover anything.
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (app.model().derived.params[slot].inUse() && app.paraWindow(slot).window.visible)
                placed.push_back({app.paraWindow(slot).window.caption, app.paraWindow(slot).window});
        // Four fixed windows and two sliders make 6, the description makes 7. Without this check
        // the overlap test could pass merely because a slider was not shown.
        ASSERT_EQ(placed.size(), description ? 7u : 6u) << "both sliders are shown";
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const WindowState &a = placed[i].second;
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.left + a.width <= W && a.top + a.height <= H)
                << placed[i].first.toStdString() << " inside the main window";
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const WindowState &b = placed[j].second;
                // The comparisons are strict, so windows that only share an edge do not overlap:
                // one that ends at 5000 and one that starts at 5000 pass.
                const bool overlap = a.left < b.left + b.width && b.left < a.left + a.width &&
                                     a.top < b.top + b.height && b.top < a.top + a.height;
                EXPECT_FALSE(overlap) << placed[i].first.toStdString() << " / " << placed[j].first.toStdString();
            }
        }
    }
}

TEST_F(AppStartup, MaximisedGraphHeightExcludesIndividualSize)
{
    App app(host, folder.path());
    app.startup();
    mother &w = app.mainWindow();
    // Set directly rather than by a click, so that the item is surely checked and the next click
    // has something to clear.
    w.menu.setChecked(QStringLiteral("mn_gri"), true);
    w.ScaleWidth = 20000;
    w.ScaleHeight = 12000;
    w.mn_ghm_Click();
    EXPECT_TRUE(w.menu.isChecked(QStringLiteral("mn_ghm")));
    EXPECT_FALSE(w.menu.isChecked(QStringLiteral("mn_gri")));
    EXPECT_EQ(app.graph().state.height, 12000);
}

TEST_F(AppStartup, DefaultResetFromTheMenuRedrawsWithTheDefaults)
{
    App app(host, folder.path());
    app.startup();
    lorimund::testing::RecordingCanvas surface(300, 300);
    app.graph().setSurface(&surface);
    // The outer size comes to 4805 x 5205 twips, of which 4500 each way are the 300 pixels of the
    // surface.
    app.graph().Form_Resize(300 * 15 + 50 + 255, 300 * 15 + 450 + 255, 255, 255);
    app.mainWindow().winkelmas(2);
    app.model().doc.colourTable[0] = rgb(1, 2, 3);
    // Drawing up to this point is dropped, so whatever is recorded afterwards comes from the menu
    // action.
    surface.ops.clear();

    // Going through the menu item also checks that its action is connected, which a direct call of
    // setDefaults would not.
    app.mainWindow().menu.find(QStringLiteral("mn_optdef"))->action();

    EXPECT_EQ(app.model().doc.settings.angleMode, 1);
    EXPECT_TRUE(app.mainWindow().menu.isChecked(QStringLiteral("mn_rad")));
    EXPECT_EQ(app.model().doc.colourTable[0], app.model().doc.defaultColours[0]);
    EXPECT_FALSE(surface.ops.empty()) << "the graph was not redrawn";
    // The surface is declared after the application and is destroyed before it, so it is detached
    // first; otherwise the graph would be left with a pointer to a dead canvas.
    app.graph().setSurface(nullptr);
}
