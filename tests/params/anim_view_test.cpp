#include "core/params/animation.h"
#include "core/params/para.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "core/terms/termform.h"
#include "gui/graph/graphform_view.h"
#include "gui/params/para_view.h"
#include "gui/params/timer_dialog_view.h"
#include "gui/shell/mother_view.h"
#include "render/painter_canvas.h"
#include "support/on_screen.h"
#include "support/scripted_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace lorimund;

namespace {

// The running application on screen with f(x)=a*x interpreted.
class AnimViewTest : public lorimund::testing::OnScreen {
protected:
    AnimViewTest() : OnScreen(1000, 700)
    {
        app->termEditor().fnam[0] = QStringLiteral("f(x)=a*x");
        app->model().doc.rowCount = 1;
        app->model().doc.lastRow = 0;
        EXPECT_TRUE(app->interpretAll());
        app->paraWindow(26).setparb(0, 5);
        app->paraWindow(26).setpar(1);
        app->paraWindow(26).show();
        QApplication::processEvents();
    }

    paraView *paraOf(int slot) { return window->findChild<paraView *>(QStringLiteral("para(%1)").arg(slot)); }
    graphformView *graph() { return window->findChild<graphformView *>(QStringLiteral("graphform")); }
    QImage graphImage() { return graph()->canvas()->image().copy(); }

    // Runs the event loop until the animation has ticked n more times. The limit is
    // generous: a loaded machine may take long for a frame, but a stalled timer fails.
    bool waitForTicks(int n)
    {
        int ticks = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&app->animation(), &Animation::ticked, [&ticks] { ++ticks; });
        const bool ok = QTest::qWaitFor([&] { return ticks >= n; }, 30000);
        QObject::disconnect(counting);
        return ok;
    }

    // Calls act once a visible widget T named name is up (a modal dialog runs its own
    // event loop, so the check is repeated from a timer until the dialog shows).
    template <class T, class Act> void whenShown(const QString &name, Act act)
    {
        auto *poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, name, act] {
            T *w = window->findChild<T *>(name);
            if (!w || !w->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            act(w);
        });
        poll->start(10);
    }
};

TEST_F(AnimViewTest, TimerSetInItsDialogAndStartedByItsSwitchMovesValueAndDrawing)
{
    QLabel *image = paraOf(26)->findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->isVisible());
    EXPECT_EQ(image->frameShape(), QFrame::NoFrame);

    // Without a step the switch opens the modal dialog; the user types a step and
    // chooses "Richtungsumkehr".
    bool dialogSeen = false;
    whenShown<DialogView>(QStringLiteral("Dialog"), [&](DialogView *dialog) {
        dialogSeen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Timer für a"));
        auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("Text1"));
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("0,1"));
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("Combo1"));
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
    });
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(app->model().doc.params[26].paramTimerStep, 0.1);
    EXPECT_EQ(app->model().doc.params[26].paramTimerMode, 1);
    EXPECT_TRUE(app->model().session.runningTimers.none());

    const QImage before = graphImage();
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_TRUE(app->animation().enabled());
    QApplication::processEvents();
    EXPECT_EQ(image->frameShape(), QFrame::Box);
    auto *value = paraOf(26)->findChild<QLineEdit *>(QStringLiteral("Text3"));
    EXPECT_FALSE(value->isEnabled());

    // Frame by frame the value rises, the box shows it and the graph was drawn anew.
    std::vector<double> values;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(waitForTicks(2)) << "the timer stopped ticking";
        values.push_back(app->paraWindow(26).wert());
    }
    EXPECT_GT(values.front(), 1.0);
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_GT(values[i], values[i - 1]);
    EXPECT_LT(values.back(), 5.0); // a dozen steps of 0,1 from 1 do not reach the bound
    EXPECT_EQ(value->text(), QLocale().toString(app->paraWindow(26).wert()));
    EXPECT_NE(graphImage(), before);

    // Stopped by its switch, it stands still: the next tick finds no timer and ends the
    // animation without stepping anything.
    QSignalSpy ticks(&app->animation(), &Animation::ticked);
    QTest::mouseClick(image, Qt::LeftButton);
    const double stopped = app->paraWindow(26).wert();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->animation().enabled(); }, 30000));
    QApplication::processEvents();
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_EQ(app->paraWindow(26).wert(), stopped);
    EXPECT_EQ(image->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(value->isEnabled());
}

TEST_F(AnimViewTest, WhileTimersRunTypingAndClosingWork)
{
    // The caret waits in the formula row (getting there applies the rows, as always).
    auto *row = window->findChild<QLineEdit *>(QStringLiteral("fnam(0)"));
    ASSERT_NE(row, nullptr);
    row->setFocus();
    row->end(false);
    QApplication::processEvents();
    app->model().doc.params[26].paramTimerStep = 0.01;
    app->mainWindow().menu.find(QStringLiteral("mn_timergo"))->action();
    ASSERT_TRUE(app->animation().enabled());
    ASSERT_TRUE(waitForTicks(2));

    // Typing reaches the term editor between the ticks, and the ticks go on after it.
    QTest::keyClicks(row, QStringLiteral("+1"));
    EXPECT_TRUE(row->text().endsWith(QLatin1String("+1"))) << row->text().toStdString();
    EXPECT_TRUE(app->animation().enabled()) << "typing alone does not stop the timers";
    EXPECT_TRUE(waitForTicks(2)) << "the timer stopped ticking after the typing";

    // Closing ends the program with the timers stopped.
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(app->isShutDown());
    EXPECT_FALSE(app->animation().enabled());
    EXPECT_TRUE(app->model().session.runningTimers.none());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
