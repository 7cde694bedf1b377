/*
 * Drives the slider windows of the family parameters through real widgets and checks that view,
 * model and evaluator stay in step. The ParaViewTest fixture interprets two rows, so a test starts
 * with a in slot 26 and b in slot 27, both at 1 between -10 and 10. Tests usually call showAll,
 * act on a control found by its object name, let queued events run, then read the result back
 * through the widget, the document or seen. The slider runs from 0 to 1000, and its position p
 * stands for min + (max - min) * p / 1000. ParameterListView sets up its own rows to check the
 * width of the names list.
 */
#include "core/model/plot_model.h"
#include "core/params/para.h"
#include "core/params/parameter_list.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "evaluator/evaluator.h"
#include "gui/params/para_view.h"
#include "gui/shell/mother_view.h"
#include "support/on_screen.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace lorimund;

namespace {

// The running application with its main window on screen after the rows
// f(x)=a*x+b and g(x)=b*b were interpreted: two family parameters, a and b.
class ParaViewTest : public lorimund::testing::OnScreen {
protected:
    // The base class builds the application and window first, because the body already uses app. A
    // failed interpretation is recorded by EXPECT, and the test body still runs afterwards.
    ParaViewTest() : OnScreen(1000, 700)
    {
        app->termEditor().fnam[0] = QStringLiteral("f(x)=a*x+b");
        app->termEditor().fnam[1] = QStringLiteral("g(x)=b*b");
        // rowCount is a count while lastRow is a zero-based index, so the rows 0 and 1 give 2 and
        // 1. Change both when adding a row to fnam.
        app->model().doc.rowCount = 2;
        app->model().doc.lastRow = 1;
        EXPECT_TRUE(app->interpretAll());
        QApplication::processEvents();
    }

    // Finds the window by its object name, for example "para(26)" for a. The result is null when
    // no child has that name, and control uses it unchecked, so the slot must exist.
    paraView *view(int slot) { return window->findChild<paraView *>(QStringLiteral("para(%1)").arg(slot)); }
    template <typename W> W *control(int slot, const char *name)
    {
        return view(slot)->findChild<W *>(QString::fromLatin1(name));
    }

    void showAll()
    {
        // Triggers the menu action by its object name, which doesn't depend on the caption. If no
        // action matches, nothing happens here and the visibility checks in the tests fail
        // instead.
        for (QAction *a : window->findChildren<QAction *>())
            if (a->objectName() == QLatin1String("mn_para"))
                a->trigger();
        QApplication::processEvents();
    }

    double seen(const char *name)
    {
        // The result is kept before the second evEval call, so that call can't alter what the test
        // compares.
        const double v = app->evaluator().evEval(name);
        app->evaluator().evEval("");
        return v;
    }
};

} // namespace

TEST_F(ParaViewTest, AllSixtyOneWindowsExistHiddenInTheMainWindow)
{
    const QList<paraView *> views = window->findChildren<paraView *>();
    EXPECT_EQ(views.size(), kSlotCount);
    // Hidden, except the sliders of a and b, which appeared when the rows brought them.
    for (paraView *v : views) {
        const bool fresh = v == view(26) || v == view(27);
        EXPECT_EQ(v->isHidden(), !fresh) << v->objectName().toStdString();
        EXPECT_EQ(v->mdiArea(), window->mdiArea());
    }
}

TEST_F(ParaViewTest, ShowAllParametersShowsTheFamilyWindowsWithTheirCaptions)
{
    showAll();
    ASSERT_TRUE(view(26)->isVisible());
    ASSERT_TRUE(view(27)->isVisible());
    EXPECT_EQ(view(26)->windowTitle(), QStringLiteral("Parameter: a"));
    EXPECT_EQ(view(27)->windowTitle(), QStringLiteral("Parameter: b"));
    EXPECT_TRUE(view(28)->isHidden());
    EXPECT_EQ(control<QLineEdit>(26, "Text1")->text(), QStringLiteral("-10"));
    EXPECT_EQ(control<QLineEdit>(26, "Text2")->text(), QStringLiteral("10"));
    EXPECT_EQ(control<QLineEdit>(26, "Text3")->text(), QStringLiteral("1"));
    // The value 1 lies 11 above the lower bound in a range of 20, and 11 / 20 * 1000 gives 550.
    EXPECT_EQ(control<QScrollBar>(26, "HScroll1")->value(), 550);
    EXPECT_EQ(control<QPushButton>(26, "Command1")->text(), QStringLiteral("X"));

    // 4740 x 1085 twips, arranged from the bottom of the main window's area upwards:
    // slot 27 first, slot 26 above it (the twips round to a pixel gap at most).
    const QRect area = window->mdiArea()->viewport()->rect();
    // At 15 twips to the pixel, 1085 twips make 72.33, cut to 72 pixels, and 4740 make exactly
    // 316.
    EXPECT_EQ(view(26)->height(), 72);
    EXPECT_EQ(view(26)->width(), 316);
    // QRect::bottom() is top + height - 1, so a window flush with the lower edge ends at height -
    // 1. For the same reason two touching windows have bottom == top - 1, and the limit of top - 2
    // below allows one free pixel between them.
    EXPECT_EQ(view(27)->geometry().bottom(), area.height() - 1);
    EXPECT_LT(view(26)->geometry().bottom(), view(27)->geometry().top());
    EXPECT_GE(view(26)->geometry().bottom(), view(27)->geometry().top() - 2);
    EXPECT_EQ(view(26)->x(), view(27)->x()); // one column
    EXPECT_LE(view(26)->geometry().right(), area.right());
    // The lowest slot is on top.
    const QList<QMdiSubWindow *> order = window->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    // StackingOrder lists the topmost window last, so a higher index means further to the front.
    EXPECT_GT(order.indexOf(view(26)), order.indexOf(view(27)));
}

TEST_F(ParaViewTest, MovingTheSliderChangesWhatTheEvaluatorSees)
{
    showAll();
    QScrollBar *slider = control<QScrollBar>(26, "HScroll1");
    // Both positions are set before the event loop runs, and the last one must win: -10 + 20 * 0.3
    // = -4. With b still 1, f(2) is then -4 * 2 + 1 = -7.
    slider->setValue(250); // as a drag does
    slider->setValue(300);
    QApplication::processEvents();
    EXPECT_EQ(app->paraWindow(26).wert(), -4.0);
    EXPECT_EQ(control<QLineEdit>(26, "Text3")->text(), QStringLiteral("-4"));
    EXPECT_EQ(seen("f(2)"), -7.0); // the defined function follows the slider

    // Position 750 makes b 5, which both functions must pick up: f(2) = -8 + 5 = -3 and g(0) = 25.
    control<QScrollBar>(27, "HScroll1")->setValue(750);
    QApplication::processEvents();
    EXPECT_EQ(seen("f(2)"), -3.0);
    EXPECT_EQ(seen("g(0)"), 25.0);

    // Another interpretation keeps the values, and the functions defined anew follow the sliders.
    EXPECT_TRUE(app->interpretAll());
    EXPECT_EQ(seen("f(2)"), -3.0);
    // The upper end makes a 10, so f(2) = 20 + 5 = 25. This would stay at -3 if the slider still
    // fed the definitions from before the second interpretation.
    slider->setValue(1000);
    QApplication::processEvents();
    EXPECT_EQ(seen("f(2)"), 25.0);
}

TEST_F(ParaViewTest, WheelStepsByOneOrByTenWithCtrl)
{
    showAll();
    QScrollBar *slider = control<QScrollBar>(26, "HScroll1");
    const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
    const auto turn = [&](int angle, Qt::KeyboardModifiers mods) {
        // The pixel delta is left empty, so the angle alone carries the movement; 120 is one notch
        // of an ordinary wheel.
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
        QApplication::processEvents();
    };
    turn(120, Qt::NoModifier);
    EXPECT_EQ(slider->value(), 551);
    turn(120, Qt::ControlModifier);
    EXPECT_EQ(slider->value(), 561);
    turn(-120, Qt::NoModifier);
    EXPECT_EQ(slider->value(), 560);
    turn(60, Qt::NoModifier); // half a notch of a fine wheel waits for the other half
    EXPECT_EQ(slider->value(), 560);
    turn(60, Qt::NoModifier);
    EXPECT_EQ(slider->value(), 561);
    // Position 561 stands for -10 + 20 * 0.561 = 1.22, which has no exact binary form, hence the
    // tolerant comparison.
    EXPECT_DOUBLE_EQ(seen("a"), 1.22);
}

TEST_F(ParaViewTest, TypingAValueAndEnter)
{
    showAll();
    QLineEdit *value = control<QLineEdit>(26, "Text3");
    // Selecting first makes the typed keys replace the old text; otherwise they would be mixed
    // with the digits already there.
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("12"));
    QTest::keyClick(value, Qt::Key_Return);
    // A typed value may lie outside the bounds: a becomes 12 although the upper bound is 10, and
    // the slider just stops at its end.
    EXPECT_EQ(seen("a"), 12.0);
    EXPECT_EQ(control<QScrollBar>(26, "HScroll1")->value(), 1000);
    EXPECT_EQ(value->text(), QStringLiteral("12"));

    value->selectAll();
    // An expression without a usable result is dropped on Enter: the parameter keeps 12 and the
    // box shows it again.
    QTest::keyClicks(value, QStringLiteral("1/0"));
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(seen("a"), 12.0);
    EXPECT_EQ(value->text(), QStringLiteral("12"));
}

TEST_F(ParaViewTest, TypedBoundsAndTheirMessage)
{
    showAll();
    QLineEdit *lo = control<QLineEdit>(26, "Text1");
    QLineEdit *hi = control<QLineEdit>(26, "Text2");
    lo->selectAll();
    QTest::keyClicks(lo, QStringLiteral("0"));
    QTest::keyClick(lo, Qt::Key_Return);
    EXPECT_EQ(app->model().doc.params[26].paramMin, 0);
    // The new bound leaves the value at 1 and moves the slider instead: 1 of a range of 10 is
    // position 100.
    EXPECT_EQ(control<QScrollBar>(26, "HScroll1")->value(), 100);

    hi->selectAll();
    // An upper bound equal to the lower one, 0 to 0, leaves no range. It is refused with a
    // message, and both box and document go back to 10.
    QTest::keyClicks(hi, QStringLiteral("0"));
    QTest::keyClick(hi, Qt::Key_Return);
    // Asserted before the list is indexed. The count of one also shows that the accepted lower
    // bound raised no message.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, QStringLiteral("Ungültige Parametergrenzen von a:"));
    EXPECT_EQ(hi->text(), QStringLiteral("10"));
    EXPECT_EQ(app->model().doc.params[26].paramMax, 10);
}

TEST_F(ParaViewTest, LeavingAnEditedBoundBoxForTheSliderAppliesIt)
{
    showAll();
    window->activateWindow();
    // Qt gives keyboard focus to a widget only in the active window, so without this wait the
    // focus change below might not reach the box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 30000));
    QLineEdit *lo = control<QLineEdit>(26, "Text1");
    QScrollBar *slider = control<QScrollBar>(26, "HScroll1");
    lo->setFocus(Qt::MouseFocusReason);
    lo->selectAll();
    QTest::keyClicks(lo, QStringLiteral("-2"));
    EXPECT_EQ(app->model().doc.params[26].paramMin, -10); // typing alone changes nothing
    slider->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(app->model().doc.params[26].paramMin, -2);
    // The value 1 is 3 above the new bound in a range of 12, which is position 250. The two keys
    // then add 1 and 10 to reach 261.
    EXPECT_EQ(slider->value(), 250);

    // Keys on the focused slider step it: right and page up towards the upper bound.
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QApplication::processEvents();
    EXPECT_EQ(slider->value(), 261);
    EXPECT_DOUBLE_EQ(seen("a"), -2 + 12 * 0.261);
    EXPECT_TRUE(host.messages.empty());
}

// A bound longer than its box (the lower limit 2 pi of an integral function) reads
// from its start, and the tool tip holds the whole value.
TEST_F(ParaViewTest, LongBoundsReadFromTheirStart)
{
    showAll();
    app->paraWindow(26).setparb(2 * M_PI, 10);
    QApplication::processEvents();
    QLineEdit *lo = control<QLineEdit>(26, "Text1");
    EXPECT_TRUE(lo->text().startsWith(QStringLiteral("6,283185307179"))) << lo->text().toStdString();
    EXPECT_LT(lo->width(), lo->fontMetrics().horizontalAdvance(lo->text())) << "the box is too narrow for it";
    // A cursor at 0 keeps the leading digits in sight; at the end of the text the box would scroll
    // and show the last ones.
    EXPECT_EQ(lo->cursorPosition(), 0);
    EXPECT_TRUE(lo->toolTip().startsWith(lo->text() + QLatin1Char('\n'))) << lo->toolTip().toStdString();
}

TEST_F(ParaViewTest, RefreshLeavesTheBoxTheUserTypesInAlone)
{
    showAll();
    QLineEdit *value = control<QLineEdit>(26, "Text3");
    value->selectAll();
    // Not confirmed with Enter, so the parameter is still 1, and a refresh that wrote to this box
    // would replace the typed text.
    QTest::keyClicks(value, QStringLiteral("2,75"));
    // QLineEdit::setText moves the cursor to the end, so a position inside the text reveals even a
    // rewrite with the same characters.
    value->setCursorPosition(1);
    app->paraWindow(26).setBackColor(0xFFC0C0); // any state change refreshes the view
    EXPECT_EQ(value->text(), QStringLiteral("2,75"));
    EXPECT_EQ(value->cursorPosition(), 1);
    EXPECT_EQ(value->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
}

TEST_F(ParaViewTest, XHidesTheWindowAndResizingKeepsItsHeight)
{
    showAll();
    paraView *a = view(26);
    a->resize(150, 300); // the user drags the border
    QApplication::processEvents();
    EXPECT_EQ(a->height(), 72);
    EXPECT_EQ(a->width(), 267); // the 4000 twips minimum, in whole pixels
    // The width is stored in twips from the whole pixels on screen: 4000 / 15 rounds to 267, and
    // 267 * 15 gives 4005, not 4000.
    EXPECT_EQ(app->model().session.paraWidth, 267 * 15);

    QTest::mouseClick(control<QPushButton>(26, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(a->isHidden());
    EXPECT_FALSE(app->paraWindow(26).window.visible);
    // Closing with X only hides the window. The parameter keeps its handle, and showAll can bring
    // the window back.
    EXPECT_GE(app->model().derived.params[26].paramHandle, 0);
    showAll();
    EXPECT_TRUE(a->isVisible());
}

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks the platform plugin; the
    // offscreen one needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    // Gives the decimal comma that the tests type and expect, as in "2,75". It affects QLocale
    // objects default-constructed later, so it has to come before the tests build their windows.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    // Tests register themselves during static initialisation, so the one defined below main runs
    // too.
    return RUN_ALL_TESTS();
}

class ParameterListView : public lorimund::testing::OnScreen {
protected:
    ParameterListView() : OnScreen(1366, 748) {}
};

TEST_F(ParameterListView, TheLongestNameShowsWhole)
{
    // An integral function's lower limit is listed under its long caption; the names list
    // takes the width it needs beside the functions list.
    app->termEditor().fnam[0] = QStringLiteral("f(x)=x^2/4-2");
    // The capital F in g calls for the integral function of f, which brings the lower limit ug
    // into the parameter list.
    app->termEditor().fnam[1] = QStringLiteral("g(x)=F(x)");
    app->model().doc.rowCount = 2;
    app->model().doc.lastRow = 1;
    EXPECT_TRUE(app->interpretAll());
    app->paramList().show();
    // Layout work done in one round can post further events, so several rounds let the sizes
    // settle before they are measured.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    auto *list = window->findChild<QMdiSubWindow *>(QStringLiteral("Parameter"));
    ASSERT_NE(list, nullptr);
    auto *names = list->findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_NE(names, nullptr);
    ASSERT_TRUE(names->isVisible());
    int longest = 0;
    QString text;
    // Picks the entry with the most characters, the first one on a tie. With an empty list the
    // text stays empty and the assertion after the loop fails.
    for (int i = 0; i < names->count(); ++i)
        if (names->item(i)->text().size() > text.size())
            text = names->item(i)->text();
    ASSERT_TRUE(text.startsWith(QStringLiteral("ug = untere Grenze für Integralfunktion in"))) << text.toStdString();
    longest = QFontMetrics(names->font()).horizontalAdvance(text);
    // The viewport leaves out frame and scroll bars, so it is the width really available to the
    // text, compared in pixels of the list's own font.
    EXPECT_GE(names->viewport()->width(), longest);
    EXPECT_FALSE(names->horizontalScrollBar()->isVisible());
}
