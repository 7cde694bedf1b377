#include "core/graph/graphform.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "gui/graph/graphform_view.h"
#include "gui/shell/mother_view.h"
#include "render/painter_canvas.h"
#include "support/scripted_host.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace lorimund;

namespace {
// The whole program in a temporary folder with the graph window on screen.
struct Program {
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    std::unique_ptr<App> app;
    std::unique_ptr<motherView> window;

    Program()
    {
        app = std::make_unique<App>(host, folder.path());
        window = std::make_unique<motherView>(*app);
        app->startup();
        window->show();
        QApplication::processEvents();
    }
    ~Program()
    {
        window.reset();
        app.reset();
    }
    graphformView *view() const { return window->findChild<graphformView *>(QStringLiteral("graphform")); }
    graphformWindow *frame() const { return window->findChild<graphformWindow *>(QStringLiteral("graphformWindow")); }
    void rows(const QStringList &texts)
    {
        termform &editor = app->termEditor();
        PlotModel &m = app->model();
        for (int i = 0; i < kRowCount; ++i)
            editor.fnam[std::size_t(i)] = i < texts.size() ? texts[i] : QString();
        m.rowCount = std::int16_t(texts.size());
        m.lastRow = std::int16_t(texts.size() - 1);
        ASSERT_TRUE(app->interpretAll());
    }
    // Whether a pixel within two pixels of the world point has about the colour.
    bool shows(double x, double y, int r, int g, int b)
    {
        const graphform &gr = app->graph();
        const PlotModel &m = app->model();
        const QImage &img = view()->canvas()->image();
        const qreal dpr = img.devicePixelRatio();
        const double px = (x - m.xMin) * gr.xmu / 15, py = (gr.picHeight - (y - m.yMin) * gr.ymu) / 15;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = img.pixelColor(int((std::lround(px) + dx) * dpr), int((std::lround(py) + dy) * dpr));
                if (std::abs(c.red() - r) < 90 && std::abs(c.green() - g) < 90 && std::abs(c.blue() - b) < 90)
                    return true;
            }
        return false;
    }
};

} // namespace

TEST(GraphView, ShowsFunctionsFamilyIntegralAndCurve)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(view->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Funktionenplotter"));
    EXPECT_EQ(view->width(), view->height()) << "square inner area at load";
    EXPECT_EQ(view->findChild<QScrollBar *>(QStringLiteral("HScroll1")), view->hScroll());
    ASSERT_NE(view->canvas(), nullptr);
    EXPECT_EQ(view->canvas()->pixelWidth(), view->picture()->width());
    EXPECT_DOUBLE_EQ(view->canvas()->image().devicePixelRatio(), view->devicePixelRatioF())
        << "drawn at the screen's ratio";

    const QStringList rows{QStringLiteral("f(x) = a*x^2+b"), QStringLiteral("g(x) = F(x)"),
                           QStringLiteral("x1(t) = 3*cos(t)"), QStringLiteral("y1(t) = 2*sin(t)")};
    p.rows(rows);
    PlotModel &m = p.app->model();
    const int a = m.findParam(QStringLiteral("a"));
    const int b = m.findParam(QStringLiteral("b"));
    ASSERT_GE(a, kFirstFamilySlot);
    ASSERT_GE(b, kFirstFamilySlot);
    EXPECT_EQ(m.fn[2].def.curvePartner, 3);
    // a as the family parameter, f allowed as a family function.
    m.familyParam = std::int16_t(a);
    m.settings.familyCount = 3;
    m.fn[0].def.familyAllowed = true;
    p.rows(rows);
    ASSERT_TRUE(m.fn[0].def.usesFamilyParam);
    p.app->paraWindow(a).setpar(0.5);
    p.app->paraWindow(b).setpar(-3);
    p.app->redraw();
    QApplication::processEvents();

    EXPECT_TRUE(p.shows(0, -3, 0, 0, 255)) << "f(0) = b";
    EXPECT_TRUE(p.shows(2, 1.5 * 4 - 3, 0, 0, 255)) << "the family member a = 1.5";
    EXPECT_TRUE(p.shows(1, 3.5 - 3, 0, 0, 255)) << "the last family member a = 3.5";
    EXPECT_FALSE(p.shows(1, 4.5 - 3, 0, 0, 255)) << "no member a = 4.5 with familyCount 3";
    EXPECT_TRUE(p.shows(3, 0, 255, 0, 0)) << "the curve at t = 0";
    EXPECT_TRUE(p.shows(0, 2, 255, 0, 0)) << "the curve at t = pi/2";
    const double F = 0.5 * 8 / 3 - 3 * 2; // F(2) for a = 0.5, b = -3
    EXPECT_TRUE(p.shows(2, F, 0, 160, 0)) << "the integral function";
    EXPECT_EQ(m.params[std::size_t(a)].paramValue, 0.5) << "the family loop restores the parameter";

    if (const QByteArray shot = qgetenv("LORIMUND_SCREENSHOT"); !shot.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(shot));
}

TEST(GraphView, ScrollBarsNudgeByOnePercentAndSpringBack)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    PlotModel &m = p.app->model();
    view->hScroll()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_DOUBLE_EQ(m.xMin, -9.8);
    EXPECT_DOUBLE_EQ(m.xMax, 10.2);
    EXPECT_EQ(view->hScroll()->value(), 0);
    view->vScroll()->triggerAction(QAbstractSlider::SliderSingleStepSub); // the upward arrow
    EXPECT_DOUBLE_EQ(m.yMin, -9.8);
    EXPECT_EQ(view->vScroll()->value(), 0);
}

TEST(GraphView, WindowStateFollowsTheFrameAndClosingOnlyHides)
{
    Program p;
    graphformWindow *frame = p.frame();
    ASSERT_NE(frame, nullptr);
    graphform &g = p.app->graph();
    EXPECT_TRUE(g.state.visible);
    EXPECT_DOUBLE_EQ(g.state.left, frame->x() * 15.0);
    EXPECT_DOUBLE_EQ(g.state.width, frame->width() * 15.0);

    g.move(1500, 300, 9000, 7500);
    EXPECT_EQ(frame->geometry(), QRect(100, 20, 600, 500));
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(g.state.visible);
    p.app->mainWindow().menu.find(QStringLiteral("mn_graph"))->action();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(g.state.visible);
}

TEST(GraphView, ResizingSamplesOncePerPixelColumnWhenNotKept)
{
    Program p;
    graphformView *view = p.view();
    ASSERT_NE(view, nullptr);
    p.app->model().keepNodeCount = false;
    auto *sub = qobject_cast<QMdiSubWindow *>(view->parentWidget());
    sub->resize(sub->width() + 37, sub->height());
    QApplication::processEvents();
    EXPECT_EQ(p.app->model().fn[0].sampling.nodeCount, view->picture()->width());
    EXPECT_EQ(view->canvas()->pixelWidth(), view->picture()->width());
    EXPECT_EQ(view->canvas()->image().width(), int(view->picture()->width() * view->devicePixelRatioF()));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
