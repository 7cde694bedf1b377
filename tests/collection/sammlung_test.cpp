/*
 * Drives the collection of saved plots through a complete App with a scripted host and compares
 * stored texts, the model and files on disk. A plot travels from the model into the session's
 * entry buffer and the entries' fields, on into the working file lorimund.tmp or a file the user
 * picks, and back into the model when an entry is selected or a file opened. The tests queue
 * dialog answers, file names and inputs in the host before the call that uses them, then check the
 * messages it recorded. Restarts are played by building a second App on the same folder, so what
 * survives must have reached the disk.
 */
#include "core/collection/sammlung.h"
#include "core/collection/settings.h"
#include "core/params/para.h"
#include "core/points/punkte.h"
#include "core/shell/app.h"
#include "core/shell/mother.h"
#include "support/qstring_print.h"
#include "terms/terms_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

using namespace lorimund;
using lorimund::testing::TermsFixture;

namespace {

// Returns an empty array when the path can't be opened, for instance because it is missing. A
// later contains() or comparison with known content then fails as an ordinary expectation instead
// of stopping the run.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ASSERT_TRUE leaves just this helper when the open fails: the failure is recorded, but the
// calling test runs on. The bytes are flushed when f goes out of scope, so the file is complete as
// soon as the call returns.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class CollectionFixture : public TermsFixture {
protected:
    // Goes through app at each call, because some tests replace app by a new App to play a
    // restart. A reference kept across that step would dangle.
    sammlung &coll() { return app->collection(); }
    QStringList names() const
    {
        // Field 0 of an entry is its title. The order is that of the list, so comparing with a
        // QStringList checks titles, positions and count at once.
        QStringList out;
        for (const auto &e : app->collection().entries)
            out << e.field[0];
        return out;
    }
    // The working collection, which App reads at startup and which is written while the user
    // works, apart from any file the user saved to.
    QString tmp() const { return folder.filePath(QStringLiteral("lorimund.tmp")); }
};

TEST_F(CollectionFixture, ThePlotOnScreenComposesAndComesBack)
{
    // Two rows with one parameter each: a in the first and b in the second. Their slots are looked
    // up by name, since the model decides where a parameter goes.
    typeRows({QStringLiteral("f(x)=a*x^2"), QStringLiteral("g(x)=x+b")});
    const int a = model().findParam(QStringLiteral("a"));
    const int b = model().findParam(QStringLiteral("b"));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // These changes give the buffer's sections something other than the defaults, so a section
    // that is skipped on writing or on reading shows up below.
    app->paraWindow(a).setparb(-5, 5);
    app->paraWindow(a).setpar(1.5);
    // The text form counts from one: mk 1 is written as "b=1 [2]" in field 3 and must come back as
    // 1.
    app->paraWindow(b).setMk(1);
    model().doc.fn[1].appearance.visible = false;
    model().doc.fn[0].def.familyAllowed = true;
    // The upper bound stays empty, which field 5 writes as "+oo": the domain of f appears as
    // "Df[0;+oo]".
    model().doc.fn[0].sampling.lowerBound = QStringLiteral("0");
    model().doc.colourTable[1] = 65280;
    // Composes the entry buffer from the plot on screen. Nothing is added to the list of entries
    // by this.
    coll().aktpuff();
    const auto &buf = model().session.entryBuffer;
    // A marker follows the term after a blank and the opening angle quote: "schar" for the row
    // with familyAllowed, "aus" for the invisible one. Lines end in CR LF, the last one too.
    EXPECT_EQ(buf[2], QStringLiteral("f(x)=a*x^2 \u00ABschar\r\ng(x)=x+b \u00ABaus\r\n"));
    // Node counts of the rows first, then the family parameters.
    EXPECT_EQ(buf[3], QStringLiteral("anzf=500\r\nanzg=500\r\na=1,5\r\nb=1 [2]\r\n"));
    EXPECT_EQ(buf[4], QStringLiteral("anzf[2;1002]\r\nanzg[2;1002]\r\na[-5;5]\r\nb[-10;10]\r\n"));
    // Start and end of the field are compared separately; the ranges written between them are not
    // part of this check.
    EXPECT_TRUE(buf[5].startsWith(QStringLiteral("x[-10;10]\r\nx$[")));
    EXPECT_TRUE(buf[5].endsWith(QStringLiteral("\r\nDf[0;+oo]")));
    // The test sets the colour of g only, so the colour of f is taken from the table rather than
    // written as a fixed number.
    EXPECT_EQ(buf[7], QStringLiteral("f:%1,g:65280,").arg(model().doc.colourTable[0]));
    EXPECT_EQ(buf[10], app->settings().getattribs());
    // buf refers to the live buffer, which is to be overwritten, so the comparison below needs a
    // copy.
    const EntryFields before = buf;

    // Something else on screen, then the buffer drawn again.
    typeRows({QStringLiteral("h(x)=sin(x)")});
    model().session.entryBuffer = before;
    // Draws the plot from the buffer. Without putting the copy back first, the buffer could hold
    // data of the h row that was typed in between.
    coll().tmpakt();
    EXPECT_EQ(model().doc.fn[0].def.name, QStringLiteral("f"));
    EXPECT_EQ(model().doc.fn[1].def.term, QStringLiteral("x+b"));
    EXPECT_FALSE(model().doc.fn[1].appearance.visible);
    EXPECT_TRUE(model().doc.fn[0].def.familyAllowed);
    EXPECT_EQ(model().doc.fn[0].sampling.lowerBound, QStringLiteral("0"));
    // The h row has no parameters, so a is created anew by the drawing. Its slot is looked up
    // again instead of reusing the earlier index.
    const int a2 = model().findParam(QStringLiteral("a"));
    ASSERT_GE(a2, 0);
    EXPECT_DOUBLE_EQ(model().doc.params[std::size_t(a2)].paramValue, 1.5);
    EXPECT_DOUBLE_EQ(model().doc.params[std::size_t(a2)].paramMax, 5);
    EXPECT_EQ(app->paraWindow(model().findParam(QStringLiteral("b"))).mk(), 1);
    EXPECT_EQ(model().doc.colourTable[1], 65280u);
    EXPECT_EQ(coll().Label9, QStringLiteral("O.k."));
    coll().aktpuff();
    // Fields 0 and 1 are an entry's title and note and say nothing of the plot. From field 2 on,
    // composing the redrawn plot must give the same texts, which shows that writing and reading
    // agree.
    for (int k = 2; k < kFieldCount; ++k)
        EXPECT_EQ(model().session.entryBuffer[std::size_t(k)], before[std::size_t(k)]) << "field " << k;
}

// colget reads the one input box whose number it gets, returns whether the text was accepted and
// puts the reason for a refusal into Label9.
TEST_F(CollectionFixture, SectionsAndTheirMessages)
{
    struct Case {
        int section;
        QString text;
        // Holds the message from the section's name on. It begins inside the quotation marks that
        // the check opens, so "Farben\": Syntax-Fehler!" becomes Eingabefeld "Farben":
        // Syntax-Fehler!
        QString status; // "" = success
    };
    // Thirteen valid lines, f0 to f12: one more than the twelve allowed, so the count is the sole
    // reason for the refusal.
    QString thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen += QStringLiteral("f%1(x)=x\r\n").arg(i);
    // Empty text and a row without a term are accepted. The refused numbers fail by size:
    // 99999999999 doesn't fit into 32 bits, and 70000 is beyond a signed 16-bit line width.
    // Section 9 accepts even nonsense.
    const Case cases[] = {
        {1, "f(x)=", ""},
        {1, "", ""},
        {1, thirteen, "Funktionsterme\": Mehr als 12 Funktionsgleichungen!"},
        {1, "Quatsch", "Funktionsterme\": Ungültige Zeile!"},
        {1, "f=x(1)", "Funktionsterme\": Ungültige Zeile!"},
        {3, "a[1;2", "Parameter-Grenzen\": Ungültige Intervallangabe!"},
        {4, "z[1;2]", "Intervalle\": Ungültige Zeile!"},
        {4, "x[1;2", "Intervalle\": Ungültige Intervallangabe!"},
        {6, "Coltab=f255,", "Farben\": Syntax-Fehler!"},
        {6, "Coltab=f:99999999999,", "Farben\": Syntax-Fehler!"},
        {7, "LDicke=f:70000,", "Dicke\": Syntax-Fehler!"},
        {9, "nichts:als:unsinn", ""},
    };
    for (const Case &c : cases) {
        // Clears the label before each case. A success leaves it empty, so a message from the case
        // before would otherwise be taken for one of this case.
        coll().showerror(QString(), sammlung::kButtonFace);
        coll().txt[std::size_t(c.section)] = c.text;
        const bool ok = coll().colget(c.section);
        EXPECT_EQ(ok, c.status.isEmpty()) << c.text.toStdString();
        EXPECT_EQ(coll().Label9, c.status.isEmpty() ? QString() : QStringLiteral("Eingabefeld \"") + c.status)
            << c.text.toStdString();
        if (!ok) {
            // Checked for refusals only; the label's colour after a success is left open.
            EXPECT_EQ(coll().Label9Colour, sammlung::kErrorColour);
        }
    }
}

TEST_F(CollectionFixture, FunctionLinesMarkersCouplingsAndLists)
{
    // Box n belongs to field n + 1 of an entry, so box 1 holds the function lines. Both markers
    // may stand on one line, and "(aus)" is read like the marker with the angle quote.
    coll().txt[1] = QStringLiteral("g(x)=x^2 \u00ABaus \u00ABschar\r\nf(x)=x (aus)\r\nh(x)=1");
    // Three forms of a parameter line: without a coupling, with [4] and with [7]. The checks below
    // expect -1 for the first two and 2 for c.
    coll().txt[2] = QStringLiteral("a=2\r\nb=2 [4]\r\nc=2 [7]");
    // Dg is unbounded on both sides, Df carries an extra "!" after the name. The names refer to
    // the rows, whatever order the lines come in: g is row 0 here and f row 1.
    coll().txt[4] = QStringLiteral("x[-10;10]\r\ny[-10;10]\r\nDg[-oo;+oo]\r\nDf![1;2]");
    coll().txt[6] = QStringLiteral("Coltab=f:255,g:0,");
    coll().txt[7] = QStringLiteral("LDicke=f:3,");
    coll().txt[8] = QStringLiteral("LArt=f:0,g:4,");
    typeRows({QStringLiteral("k(x)=a+b+c")}); // parameters a, b, c exist
    // colgetall takes the rows from box 1, so the row that uses a, b and c has to stand there too.
    // Otherwise no row in that box would use the parameters that box 2 gives values to.
    coll().txt[1] += QStringLiteral("\r\nk(x)=a+b+c");
    // Reads the boxes together and applies them to the model; Label9 ends as "O.k." when none of
    // them is refused.
    coll().colgetall();
    const PlotModel &m = model();
    EXPECT_EQ(m.doc.fn[0].def.name, QStringLiteral("g"));
    EXPECT_FALSE(m.doc.fn[0].appearance.visible);
    EXPECT_TRUE(m.doc.fn[0].def.familyAllowed);
    EXPECT_FALSE(m.doc.fn[1].appearance.visible);
    EXPECT_EQ(m.doc.fn[1].def.term, QStringLiteral("x"));
    EXPECT_TRUE(m.doc.fn[2].appearance.visible);
    // An infinite bound is stored as an empty string, not as "-oo" or "+oo".
    EXPECT_TRUE(m.doc.fn[0].sampling.lowerBound.isEmpty());
    EXPECT_TRUE(m.doc.fn[0].sampling.upperBound.isEmpty());
    EXPECT_EQ(m.doc.fn[1].sampling.lowerBound, QStringLiteral("1"));
    EXPECT_EQ(m.doc.fn[1].sampling.upperBound, QStringLiteral("2"));
    // The colour list names rows, but colours are stored by slot, so the row's colourSlot leads to
    // the table entry.
    EXPECT_EQ(m.doc.colourTable[std::size_t(m.doc.fn[0].appearance.colourSlot)], 255u);
    EXPECT_EQ(m.doc.fn[0].appearance.lineWidth, 3);
    EXPECT_EQ(m.doc.fn[1].appearance.lineStyle, 4);
    const int a = m.findParam(QStringLiteral("a"));
    const int b = m.findParam(QStringLiteral("b"));
    const int c = m.findParam(QStringLiteral("c"));
    ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0);
    EXPECT_EQ(app->paraWindow(a).mk(), -1);
    EXPECT_EQ(app->paraWindow(b).mk(), -1);
    // c is the one line whose coupling takes effect, and the same parameter ends up as the family
    // parameter of the model.
    EXPECT_EQ(app->paraWindow(c).mk(), 2);
    EXPECT_EQ(m.doc.familyParam, c);
    EXPECT_DOUBLE_EQ(m.doc.params[std::size_t(a)].paramValue, 2);
    EXPECT_EQ(coll().Label9, QStringLiteral("O.k."));
}

TEST_F(CollectionFixture, EntriesAreNamedCopiedInsertedAndProtected)
{
    // New entries are numbered, and the number goes into the title.
    for (int i = 0; i < 3; ++i)
        coll().Command3_Click();
    EXPECT_EQ(names(), QStringList({"Neuer Eintrag 1", "Neuer Eintrag 2", "Neuer Eintrag 3"}));
    EXPECT_TRUE(coll().entries[0].field[1].startsWith(QStringLiteral("leer hinzugefügt am ")));
    // Removing the middle entry keeps index 1 selected, which is now "Neuer Eintrag 3".
    coll().select(1);
    coll().clrone();
    EXPECT_EQ(coll().selected, 1);
    // The new title gets number 4 and not the free 2: with "Neuer Eintrag 3" still in the list,
    // counting goes on behind it.
    coll().newentry();
    EXPECT_EQ(names(), QStringList({"Neuer Eintrag 1", "Neuer Eintrag 3", "Neuer Eintrag 4"}));
    // Deleting the last selects the new last.
    coll().clrone();
    EXPECT_EQ(coll().selected, 1);

    // Changes the list behind the collection's back, so select(0) must follow to bring the
    // selection in line with the single entry.
    coll().entries.clear();
    coll().entries.push_back({});
    coll().entries[0].field[0] = QStringLiteral("A");
    coll().select(0);
    // One copy can be inserted repeatedly. insert(1) puts it behind the selection, and the titles
    // count up with each insertion.
    coll().copyone(0);
    for (int i = 0; i < 3; ++i)
        coll().insert(1);
    EXPECT_EQ(names(), QStringList({"A", "1. Kopie von A", "2. Kopie von A", "3. Kopie von A"}));
    coll().select(0);
    // Copy with 1, then delete: the entry is moved. The first insertion therefore carries the
    // plain title "A" again, the second is "1. Kopie von A". insert(0) puts each in front, hence
    // the reversed order in the check.
    coll().copyone(1);
    coll().clrone();
    coll().insert(0);
    coll().insert(0);
    EXPECT_EQ(names().mid(0, 2), QStringList({"1. Kopie von A", "A"}));

    // Renaming to blanks changes nothing; a real name is taken untrimmed.
    coll().select(0);
    // The host hands out one input for each call of ren, in this order.
    host.inputs = {QStringLiteral("   "), QStringLiteral(" B ")};
    coll().ren();
    EXPECT_EQ(coll().entries[0].field[0], QStringLiteral("1. Kopie von A"));
    coll().ren();
    EXPECT_EQ(coll().entries[0].field[0], QStringLiteral(" B "));

    // A protected entry shows its label and refuses every change.
    coll().entries[0].isProtected = true;
    // Selecting again is what makes the collection notice the flag, which was set directly in the
    // entry: the label appears and no entry is open for editing.
    coll().select(0);
    EXPECT_TRUE(coll().Label7);
    EXPECT_EQ(coll().editIndex, -1);
    host.messages.clear();
    const auto before = coll().entries.size();
    // Deleting, updating and renaming are asked for by the user, so each is answered with its own
    // message. Automatic updates are told just once, as a later test shows.
    coll().clrone();
    coll().allakt();
    coll().ren();
    EXPECT_EQ(coll().entries.size(), before);
    EXPECT_EQ(host.messageTexts(), QStringList({"Dieser Eintrag ist geschützt!", "Dieser Eintrag ist geschützt!",
                                                "Dieser Eintrag ist geschützt!"}));
    // The click would store the box in field 2 of an unprotected entry; here the field has to stay
    // empty.
    coll().txt[1] = QStringLiteral("f(x)=x");
    coll().txtclick(1);
    EXPECT_TRUE(coll().entries[0].field[2].isEmpty());
}

TEST_F(CollectionFixture, SelectingAnEntryDrawsItAndEditsAreStored)
{
    typeRows({QStringLiteral("f(x)=x^2")});
    // Stores the plot on screen as a new entry, titled "Eintrag" with a number.
    coll().addcol();
    typeRows({QStringLiteral("g(x)=x^3")});
    coll().addcol();
    ASSERT_EQ(names(), QStringList({"Eintrag 1", "Eintrag 2"}));
    coll().select(0);
    EXPECT_EQ(model().doc.fn[0].def.name, QStringLiteral("f"));
    // The term editor shows blanks around the equals sign, while the box and the stored field keep
    // the compact form.
    EXPECT_EQ(editor().fnam[0], QStringLiteral("f(x) = x^2"));
    EXPECT_EQ(coll().txt[1], QStringLiteral("f(x)=x^2"));
    // An edit in the function box, stored by a click into it, and drawn.
    coll().txt_Change(1, QStringLiteral("f(x)=x^2+1 {x}"));
    coll().txtclick(1);
    EXPECT_EQ(coll().entries[0].field[2], QStringLiteral("f(x)=x^2+1 (x)"));
    EXPECT_TRUE(model().session.collectionChanged);
    // With the option on, a change typed in the term editor goes into the selection.
    coll().Check2_Click(true);
    typeRows({QStringLiteral("f(x)=2*x")});
    EXPECT_TRUE(coll().entries[0].field[2].startsWith(QStringLiteral("f(x)=2*x")));
    // The change is in the working file at once, with no save by the user.
    EXPECT_TRUE(readAll(tmp()).contains("f(x)=2*x"));
}

TEST_F(CollectionFixture, AProtectedSelectionIsToldOnceOfImmediateUpdates)
{
    typeRows({QStringLiteral("f(x)=a*x")});
    coll().addcol();
    // The flag is set after addcol, so the entry already holds the plot, and before select, which
    // reads it.
    coll().entries[0].isProtected = true;
    coll().select(0);
    const QString stored = coll().entries[0].field[2];
    coll().Check2_Click(true);
    // Clears whatever switching the option on may have said, so the count below covers the updates
    // alone.
    host.messages.clear();
    // Three slider steps and a typed formula: one notice, the entry unchanged, the plot
    // on screen as the user made it.
    const int a = model().findParam(QStringLiteral("a"));
    ASSERT_GE(a, 0);
    // Each step changes the plot and so calls for an update of the entry. A message for each would
    // make a slider unusable on a protected entry.
    for (double v : {2.0, 3.0, 4.0})
        app->paraWindow(a).setpar(v);
    typeRows({QStringLiteral("f(x)=a*x+1")});
    EXPECT_EQ(host.messageTexts(), QStringList({"Dieser Eintrag ist geschützt!"}));
    EXPECT_EQ(coll().entries[0].field[2], stored);
    // Protection covers the stored entry and not the plot: the typed term is on screen although it
    // was not stored.
    EXPECT_EQ(model().doc.fn[0].def.term, QStringLiteral("a*x+1"));
}

TEST_F(CollectionFixture, SavingOpeningAndAppending)
{
    typeRows({QStringLiteral("f(x)=x^2")});
    coll().addcol();
    const QString user = folder.filePath(QStringLiteral("meine.txt"));
    // The next file dialog returns this name. The queue stands in for the user's choice.
    host.fileNames = {user};
    // With 0 the collection asks for a file, as for "save as"; with 1 it writes to the path it
    // already has. No name is queued for the second call.
    coll().savecoll(0);
    EXPECT_EQ(model().session.collectionPath, user);
    EXPECT_FALSE(model().session.collectionChanged);
    EXPECT_EQ(coll().window.caption, QStringLiteral("Sammlung: meine.txt"));
    coll().savecoll(1);
    const QByteArray saved = readAll(user);
    EXPECT_TRUE(saved.contains("{short:Eintrag 1"));
    // The pattern would also find a backup or an intermediate file with the same beginning. Saving
    // twice must leave none behind.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("meine*")}, QDir::Files), QStringList({"meine.txt"}));

    // A file that is no collection: its message, and nothing of the present lost.
    const QString bad = folder.filePath(QStringLiteral("kaputt.txt"));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    writeAll(bad, QByteArray("\x00\x01\x02 kein Text", 12));
    const QByteArray tmpBefore = readAll(tmp());
    host.messages.clear();
    host.fileNames = {bad};
    // With 0 the chosen file replaces the collection, with 1 its entries are appended. A file that
    // fails to read must leave entries, path and working file as they were in the first case, and
    // the entries in the second.
    coll().opencoll(0);
    EXPECT_EQ(host.messageTexts(), QStringList({"In der Sammlungsdatei fehlt die Kennungszeile!"}));
    EXPECT_EQ(names(), QStringList({"Eintrag 1"}));
    EXPECT_EQ(model().session.collectionPath, user);
    EXPECT_EQ(readAll(tmp()), tmpBefore);
    host.fileNames = {bad};
    coll().opencoll(1);
    EXPECT_EQ(names(), QStringList({"Eintrag 1"}));

    // Appending a file with a buffer block takes its fields as the current data.
    const QString other = folder.filePath(QStringLiteral("andere.txt"));
    // The block titled __tmp__ is the buffer and not an entry: its fields go to the session's
    // entry buffer, so just "Fremd" joins the list. Behind "long:\\end\\" the first field is the
    // function lines, field 2.
    writeAll(other,
             "[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nk(x)=7}\r\n{short:Fremd\r\nlong:\\end\\}\r\n");
    host.fileNames = {other};
    coll().opencoll(1);
    EXPECT_EQ(names(), QStringList({"Eintrag 1", "Fremd"}));
    EXPECT_EQ(model().session.entryBuffer[2], QStringLiteral("k(x)=7"));
    // The appended entries are not in the user's file yet, so the collection counts as changed.
    EXPECT_TRUE(model().session.collectionChanged);

    // Opening: asked to save first (No), then the chosen file is the collection.
    host.messages.clear();
    // The appending left unsaved changes, so opening asks first. The answer has to be queued
    // before the call, as does the file name for the dialog that follows.
    host.answers = {Host::Answer::No};
    host.fileNames = {other};
    coll().opencoll(0);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, QStringLiteral("Achtung!"));
    EXPECT_EQ(names(), QStringList({"Fremd"}));
    EXPECT_EQ(model().session.collectionPath, other);
    // Opening replaces the list without selecting anything in it, so the detail window asks for a
    // choice.
    EXPECT_EQ(coll().detail.Label3, QStringLiteral("Bitte wählen Sie einen Eintrag!"));
    // After "No" the old file must be the same, byte for byte, as after its last save.
    EXPECT_EQ(readAll(user), saved);
}

TEST_F(CollectionFixture, ShutdownAsksOnceAndKeepsTheUserFileOnNo)
{
    const QString user = folder.filePath(QStringLiteral("s.txt"));
    host.fileNames = {user};
    // Saved while the collection is still empty. The entry added afterwards is the unsaved change
    // the question is about.
    coll().savecoll(0);
    const QByteArray saved = readAll(user);
    typeRows({QStringLiteral("f(x)=x^2")});
    coll().addcol();
    host.messages.clear();
    host.answers = {Host::Answer::No};
    app->shutdown(0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, QStringLiteral("Die Sammlung ist geändert worden. Soll sie gespeichert werden?"));
    EXPECT_EQ(readAll(user), saved);
    const QByteArray t = readAll(tmp());
    // The working file starts with the buffer, here the plot on screen, followed by the entries.
    // That is how unsaved work outlives a "No", which refers to the user's file alone.
    EXPECT_TRUE(t.startsWith("[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=x^2"));
    EXPECT_TRUE(t.contains("{short:Eintrag 1"));
}

TEST_F(CollectionFixture, AnUnwritableTemporaryCollectionIsToldOnce)
{
    // The folder can't be created while a file of that name exists, so a working file written
    // earlier has to go first.
    QFile::remove(tmp());
    ASSERT_TRUE(QDir().mkdir(tmp())); // a folder where the file should be
    host.messages.clear();
    coll().newentry();
    coll().newentry();
    // Both new entries try to write the working file and fail, yet the user hears of it once, and
    // both entries stay in the list.
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("Die temporäre Sammlungsdatei kann nicht")));
    EXPECT_EQ(names().size(), 2);
    QDir().rmdir(tmp());
}

TEST(CollectionStartup, ABrokenTemporaryCollectionIsKeptBesideItAndWhatWasReadOpens)
{
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    // Block A is complete. Block B ends without its closing brace, as if writing had been cut off
    // in the middle.
    const QByteArray broken("[Funktionenplotter]\r\n{short:A\r\nlong:\\end\\}\r\n{short:B\r\nf(x)=x\r\n");
    writeAll(folder.filePath(QStringLiteral("lorimund.tmp")), broken);
    App app(host, folder.path());
    app.startup();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.startsWith(QStringLiteral("Die Sammlungsdatei bricht unerwartet ab!")));
    EXPECT_EQ(host.messages[0].title, QStringLiteral("Fehler"));
    // The copy has to equal the damaged file byte for byte, as the working file itself is written
    // again later on.
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("lorimund.tmp.defekt"))), broken);
    ASSERT_EQ(app.collection().entries.size(), 2u);
    // The truncated entry is kept with what had been read. Its line break at the end of the file
    // does not become part of the field.
    EXPECT_EQ(app.collection().entries[1].field[2], QStringLiteral("f(x)=x"));
}

TEST(CollectionStartup, ThePlotComesBackAsItWasLeft)
{
    // These tests do without the fixture and set the locale themselves. It is the one whose
    // decimal comma the field texts use.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    // The buffer block carries rows, the value and range of a, and the axis ranges; behind it
    // stands one real entry, "Alt".
    writeAll(folder.filePath(QStringLiteral("lorimund.tmp")),
             "[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=a*x^2\r\ng(x)=x-1\r\na=3\r\na[-5;5]\r\n"
             "x[-4;4]\r\nx$[-4;4]\r\ny[-2;6]\r\ny$[-2;6]}\r\n{short:Alt\r\nlong:\\end\\}\r\n");
    {
        // The inner scope ends this App before another one reads the same folder, as with two
        // separate runs of the program.
        App app(host, folder.path());
        app.startup();
        const PlotModel &m = app.model();
        EXPECT_EQ(m.doc.fn[0].def.name, QStringLiteral("f"));
        EXPECT_EQ(m.doc.fn[1].def.name, QStringLiteral("g"));
        const int a = m.findParam(QStringLiteral("a"));
        ASSERT_GE(a, 0);
        EXPECT_DOUBLE_EQ(m.doc.params[std::size_t(a)].paramValue, 3);
        EXPECT_DOUBLE_EQ(m.doc.xMin, -4);
        EXPECT_DOUBLE_EQ(m.doc.yMax, 6);
        // The buffer block is drawn but not listed, so of the two blocks in the file one is an
        // entry.
        EXPECT_EQ(app.collection().entries.size(), 1u);
        app.termEditor().fnam_Change(1, QStringLiteral("g(x)=x-2"));
        // The changed text is confirmed with Enter, and shutdown then has the new plot to write.
        app.termEditor().fnam_KeyUp(1, Key::Enter, 0);
        app.shutdown(0);
    }
    App again(host, folder.path());
    again.startup();
    EXPECT_EQ(again.model().doc.fn[1].def.term, QStringLiteral("x-2"));
    // The range came from the original file and went through one more writing and reading, so it
    // must still be -4.
    EXPECT_DOUBLE_EQ(again.model().doc.xMin, -4);
    // Both runs share the host, so this covers a message from either of them, including a question
    // at shutdown.
    EXPECT_TRUE(host.messages.empty()) << host.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST(CollectionStartup, TheVeryFirstStartOpensTheExamples)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir folder;
    lorimund::testing::ScriptedHost host;
    // The titles in list order. The table of terms and parameters further down is indexed by the
    // same positions and has to change with this list.
    const QStringList examples = {QStringLiteral("Parabelschar"),
                                  QStringLiteral("Sinus mit Amplitude und Phase"),
                                  QStringLiteral("Integralfunktion"),
                                  QStringLiteral("Ellipse als Kurve"),
                                  QStringLiteral("Tangente aus einem Parameter"),
                                  QStringLiteral("Punkte auf einem Graphen"),
                                  QStringLiteral("Animierter Parameter")};
    {
        App app(host, folder.path());
        // Must be set before startup, which decides about the examples. The flag is off unless
        // set, as the last App of this test shows.
        app.collection().firstStartExamples = true;
        app.startup();
        sammlung &coll = app.collection();
        EXPECT_TRUE(coll.examplesInstalled());
        EXPECT_EQ(coll.window.caption, QStringLiteral("Sammlung: Beispiele"));
        EXPECT_TRUE(coll.window.visible) << "the examples are shown";
        QStringList names;
        for (const auto &e : coll.entries)
            names << e.field[0];
        EXPECT_EQ(names, examples);
        // On screen: the parabola family with its sliders.
        const PlotModel &m = app.model();
        EXPECT_EQ(m.doc.fn[0].def.term, QStringLiteral("a*(x-b)^2"));
        EXPECT_EQ(m.doc.familyParam, m.findParam(QStringLiteral("b")));
        EXPECT_TRUE(m.doc.fn[0].def.familyAllowed);
        EXPECT_TRUE(app.paraWindow(m.findParam(QStringLiteral("a"))).window.visible) << "its sliders are shown";

        // Every example draws without a message, with the parts it is about.
        struct Expect {
            // The term expected in the first row, and a parameter the example has to bring. The
            // loop indexes this table by entry, so it needs one line for each example, in list
            // order.
            const char *row0;
            const char *parameter;
        } expect[] = {{"a*(x-b)^2", "b"}, {"a*sin(x-c)", "c"}, {"x^2/4-2", "ug"}, {"a*cos(t)", "a"},
                      {"x^3/10-x", "u"},  {"2*sin(x)", "u"},   {"sin(x-z)", "z"}};
        for (int i = 0; i < int(coll.entries.size()); ++i) {
            coll.select(i);
            // The term editor reports success as "Ok.", the collection as "O.k."; the two texts
            // are not interchangeable.
            EXPECT_EQ(app.termEditor().Label9, QStringLiteral("Ok.")) << i;
            EXPECT_EQ(m.doc.fn[0].def.term, QString::fromLatin1(expect[i].row0)) << i;
            EXPECT_FALSE(m.derived.fn[0].fTerm.isEmpty()) << i;
            EXPECT_GE(m.findParam(QString::fromLatin1(expect[i].parameter)), 0) << i;
        }
        // The loop ended with the last example selected, the one with the animated parameter, so z
        // exists here without another select.
        EXPECT_GT(m.doc.params[std::size_t(m.findParam(QStringLiteral("z")))].paramTimerStep, 0) << "z has a timer";
        coll.select(2);
        EXPECT_TRUE(m.derived.fn[1].isIntegral()) << "g is the integral function of f";
        coll.select(3);
        // Row 0 holds the x part of the curve and names row 1 as the place of its y part.
        EXPECT_EQ(m.doc.fn[0].def.yPartRow(), 1) << "the ellipse is a curve";
        EXPECT_DOUBLE_EQ(m.doc.tMax, 2 * M_PI);
        coll.select(5);
        EXPECT_EQ(app.pointsWindow().List1.items.size(), 2u) << "two points on the graph";

        // Drawing an entry shows the sliders of the parameters it brings; one the user
        // closed stays closed while it is not new again.
        const auto shown = [&](const char *name) {
            // The slot is looked up anew each time, since a selection may place parameters
            // elsewhere. A missing parameter counts as not shown.
            const int slot = m.findParam(QString::fromLatin1(name));
            return slot >= 0 && app.paraWindow(slot).window.visible;
        };
        coll.select(3); // the ellipse: a and b
        EXPECT_TRUE(shown("a"));
        EXPECT_TRUE(shown("b"));
        coll.select(4); // the tangent: u
        EXPECT_TRUE(shown("u"));
        // u exists in both the tangent and the points example. Because it is not new when the
        // second is drawn, its window stays closed. The loop above has shown that entry 5 does
        // have u, so the result below is not due to a missing slot.
        app.paraWindow(m.findParam(QStringLiteral("u"))).hide();
        coll.select(5); // the points: u again
        EXPECT_FALSE(shown("u"));
        coll.select(6);
        EXPECT_TRUE(shown("z"));
        app.shutdown(0);
    }
    // Also shows that shutdown asked nothing: installed examples and mere selections are no
    // unsaved changes.
    EXPECT_TRUE(host.messages.empty()) << host.messageTexts().join(QLatin1Char('|')).toStdString();

    // Later starts open the working collection as it was left.
    App again(host, folder.path());
    // The flag is set again, but this folder already has a working collection, and that takes
    // precedence over the examples.
    again.collection().firstStartExamples = true;
    again.startup();
    EXPECT_FALSE(again.collection().examplesInstalled());
    EXPECT_EQ(again.collection().window.caption, sammlung::untitledCaption());
    EXPECT_EQ(again.collection().entries.size(), std::size_t(examples.size()));

    // Without the setting (as in the other tests) a first start is empty.
    QTemporaryDir other;
    // An empty folder of its own, so that no working collection is found and the missing flag
    // alone decides.
    App plain(host, other.path());
    plain.startup();
    EXPECT_TRUE(plain.collection().entries.empty());
}

// "Abbrechen" in the question, or in the save dialog that "Ja" opens, leaves the program
// running and the collection as it is; "Nein" goes on as before.
TEST_F(CollectionFixture, TheQuestionsOfClosingAndOpeningCanBeCancelled)
{
    const struct {
        const char *what;
        bool closing;
        Host::Answer answer;
        // Whether the action is carried out. A "Yes" counts as false here because the save dialog
        // that follows is cancelled, and unsaved work must not be dropped then.
        bool goesOn;
    } cases[] = {
        {"close, Abbrechen", true, Host::Answer::Cancel, false},
        {"close, Ja, save dialog cancelled", true, Host::Answer::Yes, false},
        {"close, Nein", true, Host::Answer::No, true},
        {"open, Abbrechen", false, Host::Answer::Cancel, false},
        {"open, Ja, save dialog cancelled", false, Host::Answer::Yes, false},
        {"open, Nein", false, Host::Answer::No, true},
    };
    const QString other = folder.filePath(QStringLiteral("andere.txt"));
    writeAll(other, "[Funktionenplotter]\r\n{short:Fremd\r\nlong:\\end\\}\r\n");
    typeRows({QStringLiteral("f(x)=x^2")});
    coll().addcol();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // No question is asked about an unchanged collection, so each case depends on the one
        // before having left or restored a changed one.
        ASSERT_TRUE(model().session.collectionChanged);
        host.messages.clear();
        host.answers = {c.answer};
        // Ja opens the save dialog, which is cancelled; opening then would choose `other`.
        host.fileNames = c.answer == Host::Answer::Yes ? std::deque<std::optional<QString>>{std::nullopt, other}
                                                       : std::deque<std::optional<QString>>{other};
        if (c.closing) {
            // shutdown returns whether it took place, and isShutDown must agree, so a cancelled
            // closing leaves a program that can still be used.
            EXPECT_EQ(app->shutdown(0), c.goesOn);
            EXPECT_EQ(app->isShutDown(), c.goesOn);
        } else {
            coll().opencoll(0);
            EXPECT_EQ(names(), c.goesOn ? QStringList({"Fremd"}) : QStringList({"Eintrag 1"}));
        }
        // One question in each case. Cancelling the save dialog brings no second message and no
        // further attempt.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].buttons, Host::Buttons::YesNoCancel);
        if (c.goesOn) {
            // Back to a changed collection for the next case.
            app = std::make_unique<App>(host, folder.path());
            // The folder still holds the state of the last case, so its entries are loaded and
            // then removed. addcol on the empty list gives "Eintrag 1" again, the title the
            // cancelled cases expect, and marks the collection as changed.
            app->startup();
            coll().entries.clear();
            coll().addcol();
        }
    }
}

TEST_F(CollectionFixture, OpeningAWorkingCopyDrawsItsPlotAndAnEmptyFileSaysSo)
{
    const QString copy = folder.filePath(QStringLiteral("kollege.tmp"));
    // The file has a buffer block and no entries, as a working file has when nothing was stored.
    // The plot is drawn, the list is empty, and this is not an error.
    writeAll(copy, "[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=x^3-1\r\nx[-3;3]\r\n}\r\n");
    host.fileNames = {copy};
    coll().opencoll(0);
    EXPECT_EQ(model().doc.fn[0].def.term, QStringLiteral("x^3-1"));
    EXPECT_EQ(model().doc.xMin, -3);
    EXPECT_TRUE(coll().entries.empty());
    EXPECT_EQ(coll().window.caption, QStringLiteral("Sammlung: kollege.tmp"));
    EXPECT_EQ(coll().Label9, QStringLiteral("O.k."));
    ASSERT_FALSE(host.openDialogs.empty());
    // The first part of a recorded dialog is its file filter, the second the folder it starts in.
    EXPECT_TRUE(host.openDialogs.back().first.contains(QStringLiteral("Sammlungen und Arbeitskopien (*.txt *.tmp)")));

    const QString empty = folder.filePath(QStringLiteral("leer.txt"));
    // The identifying line is there, only not at the top, so the file is accepted as a collection.
    // It has neither buffer nor entries, and the label says so.
    writeAll(empty, "[Lorimund]\r\n\r\n[Funktionenplotter]\r\n");
    host.fileNames = {empty};
    coll().opencoll(0);
    EXPECT_EQ(coll().Label9, sammlung::emptyFileMessage());
    // With no buffer in the file there is nothing to draw, so the plot of the file opened before
    // has to remain.
    EXPECT_EQ(model().doc.fn[0].def.term, QStringLiteral("x^3-1")) << "the plot on screen was replaced";
}

// The collection's file, its unsaved changes, the dialogs' folder and the recent files
// stay over a restart.
TEST_F(CollectionFixture, TheCollectionsFileAndTheRecentFilesSurviveARestart)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("unterricht")));
    const QString user = folder.filePath(QStringLiteral("unterricht/parabeln.txt"));
    host.fileNames = {user};
    // Gives the collection its path while it is empty; the entry added next is then the unsaved
    // change that has to survive.
    coll().savecoll(0);
    typeRows({QStringLiteral("f(x)=x^2-4")});
    coll().addcol(); // Ctrl+H
    ASSERT_TRUE(model().session.collectionChanged);
    // An abrupt end: no shutdown.
    app = std::make_unique<App>(host, folder.path());
    // The App before was dropped without shutdown, so path, change mark and recent files must have
    // been written at the time they changed.
    app->startup();

    EXPECT_EQ(model().session.collectionPath, user);
    EXPECT_TRUE(model().session.collectionChanged);
    EXPECT_EQ(coll().window.caption, QStringLiteral("Sammlung: parabeln.txt"));
    const MenuItem *recent = app->mainWindow().menu.find(QStringLiteral("mn_recentf(0)"));
    // Stops here if the menu item is missing, since the next lines go through the pointer.
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->visible);
    // The digit behind "&" is the shortcut key of the first place. The path is shown with the
    // separators of the platform.
    EXPECT_EQ(recent->caption, QStringLiteral("&1 ") + QDir::toNativeSeparators(user));
    EXPECT_FALSE(app->mainWindow().menu.find(QStringLiteral("mn_recentf(1)"))->visible);

    // "Öffnen" asks first and starts in the folder used last.
    host.messages.clear();
    host.answers = {Host::Answer::Cancel};
    coll().opencoll(0);
    EXPECT_EQ(host.messageTexts(), QStringList({"Die Sammlung ist geändert worden. Soll sie gespeichert werden?"}));
    host.answers = {Host::Answer::No};
    // The question is answered with No and the dialog then cancelled. It has been opened by that
    // time, so its starting folder is on record and the collection is still the same.
    host.fileNames = {std::nullopt};
    host.openDialogs.clear();
    coll().opencoll(0);
    ASSERT_EQ(host.openDialogs.size(), 1u);
    EXPECT_EQ(host.openDialogs[0].second, folder.filePath(QStringLiteral("unterricht")));

    // Ctrl+S saves where the collection belongs, without a dialog.
    host.saveDialogs.clear();
    // The path comes from the run before the restart, which shows that it is used for writing and
    // not just shown in the caption.
    coll().savecoll(1);
    EXPECT_TRUE(host.saveDialogs.empty());
    EXPECT_TRUE(readAll(user).contains("{short:Eintrag 1"));
    EXPECT_FALSE(model().session.collectionChanged);
}

// A collection named from outside (the command line, "Zuletzt geöffnet") opens as
// "Öffnen" does, after the usual question; a missing file is told and changes nothing.
TEST_F(CollectionFixture, ANamedFileOpensAfterTheQuestionAndAMissingOneIsTold)
{
    const QString other = folder.filePath(QStringLiteral("stunde.txt"));
    writeAll(other, "[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=x^2-2\r\n}\r\n"
                    "{short:Fremd\r\nlong:\\end\\}\r\n");
    typeRows({QStringLiteral("f(x)=x")});
    coll().addcol();

    // The one message is about the missing file. The question about unsaved changes does not come
    // up, so the file is looked for before the user is asked anything.
    coll().openNamed(folder.filePath(QStringLiteral("fehlt.txt")));
    EXPECT_EQ(host.messageTexts(), QStringList({QStringLiteral("Die Sammlungsdatei gibt es nicht:\n") +
                                                 folder.filePath(QStringLiteral("fehlt.txt"))}));
    EXPECT_EQ(names(), QStringList({"Eintrag 1"}));

    host.messages.clear();
    host.answers = {Host::Answer::Cancel};
    // Cancel keeps the list although the file exists and could be read.
    coll().openNamed(other);
    EXPECT_EQ(host.messageTexts(), QStringList({"Die Sammlung ist geändert worden. Soll sie gespeichert werden?"}));
    EXPECT_EQ(names(), QStringList({"Eintrag 1"}));

    host.answers = {Host::Answer::No};
    coll().openNamed(other);
    EXPECT_EQ(names(), QStringList({"Fremd"}));
    EXPECT_EQ(model().session.collectionPath, other);
    // The buffer block of the named file is drawn, as with a file chosen in the dialog.
    EXPECT_EQ(model().doc.fn[0].def.term, QStringLiteral("x^2-2"));
    EXPECT_EQ(coll().window.caption, QStringLiteral("Sammlung: stunde.txt"));
}
