/*
 * Drives the term editor through its key, mouse, focus and button handlers and checks the model,
 * the row texts and the neighbouring windows afterwards. Text given to fnam_Change stays pending
 * until something applies the row, such as Enter, Up or Down, or the focus going to another row,
 * so the order of change, key and check matters. Popup commands work on the session's current row,
 * which has to be set before their action is called. Answers and messages of dialogs go through
 * the scripted host: colours are queued before the call, messages are counted after it.
 */
#include "terms_fixture.h"

#include "core/collection/sammlung.h"
#include "core/graph/graphform.h"
#include "core/params/para.h"
#include "core/params/parameter_list.h"
#include "core/shell/mother.h"

#include <functional>

using namespace lorimund;
using lorimund::testing::TermsFixture;

namespace {
constexpr int kShift = termform::ShiftMask;
constexpr int kCtrl = termform::CtrlMask;
} // namespace

TEST_F(TermsFixture, RowsWithoutNameTakeTheNamePool)
{
    // A bare term gets both a name and the variable in front: x^2 becomes f(x) = x^2, and the next
    // unnamed row continues with g.
    typeRows({QStringLiteral("x^2")});
    EXPECT_EQ(editor().fnam[0], QStringLiteral("f(x) = x^2"));

    // Shift+Enter opens a second row; its formula gets the next free name.
    editor().fnam_KeyUp(0, Key::Enter, kShift);
    ASSERT_EQ(model().doc.rowCount, 2);
    editor().fnam_Change(1, QStringLiteral("x+1"));
    editor().fnam_KeyUp(1, Key::Enter, 0);
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("f(x) = x^2"), QStringLiteral("g(x) = x+1")}));
    EXPECT_EQ(model().doc.fn[1].def.name, QStringLiteral("g"));
    EXPECT_EQ(editor().Label9, QStringLiteral("Ok."));
}

TEST_F(TermsFixture, UpAndDownMoveBetweenRowsApplyingThem)
{
    typeRows({QStringLiteral("f(x)=x"), QStringLiteral("g(x)=2*x"), QStringLiteral("h(x)=3*x")});
    QList<int> focused;
    // The editor asks for a focus change by signal, so the list records where it wants to go.
    // Nothing here answers the signal, which is why each key below names its row itself.
    QObject::connect(&editor(), &termform::focusRequested, &editor(), [&focused](int row) { focused << row; });
    // No other row uses a, so the parameter can only turn up in the table if leaving row 1 applied
    // this text. findParam gives -1 for a name it does not find.
    editor().fnam_Change(1, QStringLiteral("g(x)=a*x"));
    editor().fnam_KeyUp(1, Key::Down, 0);
    EXPECT_EQ(focused, QList<int>{2});
    EXPECT_GE(model().findParam(QStringLiteral("a")), kFirstFamilySlot) << "the row left was applied";
    EXPECT_EQ(editor().fnam[1], QStringLiteral("g(x) = a*x"));
    editor().fnam_KeyUp(2, Key::Up, 0);
    editor().fnam_KeyUp(1, Key::Up, 0);
    EXPECT_EQ(focused, (QList<int>{2, 1, 0}));
    // At the first and the last row, and with a modifier, nothing moves.
    editor().fnam_KeyUp(0, Key::Up, 0);
    editor().fnam_KeyUp(2, Key::Down, 0);
    editor().fnam_KeyUp(1, Key::Down, kShift);
    EXPECT_EQ(focused, (QList<int>{2, 1, 0}));
}

TEST_F(TermsFixture, DeletedRowsColourGoesToTheNextAddedRow)
{
    typeRows({QStringLiteral("f(x)=x"), QStringLiteral("g(x)=2*x"), QStringLiteral("h(x)=3*x")});
    // The three rows take colour slots 0, 1 and 2, so deleting row 1 frees slot 1 while h moves up
    // to row 1 and keeps slot 2.
    ASSERT_EQ(model().doc.fn[1].appearance.colourSlot, 1);
    editor().fnam_KeyUp(1, Key::Delete, kShift);
    ASSERT_EQ(model().doc.rowCount, 2);
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("f(x) = x"), QStringLiteral("h(x) = 3*x")}));
    EXPECT_EQ(model().doc.fn[1].appearance.colourSlot, 2); // h kept its colour

    editor().fnam_KeyUp(1, Key::Insert, 0);
    ASSERT_EQ(model().doc.rowCount, 3);
    // The new row gets the freed slot 1. Taking the slot from the row index would give 2, which h
    // still holds, and two graphs would share a colour.
    EXPECT_EQ(model().doc.fn[2].appearance.colourSlot, 1);
    // The colour field has to follow the slot and not the row: row 2 shows entry 1 of the table.
    EXPECT_EQ(editor().fcolBackColor[2], model().doc.colourTable[1]);
    EXPECT_TRUE(editor().fnam[2].isEmpty());
}

TEST_F(TermsFixture, CtrlInsertPutsAnEmptyRowBeforeTheRow)
{
    typeRows({QStringLiteral("f(x)=1"), QStringLiteral("g(x)=2"), QStringLiteral("h(x)=3"), QStringLiteral("i(x)=4"),
              QStringLiteral("j(x)=5")});
    // The empty row takes index 3 itself, so i and j move on to rows 4 and 5. Text and parsed
    // definition must move together, which is why both are checked.
    editor().fnam_KeyUp(3, Key::Insert, kCtrl);
    EXPECT_EQ(model().doc.rowCount, 6);
    EXPECT_EQ(rowTexts(),
              (QStringList{QStringLiteral("f(x) = 1"), QStringLiteral("g(x) = 2"), QStringLiteral("h(x) = 3"),
                           QString(), QStringLiteral("i(x) = 4"), QStringLiteral("j(x) = 5")}));
    EXPECT_EQ(model().doc.fn[4].def.name, QStringLiteral("i"));
    EXPECT_TRUE(model().doc.fn[3].def.name.isEmpty());
    // Six rows are shown with indices 0 to 5, so row 5 is the last visible one and row 6 stays
    // hidden.
    EXPECT_TRUE(editor().rowShown[5]);
    EXPECT_FALSE(editor().rowShown[6]);
}

TEST_F(TermsFixture, ThirteenRowsRefuseMore)
{
    QStringList rows;
    for (int i = 0; i < kRowCount; ++i)
        rows << QStringLiteral("%1").arg(i);
    typeRows(rows);
    ASSERT_EQ(model().doc.rowCount, 13);
    // The attempts run one after another on the same full table, without typing the rows again, so
    // a row that slipped in would also show in the checks after it.
    const std::vector<std::pair<const char *, std::function<void()>>> attempts = {
        {"Shift+Enter", [&] { editor().fnam_KeyUp(5, Key::Enter, kShift); }},
        {"Insert", [&] { editor().fnam_KeyUp(5, Key::Insert, 0); }},
        {"Ctrl+Insert", [&] { editor().fnam_KeyUp(0, Key::Insert, kCtrl); }},
        {"plus button", [&] { editor().cmplus_MouseUp(2, termform::LeftButton, 0); }},
        {"colour field double click", [&] { editor().fcol_DblClick(3); }},
        {"popup: row after this",
         [&] {
             // The popup command takes its row from the session and not from an argument.
             model().session.currentRow = 4;
             app->mainWindow().popupMenu.find(QStringLiteral("mnp(7)"))->action();
         }},
    };
    // The texts are compared as well as the count, because an insertion that pushed the last row
    // out would still leave 13 rows.
    const QStringList before = rowTexts();
    for (const auto &[what, act] : attempts) {
        act();
        EXPECT_EQ(model().doc.rowCount, 13) << what;
        EXPECT_EQ(rowTexts(), before) << what;
    }
}

TEST_F(TermsFixture, EscRestoresTheTextTheRowHadOnFocus)
{
    typeRows({QStringLiteral("f(x)=x^2"), QStringLiteral("g(x)=x")});
    editor().fnam_GotFocus(0);
    // Moving on to row 1 replaces the saved text of row 0 by that of row 1; a single saved text
    // serves the whole editor.
    editor().fnam_GotFocus(1);
    ASSERT_EQ(editor().savedText, QStringLiteral("g(x) = x"));
    // Half-typed and wrong texts pass through here as they would while typing. None of them may
    // touch the saved text or the model, so Esc finds g(x) = x and the term is still x.
    for (const char *edit : {"g(x) = x+", "g(x) = x+1", "g(x) = x+12", "h(x)"})
        editor().fnam_Change(1, QString::fromUtf8(edit));
    editor().fnam_KeyUp(1, Key::Escape, 0);
    EXPECT_EQ(editor().fnam[1], QStringLiteral("g(x) = x"));
    EXPECT_EQ(model().doc.fn[1].def.term, QStringLiteral("x"));
}

TEST_F(TermsFixture, FocusAppliesOnlyWhenItMovesToAnotherRow)
{
    typeRows({QStringLiteral("f(x)=x^2"), QStringLiteral("g(x)=x")});
    editor().fnam_GotFocus(0);
    editor().fnam_Change(0, QStringLiteral("f(x)=x^3"));
    // Back to the same row (from a dialog or another window): nothing is applied.
    editor().fnam_GotFocus(0);
    EXPECT_EQ(model().doc.fn[0].def.term, QStringLiteral("x^2"));
    // Into another row: the edit of row 0 is applied.
    editor().fnam_GotFocus(1);
    EXPECT_EQ(model().doc.fn[0].def.term, QStringLiteral("x^3"));
    EXPECT_EQ(editor().fnam[0], QStringLiteral("f(x) = x^3"));

    // While busy nothing applies either.
    editor().fnam_Change(1, QStringLiteral("g(x)=5"));
    // Without the flag this move from row 1 to row 0 would apply g(x)=5, as the move before it
    // applied x^3. The flag is lowered again before the check, and the term must still be x.
    model().session.busy = 1;
    editor().fnam_GotFocus(0);
    model().session.busy = 0;
    EXPECT_EQ(model().doc.fn[1].def.term, QStringLiteral("x"));
}

namespace {
// A host whose message box hands the focus to another row, as closing a real box does.
class FocusStealingHost : public lorimund::testing::ScriptedHost {
public:
    // Runs after each message box once it is set; while it is empty the host behaves like its base
    // class.
    std::function<void()> onMessage;
    Answer messageBox(const QString &text, const QString &title, Icon icon, Buttons buttons) override
    {
        // The base class goes first, so the message is already recorded when the callback runs.
        // The callback in turn runs before this method returns, which means that the apply that
        // opened the box is still under way.
        const Answer a = ScriptedHost::messageBox(text, title, icon, buttons);
        if (onMessage)
            onMessage();
        return a;
    }
};
} // namespace

TEST(TermEditorMessages, AMessageShownWhileApplyingDoesNotApplyAgain)
{
    // Folder and host are declared before the app and therefore destroyed after it, so the app can
    // use both up to its end.
    QTemporaryDir folder;
    FocusStealingHost host;
    App app(host, folder.path());
    app.startup();
    termform &e = app.termEditor();
    QString sum;
    // Builds +p0+p1 up to +p35; the leading plus sign is cut off with mid(1) where the sum is
    // used.
    for (int k = 0; k < 36; ++k)
        sum += QStringLiteral("+p%1").arg(k);
    e.setasein(2);
    e.rowShown[1] = true;
    e.fnam_Change(1, QStringLiteral("g(x)=x"));
    e.fnam_GotFocus(1);
    // The simple row applies without a message, so the one counted below comes from the long sum
    // alone.
    ASSERT_TRUE(host.messages.empty());
    // Row 1 is being edited when the user clicks row 0; the box shown while applying
    // gives the focus back to row 1 when it closes.
    e.fnam_Change(1, QStringLiteral("g(x)=") + sum.mid(1));
    // Counts how often a box closed. An apply started from inside the callback would open a second
    // box and call the callback again, so 1 shows that the nested focus change applied nothing.
    int refocus = 0;
    host.onMessage = [&] {
        ++refocus;
        e.fnam_GotFocus(1);
    };
    // Leaving row 1 applies the sum, which fails on the number of parameters; the callback then
    // focuses row 1 while this call is still running.
    e.fnam_GotFocus(0);
    ASSERT_EQ(host.messages.size(), 1u) << host.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.messages[0].text, QStringLiteral("Fehler: mehr als 60 Parameter!"));
    EXPECT_EQ(refocus, 1);

    // Esc in row 1 brings back row 1's own text, never row 0's.
    const QString rowOne = e.fnam[1];
    e.fnam_Change(1, QStringLiteral("g(x)=x+1"));
    // Esc reaches the form as key down and the row as key up, sent in that order.
    e.Form_KeyDown(Key::Escape, 0);
    e.fnam_KeyUp(1, Key::Escape, 0);
    EXPECT_EQ(e.fnam[1], rowOne);
}

TEST_F(TermsFixture, AFailedRowKeepsWhatWasTyped)
{
    typeRows({QStringLiteral("f(x)=x"), QStringLiteral("g(x) == 2")});
    // Only a row that was read without error is rewritten: f(x)=x gets its spaces, while the row
    // with two equals signs stays exactly as typed, so that it can be corrected.
    EXPECT_EQ(editor().fnam[1], QStringLiteral("g(x) == 2"));
    EXPECT_EQ(editor().Label9, QStringLiteral("Zu viele Gleichheitszeichen!"));
    EXPECT_EQ(editor().Label9Colour, termform::kStatusErrorColour);
    // Through the intervals view and back: still exactly as typed.
    editor().btback_Click();
    ASSERT_EQ(editor().viewState, 1);
    // The missing space before the semicolon is right: the default interval text is "-oo; +oo",
    // and the form with a space on both sides appears only after the intervals have been applied.
    EXPECT_EQ(editor().fnam[0], QStringLiteral("f: ] -oo; +oo [")); // a fresh row's interval text
    // The way back has to restore the typed text of row 1, as the failed row has no valid
    // definition from which it could be rebuilt.
    editor().btback_Click();
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("f(x) = x"), QStringLiteral("g(x) == 2")}));
}

TEST_F(TermsFixture, IntervalsViewTextsOfCurves)
{
    typeRows({QStringLiteral("f(x)=x"), QStringLiteral("x1(t)=cos(t)"), QStringLiteral("y1(t)=sin(t)")});
    ASSERT_EQ(model().doc.fn[1].def.curvePartner, 2);
    editor().setstate(1);
    // The bounds are typed without a label; applying puts "Param. für x1: " in front.
    editor().fnam_Change(1, QStringLiteral("] 0 ; 6 ["));
    editor().fnam_KeyUp(1, Key::Enter, 0);
    // A curve has one parameter range, kept with its x-part, so the y-row stays empty. Enter in
    // row 1 has also rewritten row 0, which now has a space before its semicolon.
    EXPECT_EQ(rowTexts(),
              (QStringList{QStringLiteral("f: ] -oo ; +oo ["), QStringLiteral("Param. für x1: ] 0 ; 6 ["), QString()}));
    EXPECT_EQ(model().doc.fn[1].sampling.lowerBound, QStringLiteral("0"));
    EXPECT_EQ(model().doc.fn[1].sampling.upperBound, QStringLiteral("6"));
    EXPECT_EQ(editor().window.caption, QStringLiteral("Darstellungsintervalle"));
    EXPECT_EQ(editor().btbackCaption, QStringLiteral("Terme"));
}

TEST_F(TermsFixture, ReadsTypedIntervals)
{
    // An empty bound stands for infinity, so "]-oo;5[" is expected as lower "" and upper "5".
    // Where the input is not taken over, the expected bounds are the "1" and "2" set before each
    // case.
    struct Case {
        const char *typed;
        const char *lower; // bounds before: "1" and "2"
        const char *upper;
        const char *shown;
    };
    // The direction of the brackets makes no difference: "[0;5]" and "] 0 ; 5 [" are both shown
    // with the outward ones. A decimal comma stays as typed, since the bounds are kept as text.
    const Case cases[] = {
        {"]-oo;5[", "", "5", "f: ] -oo ; 5 ["},
        {"] 2 ; oo [", "2", "", "f: ] 2 ; +oo ["},
        {"f: ] -3 ; 2,5 [", "-3", "2,5", "f: ] -3 ; 2,5 ["},
        {";", "", "", "f: ] -oo ; +oo ["},
        {"", "1", "2", "f: ] 1 ; 2 ["}, // an emptied row keeps its bounds
        // Closed brackets, as the editor's own button reads "[ a ; b ]".
        {"[0;5]", "0", "5", "f: ] 0 ; 5 ["},
        {"[ 1 ; 2,5 ]", "1", "2,5", "f: ] 1 ; 2,5 ["},
        {"f: [ -2 ; oo [", "-2", "", "f: ] -2 ; +oo ["},
        {"[-oo;3]", "", "3", "f: ] -oo ; 3 ["},
        {"0 5", "1", "2", "0 5"}, // no ";": not taken over, left as typed
    };
    typeRows({QStringLiteral("f(x)=x")});
    for (const Case &c : cases) {
        // Each case leaves the intervals view first and enters it again after the bounds are set,
        // so that the row is filled anew from them and not from the case before.
        editor().setstate(0);
        model().doc.fn[0].sampling.lowerBound = QStringLiteral("1");
        model().doc.fn[0].sampling.upperBound = QStringLiteral("2");
        // The interval text is a field of its own that does not follow the two bounds, so it has
        // to be rebuilt by hand after they are written.
        model().doc.fn[0].sampling.intervalText = termform::intervalTextOf(model().doc.fn[0]);
        editor().setstate(1);
        editor().fnam_Change(0, QString::fromUtf8(c.typed));
        editor().fnam_KeyUp(0, Key::Enter, 0);
        EXPECT_EQ(model().doc.fn[0].sampling.lowerBound, QString::fromUtf8(c.lower)) << c.typed;
        EXPECT_EQ(model().doc.fn[0].sampling.upperBound, QString::fromUtf8(c.upper)) << c.typed;
        EXPECT_EQ(editor().fnam[0], QString::fromUtf8(c.shown)) << c.typed;
    }
    // This status belongs to "0 5", so that case has to stay the last one in the table.
    EXPECT_EQ(editor().Label9, QStringLiteral("Semikolon fehlt!"));
}

TEST_F(TermsFixture, RowWithoutSemicolonStopsRebuildingLaterRows)
{
    typeRows({QStringLiteral("f(x)=x"), QStringLiteral("g(x)=2*x")});
    editor().setstate(1);
    // Enter in row 1 works through all rows from the top. Row 0 has no semicolon, which ends the
    // rewriting there, although the bounds of row 1 are still taken over.
    editor().fnam_Change(0, QStringLiteral("0 5"));
    editor().fnam_Change(1, QStringLiteral("]1;3["));
    editor().fnam_KeyUp(1, Key::Enter, 0);
    EXPECT_EQ(model().doc.fn[1].sampling.lowerBound, QStringLiteral("1")); // still read
    EXPECT_EQ(editor().fnam[1], QStringLiteral("]1;3["));                  // but not rewritten
    // The stored text remains the default of a fresh row, although the lower bound is already 1.
    EXPECT_EQ(model().doc.fn[1].sampling.intervalText, QStringLiteral("-oo; +oo"));
}

TEST_F(TermsFixture, EntparaSubstitutesParameterValues)
{
    // ab is one parameter and not a product. A plain text replacement of a would turn it into
    // 2,5b, so names have to be matched whole.
    typeRows({QStringLiteral("f(x)=a*x^2+b+ab")});
    const int a = model().findParam(QStringLiteral("a"));
    const int b = model().findParam(QStringLiteral("b"));
    const int ab = model().findParam(QStringLiteral("ab"));
    ASSERT_GE(a, 26);
    ASSERT_GE(b, 26);
    ASSERT_GE(ab, 26);
    app->paraWindow(a).setWert(2.5);
    app->paraWindow(b).setWert(-1);
    app->paraWindow(ab).setWert(7);
    // a becomes 2,5 with a decimal comma, ab becomes 7, and b becomes (-1) in brackets, since +-1
    // would put two operators side by side.
    EXPECT_EQ(editor().entpara(model().doc.fn[0].def.term), QStringLiteral("2,5*x^2+(-1)+7"));
}

TEST_F(TermsFixture, ColourChooserCancelChangesNothing)
{
    typeRows({QStringLiteral("f(x)=x"), QStringLiteral("g(x)=x+1")});
    model().session.currentRow = 1;
    const auto before = model().doc.colourTable;
    // An empty optional is the host's answer for a cancelled dialog; the colour table has to come
    // out equal to the copy taken before.
    host.colours.push_back(std::nullopt);
    editor().showcd();
    EXPECT_EQ(model().doc.colourTable, before);

    host.colours.push_back(rgb(1, 2, 3));
    editor().showcd();
    // The chosen colour goes to the slot of the current row 1, and the field of row 0 must keep
    // its old colour.
    EXPECT_EQ(model().doc.colourTable[1], rgb(1, 2, 3));
    EXPECT_EQ(editor().fcolBackColor[1], rgb(1, 2, 3));
    EXPECT_EQ(editor().fcolBackColor[0], before[0]);
}

TEST_F(TermsFixture, KeysForVisibilityViewAndPopup)
{
    // Start-up shows the terms view: the popup offers only the switch to the intervals.
    EXPECT_FALSE(app->mainWindow().popupMenu.find(QStringLiteral("mnp(13)"))->enabled);
    EXPECT_TRUE(app->mainWindow().popupMenu.find(QStringLiteral("mnp(14)"))->enabled);

    typeRows({QStringLiteral("x1(t)=cos(t)"), QStringLiteral("y1(t)=sin(t)")});
    // The main window announces its popup by a signal, so the test can count the openings without
    // showing a menu.
    int popups = 0;
    QObject::connect(&app->mainWindow(), &mother::popupRequested, &app->mainWindow(), [&] { ++popups; });

    editor().fnam_KeyUp(1, Key::PageDown, 0);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(model().session.currentRow, 0); // the y-part opens the menu of its x-part

    editor().fnam_KeyUp(0, Key::PageDown, kShift);
    EXPECT_FALSE(model().doc.fn[0].appearance.visible);
    EXPECT_EQ(editor().fnamBackColor[0], termform::kHiddenRowColour);

    // Shift+Page Up enters the intervals view, and the two view items swap: the one for the view
    // already shown is disabled.
    editor().fnam_KeyUp(0, Key::PageUp, kShift);
    EXPECT_EQ(editor().viewState, 1);
    EXPECT_FALSE(app->mainWindow().popupMenu.find(QStringLiteral("mnp(14)"))->enabled);
    EXPECT_TRUE(app->mainWindow().popupMenu.find(QStringLiteral("mnp(13)"))->enabled);

    // The right mouse button opens the same popup as Page Down, here in the intervals view.
    editor().fcol_MouseDown(1, termform::RightButton);
    EXPECT_EQ(popups, 2);
}

TEST_F(TermsFixture, PopchangeShowsTheRowItems)
{
    typeRows({QStringLiteral("f(x)=x"), QString()});
    MenuTree &pop = app->mainWindow().popupMenu;
    const auto visible = [&pop](int k) { return pop.find(QStringLiteral("mnp(%1)").arg(k))->visible; };

    model().session.currentRow = 0;
    // The first row has a formula, so items for visibility, pen, samples and parameters are
    // offered along with the row items.
    app->mainWindow().popchange(false, true, true);
    for (int k : {7, 8, 9, 11, 12, 13, 14, 15, 17, 20, 22, 24})
        EXPECT_TRUE(visible(k)) << k;
    for (int k : {0, 2, 26, 27})
        EXPECT_FALSE(visible(k)) << k;
    EXPECT_EQ(pop.find(QStringLiteral("mnp(11)"))->caption, QStringLiteral("verbergen"));

    // An empty row offers only the row items.
    model().session.currentRow = 1;
    // Called with the same arguments as before, so the difference comes from the current row
    // alone: the six items that need a formula disappear.
    app->mainWindow().popchange(false, true, true);
    for (int k : {7, 8, 9, 13, 14, 20})
        EXPECT_TRUE(visible(k)) << k;
    for (int k : {11, 12, 15, 17, 22, 24})
        EXPECT_FALSE(visible(k)) << k;

    // The popup's row items act on the popup row.
    model().session.currentRow = 0;
    // For width and style the number in the item's name is the value itself, 3 and 4 here.
    pop.find(QStringLiteral("mnp151(3)"))->action();
    EXPECT_EQ(model().doc.fn[0].appearance.lineWidth, 3);
    pop.find(QStringLiteral("mpua1(4)"))->action();
    EXPECT_EQ(model().doc.fn[0].appearance.lineStyle, 4);
    pop.find(QStringLiteral("mnp(24)"))->action();
    EXPECT_TRUE(model().doc.fn[0].def.familyAllowed);
    pop.find(QStringLiteral("mnp(11)"))->action();
    EXPECT_FALSE(model().doc.fn[0].appearance.visible);
    // Here the number is a position in the list of sizes: item 2 gives size 12, and the row height
    // becomes 17 * 12 + 225 = 429.
    pop.find(QStringLiteral("mnp41(2)"))->action();
    EXPECT_EQ(editor().fontSize, 12);
    EXPECT_EQ(editor().rowHeight, 17 * 12 + 225);
}

TEST_F(TermsFixture, ClearAllEmptiesRowsAndRanges)
{
    typeRows({QStringLiteral("f(x)=a*x"), QStringLiteral("g(x)=x")});
    // The range now uses a too, so the parameter only disappears if clearing empties both the
    // formula and the range.
    intervals().setVon(0, QStringLiteral("-a"));
    app->mainWindow().menu.find(QStringLiteral("mn_allclr"))->action();
    EXPECT_TRUE(model().doc.fn[0].def.name.isEmpty());
    EXPECT_TRUE(model().doc.fn[1].def.term.isEmpty());
    EXPECT_TRUE(intervals().von[0].isEmpty());
    EXPECT_EQ(model().findParam(QStringLiteral("a")), -1);
    EXPECT_EQ(editor().Label9, QStringLiteral("Ok."));
}

TEST_F(TermsFixture, ClearAllGivesLaterFormulasTheDefaultSampleCount)
{
    typeRows({QStringLiteral("f(x)=x"), QStringLiteral("g(x)=x^2")});
    app->paraWindow(kFirstNodeSlot).setpar(11); // "Stützstellenanzahl für f": 10 intervals
    app->paraWindow(kFirstNodeSlot + 1).setpar(41);
    ASSERT_EQ(model().doc.fn[0].sampling.nodeCount, 10);
    app->mainWindow().menu.find(QStringLiteral("mn_allclr"))->action();
    typeRows({QStringLiteral("h(x)=sin(x)")});
    // nodeCount holds intervals, one fewer than the points in the window: 499 here and 500 there.
    // Row 1 has no formula any more, but its count of 40 must be reset too.
    EXPECT_EQ(model().doc.fn[0].sampling.nodeCount, 499);
    EXPECT_EQ(model().doc.fn[1].sampling.nodeCount, 499);
    EXPECT_EQ(app->paraWindow(kFirstNodeSlot).wert(), 500) << "its window shows the fresh count";

    // With "Anzahl der x-Werte konstant lassen" off a fresh row has one sample per pixel.
    model().doc.keepNodeCount = false;
    // Without the added borders the width is 6000, which at 15 units per pixel makes 400 pixels.
    app->graph().Form_Resize(6000 + 50 + 255, 6000 + 450 + 255, 255, 255); // 400 pixels wide
    // Sets the count away from its default again, so that the 400 below must come from clearing
    // and cannot be left over.
    app->paraWindow(kFirstNodeSlot).setpar(11);
    ASSERT_EQ(model().doc.fn[0].sampling.nodeCount, 10);
    app->mainWindow().menu.find(QStringLiteral("mn_allclr"))->action();
    EXPECT_EQ(model().doc.fn[0].sampling.nodeCount, 400);
}

TEST_F(TermsFixture, HeightFollowsTheRows)
{
    typeRows({QStringLiteral("f(x)=x")});
    // The frame height enters the total, so it is fixed before fitheight works out the height.
    editor().frameHeight = 450;
    editor().fitheight(0);
    // A row takes 17 units per point of font size plus 240: the field's own 225 and a gap of 15 to
    // the next row.
    const double perRow = 17 * editor().fontSize + 240;
    const auto expected = [&](int rows) {
        // Rounded and narrowed to 16 bits like the stored height, so that both sides can be
        // compared exactly.
        return std::int16_t(std::nearbyint(perRow * rows + editor().fnamTop0 + 60 + 450));
    };
    EXPECT_EQ(model().session.termHeight, expected(1));
    editor().fnam_KeyUp(0, Key::Insert, 0);
    editor().fnam_KeyUp(1, Key::Insert, 0);
    EXPECT_EQ(model().session.termHeight, expected(3));
    EXPECT_EQ(editor().window.height, model().session.termHeight);
    editor().fnam_KeyUp(2, Key::Delete, kShift);
    EXPECT_EQ(model().session.termHeight, expected(2));
    // A larger font makes every row taller.
    editor().resize(16);
    EXPECT_EQ(editor().rowHeight, 17 * 16 + 225);
    EXPECT_EQ(editor().fnamTop[1] - editor().fnamTop[0], 17 * 16 + 240);
    // At size 16 a row takes 17 * 16 + 240 = 512, so the two rows left make 1024 on top of the
    // fixed parts.
    EXPECT_EQ(model().session.termHeight, std::int16_t((17 * 16 + 240) * 2 + editor().fnamTop0 + 60 + 450));
}

TEST_F(TermsFixture, TheCollectionWindowMovesBelowTheGrowingEditor)
{
    const struct {
        const char *what;
        bool docked, extended, bigFont;
        double clientHeight;
        bool moves; // the collection window's top follows the editor
        double height;  // its height afterwards
    } cases[] = {
        {"docked", true, false, false, 12000, true, 5000},
        {"undocked", false, false, false, 12000, true, 5000},
        // Where its height no longer fits below the editor, it takes the rest, not below
        // its smallest height.
        {"short main window", false, false, false, 6000, true, 4165},
        {"extended view", false, true, false, 12000, false, 5000},
        // A new font size (mode 1) leaves the neighbours alone.
        {"font size", false, false, true, 12000, false, 5000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the fixture anew for each case, because the dock state, the rows and the window
        // places of one case would otherwise carry over into the next.
        SetUp();
        mother &w = app->mainWindow();
        // The app starts docked, so one click on the menu command undocks it.
        if (!c.docked)
            w.mn_dock_Click();
        ASSERT_EQ(w.menu.isChecked(QStringLiteral("mn_dock")), c.docked);
        w.ScaleWidth = 20000;
        w.ScaleHeight = c.clientHeight;
        typeRows({QStringLiteral("f(x)=a*x")}); // the parameter list appears
        sammlung &s = app->collection();
        s.Check1 = c.extended;
        s.window = {};
        s.window.visible = true;
        // The collection starts exactly at the editor's lower edge, so any growth of the editor
        // runs into it.
        s.window.top = editor().window.height;
        s.window.width = 4500;
        s.window.height = 5000;
        s.detail.window.visible = true;
        s.detail.window.height = 2000;
        const double oldTop = s.window.top;
        if (c.bigFont)
            editor().resize(20);
        else
            for (int row = 0; row < 3; ++row)
                editor().fnam_KeyUp(row, Key::Insert, 0); // rows 2 to 4 appear
        // Makes sure that the editor really grew; otherwise the cases that expect no move would
        // pass without testing anything.
        ASSERT_GT(editor().window.height, oldTop) << "the editor reaches below the collection's top";
        EXPECT_EQ(s.window.top, c.moves ? editor().window.height : oldTop);
        EXPECT_EQ(s.window.height, c.height);
        // The description window has room below the collection only if that ends above the lower
        // edge of the main window, so its place is checked just then.
        if (c.moves && s.window.top + s.window.height < c.clientHeight) {
            EXPECT_EQ(s.detail.window.top, s.window.top + s.window.height) << "the description follows";
        }
        if (c.docked) {
            const WindowState &list = app->paramList().window;
            const WindowState &box = s.window;
            // Two rectangles overlap if each begins before the other ends in both directions. The
            // comparisons are strict, so windows that merely touch do not count: a list at left
            // 4500 is clear of a box from 0 to 4500.
            const bool overlap = list.left < box.left + box.width && box.left < list.left + list.width &&
                                 list.top < box.top + box.height && box.top < list.top + list.height;
            EXPECT_TRUE(list.visible);
            EXPECT_FALSE(overlap) << "the parameter list stays clear of the collection";
        }
    }
}

TEST_F(TermsFixture, InitRebuildsTheEditorFromTheTable)
{
    typeRows({QStringLiteral("f(x)=x")});
    // Starts in the intervals view, so that init has to bring the editor back to the terms. The
    // table is then written directly, past the editor, and only init carries it into the rows.
    editor().setstate(1);
    PlotModel &m = model();
    m.doc.fn[0].def.name = QStringLiteral("p");
    m.doc.fn[0].def.variable = QStringLiteral("t");
    m.doc.fn[0].def.term = QStringLiteral("t^2");
    m.doc.fn[0].sampling.lowerBound = QStringLiteral("1");
    m.doc.fn[0].appearance.visible = false;
    m.doc.fn[0].def.integralFrom = 50; // outside the x-range
    m.doc.fn[0].appearance.lineWidth = 3;
    m.doc.fn[1].def.name = QStringLiteral("q");
    m.doc.fn[1].def.variable = QStringLiteral("x");
    m.doc.fn[1].def.term = QStringLiteral("1");
    m.doc.fn[1].def.integralFrom = 2;
    editor().init(2);
    EXPECT_EQ(editor().viewState, 0);
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("p(t) = t^2"), QStringLiteral("q(x) = 1")}));
    // The empty upper bound is written as +oo, and the text is built from the bounds and not kept
    // from before.
    EXPECT_EQ(m.doc.fn[0].sampling.intervalText, QStringLiteral("1 ; +oo"));
    EXPECT_EQ(editor().fnamBackColor[0], termform::kHiddenRowColour);
    EXPECT_EQ(editor().fnamBackColor[1], termform::kWindowColour);
    // 50 lies outside the x-range and is replaced by its lower end, while the 2 in row 1 lies
    // inside and stays.
    EXPECT_EQ(m.doc.fn[0].def.integralFrom, m.doc.xMin);
    EXPECT_EQ(m.doc.fn[1].def.integralFrom, 2);
    // The line width is also kept by colour slot, and init has to copy it there from the row.
    EXPECT_EQ(m.doc.slotLineWidth[0], 3);
    EXPECT_TRUE(editor().rowShown[1]);
    EXPECT_FALSE(editor().rowShown[2]);
    MenuTree &pop = app->mainWindow().popupMenu;
    EXPECT_FALSE(pop.find(QStringLiteral("mnp(13)"))->enabled);
    EXPECT_TRUE(pop.find(QStringLiteral("mnp(14)"))->enabled);

    editor().init(0); // taken as one row
    EXPECT_EQ(m.doc.rowCount, 1);
}

TEST_F(TermsFixture, MenuItemsReachTheParameterWindows)
{
    typeRows({QStringLiteral("f(x)=a*x"), QStringLiteral("g(x)=F(x)")});
    MenuTree &menu = app->mainWindow().menu;
    MenuTree &pop = app->mainWindow().popupMenu;
    // The window starts hidden although g is written as an integral, so its appearance below is
    // due to the menu item.
    ASSERT_FALSE(app->paraWindow(1).window.visible);

    // Switching the integral recognition on shows g's lower-bound window at once.
    menu.find(QStringLiteral("mn_autoint"))->action();
    EXPECT_TRUE(menu.isChecked(QStringLiteral("mn_autoint")));
    EXPECT_TRUE(app->paraWindow(1).window.visible);
    // f is no integral, so the lower-bound window of its row stays closed.
    EXPECT_FALSE(app->paraWindow(0).window.visible);

    model().session.currentRow = 0;
    pop.find(QStringLiteral("mnp(17)"))->action();
    EXPECT_TRUE(app->paraWindow(kFirstNodeSlot).window.visible);

    const int a = model().findParam(QStringLiteral("a"));
    ASSERT_GE(a, kFirstFamilySlot);
    pop.find(QStringLiteral("mnp(22)"))->action();
    EXPECT_TRUE(app->paraWindow(a).window.visible);
    // Asking for the row's parameters closes the sample count window that was opened just before.
    EXPECT_FALSE(app->paraWindow(kFirstNodeSlot).window.visible); // only the row's parameters

    // A row without a name has no sample count to show.
    model().session.currentRow = 2;
    pop.find(QStringLiteral("mnp(17)"))->action();
    EXPECT_FALSE(app->paraWindow(kFirstNodeSlot + 2).window.visible);
}
