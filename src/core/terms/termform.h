#pragma once

#include "core/base/keys.h"
#include "core/model/plot_change.h"
#include "core/model/plot_model.h"
#include "core/base/window_state.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace lorimund {

class Evaluator;
class Host;
class MenuTree;

// What the term editor needs from the other windows.
struct TermPeers {
    // The entry interpreter on the current formulas; false when it stopped.
    virtual bool interpretAll() = 0;
    virtual void redraw() = 0;
    // The plot on screen changed: the current entry of the collection is marked changed.
    virtual void entryChanged(const PlotChange &change) = 0;
    // Rebuilds the graph window's pens (flag 1: the rows' pens).
    virtual void makepens(int flags) = 0;
    virtual void arrangeParamWindows() = 0;
    // The interval window empties its formula boxes (clrvb) and gathers their texts
    // for the parameter detection (makedtxt).
    virtual void clrvb() = 0;
    virtual void makedtxt() = 0;
    // The main window inverts the visibility of currentRow's graph.
    virtual void swvis() = 0;
    // The main window prepares its function popup for currentRow and shows it.
    virtual void popchange(bool general, bool rowMenu, bool functionMenu) = 0;
    // The main window's menus changed state.
    virtual void menuChanged() = 0;
    // The lines window rebuilds its list from linesSource (text2list); the points window
    // rebuilds its list from a text (makeliste).
    virtual void linesText2list() = 0;
    virtual void pointsMakeliste(const QString &text) = 0;
    // The auxiliary slots of the rows (integral lower bounds, node counts) set up again.
    virtual void setupAuxSlots() = 0;
    // The editor's height changed: the windows below it make room.
    virtual void termHeightChanged() = 0;
    // Width of the graph window's drawing surface (twips).
    virtual double graphPicWidth() const = 0;

protected:
    ~TermPeers() = default;
};

// The term editor "Funktionsterme": one formula per row, row i of the editor is row i
// of the function table. This core class holds the row texts and the status line and
// runs the definition checks that split the rows into name, variable and term before
// the entry interpreter translates them. The rest of the editor (row layout, keys,
// the intervals view) builds on these members.
class termform : public QObject {
    Q_OBJECT
public:
    // menu is the main window's menu bar, popupMenu its function context menu mn_pop1.
    termform(PlotModel &model, Evaluator &evaluator, Host &host, const MenuTree &menu, MenuTree &popupMenu,
             TermPeers &peers);

    static QString caption() { return QStringLiteral("Funktionsterme"); }

    // Colours of the status line: the desktop's button face (a system colour, drawn
    // by the view from its palette), the red of a failed check and the dark red of
    // the interpreter's final status.
    static constexpr std::uint32_t kButtonFace = 0x8000000F;
    static constexpr std::uint32_t kCheckErrorColour = rgb(250, 0, 0);
    static constexpr std::uint32_t kStatusErrorColour = rgb(150, 0, 0);

    // First letters handed to rows typed without a name, in this order.
    static QString initialNamePool() { return QStringLiteral("fghijklmnopqrstuvwxyzabcde"); }

    std::array<QString, kRowCount> fnam; // the rows' texts: definitions (terms view) or intervals
    QString Label9;                      // status line
    std::uint32_t Label9Colour = kButtonFace;
    std::int16_t viewState = 0; // 0 terms view, 1 intervals view

    // Definition checks of rows 0..lastRow: fills name, variable, term, evalTerm and
    // curvePartner of the function table, the name lists of the model and the status
    // line; rewrites passed rows as "f(x) = term". Returns the joined error texts, ""
    // when every row passed. Does nothing in the intervals view.
    QString checknames();
    // Whether a row's text is a polar curve "polar: r(φ) = term" (blanks anywhere).
    static bool isPolarHead(const QString &text);
    // Pairs the x- and y-parts of curves (x1 with y1, ...).
    void checkxy();
    // Status line text and back colour (RGB or kButtonFace).
    void showerror(const QString &text, std::uint32_t colour);

    // The terms-view text of a row: "f(x) = x^2"; empty for a row without a name.
    QString termsViewText(int row) const;

    // ---- Rows, views, keys and mouse (termform_rows.cpp, termform_keys.cpp) ----

    // The desktop's window colour (text boxes) and the grey of a hidden row.
    static constexpr std::uint32_t kWindowColour = 0x80000005;
    static constexpr std::uint32_t kHiddenRowColour = rgb(192, 192, 192);
    // Modifier masks of shiftState and of the key and mouse events.
    enum : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };
    // Mouse buttons of the events.
    enum : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

    WindowState window;                                   // caption "Funktionsterme" / "Darstellungsintervalle"
    std::array<bool, kRowCount> rowShown{};               // fnam, fcol and cmplus of the row visible
    std::array<std::uint32_t, kRowCount> fnamBackColor{}; // kWindowColour, or grey when hidden
    std::array<std::uint32_t, kRowCount> fcolBackColor{}; // the colour of the row's colour slot
    QString btbackCaption = QStringLiteral("[ a ; b ]");
    QString savedText;           // the focused row's text when it got the focus; Esc restores it
    std::int16_t shiftState = 0; // modifiers of the last key-down on the window

    // Layout in twips (the view places its controls from these).
    double fontSize = 10; // font size of fnam, in points
    double fnamLeft = 480;
    double fnamTop0 = 390; // top of fnam(0); the status line sits above it
    double fnamWidth = 6125;
    double rowHeight = 395; // fnam height; fcol is 8, cmplus 12 twips lower
    std::array<double, kRowCount> fnamTop{};
    double fcolLeft = 60;
    double fcolWidth = 360;
    double cmplusLeft = 6645;
    double cmplusWidth = 330;
    double Label9Left = 60;
    double Label9Top = 45;
    double Label9Width = 5530;
    double btbackLeft = 5640;
    double btbackWidth = 1100;
    double statusHeight = 300; // Label9 and btback
    double frameHeight = 0;    // outer minus inner height, reported by the view
    static constexpr double kMinWidth = 3315;
    static constexpr double kLoadWidth = 7080;

    double fcolTop(int row) const { return fnamTop[std::size_t(row)] + 4; }
    double cmplusTop(int row) const { return fnamTop[std::size_t(row)] + 18; }

    // The intervals-view text of a row: "f: ] -oo ; 5 [", "Param. für x1: ] 0 ; 6 [";
    // empty for the y-part of a curve and for a row without a name.
    QString intervalsViewText(int row) const;
    // intervalText from the row's bounds: "-oo ; 5".
    static QString intervalTextOf(const FunctionRow &row);

    // Lays the 13 rows out for the font size (default: the current one); with clear
    // also empties every row.
    void resize(std::optional<double> size = std::nullopt, bool clear = false);
    // Fits the height to rowCount rows; mode 1 leaves the neighbour windows alone.
    void fitheight(int mode);
    void setasein(int n);
    // Rebuilds the editor from the function table with n rows.
    void init(int n);
    void clrall();
    void clr(int row);
    // Inserts an empty row before (offset 0) or after (offset 1) the row.
    void add_before(int row, int offset);
    void fmove(int dest, int src);
    // Applies the rows of the current view; mode 0 redraws.
    void findandgetpre(int mode);
    void findandget(int mode);
    void readintervals();
    // The term with every parameter replaced by its current value.
    QString entpara(const QString &term) const;
    // Colour chooser for the current row's colour slot.
    void showcd();
    // Shows a view (0 terms, 1 intervals, -1 the current one).
    void setstate(int view);
    // The user switches the view (0, 1, or -1 for the other one): the edits of the view
    // left are applied first.
    void switchView(int view);
    // The colour table changed: the rows' colour fields and the auxiliary windows follow.
    void coloursChanged();
    // The row typed in: the one that had the focus last, else currentRow.
    int focusedRow() const;
    // Inverts the visibility of the row's graph ("sichtbar"), with its grey text box.
    void swvis(int row);
    // Gives the row's text box the focus without applying (the editor moves it itself).
    void focusRow(int row);
    // The row whose text box had the focus last (-1 before any).
    int lastFocusRow() const { return lastFocusRow_; }
    // Opens the main window's function popup for currentRow.
    void showPopup();
    // The row the function popup works on for row: for the y-part of a curve the first
    // row whose name ends like it (its x-part).
    int popupRowFor(int row) const;
    // The window's inner width changed (twips): places the rows' boxes, Label9 and btback.
    void Form_Resize(double innerWidth);
    void Form_Load();

    // Events from the view. Keys are Qt::Key codes, shift the modifier mask.
    void fnam_Change(int row, const QString &text);
    // The row got the focus; applies the edits when the focus came from another row.
    void fnam_GotFocus(int row);
    // The user went from the editor to another window of the program: the row typed in
    // is applied when its text differs from what was applied last.
    void Form_Deactivate();
    void fnam_KeyUp(int row, Key key, int shift);
    void Form_KeyDown(Key key, int shift);
    void Form_KeyUp(Key key, int shift);
    void cmplus_MouseUp(int row, int button, int shift);
    void fcol_MouseDown(int row, int button);
    void fcol_DblClick(int row);
    void btback_Click();

    // Moves the window (twips, main window's client area); the view follows.
    void place(double left, double top, double width);

signals:
    void changed();
    // The window state's geometry was set by the program; the view applies it.
    void placed();
    // The view gives the row's text box the focus (caret at the end).
    void focusRequested(int row);

private:
    // The definition check of polar row i; its message, "" when it passed.
    QString checkPolarRow(int i);
    // Takes row i as an equation in x and y when it is one; the check refused it as
    // a function.
    bool takeImplicit(int i);

    void clearRow(int row);
    void refreshColourFields();
    // Terms-view texts kept while the intervals view is shown, so that a failed or
    // unapplied row gets back exactly what was typed.
    std::array<QString, kRowCount> termsDraft_{};
    bool hasDrafts_ = false;
    int lastFocusRow_ = -1;
    bool applying_ = false;
    // Set while rows are inserted or deleted: the focus jumping off a row that is being
    // hidden must not apply a half-moved table.
    bool restructuring_ = false;
    // The last key pressed that is not a modifier, with the modifiers held then.
    Key pressedKey_ = Key::None;
    int pressedShift_ = 0;

    PlotModel &model_;
    Evaluator &ev_;
    Host &host_;
    const MenuTree &menu_;
    MenuTree &popupMenu_;
    TermPeers &peers_;
};

} // namespace lorimund
