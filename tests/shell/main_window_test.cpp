/*
 * Runs the application with its main window on an offscreen platform, triggers menu actions and
 * checks their effect on the model and the window, as well as a file in the temporary folder. A
 * second test reads the button labels of a message box once the German translations are installed.
 * Both use the one QApplication that main builds before running them.
 */
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "gui/shell/mother_view.h"
#include "gui/shell/qt_host.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lorimund;

namespace {
QAction *findAction(QWidget *root, const QString &name)
{
    // findChildren searches all levels below root, so actions nested in submenus are found too;
    // the first match wins.
    for (QAction *a : root->findChildren<QAction *>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}
} // namespace

// Starts the whole application in a temporary program folder, as a user would.
TEST(MainWindow, StartsShowsItsCaptionAndShutsDown)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    auto app = std::make_unique<App>(host, folder.path());
    auto window = std::make_unique<motherView>(*app);
    app->startup();
    window->show();
    QApplication::processEvents();

    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Lorimund 2 - Funktionsgraphen und Kurven mit dynamischen Parametern"));
    // Opened without the Text flag, so the bytes arrive untranslated and the \r\n line ends are
    // part of the check.
    QFile tmp(folder.filePath(QStringLiteral("lorimund.tmp")));
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(tmp.readAll(), QByteArray("[Lorimund]\r\n\r\n[Funktionenplotter]\r\n"));

    QAction *close = findAction(window.get(), QStringLiteral("mn_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("&S&chließen"));

    QAction *degrees = findAction(window.get(), QStringLiteral("mn_deg"));
    ASSERT_NE(degrees, nullptr);
    degrees->trigger();
    EXPECT_EQ(app->model().doc.settings.angleMode, 2);
    // Looked up afresh after the trigger, so the check does not rely on the earlier pointer still
    // being the menu's action.
    ASSERT_NE(findAction(window.get(), QStringLiteral("mn_deg")), nullptr);
    EXPECT_TRUE(findAction(window.get(), QStringLiteral("mn_deg"))->isChecked());
    EXPECT_FALSE(findAction(window.get(), QStringLiteral("mn_rad"))->isChecked());

    findAction(window.get(), QStringLiteral("mn_close"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(app->isShutDown());
    EXPECT_FALSE(window->isVisible());
    // The view was built on a reference to the App, so it goes first.
    window.reset();
    app.reset();
}

TEST(MainWindow, StandardButtonsAreGerman)
{
    ASSERT_TRUE(installGermanQtTranslations());
    QMessageBox box(QMessageBox::Question, QStringLiteral("Achtung!"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The mnemonic mark is taken out before comparing: &Ja counts as Ja.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
}

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so setting this later would
    // have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
