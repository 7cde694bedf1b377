// The term editor and the interval window through their real widgets, with the whole
// application running on the offscreen platform.

#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "gui/graph/graphform_view.h"
#include "gui/shell/mother_view.h"
#include "gui/terms/term_windows.h"
#include "render/painter_canvas.h"
#include "support/screen_probe.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <utility>

using namespace lorimund;

// Readable rectangles and texts in failure messages.
void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {
class TermsOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // A program folder of its own for every start: what an earlier start wrote
        // (the working copy is saved as the plot changes) must not reach this one.
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        app = std::make_unique<App>(host, folder->path());
        window = std::make_unique<motherView>(*app);
        app->startup();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        app.reset();
    }

    QLineEdit *row(int i) { return window->findChild<QLineEdit *>(QStringLiteral("fnam(%1)").arg(i)); }
    // The term editor's status line (other windows have a Label9 of their own).
    QLabel *label9()
    {
        return window->findChild<QWidget *>(QStringLiteral("termform"))->findChild<QLabel *>(QStringLiteral("Label9"));
    }
    QImage graphImage()
    {
        auto *view = window->findChild<graphformView *>(QStringLiteral("graphform"));
        return view && view->canvas() ? view->canvas()->image() : QImage();
    }
    // Pixels of the graph image in the colour of a row's colour slot.
    int pixelsOfRow(int rowIndex)
    {
        const QImage image = graphImage();
        return lorimund::testing::pixelsNearColour(
            image, app->model()
                       .doc.colourTable[std::size_t(app->model().doc.fn[std::size_t(rowIndex)].appearance.colourSlot)]);
    }
    void typeIntoRow(int i, const QString &text) { lorimund::testing::typeIntoLineEdit(row(i), text); }

    std::unique_ptr<QTemporaryDir> folder;
    lorimund::testing::ScriptedHost host;
    std::unique_ptr<App> app;
    std::unique_ptr<motherView> window;
};
} // namespace

// Every shown row lies whole inside the editor's visible inner area, with room for a
// line of its font: on start-up, after rows were added and after one was deleted.
TEST_F(TermsOnScreen, ShownRowsFitTheWindow)
{
    QMdiSubWindow *sub = window->termWindows()->termWindow();
    QWidget *view = sub->widget();
    const auto checkRows = [&](const char *when) {
        QApplication::processEvents();
        SCOPED_TRACE(when);
        const QRect inner = sub->contentsRect();
        EXPECT_EQ(view->geometry(), inner) << "view " << view->height() << " px high in " << inner.height();
        for (int i = 0; i < app->model().doc.rowCount; ++i) {
            for (const QString &name :
                 {QStringLiteral("fnam(%1)"), QStringLiteral("fcol(%1)"), QStringLiteral("cmplus(%1)")}) {
                auto *control = view->findChild<QWidget *>(name.arg(i));
                ASSERT_NE(control, nullptr);
                EXPECT_TRUE(control->isVisible()) << name.arg(i).toStdString();
                const QRect shown = control->geometry().intersected(view->rect());
                EXPECT_EQ(shown, control->geometry()) << name.arg(i).toStdString() << " cut off";
            }
            EXPECT_GE(row(i)->height(), row(i)->fontMetrics().height()) << "row " << i;
        }
    };
    checkRows("start-up");
    QTest::keyClick(row(0), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(row(1), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(app->model().doc.rowCount, 3);
    checkRows("three rows");
    QTest::keyClick(row(2), Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(app->model().doc.rowCount, 2);
    checkRows("a row deleted");
    for (const auto &[item, points] : {std::pair{"mnp41(10)", 28}, std::pair{"mnp41(0)", 8}}) {
        app->mainWindow().popupMenu.find(QLatin1String(item))->action();
        ASSERT_EQ(row(0)->font().pointSize(), points);
        checkRows(item);
    }
}

TEST_F(TermsOnScreen, TypedParabolaIsRewrittenAndDrawn)
{
    ASSERT_NE(row(0), nullptr);
    EXPECT_TRUE(row(0)->isVisible());
    EXPECT_FALSE(row(1)->isVisible());
    EXPECT_EQ(row(0)->font().family(), QStringLiteral("Arial"));
    ASSERT_FALSE(graphImage().isNull());
    EXPECT_EQ(pixelsOfRow(0), 0);

    typeIntoRow(0, QStringLiteral("x^2"));
    EXPECT_EQ(row(0)->text(), QStringLiteral("f(x) = x^2"));
    EXPECT_EQ(label9()->text(), QStringLiteral("Ok."));

    // The parabola passes through (±sqrt(y), y): its colour is there in the image.
    const PlotModel &m = app->model();
    const QImage image = graphImage();
    const auto blueNear = [&image](int px, int py) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb p =
                    image.pixel(std::clamp(px + dx, 0, image.width() - 1), std::clamp(py + dy, 0, image.height() - 1));
                if (qBlue(p) > 180 && qRed(p) < 140 && qGreen(p) < 140)
                    return true;
            }
        return false;
    };
    ASSERT_EQ(m.doc.colourTable[0], rgb(0, 0, 255));
    for (double y : {0.25, 1.0, 2.0, 4.0, 6.25, 9.0}) {
        for (double x : {-std::sqrt(y), std::sqrt(y)}) {
            const int px = int(std::lround((x - m.doc.xMin) / (m.doc.xMax - m.doc.xMin) * image.width()));
            const int py = int(std::lround((m.doc.yMax - y) / (m.doc.yMax - m.doc.yMin) * image.height()));
            EXPECT_TRUE(blueNear(px, py)) << "no graph pixel near (" << x << ", " << y << ")";
        }
    }
    // ... and nowhere far from it: (3, 1) is white or grid.
    EXPECT_FALSE(blueNear(int((3 - m.doc.xMin) / (m.doc.xMax - m.doc.xMin) * image.width()),
                          int((m.doc.yMax - 1) / (m.doc.yMax - m.doc.yMin) * image.height())));
}

TEST_F(TermsOnScreen, ParameterSliderMovesTheGraph)
{
    typeIntoRow(0, QStringLiteral("a*x^2+b"));
    ASSERT_EQ(row(0)->text(), QStringLiteral("f(x) = a*x^2+b"));
    QAction *all = nullptr;
    for (QAction *a : window->findChildren<QAction *>())
        if (a->objectName() == QLatin1String("mn_para"))
            all = a;
    ASSERT_NE(all, nullptr);
    all->trigger();
    QApplication::processEvents();

    const int slot = app->model().findParam(QStringLiteral("a"));
    ASSERT_GE(slot, kFirstFamilySlot);
    auto *paraWindow = window->findChild<QMdiSubWindow *>(QStringLiteral("para(%1)").arg(slot));
    ASSERT_NE(paraWindow, nullptr);
    EXPECT_TRUE(paraWindow->isVisible());
    auto *slider = paraWindow->findChild<QScrollBar *>(QStringLiteral("HScroll1"));
    ASSERT_NE(slider, nullptr);

    const QImage before = graphImage();
    const int upwards = pixelsOfRow(0);
    EXPECT_GT(upwards, 0);
    slider->setValue(100); // a = -8
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(app->model().doc.params[std::size_t(slot)].paramValue, -8);
    const QImage after = graphImage();
    EXPECT_NE(before, after);
    EXPECT_GT(pixelsOfRow(0), 0);
    // a = -8 opens the parabola downwards: its vertex (0, 1) is now the top of the graph.
    const PlotModel &m = app->model();
    const int column = int((0 - m.doc.xMin) / (m.doc.xMax - m.doc.xMin) * after.width());
    // The column is the y axis: the anti-aliased stroke there is the row's blue
    // blended with the black axis or the white ground, so blue only dominates.
    int topmost = -1;
    for (int y = 0; y < after.height() && topmost < 0; ++y) {
        const QRgb p = after.pixel(column, y);
        if (qBlue(p) - std::max(qRed(p), qGreen(p)) > 60)
            topmost = y;
    }
    const int vertexRow = int((m.doc.yMax - 1) / (m.doc.yMax - m.doc.yMin) * after.height());
    EXPECT_NEAR(topmost, vertexRow, 3);
}

TEST_F(TermsOnScreen, BadRowShowsTheMessageOnRed)
{
    typeIntoRow(0, QStringLiteral("f(x) == 2"));
    EXPECT_EQ(row(0)->text(), QStringLiteral("f(x) == 2"));
    EXPECT_EQ(label9()->text(), QStringLiteral("Zu viele Gleichheitszeichen!"));
    EXPECT_EQ(label9()->palette().color(QPalette::Window), QColor(150, 0, 0));

    typeIntoRow(0, QStringLiteral("f(x) = x"));
    EXPECT_EQ(label9()->text(), QStringLiteral("Ok."));
    EXPECT_NE(label9()->palette().color(QPalette::Window), QColor(150, 0, 0));
}

TEST_F(TermsOnScreen, LongMessageEndsInAnEllipsisAndShowsWholeInItsToolTip)
{
    typeIntoRow(0, QStringLiteral("f(t) = (t+1"));
    EXPECT_EQ(label9()->text(), QStringLiteral("f(t): Fehlerhafte Klammersetzung"));
    EXPECT_TRUE(label9()->toolTip().isEmpty()) << "a message that fits needs no tool tip";

    // Messages of several rows are joined into one line.
    app->termEditor().showerror(QStringLiteral("f(x): Fehlerhafte Klammersetzung; ").repeated(6),
                                termform::kStatusErrorColour);
    QApplication::processEvents();
    const QString whole = app->termEditor().Label9;
    EXPECT_TRUE(label9()->text().endsWith(QChar(0x2026))) << label9()->text().toStdString();
    EXPECT_LT(label9()->text().size(), whole.size());
    EXPECT_EQ(label9()->toolTip(), whole);
    EXPECT_LE(label9()->fontMetrics().horizontalAdvance(label9()->text()), label9()->contentsRect().width());
}

TEST_F(TermsOnScreen, KeysAndButtonsChangeTheRows)
{
    typeIntoRow(0, QStringLiteral("x"));
    QTest::keyClick(row(0), Qt::Key_Return, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_TRUE(row(1)->isVisible());
    EXPECT_TRUE(row(1)->hasFocus());
    QTest::keyClicks(row(1), QStringLiteral("2*x"));
    QTest::keyClick(row(1), Qt::Key_Escape);
    EXPECT_EQ(row(1)->text(), QString());
    QTest::keyClicks(row(1), QStringLiteral("2*x"));
    // Moving to row 0 with the mouse applies row 1.
    QTest::mouseClick(row(0), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(row(1)->text(), QStringLiteral("g(x) = 2*x"));

    auto *plus = window->findChild<QPushButton *>(QStringLiteral("cmplus(0)"));
    QTest::mouseClick(plus, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(app->model().doc.rowCount, 1);
    EXPECT_EQ(row(0)->text(), QStringLiteral("g(x) = 2*x"));
    EXPECT_FALSE(row(1)->isVisible());

    // The window cannot be dragged higher: its height is fixed to the rows.
    QMdiSubWindow *sub = window->termWindows()->termWindow();
    EXPECT_EQ(sub->minimumHeight(), sub->maximumHeight());
    EXPECT_EQ(sub->minimumWidth(), 3315 / 15);
}

// A modifier let go a moment before the key still counts: the key-up then carries no
// modifier, the key-down did.
TEST_F(TermsOnScreen, ModifierReleasedBeforeTheKeyStillCounts)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::Key modifierKey;
        Qt::KeyboardModifier modifier;
        int rowsAfter;
        QStringList textsAfter;
    };
    const Case cases[] = {
        {"Shift+Enter adds a row after",
         Qt::Key_Return,
         Qt::Key_Shift,
         Qt::ShiftModifier,
         3,
         {QStringLiteral("f(x) = x"), QString(), QStringLiteral("g(x) = 2*x")}},
        {"Ctrl+Insert adds a row before",
         Qt::Key_Insert,
         Qt::Key_Control,
         Qt::ControlModifier,
         3,
         {QString(), QStringLiteral("f(x) = x"), QStringLiteral("g(x) = 2*x")}},
        {"Shift+Del deletes the row",
         Qt::Key_Delete,
         Qt::Key_Shift,
         Qt::ShiftModifier,
         1,
         {QStringLiteral("g(x) = 2*x")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        typeIntoRow(0, QStringLiteral("x"));
        QTest::keyClick(row(0), Qt::Key_Return, Qt::ShiftModifier);
        typeIntoRow(1, QStringLiteral("2*x"));
        ASSERT_EQ(app->model().doc.rowCount, 2);
        row(0)->setFocus();
        QApplication::processEvents();

        QTest::keyPress(row(0), c.modifierKey, c.modifier);
        QTest::keyPress(row(0), c.key, c.modifier);
        QTest::keyRelease(row(0), c.modifierKey, c.modifier);
        QTest::keyRelease(row(0), c.key, Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(app->model().doc.rowCount, c.rowsAfter);
        QStringList texts;
        for (int i = 0; i < app->model().doc.rowCount; ++i)
            texts << row(i)->text();
        const auto joined = [](const QStringList &l) { return l.join(QStringLiteral(" | ")).toStdString(); };
        EXPECT_EQ(joined(texts), joined(c.textsAfter));

        // The next plain Enter only applies.
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(app->model().doc.rowCount, c.rowsAfter);
    }
}

// The key-up of a key that went down in a menu or a message box reaches the row that
// gets the focus back; it must not act there.
TEST_F(TermsOnScreen, KeyUpWithoutItsKeyDownDoesNothing)
{
    // Esc closing the function menu would restore the row to its text on focus.
    typeIntoRow(0, QStringLiteral("x"));
    QTest::keyClick(row(0), Qt::Key_Return, Qt::ShiftModifier);
    typeIntoRow(1, QStringLiteral("2*x"));
    ASSERT_EQ(row(1)->text(), QStringLiteral("g(x) = 2*x"));
    ASSERT_TRUE(row(1)->hasFocus());
    QTest::mousePress(window->findChild<QLabel *>(QStringLiteral("fcol(0)")), Qt::RightButton);
    QApplication::processEvents();
    QMenu *menu = window->termWindows()->openPopup();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QTest::keyPress(menu, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
    QTest::keyRelease(row(1), Qt::Key_Escape);
    EXPECT_EQ(row(1)->text(), QStringLiteral("g(x) = 2*x"));
    EXPECT_EQ(app->model().doc.fn[1].def.name, QStringLiteral("g"));

    // Enter that confirmed a message box: the row is not applied again.
    QTest::keyClicks(row(1), QStringLiteral("+1"));
    QTest::keyRelease(row(1), Qt::Key_Return);
    EXPECT_EQ(row(1)->text(), QStringLiteral("g(x) = 2*x+1"));
    EXPECT_EQ(app->model().doc.fn[1].def.term, QStringLiteral("2*x"));
    // Its own Enter still applies.
    QTest::keyClick(row(1), Qt::Key_Return);
    EXPECT_EQ(app->model().doc.fn[1].def.term, QStringLiteral("2*x+1"));
}

// Closed and shown again, the editor returns to the row typed in last, caret at the
// end; the first row is not selected whole, ready to be overwritten.
TEST_F(TermsOnScreen, ShownAgainTheEditorKeepsTheRow)
{
    typeIntoRow(0, QStringLiteral("x^2"));
    QTest::keyClick(row(0), Qt::Key_Return, Qt::ShiftModifier);
    typeIntoRow(1, QStringLiteral("g(x)=x+1"));
    ASSERT_TRUE(row(1)->hasFocus());
    QMdiSubWindow *sub = window->termWindows()->termWindow();
    sub->close();
    QApplication::processEvents();
    ASSERT_FALSE(sub->isVisible());

    app->mainWindow().menu.find(QStringLiteral("mn_term"))->action();
    QApplication::processEvents();
    ASSERT_TRUE(sub->isVisible());
    EXPECT_TRUE(row(1)->hasFocus());
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(row(i)->hasSelectedText()) << "row " << i;
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+2"));
    EXPECT_EQ(row(0)->text(), QStringLiteral("f(x) = x^2"));
    EXPECT_EQ(row(1)->text(), QStringLiteral("g(x) = x+1+2"));
}

// The view switch keeps the focus in the row: Esc there gives back that row's text,
// not the one of the row last typed in.
TEST_F(TermsOnScreen, EscAfterTheViewSwitchRestoresTheFocusedRow)
{
    typeIntoRow(0, QStringLiteral("x"));
    QTest::keyClick(row(0), Qt::Key_Return, Qt::ShiftModifier);
    typeIntoRow(1, QStringLiteral("2*x"));
    ASSERT_EQ(app->model().session.currentRow, 1);
    QTest::mouseClick(row(0), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(row(0)->hasFocus());

    auto *btback = window->findChild<QPushButton *>(QStringLiteral("btback"));
    QTest::mouseClick(btback, Qt::LeftButton);
    ASSERT_TRUE(row(0)->hasFocus());
    ASSERT_EQ(row(0)->text(), QStringLiteral("f: ] -oo; +oo ["));
    QTest::keyClicks(row(0), QStringLiteral("x"));
    QTest::keyClick(row(0), Qt::Key_Escape);
    EXPECT_EQ(row(0)->text(), QStringLiteral("f: ] -oo; +oo ["));

    // And back in the terms view.
    QTest::mouseClick(btback, Qt::LeftButton);
    ASSERT_EQ(row(0)->text(), QStringLiteral("f(x) = x"));
    QTest::keyClicks(row(0), QStringLiteral("+1"));
    QTest::keyClick(row(0), Qt::Key_Escape);
    EXPECT_EQ(row(0)->text(), QStringLiteral("f(x) = x"));
}

// "Eingabezeile löschen" on the last row: the focus goes to the row above, caret at
// its end, so typing on does not overwrite the first row.
TEST_F(TermsOnScreen, DeletingTheLastRowFromTheMenuKeepsTheFocusNearby)
{
    typeIntoRow(0, QStringLiteral("x^2"));
    QTest::keyClick(row(0), Qt::Key_Return, Qt::ShiftModifier);
    typeIntoRow(1, QStringLiteral("g(x)=x+1"));
    QTest::keyClick(row(1), Qt::Key_Return, Qt::ShiftModifier);
    typeIntoRow(2, QStringLiteral("h(x)=sin(x)"));
    ASSERT_TRUE(row(2)->hasFocus());

    QTest::mousePress(window->findChild<QLabel *>(QStringLiteral("fcol(2)")), Qt::RightButton);
    QApplication::processEvents();
    QMenu *menu = window->termWindows()->openPopup();
    ASSERT_NE(menu, nullptr);
    QAction *remove = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Eingabezeile löschen"))
            remove = a;
    ASSERT_NE(remove, nullptr);
    menu->close();
    QApplication::processEvents();
    remove->trigger();
    QApplication::processEvents();
    ASSERT_EQ(app->model().doc.rowCount, 2);
    EXPECT_TRUE(row(1)->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+2"));
    EXPECT_EQ(row(0)->text(), QStringLiteral("f(x) = x^2"));
    EXPECT_EQ(row(1)->text(), QStringLiteral("g(x) = x+1+2"));
}

TEST_F(TermsOnScreen, ColourFieldOpensTheFunctionMenu)
{
    typeIntoRow(0, QStringLiteral("x^2"));
    ASSERT_GT(pixelsOfRow(0), 50);
    auto *fcol = window->findChild<QLabel *>(QStringLiteral("fcol(0)"));
    ASSERT_NE(fcol, nullptr);
    EXPECT_EQ(fcol->toolTip(), QStringLiteral("Rechte Maustaste: Ändern der Eigenschaften"));
    QTest::mousePress(fcol, Qt::RightButton);
    QApplication::processEvents();
    QMenu *menu = window->termWindows()->openPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // It opens where the colour field was clicked.
    const QPoint clicked = fcol->mapToGlobal(fcol->rect().center());
    EXPECT_LE((menu->pos() - clicked).manhattanLength(), 4)
        << menu->pos().x() << "," << menu->pos().y() << " vs " << clicked.x() << "," << clicked.y() << " size "
        << menu->width() << "x" << menu->height() << " screen " << menu->screen()->geometry().width() << "x"
        << menu->screen()->geometry().height();
    QStringList captions;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Farbe ändern")));
    EXPECT_TRUE(captions.contains(QStringLiteral("verbergen")));
    EXPECT_TRUE(captions.contains(QStringLiteral("zusätzliche Eingabezeile nach dieser")));
    EXPECT_FALSE(captions.contains(QStringLiteral("zurück zoomen")));

    // "verbergen" hides the graph and greys the row.
    QAction *hide = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QLatin1String("verbergen"))
            hide = a;
    ASSERT_NE(hide, nullptr);
    menu->close();
    hide->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(app->model().doc.fn[0].appearance.visible);
    EXPECT_EQ(row(0)->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(pixelsOfRow(0), 0);
}

TEST_F(TermsOnScreen, IntervalWindowThroughItsBoxes)
{
    QAction *inter = nullptr;
    for (QAction *a : window->findChildren<QAction *>())
        if (a->objectName() == QLatin1String("mn_inter"))
            inter = a;
    ASSERT_NE(inter, nullptr);
    EXPECT_EQ(inter->shortcut(), QKeySequence(QStringLiteral("F8")));
    inter->trigger();
    QApplication::processEvents();
    QMdiSubWindow *sub = window->termWindows()->intervalWindow();
    ASSERT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Dargestellter Bereich"));

    auto *von = sub->findChild<QLineEdit *>(QStringLiteral("von(0)"));
    auto *bis = sub->findChild<QLineEdit *>(QStringLiteral("bis(0)"));
    QTest::keyClicks(von, QStringLiteral("-2,5"));
    QTest::keyClicks(bis, QStringLiteral("5"));
    QTest::mouseClick(sub->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(app->model().doc.xMin, -2.5);
    EXPECT_EQ(app->model().doc.xMax, 5);
    EXPECT_EQ(sub->findChild<QLabel *>(QStringLiteral("nvon(0)"))->text(), QStringLiteral("-2,5"));
    EXPECT_EQ(sub->findChild<QLabel *>(QStringLiteral("Label11"))->text(), QStringLiteral("O.k."));

    bis->clear();
    QTest::keyClicks(bis, QStringLiteral("-2,5"));
    QTest::keyClick(bis, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(sub->findChild<QLabel *>(QStringLiteral("Label11"))->text(),
              QStringLiteral("x-Bereich: Grenzen müssen verschieden sein!"));
    EXPECT_EQ(sub->findChild<QLabel *>(QStringLiteral("Label11"))->palette().color(QPalette::Window),
              QColor(150, 0, 0));
    EXPECT_EQ(app->model().doc.xMax, 5);

    // "1:1" with the right button fits the x-range to the surface.
    auto *one = sub->findChild<QPushButton *>(QStringLiteral("Command3"));
    QTest::mouseClick(one, Qt::RightButton);
    const double w = app->graph().picWidth;
    const double h = app->graph().picHeight;
    EXPECT_NEAR((app->model().doc.xMax - app->model().doc.xMin) / (app->model().doc.yMax - app->model().doc.yMin),
                w / h, 1e-9);
}

// The interval window opens below the rows typed so far, not over them.
TEST_F(TermsOnScreen, IntervalWindowLeavesTheRowsVisible)
{
    typeIntoRow(0, QStringLiteral("x^2"));
    QTest::keyClick(row(0), Qt::Key_Return, Qt::ShiftModifier);
    typeIntoRow(1, QStringLiteral("g(x)=x+1"));
    QTest::keyClick(row(1), Qt::Key_Return, Qt::ShiftModifier);
    typeIntoRow(2, QStringLiteral("h(x)=sin(x)"));
    ASSERT_EQ(app->model().doc.rowCount, 3);
    QTest::keyClick(row(2), Qt::Key_F8);
    QApplication::processEvents();

    QMdiSubWindow *sub = window->termWindows()->intervalWindow();
    QMdiSubWindow *terms = window->termWindows()->termWindow();
    ASSERT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->geometry().intersects(terms->geometry()))
        << ::testing::PrintToString(sub->geometry()) << " over " << ::testing::PrintToString(terms->geometry());
    EXPECT_TRUE(sub->mdiArea()->viewport()->rect().contains(sub->geometry()))
        << ::testing::PrintToString(sub->geometry());
}

// Each bound's number sits above its formula box, and both bounds get the same room.
TEST_F(TermsOnScreen, IntervalColumnsLineUp)
{
    app->mainWindow().menu.find(QStringLiteral("mn_inter"))->action();
    QApplication::processEvents();
    QMdiSubWindow *sub = window->termWindows()->intervalWindow();
    ASSERT_TRUE(sub->isVisible());
    const auto geometryOf = [sub](const QString &name, int k) {
        auto *w = sub->findChild<QWidget *>(name.arg(k));
        return w ? w->geometry() : QRect();
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const QRect von = geometryOf(QStringLiteral("von(%1)"), k);
        const QRect bis = geometryOf(QStringLiteral("bis(%1)"), k);
        const QRect nvon = geometryOf(QStringLiteral("nvon(%1)"), k);
        const QRect nbis = geometryOf(QStringLiteral("nbis(%1)"), k);
        ASSERT_FALSE(von.isNull() || bis.isNull() || nvon.isNull() || nbis.isNull());
        EXPECT_NEAR(von.width(), bis.width(), 1); // stretch may round one pixel apart
        EXPECT_EQ(nvon.left(), von.left());
        EXPECT_EQ(nvon.right(), von.right());
        EXPECT_EQ(nbis.left(), bis.left());
        EXPECT_EQ(nbis.right(), bis.right());
        EXPECT_LT(von.right(), bis.left());
    }
}

// F8 puts the caret into the x-range's lower bound; Tab walks the formula boxes row by row.
TEST_F(TermsOnScreen, IntervalWindowStartsInTheFirstBox)
{
    typeIntoRow(0, QStringLiteral("x^2"));
    QTest::keyClick(row(0), Qt::Key_F8);
    QApplication::processEvents();
    QMdiSubWindow *sub = window->termWindows()->intervalWindow();
    ASSERT_TRUE(sub->isVisible());
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        visited << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(visited.join(QLatin1Char(' ')), QStringLiteral("von(0) bis(0) von(1) bis(1) von(2) bis(2)"));
}

TEST_F(TermsOnScreen, DisplayIntervalLimitsTheGraph)
{
    typeIntoRow(0, QStringLiteral("x^2-1"));
    ASSERT_GT(pixelsOfRow(0), 50);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btback")), Qt::LeftButton);
    ASSERT_EQ(row(0)->text(), QStringLiteral("f: ] -oo; +oo ["));
    typeIntoRow(0, QStringLiteral("] 0 ; oo ["));
    EXPECT_EQ(row(0)->text(), QStringLiteral("f: ] 0 ; +oo ["));
    EXPECT_EQ(window->findChild<QMdiSubWindow *>(QStringLiteral("termformWindow"))->windowTitle(),
              QStringLiteral("Darstellungsintervalle"));

    // The zero at x = 1 is drawn, the one at x = -1 is not.
    const PlotModel &m = app->model();
    const QImage image = graphImage();
    const auto blueNear = [&](double x, double y) {
        const int px = int(std::lround((x - m.doc.xMin) / (m.doc.xMax - m.doc.xMin) * image.width()));
        const int py = int(std::lround((m.doc.yMax - y) / (m.doc.yMax - m.doc.yMin) * image.height()));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb p =
                    image.pixel(std::clamp(px + dx, 0, image.width() - 1), std::clamp(py + dy, 0, image.height() - 1));
                if (qBlue(p) > 180 && qRed(p) < 140 && qGreen(p) < 140)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(blueNear(1, 0));
    EXPECT_TRUE(blueNear(2, 3));
    EXPECT_FALSE(blueNear(-1, 0));
    EXPECT_FALSE(blueNear(-2, 3));

    // Back in the terms view the row shows its definition again.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btback")), Qt::LeftButton);
    EXPECT_EQ(row(0)->text(), QStringLiteral("f(x) = x^2-1"));
}

// A typed formula is applied when the user goes to another window of the program, and
// only when something was typed: the graph window activated after an edit draws it.
TEST_F(TermsOnScreen, LeavingTheEditorForTheGraphWindowApplies)
{
    typeIntoRow(0, QStringLiteral("g(x) = 3"));
    ASSERT_EQ(app->model().doc.fn[0].def.term, QStringLiteral("3"));
    QLineEdit *edit = row(0);
    edit->setFocus();
    QApplication::processEvents();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("g(x) = 5"));
    auto *area = window->findChild<QMdiArea *>();
    ASSERT_NE(area, nullptr);
    QMdiSubWindow *graph = nullptr;
    for (QMdiSubWindow *sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("graphform"))
            graph = sub;
    ASSERT_NE(graph, nullptr);
    area->setActiveSubWindow(graph);
    QApplication::processEvents();
    EXPECT_EQ(app->model().doc.fn[0].def.term, QStringLiteral("5"));
    EXPECT_EQ(label9()->text(), QStringLiteral("Ok."));
}

// Windows the program shows by itself never take the focus from the row typed in: the
// lower-limit window of a new integral function (F9 on) appears, the row keeps the keys.
TEST_F(TermsOnScreen, WindowsShownByTheProgramLeaveTheFocusInTheRow)
{
    MenuItem *autoIntegral = app->mainWindow().menu.find(QStringLiteral("mn_autoint"));
    ASSERT_NE(autoIntegral, nullptr);
    autoIntegral->action();
    typeIntoRow(0, QStringLiteral("f(x) = cos(x)"));
    app->termEditor().add_before(0, 1);
    QApplication::processEvents();
    typeIntoRow(1, QStringLiteral("h(x)=F(x)"));
    ASSERT_TRUE(app->paraWindow(1).window.visible) << "the lower-limit window uh";
    EXPECT_EQ(QApplication::focusWidget(), row(1));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+1"));
    EXPECT_EQ(row(1)->text(), QStringLiteral("h(x) = F(x)+1"));

    // Closed with its X, it stays closed when the row is applied again, and the keys
    // still go to the row.
    app->paraWindow(1).Command1_Click();
    QApplication::processEvents();
    QTest::keyClick(row(1), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(app->paraWindow(1).window.visible);
    EXPECT_EQ(QApplication::focusWidget(), row(1));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("+2"));
    EXPECT_EQ(row(1)->text(), QStringLiteral("h(x) = F(x)+1+2"));
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
