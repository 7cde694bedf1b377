// Nothing the user made is lost: the plot on screen reaches the temporary collection
// soon after each change (also when the program ends abruptly), and every change of it
// can be undone and redone.

#include "core/collection/autosave.h"
#include "core/collection/sammlung.h"
#include "core/collection/undo_history.h"
#include "core/graph/asymptoten.h"
#include "core/graph/graphform.h"
#include "core/params/animation.h"
#include "core/params/para.h"
#include "core/points/punkte.h"
#include "core/shell/app.h"
#include "core/base/menu_names.h"
#include "core/shell/mother.h"
#include "core/terms/interform.h"
#include "core/terms/termform.h"
#include "support/qstring_print.h"
#include "support/recording_canvas.h"
#include "support/scripted_host.h"
#include "support/type_rows.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace lorimund;

namespace {

using lorimund::testing::typeRows;

// A missing or unreadable file gives an empty array, so a test may read the temporary collection
// before it has been written for the first time.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A clock the test moves on by hand; a wake-up that falls due runs at once.
class FakeClock final : public Autosave::Clock {
public:
    explicit FakeClock(Autosave &owner) : owner_(owner) {}
    qint64 nowMs() const override { return now_; }
    // Only one wake-up is held: a second call before the first has fallen due replaces its time.
    // The moment is kept as an absolute time, so moving the clock in many small steps does not
    // shift it.
    void wakeIn(qint64 ms) override
    {
        due_ = now_ + ms;
        pending_ = true;
    }
    bool pending() const override { return pending_; }
    // Runs the wake-ups that fall within the next ms milliseconds, then leaves the clock at the
    // end of that span. With the clock at 100000, wakeIn(1000) followed by advance(2000) calls
    // due() at 101000 and ends at 102000.
    void advance(qint64 ms)
    {
        const qint64 end = now_ + ms;
        // due() may ask for a further wake-up, hence a loop: one that still falls within the span
        // runs in the same call.
        while (pending_ && due_ <= end) {
            // The clock stands at the wake-up's own moment while due() runs, so a wakeIn() made
            // from there counts from that moment and not from the end of the span.
            now_ = due_;
            // Cleared before due() runs; clearing it afterwards would wipe out a wake-up that
            // due() has just asked for.
            pending_ = false;
            owner_.due();
        }
        now_ = end;
    }

private:
    Autosave &owner_;
    qint64 now_ = 100000;
    qint64 due_ = 0;
    bool pending_ = false;
};

class AutosaveTest : public ::testing::Test {
protected:
    // Starts the program in the folder with a clock of the test's own.
    std::unique_ptr<App> start()
    {
        // startup() runs before the fake clock is put in. After setClock() the test decides when
        // time passes, by calling advance().
        auto app = std::make_unique<App>(host, folder.path());
        app->startup();
        auto fake = std::make_unique<FakeClock>(app->autosave());
        // The plain pointer is taken here because fake is empty once it has been moved.
        clock = fake.get();
        app->autosave().setClock(std::move(fake));
        return app;
    }
    QString tmp() const { return folder.filePath(QStringLiteral("lorimund.tmp")); }

    // Moves the clock on in frames of ms, running step before each; counts the times
    // the temporary collection's text changed.
    int framesWritten(int frames, qint64 ms, const std::function<void(int)> &step)
    {
        int writes = 0;
        // The text found here is the baseline, so a write made before the call is not counted. The
        // file is compared once per frame: two writes within one frame count as one, and rewriting
        // the same text counts as none.
        QByteArray last = readAll(tmp());
        for (int i = 0; i < frames; ++i) {
            step(i);
            clock->advance(ms);
            const QByteArray now = readAll(tmp());
            if (now != last)
                ++writes;
            last = now;
        }
        return writes;
    }

    // Shared by the App instances a test starts one after the other, which is how a second start
    // finds what the first one left.
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    // Not owned: it points to the clock handed over in start() and must not be used once that App
    // is gone.
    FakeClock *clock = nullptr;
};

} // namespace

TEST_F(AutosaveTest, AFormulaSurvivesAnAbruptEnd)
{
    {
        auto app = start();
        typeRows(*app, {QStringLiteral("f(x)=x^2-4")});
        EXPECT_FALSE(readAll(tmp()).contains("x^2-4")) << "written before the delay";
        clock->advance(2000);
        // Checked while the first App still exists, so the text must come from the wake-up and not
        // from the destruction of the App.
        EXPECT_TRUE(readAll(tmp()).contains("f(x)=x^2-4"));
        // No shutdown: the process ends here as it would under kill -9.
    }
    App again(host, folder.path());
    again.startup();
    EXPECT_EQ(again.model().doc.fn[0].def.name, QStringLiteral("f"));
    EXPECT_EQ(again.model().doc.fn[0].def.term, QStringLiteral("x^2-4"));
}

TEST_F(AutosaveTest, ASliderDragIsWrittenAtMostOnceASecondAndOnceAfterItStops)
{
    auto app = start();
    typeRows(*app, {QStringLiteral("f(x)=a*x")});
    // Lets the write for the typed formula happen now; otherwise framesWritten would count it
    // among those of the drag.
    clock->advance(2000);
    const int slot = app->model().findParam(QStringLiteral("a"));
    ASSERT_GE(slot, 0);
    para &w = app->paraWindow(slot);

    // 3.2 s of dragging at 60 frames a second.
    const int frames = 200;
    const int writes = framesWritten(frames, 16, [&](int i) {
        // Moves the slider by 5 each frame and wraps round at Max, so the position stays in range.
        // 200 frames of 16 ms make 3200 ms, which leaves room for three writes a second apart,
        // give or take one.
        w.HScroll1.Value = (i * 5) % (w.HScroll1.Max + 1);
        w.changepar();
    });
    EXPECT_GE(writes, 2) << "nothing written while the slider moved";
    EXPECT_LE(writes, 4) << "more than one write a second";
    const double last = app->model().doc.params[std::size_t(slot)].paramValue;

    // The last position may have come after the latest write, so one more second must bring it
    // into the file.
    clock->advance(1000);
    const QString text = QString::fromLatin1(readAll(tmp()));
    // The number is formatted with the default locale, whose decimal sign also appears in the
    // file's text.
    EXPECT_TRUE(text.contains(QStringLiteral("a=") + QLocale().toString(last))) << text.toStdString();

    // Nothing changes, nothing is written.
    EXPECT_FALSE(app->autosave().pending());
    // 300 idle frames of 16 ms are 4.8 s, several times the interval between two writes.
    EXPECT_EQ(framesWritten(300, 16, [](int) {}), 0);
}

TEST_F(AutosaveTest, ARunningAnimationIsWrittenAtMostOnceASecond)
{
    auto app = start();
    typeRows(*app, {QStringLiteral("f(x)=sin(x+b)")});
    const int slot = app->model().findParam(QStringLiteral("b"));
    ASSERT_GE(slot, 0);
    app->model().doc.params[std::size_t(slot)].paramTimerStep = 0.01;
    ASSERT_TRUE(app->animation().switchTimer(slot, true));
    clock->advance(2000);

    // The animation's timer is ticked by hand once per frame, as no real timer is waited for. 250
    // frames of 16 ms are 4 s, hence about four writes.
    const int writes = framesWritten(250, 16, [&](int) { app->animation().Timer1_Timer(); });
    EXPECT_GE(writes, 3);
    EXPECT_LE(writes, 5);
}

// ---- Undo and redo ----

namespace {

// What the user sees of the plot: the entry of the plot on screen.
QString plotOf(App &app)
{
    const EntryFields f = app.collection().currentPlot();
    QStringList parts;
    // Starts at 2, so fields 0 and 1 of the entry take no part in the comparison.
    for (int k = 2; k < kFieldCount; ++k)
        parts << f[std::size_t(k)];
    return parts.join(QStringLiteral(" | "));
}

// One kind of change for UndoTest. change must alter what plotOf() returns and must amount to
// exactly one step, however many calls it makes; prepare runs before the first snapshot, and its
// own steps are not counted.
struct UndoCase {
    const char *what;
    const char *label; // the step's name in "Rückgängig: …"
    std::function<void(App &)> change;
    std::function<void(App &)> prepare = [](App &) {};
};

para &paramWindow(App &app, const char *name)
{
    const int slot = app.model().findParam(QString::fromLatin1(name));
    // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value. After
    // a failure slot 0 stands in for the negative index.
    EXPECT_GE(slot, 0) << name;
    return app.paraWindow(std::max(slot, 0));
}

void menuCommand(App &app, const char *name)
{
    // Calls the action directly, whether or not the item is enabled. The name must exist in the
    // menu, because the result of find() is used at once.
    app.mainWindow().menu.find(QString::fromLatin1(name))->action();
}

class UndoTest : public ::testing::TestWithParam<UndoCase> {
protected:
    void SetUp() override
    {
        app = std::make_unique<App>(host, folder.path());
        app->startup();
        // The cases rely on both rows: f brings the parameter a, and g is the row with index 1
        // that RowApplied rewrites.
        typeRows(*app, {QStringLiteral("f(x)=a*x^2"), QStringLiteral("g(x)=x+1")});
        app->settleChanges();
    }
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    // Declared last and so destroyed first, while the folder and the host it was built with still
    // exist.
    std::unique_ptr<App> app;
};

} // namespace

TEST_P(UndoTest, AChangeIsOneStepThatUndoTakesBackAndRedoBrings)
{
    const UndoCase &c = GetParam();
    c.prepare(*app);
    // Closes whatever prepare did, so that its step lies before stepsBefore and its result is part
    // of the before snapshot.
    app->settleChanges();
    const QString before = plotOf(*app);
    const int stepsBefore = app->undoHistory().stepCount();

    c.change(*app);
    app->settleChanges();
    const QString after = plotOf(*app);
    // Without a visible difference the comparisons after undo and redo would hold even if both did
    // nothing.
    ASSERT_NE(after, before) << "the change changed nothing";
    EXPECT_EQ(app->undoHistory().stepCount(), stepsBefore + 1) << "not one step";
    EXPECT_EQ(app->undoHistory().undoLabel(), QString::fromUtf8(c.label));
    const MenuItem *undoItem = app->mainWindow().menu.find(QLatin1String(menu::mn_undo));
    EXPECT_EQ(undoItem->caption, QStringLiteral("&Rückgängig: ") + QString::fromUtf8(c.label));
    EXPECT_TRUE(undoItem->enabled);

    menuCommand(*app, menu::mn_undo);
    app->settleChanges();
    EXPECT_EQ(plotOf(*app), before);
    EXPECT_EQ(app->undoHistory().redoLabel(), QString::fromUtf8(c.label));
    EXPECT_TRUE(app->mainWindow().menu.find(QLatin1String(menu::mn_redo))->enabled);

    menuCommand(*app, menu::mn_redo);
    app->settleChanges();
    EXPECT_EQ(plotOf(*app), after);
    EXPECT_FALSE(app->mainWindow().menu.find(QLatin1String(menu::mn_redo))->enabled);
    EXPECT_EQ(app->undoHistory().stepCount(), stepsBefore + 1) << "undo and redo made steps of their own";
}

// The last argument takes the test name from what, so each must be unique and made of letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    KindsOfChange, UndoTest,
    ::testing::Values(
        UndoCase{"RowApplied", "Funktionsterme ändern",
                 [](App &app) {
                     app.termEditor().fnam_Change(1, QStringLiteral("g(x)=x-3"));
                     app.termEditor().fnam_KeyUp(1, Key::Enter, 0);
                 }},
        UndoCase{"ClearAllRows", "Alle Einträge löschen", [](App &app) { menuCommand(app, menu::mn_allclr); }},
        UndoCase{"EntryDrawn", "Eintrag zeichnen",
                 [](App &app) {
                     // An entry of another plot, stored before; drawing it replaces the plot.
                     sammlung &s = app.collection();
                     CollectionEntry e;
                     e.field[0] = QStringLiteral("Gerade");
                     e.field[2] = QStringLiteral("h(x)=2*x");
                     s.entries.push_back(e);
                     // The click takes an index into entries, and the entry just added is the last
                     // one.
                     s.List1_Click(int(s.entries.size()) - 1);
                 }},
        UndoCase{"ParameterTyped", "Parameter a",
                 [](App &app) {
                     para &w = paramWindow(app, "a");
                     w.Text3_Change(QStringLiteral("3"));
                     w.Text3_KeyPress(Key::Enter);
                 }},
        UndoCase{"SliderDragged", "Parameter a",
                 [](App &app) {
                     para &w = paramWindow(app, "a");
                     // Four positions, each settled on its own, must still end up as a single
                     // step, as one drag is one change to the user.
                     for (int pos : {600, 650, 700, 800}) {
                         w.HScroll1.Value = pos;
                         w.changepar();
                         app.settleChanges();
                     }
                 }},
        UndoCase{"LineTyped", "Geraden ändern",
                 [](App &app) {
                     app.linesWindow().Text4_Change(QStringLiteral("y=2*x"));
                     app.linesWindow().Text4_KeyUp(Key::Enter);
                 }},
        UndoCase{"PointTyped", "Punkte ändern",
                 [](App &app) {
                     app.pointsWindow().Text4_Change(QStringLiteral("P(1;2)"));
                     app.pointsWindow().Text4_KeyUp(Key::Enter);
                 }},
        UndoCase{"DefaultsRestored", "Voreinstellungen aktivieren",
                 [](App &app) { menuCommand(app, menu::mn_optdef); },
                 [](App &app) {
                     // Moves the settings away from their defaults first; otherwise restoring them
                     // would change nothing and the test would stop at its ASSERT_NE.
                     app.mainWindow().winkelmas(2);
                     app.model().doc.settings.gridBrightness = 120;
                     // The brightness was written straight into the model, so the change has to be
                     // reported by hand.
                     app.notePlotChange(PlotChange::edit(QStringLiteral("Einstellungen")));
                 }},
        UndoCase{"AnimationRan", "Animation",
                 [](App &app) {
                     const int slot = app.model().findParam(QStringLiteral("a"));
                     app.model().doc.params[std::size_t(slot)].paramTimerStep = 0.1;
                     app.animation().switchTimer(slot, true);
                     // Each tick is settled separately, yet the whole run up to stopAll() must be
                     // one step.
                     for (int i = 0; i < 5; ++i) {
                         app.animation().Timer1_Timer();
                         app.settleChanges();
                     }
                     app.animation().stopAll();
                 }}),
    [](const ::testing::TestParamInfo<UndoCase> &info) { return std::string(info.param.what); });

TEST_F(AutosaveTest, ZoomingIsNoStepAndUndoLeavesTheSectionWhereItIs)
{
    auto app = start();
    lorimund::testing::RecordingCanvas surface(300, 300);
    app->graph().setSurface(&surface);
    app->graph().Form_Resize(300 * 15 + 50 + 255, 300 * 15 + 450 + 255, 255, 255);
    typeRows(*app, {QStringLiteral("f(x)=a*x")});
    app->settleChanges();
    const int steps = app->undoHistory().stepCount();
    para &w = paramWindow(*app, "a");
    w.Text3_Change(QStringLiteral("2"));
    w.Text3_KeyPress(Key::Enter);
    app->settleChanges();

    // Zoom in with the keyboard.
    app->graph().Picture1_KeyDown(Key::Plus, 0);
    app->settleChanges();
    EXPECT_EQ(app->undoHistory().stepCount(), steps + 1) << "the zoom became a step";
    const double xMin = app->model().doc.xMin;
    // Makes sure the zoom did move the section; otherwise the check after undo would prove
    // nothing.
    ASSERT_NE(xMin, -10);

    // The latest step is the typed parameter, so undo passes over the zoom and puts a back from 2
    // to 1.
    app->undo();
    EXPECT_EQ(app->model().doc.params[std::size_t(app->model().findParam(QStringLiteral("a")))].paramValue, 1);
    EXPECT_NEAR(app->model().doc.xMin, xMin, 1e-9) << "undo moved the section back";
    // surface is declared after app and therefore destroyed before it, so the graph must let go of
    // it here.
    app->graph().setSurface(nullptr);
}

TEST_F(AutosaveTest, UndoKeepsAtLeastAHundredSteps)
{
    auto app = start();
    typeRows(*app, {QStringLiteral("f(x)=a*x")});
    app->settleChanges();
    para &w = paramWindow(*app, "a");
    for (int i = 1; i <= 150; ++i) {
        // Neighbouring values differ, as each Enter has to change the parameter: 4 gives 4.4, 5
        // gives 0.5 and 6 gives 1.6.
        w.Text3_Change(QString::number(i % 5 + i / 10.0));
        w.Text3_KeyPress(Key::Enter);
        app->settleChanges();
    }
    int undone = 0;
    // The bound of 1000 ends the loop even if canUndo() stays true.
    while (app->undoHistory().canUndo() && undone < 1000) {
        app->undo();
        ++undone;
    }
    EXPECT_GE(undone, 100);
}
