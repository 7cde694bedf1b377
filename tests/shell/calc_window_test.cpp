// The pocket calculator's window on screen: its result box shows a result or an error
// text in full at the size the window opens with.

#include "core/calc/minicalc.h"
#include "core/shell/app.h"
#include "gui/shell/mother_view.h"
#include "support/scripted_host.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lorimund;

// Each formula goes through the real window, since the width of the box is only settled once it is
// laid out and shown. The locals are destroyed in reverse order, so the view goes before the App
// it was built on, and the App before its host and folder.
TEST(CalcWindow, TheResultBoxShowsResultsAndErrorTextsInFull)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    lorimund::testing::ScriptedHost host;
    auto app = std::make_unique<App>(host, folder.path());
    auto window = std::make_unique<motherView>(*app);
    app->startup();
    window->resize(1400, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    minicalc &calc = app->calculator();
    calc.showWindow();
    QApplication::processEvents();
    auto *view = window->findChild<QWidget *>(QStringLiteral("minicalc"));
    ASSERT_NE(view, nullptr);
    auto *result = view->findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->isVisible());

    // The cases share one calculator: 1/0 comes back after the longer root error, and 2/3 must
    // replace an error with a plain number.
    const struct {
        const char *formula;
        const char *shown;
    } cases[] = {
        {"1/0", "Error: Division durch 0"},
        {"wurzel(-1)", "Error: Ungültiger Wert unter der Wurzel"},
        {"1/0", "Error: Division durch 0"},
        {"2/3", "0.667"},
        {"unbekannt*2", "Error: Syntax"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        calc.Text1_Change(QString::fromUtf8(c.formula));
        calc.Text1_Enter();
        // Pending layout and paint events run before the width is read.
        QApplication::processEvents();
        EXPECT_EQ(result->text(), QString::fromUtf8(c.shown));
        // A framed label indents its text by half an "x".
        const QFontMetrics metrics = result->fontMetrics();
        // With a text 200 px wide and an x of 7 px, the contents need 203 px, as the halving is
        // integer division.
        EXPECT_LE(metrics.horizontalAdvance(result->text()) + metrics.horizontalAdvance(QLatin1Char('x')) / 2,
                  result->contentsRect().width())
            << "cut off: box " << result->contentsRect().width() << " px";
    }
}
