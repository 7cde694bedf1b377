// The lines and points windows through their real widgets, with the whole application
// running on the offscreen platform.

#include "core/graph/asymptoten.h"
#include "core/graph/graphform.h"
#include "core/params/para.h"
#include "core/points/punkte.h"
#include "core/shell/app.h"
#include "gui/shell/mother_view.h"
#include "support/on_screen.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace lorimund;
using lorimund::testing::RecordingCanvas;

namespace {

class OverlayOnScreen : public lorimund::testing::OnScreen {
protected:
    OverlayOnScreen() : OnScreen(1200, 820) {}

    QWidget *child(const char *window, const char *name)
    {
        auto *sub = this->window->findChild<QMdiSubWindow *>(QString::fromLatin1(window));
        return sub ? sub->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
    }
    // Types a line into a window's input line and presses Enter.
    void type(const char *window, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(child(window, "Text4"));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isVisible());
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    // One complete drawing of the graph onto a recording canvas of the screen's size.
    RecordingCanvas record()
    {
        const graphform &g = app->graph();
        RecordingCanvas canvas(int(g.picWidth / 15), int(g.picHeight / 15));
        app->graph().drawOnto(canvas);
        return canvas;
    }
    // Pixel of a world point in the graph window.
    std::pair<double, double> pixel(double x, double y)
    {
        const graphform &g = app->graph();
        const PlotModel &m = app->model();
        return {(x - m.doc.xMin) * g.xmu / 15, (g.picHeight - (y - m.doc.yMin) * g.ymu) / 15};
    }
};

} // namespace

TEST_F(OverlayOnScreen, ALineAndAPointFollowTheirSlider)
{
    trigger("mn_asy");
    type("AsymptotenWindow", QStringLiteral("y=a*x"));
    trigger("mn_punkt");
    type("PunkteWindow", QStringLiteral("P(a;a^2)"));
    auto *lines = window->findChild<QMdiSubWindow *>(QStringLiteral("AsymptotenWindow"))->findChild<QListWidget *>();
    ASSERT_EQ(lines->count(), 1);
    EXPECT_EQ(lines->item(0)->text(), QStringLiteral("y=a*x"));
    const int slot = app->model().findParam(QStringLiteral("a"));
    ASSERT_GE(slot, kFirstFamilySlot);

    trigger("mn_para");
    auto *para = window->findChild<QWidget *>(QStringLiteral("para(%1)").arg(slot));
    ASSERT_NE(para, nullptr);
    ASSERT_TRUE(para->isVisible());
    auto *slider = para->findChild<QScrollBar *>(QStringLiteral("HScroll1"));
    slider->setValue(600); // a = 2 on -10..10
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(app->paraWindow(slot).wert(), 2.0);

    const RecordingCanvas canvas = record();
    // The line y = 2x through the view, from its bottom to its top edge (the first
    // start's view is 1:1, about -10..10 in y).
    std::vector<RecordingCanvas::Op> strokes;
    for (const auto &o : canvas.of(RecordingCanvas::Kind::Line))
        if (o.pen.style == PenStyle::Dot)
            strokes.push_back(o);
    ASSERT_EQ(strokes.size(), 1u);
    const PlotModel &m = app->model();
    const auto [x1, y1] = pixel(m.doc.yMin / 2, m.doc.yMin);
    const auto [x2, y2] = pixel(m.doc.yMax / 2, m.doc.yMax);
    EXPECT_NEAR(strokes[0].x, x1, 1);
    EXPECT_NEAR(strokes[0].y, y1, 1);
    EXPECT_NEAR(strokes[0].x2, x2, 1);
    EXPECT_NEAR(strokes[0].y2, y2, 1);
    // The point at (2; 4) with its name above it.
    const auto discs = canvas.of(RecordingCanvas::Kind::FillEllipse);
    ASSERT_EQ(discs.size(), 1u);
    const auto [px, py] = pixel(2, 4);
    EXPECT_NEAR((discs[0].x + discs[0].x2) / 2.0, px + 0.5, 1);
    EXPECT_NEAR((discs[0].y + discs[0].y2) / 2.0, py + 0.5, 1);
    const auto *name = canvas.text(QStringLiteral("P"));
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->y, py - 30, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(OverlayOnScreen, SelectedLinesAreDeletedTogetherAndColoursChosen)
{
    trigger("mn_asy");
    for (const char *t : {"y=2*x+1", "x=3", "y=-x"})
        type("AsymptotenWindow", QString::fromLatin1(t));
    auto *list = qobject_cast<QListWidget *>(child("AsymptotenWindow", "List1"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    // A colour through the chooser, from the button beside the line.
    host.colours = {0x0000FFu};
    QTest::mouseClick(qobject_cast<QPushButton *>(child("AsymptotenWindow", "Command4(2)")), Qt::LeftButton);
    EXPECT_EQ(app->linesWindow().List1.ItemData(2), 0x0000FF);
    // Dashed through the type box.
    auto *type1 = qobject_cast<QLineEdit *>(child("AsymptotenWindow", "Text1(0)"));
    type1->setFocus();
    QTest::keyClicks(type1, QStringLiteral("1"));
    QTest::keyClick(type1, Qt::Key_Return);
    EXPECT_EQ(app->model().doc.linesSource, QStringLiteral("c=0:y=2*x+1:1\r\nc=0:x=3\r\nc=255:y=-x"));
    // Two lines selected with the mouse, then "Zeile löschen".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(qobject_cast<QPushButton *>(child("AsymptotenWindow", "Command5")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("y=-x"));
    EXPECT_EQ(app->model().doc.linesSource, QStringLiteral("c=255:y=-x"));
    // "zusätzliche &Geraden sichtbar" hides them from the drawing and shows them again.
    trigger("mn_asyvis");
    EXPECT_FALSE(app->model().doc.linesVisible);
    EXPECT_TRUE(record().strokesOf(255).empty());
    trigger("mn_asyvis");
    EXPECT_FALSE(record().strokesOf(255).empty());
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
