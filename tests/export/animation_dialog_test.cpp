/*
 * Drives the animation dialog and its progress window against a small real graph with two
 * parameters. The first test reads back the request and plan line that the dialog builds from a
 * chosen parameter. The second hands a request straight to the progress window and turns the event
 * loop by hand, because frames are recorded between events. A cancelled and a refused run follow
 * in the same test and share one host, whose message list has to be empty until the refusal.
 */
#include "gui/export/animation_dialog.h"
#include "core/model/param_entry_text.h"
#include "graph/graph_fixture.h"
#include "render/painter_canvas.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lorimund;
using lorimund::testing::GraphFixture;

namespace {
// a (slot 26, range -2 .. 2, timer step 0.5 with reversal) and b (slot 27, running).
struct AnimatedGraph : GraphFixture {
    // The graph is drawn once on an image canvas before a test uses it, so the progress window
    // starts from a complete graph with a view of -5 to 5 on both axes.
    AnimatedGraph() : GraphFixture(200, 150, std::make_unique<ImageCanvas>(200, 150))
    {
        // Both slots get the range -2 to 2 and a handle in the evaluator, so the term a*_x+b
        // further down can refer to them; the variables are defined before that term is set.
        for (int slot : {26, 27}) {
            ParamSlot &p = model.doc.params[std::size_t(slot)];
            ParamVariable &v = model.derived.params[std::size_t(slot)];
            v.paramName = slot == 26 ? QStringLiteral("a") : QStringLiteral("b");
            v.paramHandle = ev.evDefineVariable(slot == 26 ? "a" : "b");
            p.paramMin = -2;
            p.paramMax = 2;
        }
        model.doc.params[26].paramTimerStep = 0.5;
        model.doc.params[26].paramTimerMode = kTimerReverse;
        // A set bit here is what makes b count as running, which puts it first in the dialog's
        // list although its slot number is higher.
        model.session.runningTimers.set(27);
        function(0, QStringLiteral("a*_x+b"));
        view(-5, 5, -5, 5);
        draw();
    }
};

// Compares the caption exactly, including the mnemonic ampersand and the ellipsis character, and
// gives nullptr if no button matches.
QPushButton *button(QWidget &w, const QString &text)
{
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}
} // namespace

// The running parameter first; a parameter brings its range, step and mode; the line
// under the settings counts the frames or says why there are none.
TEST(AnimationDialog, ParameterRangeStepAndPlan)
{
    AnimatedGraph g;
    AnimationDialog dialog(g.model, AnimationRequest{});
    auto *param = dialog.findChild<QComboBox *>(QStringLiteral("Parameter"));
    ASSERT_TRUE(param);
    ASSERT_EQ(param->count(), 2);
    EXPECT_EQ(param->itemText(0), QStringLiteral("b (Timer läuft)"));
    EXPECT_EQ(param->itemText(1), QStringLiteral("a"));
    EXPECT_EQ(dialog.request().slot, 27);
    EXPECT_EQ(dialog.request().frames, 50) << "b has no timer step: a count";

    // Switching to a replaces the count of b by a frame count of 0, which stands for stepping by
    // the timer. From -2 to 2 by 0.5 gives 9 values, the way back without either end adds 7, so 16
    // frames; at 25 per second that is 0.64 s, shown as 0,6.
    dialog.selectSlot(26);
    AnimationRequest r = dialog.request();
    EXPECT_EQ(r.from, -2);
    EXPECT_EQ(r.to, 2);
    EXPECT_EQ(r.frames, 0) << "the timer's step";
    EXPECT_EQ(r.mode, kTimerReverse);
    EXPECT_EQ(r.fps, 25);
    EXPECT_EQ(r.width, 0) << "as on screen";
    EXPECT_EQ(dialog.planText(), QStringLiteral("16 Bilder, 0,6 Sekunden"));

    dialog.findChild<QComboBox *>(QStringLiteral("Modus"))->setCurrentIndex(0);
    // The count setting is found by its caption. With 2000 frames, the largest count accepted,
    // 2000 / 25 gives the 80,0 seconds and the export button stays enabled.
    for (QRadioButton *b : dialog.findChildren<QRadioButton *>())
        if (b->text() == QStringLiteral("A&nzahl:"))
            b->setChecked(true);
    dialog.findChild<QSpinBox *>(QStringLiteral("Bilderzahl"))->setValue(2000);
    EXPECT_EQ(dialog.planText(), QStringLiteral("2000 Bilder, 80,0 Sekunden"));
    EXPECT_TRUE(button(dialog, QStringLiteral("E&xportieren…"))->isEnabled());
}

// The progress window records one frame per turn of the event loop and writes the file
// at the end; "Abbrechen" half-way leaves no file.
TEST(AnimationDialog, ProgressWritesOrCancels)
{
    AnimatedGraph g;
    QTemporaryDir dir;
    AnimationRequest r;
    r.slot = 26;
    r.from = -1;
    r.to = 1;
    r.frames = 30;
    const QString path = dir.filePath(QStringLiteral("a.gif"));
    // The dash means that the signal has not come yet. An empty string cannot serve for that,
    // since success is reported with an empty message.
    QString ended = QStringLiteral("-");
    {
        auto *progress = new AnimationProgress(*g.graph, g.model, g.ev, g.host);
        QObject::connect(progress, &AnimationProgress::ended, [&ended](const QString &m) { ended = m; });
        ASSERT_TRUE(progress->start(r, path));
        EXPECT_EQ(AnimationProgress::running(), progress);
        progress->show();
        QCoreApplication::processEvents();
        // A single turn of the event loop must leave frames over; a window that recorded all 30 in
        // one go could not react to its cancel button.
        EXPECT_LT(progress->value(), 30) << "not all in one go";
        QElapsedTimer clock;
        clock.start();
        // The 30 second limit turns a recording that never ends into a failure: the text is then
        // still the dash, and the check for an empty message below fails.
        while (ended == QStringLiteral("-") && clock.elapsed() < 30000)
            QCoreApplication::processEvents();
    }
    EXPECT_TRUE(ended.isEmpty()) << ended.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(AnimationProgress::running(), nullptr);

    const QString cancelled = dir.filePath(QStringLiteral("b.gif"));
    ended = QStringLiteral("-");
    auto *progress = new AnimationProgress(*g.graph, g.model, g.ev, g.host);
    QObject::connect(progress, &AnimationProgress::ended, [&ended](const QString &m) { ended = m; });
    ASSERT_TRUE(progress->start(r, cancelled));
    progress->show();
    // With one frame per turn the loop stops exactly at 5, so the label can be compared as a whole
    // text.
    while (progress->value() < 5)
        QCoreApplication::processEvents();
    EXPECT_EQ(progress->text(), QStringLiteral("Bild 5 von 30 …"));
    QPushButton *cancel = button(*progress, QStringLiteral("Abbrechen"));
    ASSERT_TRUE(cancel);
    cancel->click();
    // Read straight after the click, with no turn of the event loop between, so the signal has to
    // be sent from within the click. The turn that follows lets pending events run before the
    // folder is inspected.
    EXPECT_TRUE(ended.contains(QStringLiteral("abgebrochen")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(cancelled));
    // Hidden files are listed too, so a leftover partial file under a dotted name would also be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.gif")});
    EXPECT_TRUE(g.host.messages.empty()) << "a cancel is not an error";

    // Refused at the start: the message, no window.
    r.frames = 5000;
    // 5000 frames exceed the limit of 2000, so start returns false. The message list was empty
    // just before, which makes its single entry the refusal.
    AnimationProgress refused(*g.graph, g.model, g.ev, g.host);
    EXPECT_FALSE(refused.start(r, dir.filePath(QStringLiteral("c.gif"))));
    ASSERT_EQ(g.host.messages.size(), 1u);
    EXPECT_TRUE(g.host.messages[0].text.contains(QStringLiteral("höchstens 2000")));
}
