// "Präsentationsmodus" in the main window: the slim bar with the term rows and the
// parameter windows hides with the menu bar, so that only the graph is on screen, and
// comes back; leaving the mode brings every window back and leaves the settings file
// and the plot's entry as they were.

#include "core/collection/sammlung.h"
#include "core/collection/settings.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "gui/params/para_view.h"
#include "gui/shell/mother_view.h"
#include "support/qstring_print.h"
#include "support/scripted_host.h"
#include "support/type_rows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using namespace lorimund;

namespace {

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Attribute strings that say the same: the windows' places (fields 29 to 32, in twips)
// may differ by the part of a pixel that the docking's values have beyond whole pixels.
void expectSameAttribs(const QString &after, const QString &before)
{
    const QStringList a = after.split(QLatin1Char(':'));
    const QStringList b = before.split(QLatin1Char(':'));
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (k >= 29 && k <= 32)
            EXPECT_NEAR(a[k].toDouble(), b[k].toDouble(), 15) << "field " << k;
        else
            EXPECT_EQ(a[k], b[k]) << "field " << k;
    }
}

// Settings file texts that say the same, the attribute string as above.
void expectSameSettings(const QString &after, const QString &before)
{
    const QStringList a = after.split(QStringLiteral("\r\n"));
    const QStringList b = before.split(QStringLiteral("\r\n"));
    ASSERT_EQ(a.size(), b.size());
    const QString key = QStringLiteral("Attribs=");
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].startsWith(key) && b[i].startsWith(key))
            expectSameAttribs(a[i].mid(key.size()), b[i].mid(key.size()));
        else
            EXPECT_EQ(a[i], b[i]);
    }
}

class PresentationWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        app = std::make_unique<App>(host, folder.path());
        window = std::make_unique<motherView>(*app);
        app->startup();
        lorimund::testing::typeRows(*app, {QStringLiteral("f(x)=a*x")});
        window->showMaximized(); // as the program starts
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        app.reset();
    }
    void key(Qt::Key k)
    {
        QWidget *to = QApplication::focusWidget();
        QTest::keyClick(to ? to : window.get(), k);
        QApplication::processEvents();
    }
    bool presenting() const { return app->mainWindow().menu.isChecked(QStringLiteral("mn_present")); }
    QToolBar *bar() const { return window->findChild<QToolBar *>(QStringLiteral("presentationBar")); }
    // Every other window on screen stands over the graph window.
    bool overTheGraph() const
    {
        const QMdiArea *area = window->findChild<QMdiArea *>();
        bool graphSeen = false;
        for (const QMdiSubWindow *w : area->subWindowList(QMdiArea::StackingOrder)) {
            if (w->isHidden())
                continue;
            if (w->windowTitle() == QStringLiteral("Funktionenplotter"))
                graphSeen = true;
            else if (!graphSeen)
                return false;
        }
        return graphSeen;
    }
    // Where the windows of the area on screen are.
    QStringList places() const
    {
        QStringList out;
        for (const QMdiSubWindow *w : window->findChildren<QMdiSubWindow *>())
            if (!w->isHidden()) {
                const QRect r = w->geometry();
                out << QStringLiteral("%1 %2,%3 %4x%5").arg(w->windowTitle()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            }
        out.sort();
        return out;
    }
    // The windows of the area on screen: "terms", "sliders" (once for all) and the others
    // by their titles.
    QStringList shown() const
    {
        QStringList out;
        for (const QMdiSubWindow *w : window->findChildren<QMdiSubWindow *>()) {
            if (w->isHidden())
                continue;
            const QString what = qobject_cast<const paraView *>(w) ? QStringLiteral("sliders")
                                 : w->windowTitle() == QStringLiteral("Funktionsterme")
                                     ? QStringLiteral("terms")
                                     : w->windowTitle();
            if (!out.contains(what))
                out << what;
        }
        out.sort();
        return out;
    }

    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    std::unique_ptr<App> app;
    std::unique_ptr<motherView> window;
};

} // namespace

TEST_F(PresentationWindow, TheBarHidesWithTheMenuBarAndComesBackWithWhatItShowed)
{
    const QStringList before = shown();
    const QStringList placesBefore = places();
    ASSERT_TRUE(before.contains(QStringLiteral("terms")));
    ASSERT_TRUE(before.contains(QStringLiteral("sliders")));
    const QString graph = QStringLiteral("Funktionenplotter");
    ASSERT_TRUE(before.contains(graph));
    const QString ini = folder.filePath(QStringLiteral("Lorimund.ini"));
    app->settings().saveini();
    const QString settingsBefore = fileText(ini);
    ASSERT_FALSE(settingsBefore.isEmpty());
    app->collection().aktpuff();
    const EntryFields entryBefore = app->model().session.entryBuffer;

    key(Qt::Key_F10);
    ASSERT_TRUE(presenting());
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_GT(window->menuBar()->height(), 0);
    EXPECT_EQ(shown(), QStringList({graph}));
    QAction *tools = window->findChild<QAction *>(QStringLiteral("presentationTools"));
    ASSERT_NE(tools, nullptr);
    tools->trigger();
    EXPECT_EQ(shown(), QStringList({graph, "sliders", "terms"}));
    EXPECT_TRUE(overTheGraph());

    // F2 hides the bar and what it showed: only the graph is left.
    key(Qt::Key_F2);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(window->menuBar()->height(), 0);
    EXPECT_EQ(shown(), QStringList({graph}));
    EXPECT_TRUE(presenting());
    // F2 again: the bar, the menu bar and the windows the bar showed.
    key(Qt::Key_F2);
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_GT(window->menuBar()->height(), 0);
    EXPECT_TRUE(tools->isChecked());
    EXPECT_EQ(shown(), QStringList({graph, "sliders", "terms"}));
    EXPECT_TRUE(overTheGraph());

    // The bar's own button hides it too; F10 still ends the mode with the menu bar gone.
    QAction *hide = window->findChild<QAction *>(QStringLiteral("presentationHideBar"));
    ASSERT_NE(hide, nullptr);
    hide->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window->menuBar()->height(), 0);
    key(Qt::Key_F10);
    EXPECT_FALSE(presenting());
    EXPECT_GT(window->menuBar()->height(), 0);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(places().join(QLatin1Char('\n')), placesBefore.join(QLatin1Char('\n')));
    // Outside the mode F2 shows no bar.
    key(Qt::Key_F2);
    EXPECT_FALSE(bar()->isVisible());

    app->settings().saveini();
    expectSameSettings(fileText(ini), settingsBefore);
    app->collection().aktpuff();
    const EntryFields &entry = app->model().session.entryBuffer;
    for (std::size_t k = 0; k < entryBefore.size(); ++k) {
        if (k == 10)
            expectSameAttribs(entry[k], entryBefore[k]);
        else
            EXPECT_EQ(entry[k], entryBefore[k]) << "field " << k;
    }
}

// Esc in the graph window ends the mode, right after F10 and with the bar hidden, and
// the next time the mode begins the bar is there again.
TEST_F(PresentationWindow, EscEndsItAndTheNextTimeTheBarIsBack)
{
    key(Qt::Key_F10);
    ASSERT_TRUE(presenting());
    key(Qt::Key_Escape);
    EXPECT_FALSE(presenting()) << "the graph has the keys at once";
    key(Qt::Key_F10);
    ASSERT_TRUE(presenting());
    key(Qt::Key_F2);
    ASSERT_FALSE(bar()->isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(presenting());
    EXPECT_GT(window->menuBar()->height(), 0);
    key(Qt::Key_F10);
    ASSERT_TRUE(presenting());
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_GT(window->menuBar()->height(), 0);
    key(Qt::Key_F10);
    EXPECT_FALSE(presenting());
}
