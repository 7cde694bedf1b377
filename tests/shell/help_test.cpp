/*
 * Checks the help system and the about box against a running main window, and the help pages as
 * files in the resources. The fixture builds the application in a temporary folder with a scripted
 * host. Its helper gives a control the focus, runs the help command from the core menu and reads
 * the page name back from the help browser. The remaining tests need no application: one asks the
 * topic lookup directly about small widget trees, the other reads the HTML pages and follows their
 * references.
 */
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "gui/help/help_window.h"
#include "gui/shell/about_box.h"
#include "gui/shell/mother_view.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace lorimund;

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is constructed from *app, so the App has to exist first; startup() then runs
        // with the window already in place.
        app = std::make_unique<App>(host, folder.path());
        window = std::make_unique<motherView>(*app);
        app->startup();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the App it was built from. folder and host are declared ahead of
        // both and so outlive them.
        window.reset();
        app.reset();
    }

    template <typename T> T *child(const QString &name) { return window->findChild<T *>(name); }

    // Runs "Hilfe zum markierten Objekt" as the menu does and returns the page shown.
    QString helpPageFor(QWidget *focus)
    {
        // The help command takes no argument and finds its control through the focus, so the focus
        // change has to be processed before the command runs.
        focus->setFocus();
        QApplication::processEvents();
        app->mainWindow().menu.find(QStringLiteral("mn_hlpm"))->action();
        HelpWindow *help = window->helpWindow();
        if (!help || !help->isVisible())
            return QString();
        // path() leaves out the fragment and fileName() the directory, so a topic such as
        // "parameter.html#liste" would come back as "parameter.html". An empty string means that
        // no help window is visible.
        return QFileInfo(help->browser()->source().path()).fileName();
    }

    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    std::unique_ptr<App> app;
    std::unique_ptr<motherView> window;
};

TEST_F(HelpTest, OpensAtTheTopicOfTheFocusedControl)
{
    QLineEdit *row = child<QLineEdit>(QStringLiteral("fnam(0)"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(helpPageFor(row), QStringLiteral("terme.html"));

    app->mainWindow().menu.find(QStringLiteral("mn_calc"))->action();
    QApplication::processEvents();
    QLineEdit *formula = child<QWidget>(QStringLiteral("minicalc"))->findChild<QLineEdit *>(QStringLiteral("Text1"));
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(helpPageFor(formula), QStringLiteral("taschenrechner.html"));

    app->mainWindow().menu.find(QStringLiteral("mn_inter"))->action();
    QApplication::processEvents();
    QWidget *intervals = child<QWidget>(QStringLiteral("interformWindow"));
    ASSERT_NE(intervals, nullptr);
    QLineEdit *from = intervals->findChild<QLineEdit *>();
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(helpPageFor(from), QStringLiteral("intervalle.html"));

    // Back returns to the page before; the contents page is one click away.
    HelpWindow *help = window->helpWindow();
    // The three requests above left terme.html, taschenrechner.html and intervalle.html in the
    // browser's history, so one step back lands on the second.
    help->browser()->backward();
    EXPECT_EQ(QFileInfo(help->browser()->source().path()).fileName(), QStringLiteral("taschenrechner.html"));
    EXPECT_FALSE(help->browser()->toPlainText().isEmpty());
}

TEST(HelpTopics, NamedWindowsAndTheirControlsFindTheirPage)
{
    const struct {
        const char *window;
        const char *page;
    } cases[] = {
        {"termformWindow", "terme.html"},
        {"graphformWindow", "graph.html"},
        {"para(30)", "parameter.html"},
        {"Parameter", "parameter.html#liste"},
        {"minicalcWindow", "taschenrechner.html"},
        {"Punkte", "geraden-punkte.html#punkte"},
        {"optionsgraph", "einstellungen.html"},
        {"somethingElse", "index.html"},
    };
    // The lookup has to climb from the unnamed line edit to its named parent. An unknown name,
    // like no widget at all, ends at index.html.
    for (const auto &c : cases) {
        QWidget outer;
        outer.setObjectName(QString::fromLatin1(c.window));
        auto *inner = new QLineEdit(&outer); // a control without a name of its own
        EXPECT_EQ(helpTopicFor(inner), QString::fromLatin1(c.page)) << c.window;
    }
    EXPECT_EQ(helpTopicFor(nullptr), QStringLiteral("index.html"));
}

TEST(HelpPages, EveryLinkAndPictureLeadsToAPageThatExists)
{
    const QDir pages(QStringLiteral(":/help"));
    const QStringList html = pages.entryList({QStringLiteral("*.html")});
    // Without this check an empty page list would let the loop below pass having tested nothing.
    ASSERT_TRUE(html.contains(QStringLiteral("index.html")));
    // Captures the target up to a '#' or ':': "geraden-punkte.html#punkte" gives
    // "geraden-punkte.html", while a bare "#punkte" does not match. An address with a scheme
    // yields just the scheme, which is no page, so the test fails on it.
    const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"#:]+)[^\"]*\""));
    for (const QString &name : html) {
        QFile f(pages.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("charset=\"utf-8\""))) << name.toStdString();
        for (auto it = ref.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(pages.filePath(target))) << name.toStdString() << " -> " << target.toStdString();
        }
        if (name != QLatin1String("index.html")) {
            EXPECT_TRUE(text.contains(QStringLiteral("href=\"index.html\""))) << name.toStdString();
        }
    }
}

TEST_F(HelpTest, AboutBoxShowsNameVersionAndDescription)
{
    app->mainWindow().menu.find(QStringLiteral("mn_about"))->action();
    frmAbout *about = window->aboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // The box is not modal, so the command returns at once and the test can go on to click OK.
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Über Lorimund 2"));
    EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Lorimund 2"));
    EXPECT_EQ(about->findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 2.0.35"));
    EXPECT_TRUE(about->findChild<QLabel *>(QStringLiteral("lblDescription"))
                    ->text()
                    .startsWith(QStringLiteral("Programm für die dynamische Darstellung")));
    // The pointer is used again after the click, so closing must hide the box without destroying
    // it at once.
    about->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(about->isVisible());
}

} // namespace
