#pragma once

#include "core/base/keys.h"
#include "core/collection/collection_file.h"
#include "core/base/window_state.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace lorimund {

class Evaluator;
class Host;
class MenuTree;
class PlotModel;
class Settings;

// What the collection window needs from the other windows to compose the entry of the
// plot on screen and to interpret an entry back into it. App implements it.
struct SammlungPeers {
    virtual ~SammlungPeers() = default;
    // Interval window: the range formulas as typed (von/bis), the numeric bounds it
    // applies (nvon/nbis and vonenter(axis, 1)), its display text and its clearing.
    virtual QString rangeFormula(int axis, bool upper) const = 0;
    virtual void setRangeFormulas(int axis, const QString &lower, const QString &upper) = 0;
    virtual void applyRange(int axis, const QString &lower, const QString &upper) = 0;
    virtual void makedtxt() = 0;
    virtual void clrvb() = 0;
    // Term editor: rebuilds its rows from the function table with n rows.
    virtual void initTermEditor(int n) = 0;
    // Parameter windows: mouse coupling (mk), owning row of a lower-bound slot (wer),
    // value (setpar) and range (setparb); their visibility after an entry was drawn.
    virtual int couplingMode(int slot) const = 0;
    virtual void setCouplingMode(int slot, int mode) = 0;
    virtual int ownerRow(int slot) const = 0;
    virtual void setParamValue(int slot, double value) = 0;
    virtual void setParamRange(int slot, double lower, double upper) = 0;
    virtual void refreshParamWindows() = 0;
    // Shows the sliders of the family parameters that the name-to-slot map `before`
    // (paramIndex before an entry was drawn) did not hold.
    virtual void showNewParamWindows(const QString &before) = 0;
    // Shows the slider of every parameter of the plot on screen: the lower limits of
    // its integral functions and its family parameters.
    virtual void showPlotParamWindows() = 0;
    // Lines window: its text (after re-reading its list), a new text shown in its list,
    // and taking the text over (which runs the entry interpreter).
    virtual QString linesText() = 0;
    virtual void setLinesText(const QString &text) = 0;
    virtual void takeLines() = 0;
    // Points window: its list text (getliste), a new list (makeliste), the points
    // rebuilt from the list (makeplist).
    virtual QString pointsText() const = 0;
    virtual void setPointsText(const QString &text) = 0;
    virtual void rebuildPoints() = 0;
    // "Untersuchen" and the value table: what the plot asks (the entry's
    // "(]Untersuchen=" lines) and taking such a text over.
    virtual QString analysisText() const = 0;
    virtual void setAnalysisText(const QString &text) = 0;
    // Entry interpreter helpers.
    virtual void markFamilyRows() = 0;
    virtual void setupIntegrals() = 0;
    virtual void makepens(int flags) = 0;
    virtual void redraw() = 0;
    // The main window's menu items changed (shown, hidden, enabled) outside a menu command.
    virtual void menuChanged() = 0;
};

// The detailed-description window "sammtext".
struct sammtext {
    WindowState window;
    QString txt;    // the long description of the selected entry
    QString Label3; // its short description and a blank, or a hint
    double fontSize = 12;
};

// The collection window "sammlung": the entries of the collection, the nine section
// boxes of the selected entry, its status line, and the collection file operations.
class sammlung : public QObject {
    Q_OBJECT
public:
    sammlung(PlotModel &model, Evaluator &evaluator, Host &host, MenuTree &menu, Settings &settings,
             SammlungPeers &peers);

    static constexpr std::uint32_t kButtonFace = 0x8000000F;
    static constexpr std::uint32_t kErrorColour = 0x000096; // RGB(150,0,0)
    static QString untitledCaption() { return QStringLiteral("Sammlung: (noch ohne Bezeichnung)"); }
    static QString fileFilter() { return QStringLiteral("Textdateien (*.txt);;Alle Dateien (*.*)"); }
    // The open dialog also offers the working copies beside the collections.
    static QString openFilter()
    {
        return QStringLiteral(
            "Textdateien (*.txt);;Sammlungen und Arbeitskopien (*.txt *.tmp);;Alle Dateien (*.*)");
    }
    static QString emptyFileMessage()
    {
        return QStringLiteral("Die Datei enthält weder Einträge noch eine gespeicherte Darstellung.");
    }

    WindowState window;
    sammtext detail;
    // The entries; field k of entry i is item i of List1(k), the protection mark the
    // item data of List1(0).
    std::vector<CollectionEntry> entries;
    int selected = -1;           // List1(0)'s selection
    std::array<QString, 10> txt; // txt(1..9): sections 1..9 of the selected entry
    QString Label9;              // status line of colget
    std::uint32_t Label9Colour = kButtonFace;
    bool Label7 = false;      // "(geschützter Eintrag!)"
    bool Check1 = false;      // "Erweiterte Ansicht"
    bool Check2 = false;      // "Daten bei Änderung sofort in Auswahl übernehmen"
    bool Check3 = false;      // "Detaillierte Beschreibung"
    double List1Width = 6735; // entry list width, twips
    int editIndex = -1;
    bool selectionPending = false;
    EntryFields clipEntry{};

    // ---- Entry text ----
    QString addone(int k) const;
    void aktpuff();
    // The entry of the plot on screen (fields 2 to 12), composed as aktpuff does.
    EntryFields currentPlot() const;
    // Draws fields 2 to 12 as the plot on screen, as start-up draws the stored plot; the
    // section boxes keep showing the selected entry.
    void showPlot(const EntryFields &fields);
    bool colget(int s);
    void colgetall();
    static QString offMarker() { return QStringLiteral("\u00ABaus"); }
    static QString familyMarker() { return QStringLiteral("\u00ABschar"); }

    // ---- Collection file ----
    void writefile(const QString &path, int flag);
    // Writes the temporary collection with the plot on screen when that text differs from
    // what the file holds; the settings file is left alone. False while a batch runs.
    bool autosave();
    // The plot on screen and the collection as they are now count as written: start-up
    // has just read them from the temporary collection.
    void autosaveBaseline();
    // Reads path; bit 2 appends, bit 1 reads the settings file afterwards. An empty
    // text, or the reader's message (already shown).
    QString loadcoll(const QString &path, int flags);
    // Prepares the temporary collection file. Without one (the very first start) it is
    // created empty, or as the examples shipped with the program when firstStartExamples
    // is set (the real program sets it; tests start empty unless they ask).
    void tmpcoll();
    bool firstStartExamples = false;
    // The examples became the working collection at this start.
    bool examplesInstalled() const { return examplesInstalled_; }
    static QString examplesCaption() { return QStringLiteral("Sammlung: Beispiele"); }
    // The examples collection as shipped (collection file format, Windows-1252).
    static QByteArray examplesFile();
    void opencoll(int mode);
    // False when nothing was saved: the dialog was cancelled or the file not written.
    bool savecoll(int mode);
    // "Die Sammlung ist geändert worden. Soll sie gespeichert werden?" before the
    // collection is replaced or the program ends: false when the user cancels, by
    // "Abbrechen" or in the save dialog that "Ja" opens.
    bool askToSave();
    // Opens a named file as "Öffnen" does, after the question: a file from "Zuletzt
    // geöffnet" or from the command line. A missing file is told and changes nothing.
    void openNamed(const QString &path);
    // "Zuletzt geöffnet": the item of recent file i.
    void openRecent(int i);
    // The items of "Zuletzt geöffnet" follow the recent files.
    void showRecent();

    // ---- Collection manager ----
    void takeandsave(int mode);
    void hidesammlung();
    void allakt();
    void listakt();
    void tmpakt();
    void newentry();
    void clrone();
    void copyone(int mode);
    void insert(int after);
    int find(const QString &name) const;
    void addcol();
    void intolist();
    bool geschutzt(int i);
    void ren();
    void ismenuvis(bool visible);
    void txtclick(int index);
    void showcoll();
    void nosel();
    void showerror(const QString &text, std::uint32_t colour);

    // Selects entry i (-1 none) and draws it, as a click or an arrow key does.
    void select(int i);

    // Events.
    void List1_Click(int i) { select(i); }
    void List1_KeyUp(Key key);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click() { newentry(); }
    void Command4_Click();
    void Command5_Click() { allakt(); }
    void Check1_Click(bool on);
    void Check2_Click(bool on);
    void Check3_Click(bool on);
    void txt_Change(int index, const QString &text);
    void detail_Change(const QString &text) { detail.txt = text; }
    void Form_Unload();

    // The change protocol of the other windows: the plot on screen changed.
    void plotChanged();

    // Whether the last writefile reached its file.
    bool lastWriteOk() const { return lastWriteOk_; }

    // Caption of the window ("Sammlung: " + file name).
    void setCaption(const QString &path);

signals:
    void changed();
    // An entry was drawn as the plot on screen (label: the undo step's name).
    void plotReplaced(const QString &label);

private:
    bool colgetFunctions(const QStringList &lines, QString *error);
    bool colgetParams(const QStringList &lines, bool bounds, QString *error);
    // typed: the same lines before their commas became points.
    bool colgetRanges(const QStringList &lines, const QStringList &typed, bool intervals, QString *error);
    bool colgetLists(const QStringList &lines, int section, QString *error);
    void showEntry(const EntryFields &fields, bool isProtected);
    QString entryName(const QString &prefix) const;
    QString stamp() const;
    void afterSelectionChange();
    // Writes the text and reports a failure: the temporary collection once, other files each time.
    bool writeText(const QString &path, const QString &text);
    std::optional<QString> chooseFile(bool save, const QString &title, const QString &proposal);
    // Reads path and takes it as the collection (mode 0) or appends its entries (mode 1).
    void openPath(const QString &path, int mode);

    PlotModel &model_;
    Evaluator &evaluator_;
    Host &host_;
    MenuTree &menu_;
    Settings &settings_;
    SammlungPeers &peers_;
    bool reading_ = false; // collectionFileNo != 0
    bool tempWriteFailed_ = false;
    QString tempText_; // what the temporary collection holds, as far as written here
    bool lastWriteOk_ = true;
    bool interpreting_ = false; // inside colgetall
    bool examplesInstalled_ = false;
    int protectedNotice_ = -1; // protected selection already told of an automatic update
};

} // namespace lorimund
