/*
 * Tests the same two dialogs through their real widgets, with simulated typing and mouse clicks. A
 * test opens a dialog by its menu item, finds the subwindow and its fields by object name, and
 * compares the result with the document's settings and the host's recorded messages.
 */
#include "core/collection/options_dialogs.h"
#include "core/graph/graphform.h"
#include "core/model/plot_model.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "gui/shell/mother_view.h"
#include "support/on_screen.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lorimund;

namespace {

class OptionsViewTest : public lorimund::testing::OnScreen {
protected:
    OptionsViewTest() : OnScreen(1200, 820) {}
    // Searches by object name and gives null if there is no such subwindow, so callers assert
    // before using it.
    QMdiSubWindow *dialog(const char *name) { return window->findChild<QMdiSubWindow *>(QString::fromLatin1(name)); }
    void retype(QLineEdit *edit, const QString &text)
    {
        // Selecting first makes the typed keys replace the old text; otherwise they would be added
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(OptionsViewTest, AnAxisNameTypedInTheDialogIsCheckedThenTaken)
{
    trigger("mn_groptions");
    QMdiSubWindow *d = dialog("optionsgraph");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Allgemeine Einstellungen"));
    auto *name = d->findChild<QLineEdit *>(QStringLiteral("Text14"));
    auto *apply = d->findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("x"));

    retype(name, QStringLiteral("Zeit: s"));
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, QStringLiteral("Der Achsenname darf keinen Doppelpunkt enthalten!"));
    EXPECT_EQ(app->model().doc.settings.xAxisName, QStringLiteral("x"));
    EXPECT_EQ(name->text(), QStringLiteral("Zeit: s")); // the input stays for correcting

    retype(name, QStringLiteral("Zeit"));
    QTest::mouseClick(apply, Qt::LeftButton);
    // The list was not cleared, so a count still at 1 means the second click raised no message.
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(app->model().doc.settings.xAxisName, QStringLiteral("Zeit"));
    EXPECT_TRUE(d->isVisible()); // stays open after "Übernehmen"

    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    // Lets pending events run before the visibility is checked.
    QApplication::processEvents();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(OptionsViewTest, ZoomDialogShowsTheFactorsAndTakesThem)
{
    // Must come before the trigger, because the dialog takes over the factors when it opens.
    app->model().doc.settings.zoomFactorA = 2.5;
    trigger("mn_zoomoptions");
    QMdiSubWindow *d = dialog("optionszoom");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    auto *x = d->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *y = d->findChild<QLineEdit *>(QStringLiteral("Text2"));
    EXPECT_EQ(x->text(), QStringLiteral("2,5"));
    retype(x, QStringLiteral("3"));
    retype(y, QStringLiteral("0,5"));
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(app->model().doc.settings.zoomFactorA, 3);
    // The typed 0,5 was refused, so y keeps its earlier factor although x was stored by the same
    // click.
    EXPECT_EQ(app->model().doc.settings.zoomFactorB, 1.5);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, QStringLiteral("ungültiger Zoomfaktor in y-Richtung!"));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set
    // before. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    // Set before any test builds its window, so the fields show and accept a decimal comma, as in
    // 2,5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
