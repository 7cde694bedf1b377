// The collection through the real windows, the whole application running on the
// offscreen platform in a temporary program folder.

#include "core/collection/sammlung.h"
#include "core/model/plot_model.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "gui/graph/graphform_view.h"
#include "gui/shell/mother_view.h"
#include "render/painter_canvas.h"
#include "support/qstring_print.h"
#include "support/screen_probe.h"
#include "support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lorimund;

namespace {

class Session {
public:
    Session(lorimund::testing::ScriptedHost &host, const QString &folder)
        : app(std::make_unique<App>(host, folder)), window(std::make_unique<motherView>(*app))
    {
        app->startup();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get(), 30000))
            ADD_FAILURE() << "the main window did not come up";
        QApplication::processEvents();
    }
    QLineEdit *row(int i) { return window->findChild<QLineEdit *>(QStringLiteral("fnam(%1)").arg(i)); }
    QListWidget *entryList()
    {
        return window->findChild<QWidget *>(QStringLiteral("sammlung"))
            ->findChild<QListWidget *>(QStringLiteral("List1"));
    }
    // Pixels of the graph image near a row's colour.
    int pixelsOfRow(int r)
    {
        auto *view = window->findChild<graphformView *>(QStringLiteral("graphform"));
        const QImage image = view && view->canvas() ? view->canvas()->image() : QImage();
        const PlotModel &m = app->model();
        return lorimund::testing::pixelsNearColour(
            image, m.doc.colourTable[std::size_t(m.doc.fn[std::size_t(r)].appearance.colourSlot)]);
    }
    void typeIntoRow(int i, const QString &text) { lorimund::testing::typeIntoLineEdit(row(i), text); }
    void close()
    {
        app->mainWindow().MDIForm_QueryUnload();
        QApplication::processEvents();
    }

    // The order of these two members matters: the window is built on *app, and members are
    // destroyed in reverse order, so the window goes before the application it refers to.
    std::unique_ptr<App> app;
    std::unique_ptr<motherView> window;
};

// A program folder whose temporary collection an earlier run left.
class EarlierRun {
public:
    explicit EarlierRun(const QByteArray &temporaryCollection)
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QFile f(folder.filePath(QStringLiteral("lorimund.tmp")));
        if (!f.open(QIODevice::WriteOnly) || f.write(temporaryCollection) != temporaryCollection.size())
            ADD_FAILURE() << "the temporary collection was not written";
    }
    QString path() const { return folder.path(); }
    QTemporaryDir folder;
};

} // namespace

TEST(CollectionOnScreen, ThePlotLeftLastTimeIsOnScreenAgainAndWhatIsTypedSurvivesARestart)
{
    const EarlierRun folder("[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=a*x^2\r\ng(x)=x-1\r\na=3\r\n"
                            "a[-5;5]\r\nx[-4;4]\r\nx$[-4;4]\r\ny[-2;6]\r\ny$[-2;6]}\r\n");
    lorimund::testing::ScriptedHost host;
    {
        Session s(host, folder.path());
        EXPECT_EQ(s.row(0)->text(), QStringLiteral("f(x) = a*x^2"));
        EXPECT_EQ(s.row(1)->text(), QStringLiteral("g(x) = x-1"));
        EXPECT_GT(s.pixelsOfRow(0), 50);
        EXPECT_GT(s.pixelsOfRow(1), 50);
        const int a = s.app->model().findParam(QStringLiteral("a"));
        ASSERT_GE(a, 0);
        EXPECT_DOUBLE_EQ(s.app->model().doc.params[std::size_t(a)].paramValue, 3);
        EXPECT_DOUBLE_EQ(s.app->model().doc.xMin, -4);

        // Two entries, each drawn when the list selects it.
        QTest::keyClick(s.row(0), Qt::Key_H, Qt::ControlModifier);
        s.typeIntoRow(1, QStringLiteral("g(x)=x-2"));
        s.app->mainWindow().menu.find(QStringLiteral("mn_add"))->action();
        QApplication::processEvents();
        QListWidget *list = s.entryList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        EXPECT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QApplication::processEvents();
        EXPECT_EQ(s.row(1)->text(), QStringLiteral("g(x) = x-1"));
        QTest::keyClick(list, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(s.app->collection().selected, 1);
        EXPECT_EQ(s.row(1)->text(), QStringLiteral("g(x) = x-2"));

        s.typeIntoRow(0, QStringLiteral("f(x)=sin(a*x)"));
        host.answers = {Host::Answer::No}; // "Die Sammlung ist geändert worden…"
        s.close();
        EXPECT_EQ(host.messages.size(), 1u);
    }
    Session again(host, folder.path());
    EXPECT_EQ(again.row(0)->text(), QStringLiteral("f(x) = sin(a*x)"));
    EXPECT_GT(again.pixelsOfRow(0), 50);
    EXPECT_EQ(again.app->collection().entries.size(), 2u);
}

// The list makes an entry current when it gets the focus without one; that draws
// nothing: an entry replaces the plot on screen only when the user selects it.
TEST(CollectionOnScreen, TheListGettingTheFocusDrawsNoEntry)
{
    const EarlierRun folder("[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=x\r\n}\r\n"
                            "{short:Parabelschar\r\nlong:\\end\\\r\nf(x)=a*x^2\r\na=1\r\n}\r\n");
    lorimund::testing::ScriptedHost host;
    Session s(host, folder.path());
    s.typeIntoRow(0, QStringLiteral("f(x)=x^2-4"));
    s.app->mainWindow().menu.find(QStringLiteral("mn_col"))->action(); // F5
    QApplication::processEvents();
    QListWidget *list = s.entryList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // What the list does when it gets the focus with no current entry (after a dialog or
    // the help window gave the focus back): the first entry becomes current, unselected.
    list->setFocus(Qt::ActiveWindowFocusReason);
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    QApplication::processEvents();
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_EQ(s.row(0)->text(), QStringLiteral("f(x) = x^2-4"));
    EXPECT_EQ(s.app->collection().selected, -1);

    // A click on the entry the focus made current draws it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QApplication::processEvents();
    EXPECT_EQ(s.app->collection().selected, 0);
    EXPECT_EQ(s.row(0)->text(), QStringLiteral("f(x) = a*x^2"));
}

// The description items of the main window serve exactly while the collection window is
// shown, also when the program shows that window by itself (the examples at the first start).
TEST(CollectionOnScreen, DescriptionMenuItemsServeWhileTheCollectionWindowIsShown)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    lorimund::testing::ScriptedHost host;
    Session s(host, folder.path());
    // Looks the action up anew at each call; a name that is not in the menu bar gives null, hence
    // the ASSERT_NE before the first use.
    const auto action = [&s](const char *name) {
        return s.window->menuBar()->findChild<QAction *>(QLatin1String(name));
    };
    auto *detail = s.window->findChild<QMdiSubWindow *>(QStringLiteral("sammtextWindow"));
    ASSERT_NE(detail, nullptr);
    for (const char *name : {"mn_dtl", "mnf_det"}) {
        ASSERT_NE(action(name), nullptr) << name;
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    }

    // Goes past the menu and shows the collection from the core, so the items must follow the
    // window itself and not the menu command.
    s.app->collection().showcoll();
    QApplication::processEvents();
    for (const char *name : {"mn_dtl", "mnf_det"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;

    action("mn_dtl")->trigger(); // "Detaillierte Beschreibung anzeigen"
    QApplication::processEvents();
    EXPECT_TRUE(detail->isVisible());
    EXPECT_TRUE(s.app->collection().Check3);
    action("mn_dtl")->trigger(); // shows, never hides
    QApplication::processEvents();
    EXPECT_TRUE(detail->isVisible());
    action("mnf_det")->trigger(); // Ctrl+F5 toggles, the check box follows
    QApplication::processEvents();
    EXPECT_FALSE(detail->isVisible());
    EXPECT_FALSE(s.app->collection().Check3);
    action("mnf_det")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(detail->isVisible());

    action("mn_col")->trigger(); // hiding the collection hides both and disables the items
    QApplication::processEvents();
    EXPECT_FALSE(detail->isVisible());
    EXPECT_FALSE(s.app->collection().Check3);
    for (const char *name : {"mn_dtl", "mnf_det"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

// The tests need their own main because a QApplication must exist before any widget does. The
// platform is chosen when that object is built, so the variable has to be set first.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
