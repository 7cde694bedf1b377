// The mouse wheel through the real windows: a turn over any part of the graph window,
// of a parameter window or of the parameter list's parameters reaches that window's own
// wheel rule, wherever in the window the pointer is, and no control scrolls by itself.

#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/params/para.h"
#include "core/params/parameter_list.h"
#include "core/shell/app.h"
#include "core/terms/termform.h"
#include "gui/shell/mother_view.h"
#include "support/scripted_host.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace lorimund;

namespace {

// Delivered as the platform does: to the deepest widget under the pointer, from where an
// unhandled turn travels up to the parents.
void turnWheel(QWidget *over, QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = over->childAt(at) ? over->childAt(at) : over;
    const QPoint local = target->mapFrom(over, at);
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

QPoint centre(const QWidget *w)
{
    return w->rect().center();
}

class Program {
public:
    Program() : app(std::make_unique<App>(host, folder.path())), window(std::make_unique<motherView>(*app))
    {
        app->startup();
        window->resize(1400, 900);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get(), 30000))
            ADD_FAILURE() << "the main window did not come up";
        app->termEditor().fnam_Change(0, QStringLiteral("f(x) = a*x + b + c + d + e + g + h + k + m + n + p + q"));
        app->termEditor().findandget(0);
        app->showParamWindows();
        QApplication::processEvents();
    }
    QMdiSubWindow *sub(const QString &name) { return window->findChild<QMdiSubWindow *>(name); }
    // Runs the event loop until the pending frame's redraw is done (the limit only
    // catches one that never comes).
    void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !app->graph().redrawPending(); }, 30000))
            << "the pending redraw never came";
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    std::unique_ptr<App> app;
    std::unique_ptr<motherView> window;
};

// Where the pointer is: a widget and a point in it.
struct Spot {
    const char *where;
    std::function<std::pair<QWidget *, QPoint>(QMdiSubWindow *)> find;
};

template <typename T> std::pair<QWidget *, QPoint> centreOf(QMdiSubWindow *w, const char *name)
{
    T *child = w->findChild<T *>(QLatin1String(name));
    return {child, child ? centre(child) : QPoint()};
}

std::pair<QWidget *, QPoint> titleBar(QMdiSubWindow *w)
{
    // The frame above the window's contents.
    return {w, QPoint(w->width() / 3, w->widget()->geometry().top() / 2)};
}

} // namespace

TEST(WheelRouting, AnyPartOfTheGraphWindowZooms)
{
    Program p;
    PlotModel &m = p.app->model();
    QMdiSubWindow *graph = p.sub(QStringLiteral("graphformWindow"));
    ASSERT_NE(graph, nullptr);
    const Spot spots[] = {
        {"picture", [](QMdiSubWindow *w) { return centreOf<QWidget>(w, "Picture1"); }},
        {"frame", titleBar},
        {"horizontal scroll bar", [](QMdiSubWindow *w) { return centreOf<QScrollBar>(w, "HScroll1"); }},
        {"vertical scroll bar", [](QMdiSubWindow *w) { return centreOf<QScrollBar>(w, "VScroll1"); }},
        {"status line", [](QMdiSubWindow *w) { return centreOf<QLabel>(w, "Label1"); }},
    };
    for (const Spot &spot : spots) {
        SCOPED_TRACE(spot.where);
        const auto [widget, at] = spot.find(graph);
        ASSERT_NE(widget, nullptr);
        const double width = m.doc.xMax - m.doc.xMin, middleX = (m.doc.xMax + m.doc.xMin) / 2,
                     middleY = (m.doc.yMax + m.doc.yMin) / 2;
        // Ctrl and one notch away from the user zooms out about the centre.
        turnWheel(widget, at, 120, Qt::ControlModifier);
        p.settle();
        EXPECT_NEAR(m.doc.xMax - m.doc.xMin, width * 1.5, 1e-9);
        EXPECT_NEAR((m.doc.xMax + m.doc.xMin) / 2, middleX, 1e-9) << "no scroll bar moved the view";
        EXPECT_NEAR((m.doc.yMax + m.doc.yMin) / 2, middleY, 1e-9) << "no scroll bar moved the view";
    }
}

TEST(WheelRouting, AnyPartOfAParameterWindowStepsItsSlider)
{
    Program p;
    const int slot = p.app->model().findParam(QStringLiteral("a"));
    ASSERT_GE(slot, 0);
    para &a = p.app->paraWindow(slot);
    QMdiSubWindow *window = p.sub(QStringLiteral("para(%1)").arg(slot));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    const Spot spots[] = {
        {"frame", titleBar},
        {"slider", [](QMdiSubWindow *w) { return centreOf<QScrollBar>(w, "HScroll1"); }},
        {"value box", [](QMdiSubWindow *w) { return centreOf<QWidget>(w, "Text3"); }},
        {"lower bound box", [](QMdiSubWindow *w) { return centreOf<QWidget>(w, "Text1"); }},
    };
    for (const Spot &spot : spots) {
        SCOPED_TRACE(spot.where);
        const auto [widget, at] = spot.find(window);
        ASSERT_NE(widget, nullptr);
        const int before = a.HScroll1.Value;
        turnWheel(widget, at, 120); // away from the user: up by the small change
        EXPECT_EQ(a.HScroll1.Value, before + a.HScroll1.SmallChange);
        turnWheel(widget, at, -120, Qt::ControlModifier); // towards the user with Ctrl: the large change
        EXPECT_EQ(a.HScroll1.Value, before + a.HScroll1.SmallChange - a.HScroll1.LargeChange);
    }
}

TEST(WheelRouting, OverTheParameterListItMovesTheSelectedParametersSlider)
{
    Program p;
    QMdiSubWindow *list = p.sub(QStringLiteral("Parameter"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    auto *List1 = list->findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_NE(List1, nullptr);
    QTest::mouseClick(List1->viewport(), Qt::LeftButton, {}, List1->visualItemRect(List1->item(0)).center());
    QApplication::processEvents();
    const int slot = p.app->paramList().getclick();
    ASSERT_GE(slot, 0);
    para &selected = p.app->paraWindow(slot);

    List1->resize(List1->width(), List1->sizeHintForRow(0) * 3); // the list scrolls
    QApplication::processEvents();
    ASSERT_TRUE(List1->verticalScrollBar()->isVisible());
    const std::pair<QWidget *, QPoint> spots[] = {
        {List1->viewport(), centre(List1->viewport())},
        {List1->verticalScrollBar(), centre(List1->verticalScrollBar())},
    };
    for (const auto &[widget, at] : spots) {
        SCOPED_TRACE(widget->metaObject()->className());
        const int before = selected.HScroll1.Value;
        turnWheel(widget, at, 120);
        EXPECT_EQ(selected.HScroll1.Value, before + selected.HScroll1.SmallChange);
        EXPECT_EQ(List1->verticalScrollBar()->value(), 0) << "the list itself does not scroll";
    }
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
