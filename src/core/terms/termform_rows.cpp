// The term editor's rows and views: layout, inserting, deleting and moving rows,
// applying them, the intervals view and the colour chooser.

#include "core/terms/termform.h"

#include "core/base/host.h"
#include "core/base/menu.h"
#include "core/base/menu_names.h"
#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/model/number_text.h"
#include "evaluator/evaluator.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

#include <cmath>

namespace lorimund {

namespace {
// Rounds with the current rounding mode, by default half to even, so 2.5 becomes 2 and 3.5 becomes
// 4. The cast does not clamp, so callers must pass a value that fits in 16 bits.
std::int16_t to16(double v)
{
    return std::int16_t(std::nearbyint(v));
}

// Lacks the blank before the semicolon that intervalTextOf writes; readintervals strips blanks
// before parsing, so both spellings read the same.
const QString kFreshInterval = QStringLiteral("-oo; +oo");
} // namespace

// An empty bound means unbounded on that side: an empty lower bound with "3" above gives "-oo ;
// 3". readintervals goes the other way and turns the oo marks back into empty bounds.
QString termform::intervalTextOf(const FunctionRow &row)
{
    return (row.sampling.lowerBound.isEmpty() ? QStringLiteral("-oo") : row.sampling.lowerBound) +
           QStringLiteral(" ; ") +
           (row.sampling.upperBound.isEmpty() ? QStringLiteral("+oo") : row.sampling.upperBound);
}

// A row named f with the interval "-oo ; 3" gives "f: ] -oo ; 3 [". Rows without a name, y-parts
// and implicit rows give an empty text. The colon and the brackets matter, since readintervals
// uses them to cut the name off again. The row must be a valid index; it is not checked.
QString termform::intervalsViewText(int row) const
{
    const FunctionRow &r = model_.doc.fn[std::size_t(row)];
    if (r.def.name.isEmpty() || r.def.isYPart() || r.def.isImplicit())
        return {};
    const QString text = r.def.name + QStringLiteral(": ] ") + r.sampling.intervalText + QStringLiteral(" [");
    return r.def.isXPart() ? QStringLiteral("Param. für ") + text : text;
}

// Keeps lastRow equal to rowCount - 1. Both must change together, because loops here run up to
// either one. Nothing is clamped: n = 0 gives lastRow = -1, which init corrects to one row.
void termform::setasein(int n)
{
    PlotModel &m = model_;
    m.doc.rowCount = std::int16_t(n);
    m.doc.lastRow = std::int16_t(n - 1);
}

// Sets row heights and positions from the font size; a missing, zero or negative size keeps the
// present one. With clear it also puts every record back to its defaults and leaves a single empty
// row in the terms view.
void termform::resize(std::optional<double> size, bool clear)
{
    PlotModel &m = model_;
    if (size && *size > 0)
        fontSize = *size;
    // Font size 8 gives 17 * 8 + 225 = 361, and with the gap of 15 the rows stand 376 apart.
    // fitheight counts 17 * 8 + 240 = 376 for each row, so the two formulas must be changed
    // together.
    const double h = to16(17 * fontSize + 225);
    rowHeight = h;
    for (int i = 0; i < kRowCount; ++i)
        fnamTop[std::size_t(i)] = fnamTop0 + (h + 15) * i;
    if (clear) {
        for (int i = 0; i < kRowCount; ++i) {
            FunctionRow &r = m.doc.fn[std::size_t(i)];
            fnam[std::size_t(i)].clear();
            rowShown[std::size_t(i)] = false;
            fnamBackColor[std::size_t(i)] = kWindowColour;
            r.appearance.visible = true;
            // Each row starts on the slot of its own number, so no two share a colour. add_before
            // and clr only pass slots around between the records, which keeps it so.
            r.appearance.colourSlot = std::int16_t(i);
            r.sampling.intervalText = kFreshInterval;
            r.sampling.lowerBound.clear();
            r.sampling.upperBound.clear();
            r.def.makeFunction();
            r.appearance.lineStyle = 0;
            r.sampling.tFrom = m.doc.tMin;
            r.sampling.tTo = m.doc.tMax;
            r.def.integralFlag = -1;
            fcolBackColor[std::size_t(i)] = m.doc.colourTable[std::size_t(i)];
        }
        // The view is set back to terms directly here, without setstate, so the drafts, caption
        // and button text have to be reset by hand.
        termsDraft_ = {};
        hasDrafts_ = false;
        viewState = 0;
        window.caption = caption();
        btbackCaption = QStringLiteral("[ a ; b ]");
        // The popup's view items follow the terms view from the start.
        MenuTree &popup = popupMenu_;
        popup.setEnabled(QStringLiteral("mnp(13)"), false);
        popup.setEnabled(QStringLiteral("mnp(14)"), true);
        // The loop has hidden all rows. The first is shown again and the count set to match, since
        // the editor keeps at least one row; clr refuses to delete the last one.
        rowShown[0] = true;
        fnam[0].clear();
        setasein(1);
    }
    // Mode 1 sets the height without telling the peers about it.
    fitheight(1);
}

// Fits the window to the rows in use, counting at least one. At font size 8, three rows take 3 *
// 376 = 1128 plus the fixed parts. Any mode but 1 also reports the new height to the peers.
void termform::fitheight(int mode)
{
    PlotModel &m = model_;
    const double height = (17 * fontSize + 240) * std::max<int>(1, m.doc.rowCount) + fnamTop0 + 60 + frameHeight;
    m.session.termHeight = to16(height);
    // Taken from the rounded session value, so that the window and the session hold the same
    // number.
    window.height = m.session.termHeight;
    emit changed();
    if (mode != 1)
        peers_.termHeightChanged();
}

// resize resets the rows and their heights, then Form_Resize lays out the widths; neither does the
// other's part, so both are needed.
void termform::Form_Load()
{
    window.left = 5;
    window.top = 0;
    window.width = kLoadWidth;
    window.caption = caption();
    resize(fontSize, true);
    Form_Resize(kLoadWidth - 120);
    shiftState = 0;
}

// Places the columns from left to right, each from the width of the one before, so the order of
// the assignments matters. The formula fields shrink with the window down to 300, which is reached
// at an inner width of 1255 (1255 - 955).
void termform::Form_Resize(double innerWidth)
{
    fnamWidth = std::max(300.0, innerWidth - 955);
    cmplusLeft = fnamLeft + fnamWidth + 40;
    Label9Width = std::max(300.0, innerWidth - 350 - btbackWidth);
    btbackLeft = Label9Left + Label9Width + 50;
    emit changed();
}

// Covers the hidden rows as well, so a row shown later already has its colour. The modulo keeps
// any stored slot number inside the table.
void termform::refreshColourFields()
{
    const PlotModel &m = model_;
    for (int i = 0; i < kRowCount; ++i)
        fcolBackColor[std::size_t(i)] =
            m.doc.colourTable[std::size_t(m.doc.fn[std::size_t(i)].appearance.colourSlot) % kColourSlots];
}

// Brings the editor in line with records that are already filled in: the caller stores the n rows
// first, and this derives colours, interval texts, shown rows and heights from them.
void termform::init(int n)
{
    PlotModel &m = model_;
    setasein(n);
    // An entry without formulas still gets one row to type in.
    if (m.doc.rowCount <= 0)
        setasein(1);
    for (int i = 0; i <= m.doc.lastRow; ++i) {
        FunctionRow &r = m.doc.fn[std::size_t(i)];
        fcolBackColor[std::size_t(i)] = m.doc.colourTable[std::size_t(r.appearance.colourSlot) % kColourSlots];
        r.sampling.intervalText = intervalTextOf(r);
        rowShown[std::size_t(i)] = true;
        fnamBackColor[std::size_t(i)] = r.appearance.visible ? kWindowColour : kHiddenRowColour;
        m.doc.slotLineWidth[std::size_t(i)] = r.appearance.lineWidth;
        // A start outside the x range moves to its left end: with a range of -5 to 5, a stored 7
        // becomes -5.
        if (r.def.integralFrom < m.doc.xMin || r.def.integralFrom > m.doc.xMax)
            r.def.integralFrom = m.doc.xMin;
        r.sampling.tFrom = m.doc.tMin;
        r.sampling.tTo = m.doc.tMax;
        r.def.integralFlag = -1;
    }
    // A new entry: drafts of the old one must not come back.
    termsDraft_ = {};
    hasDrafts_ = false;
    // Fills the fields from the definitions. hasDrafts_ has to be false by now, or coming from the
    // intervals view would put old drafts into the rows without a name.
    setstate(0);
    for (int i = m.doc.rowCount; i < kRowCount; ++i)
        rowShown[std::size_t(i)] = false;
    fitheight(0);
}

// Empties the contents of all records, shown or not, but keeps the number of rows, their colour
// slots and the current view. The peers' lines and points go too, and the empty state is then
// applied.
void termform::clrall()
{
    PlotModel &m = model_;
    // A formula typed later is sampled as a fresh one, not with a count set for an
    // earlier formula: one sample per pixel column unless the count is kept constant.
    const std::int16_t freshCount = m.doc.keepNodeCount || peers_.graphPicWidth() <= 0
                                        ? RowSampling{}.nodeCount
                                        : toInt16(peers_.graphPicWidth() / std::max<int>(1, m.session.twipsPerPixelX));
    for (int i = 0; i < kRowCount; ++i) {
        FunctionRow &r = m.doc.fn[std::size_t(i)];
        r.def.name.clear();
        r.def.term.clear();
        // The intervals view runs no definition check: without these the next run
        // would translate the deleted formulas again.
        m.derived.fn[std::size_t(i)].evalTerm.clear();
        r.def.variable.clear();
        r.sampling.lowerBound.clear();
        r.sampling.upperBound.clear();
        m.derived.fn[std::size_t(i)].fTerm.clear();
        r.appearance.lineWidth = 0;
        m.doc.slotLineWidth[std::size_t(i)] = 0;
        r.appearance.lineStyle = 0;
        r.def.familyAllowed = false;
        r.def.integralFrom = 0;
        r.sampling.intervalText = kFreshInterval;
        r.appearance.visible = true;
        r.def.integralFlag = -1;
        r.def.makeFunction();
        // A graph width of 9000 at 15 twips per pixel gives 9000 / 15 = 600 samples.
        r.sampling.nodeCount = freshCount;
        fnam[std::size_t(i)].clear();
        fnamBackColor[std::size_t(i)] = kWindowColour;
    }
    // Starts at index 2, so the first two buffer entries survive.
    for (int i = 2; i < kEntryFieldCount; ++i)
        m.session.entryBuffer[std::size_t(i)].clear();
    termsDraft_ = {};
    m.doc.linesSource.clear();
    peers_.linesText2list();
    peers_.pointsMakeliste(QString());
    m.doc.linesText.clear();
    m.doc.pointsText.clear();
    peers_.clrvb();
    // The pens follow the widths just reset.
    peers_.makepens(1);
    // Comes last, so that the checks and the redraw see every record already empty. In the
    // intervals view this runs readintervals instead.
    findandgetpre(0);
}

// Resets one record for a new formula but leaves its colour slot alone; add_before assigns that
// right afterwards. The row index is not checked.
void termform::clearRow(int row)
{
    PlotModel &m = model_;
    FunctionRow &r = m.doc.fn[std::size_t(row)];
    fnam[std::size_t(row)].clear();
    termsDraft_[std::size_t(row)].clear();
    r.appearance.visible = true;
    fnamBackColor[std::size_t(row)] = kWindowColour;
    r.sampling.intervalText = kFreshInterval;
    r.sampling.lowerBound.clear();
    r.sampling.upperBound.clear();
    r.def.term.clear();
    r.def.integralFlag = -1;
    r.appearance.lineStyle = 0;
    r.def.familyAllowed = false;
    r.def.integralFrom = 0;
}

// Adds an empty row above the given one for offset 0, otherwise below it. Both cases shift alike:
// rows A B C with row 1 become A B B C, and then index 1 (above) or index 2 (below) is cleared.
// Does nothing when all rows are in use or the row is out of range.
void termform::add_before(int row, int offset)
{
    PlotModel &m = model_;
    if (m.doc.rowCount >= kRowCount || row < 0 || row > m.doc.lastRow)
        return;
    // The focus handlers test this flag, so a focus change during the shifting cannot apply
    // half-moved rows. It is reset on leaving the function.
    const QScopedValueRollback guard(restructuring_, true);
    const bool wasIntervals = viewState == 1;
    // The shifting and the apply below work on formulas, so the fields must hold terms and not
    // intervals.
    if (wasIntervals)
        setstate(0);
    // Has to be read before the loop, whose first step overwrites this record.
    const std::int16_t freeSlot = m.doc.fn[std::size_t(m.doc.rowCount)].appearance.colourSlot;
    // Runs from the end downwards, so each row is copied on before its place is overwritten.
    for (int k = m.doc.rowCount; k > row; --k)
        fmove(k, k - 1);
    const int fresh = row + (offset == 0 ? 0 : 1);
    clearRow(fresh);
    m.doc.fn[std::size_t(fresh)].appearance.colourSlot = freeSlot;
    fcolBackColor[std::size_t(fresh)] = m.doc.colourTable[std::size_t(freeSlot) % kColourSlots];
    // rowCount is still the old count here, and so the index of the row that comes into use.
    rowShown[std::size_t(m.doc.rowCount)] = true;
    setasein(m.doc.rowCount + 1);
    fitheight(0);
    // Applies in spite of restructuring_, which findandgetpre does not test: the rows are complete
    // again at this point.
    findandgetpre(0);
    if (wasIntervals)
        setstate(1);
    // Comes after the view is restored, so that the text kept for Esc belongs to the view on
    // screen.
    focusRow(fresh);
}

// Closes the gap by moving the later rows up, then applies in whichever view is showing. Deleting
// B from A B C D with slots 0 1 2 3 leaves A C D with 0 2 3, and record 3 keeps slot 1. The last
// remaining row cannot be deleted.
void termform::clr(int row)
{
    PlotModel &m = model_;
    if (m.doc.rowCount <= 1 || row < 0 || row > m.doc.lastRow)
        return;
    const QScopedValueRollback guard(restructuring_, true);
    const std::int16_t slot = m.doc.fn[std::size_t(row)].appearance.colourSlot;
    // Runs upwards, the opposite of add_before, because here each row takes the place of the one
    // before it.
    for (int k = row; k <= m.doc.rowCount - 2; ++k)
        fmove(k, k + 1);
    // The deleted row's colour waits in the first unshown record for the next added row.
    m.doc.fn[std::size_t(m.doc.lastRow)].appearance.colourSlot = slot;
    // One row fewer; from here on rowCount is the index of the dropped record, which the next
    // lines hide and empty.
    setasein(m.doc.lastRow);
    rowShown[std::size_t(m.doc.rowCount)] = false;
    m.doc.fn[std::size_t(m.doc.rowCount)].def.name.clear();
    fnam[std::size_t(m.doc.rowCount)].clear();
    termsDraft_[std::size_t(m.doc.rowCount)].clear();
    fitheight(0);
    findandgetpre(0);
}

// Copies without clearing the source, so the caller must overwrite or empty that. rowShown is not
// copied: the shown rows are the first rowCount ones, and the callers adjust just the end.
void termform::fmove(int dest, int src)
{
    PlotModel &m = model_;
    // The row as stored moves with what was derived from it; the node step and range are
    // the graph window's, which rebuilds them on its next redraw.
    m.doc.fn[std::size_t(dest)] = m.doc.fn[std::size_t(src)];
    m.derived.fn[std::size_t(dest)] = m.derived.fn[std::size_t(src)];
    fnam[std::size_t(dest)] = fnam[std::size_t(src)];
    termsDraft_[std::size_t(dest)] = termsDraft_[std::size_t(src)];
    fcolBackColor[std::size_t(dest)] = fcolBackColor[std::size_t(src)];
    fnamBackColor[std::size_t(dest)] = fnamBackColor[std::size_t(src)];
}

// The way to apply what is typed: formulas in the terms view, bounds in the intervals view. The
// mode only reaches findandget.
void termform::findandgetpre(int mode)
{
    // An apply started from inside an apply (a message box handing the focus back,
    // a redraw) must not run again.
    if (applying_)
        return;
    {
        // The flag covers this block alone and is already down when changed() is emitted below.
        const QScopedValueRollback applying(applying_, true);
        if (viewState == 0)
            findandget(mode);
        else
            readintervals();
    }
    // Esc brings back what was applied last, not what the row held when it got the focus.
    if (const int row = focusedRow(); row >= 0)
        savedText = fnam[std::size_t(row)];
    emit changed();
}

// The row that last had the focus, if it is still in use, otherwise currentRow limited to the used
// rows. With three rows, a last focus of 5 and currentRow 4 give 2. The result is never negative.
int termform::focusedRow() const
{
    const PlotModel &m = model_;
    if (lastFocusRow_ >= 0 && lastFocusRow_ <= m.doc.lastRow)
        return lastFocusRow_;
    return std::clamp<int>(m.session.currentRow, 0, std::max<int>(0, m.doc.lastRow));
}

// A negative view toggles between 0 and 1. Switching to the view already shown applies nothing but
// still refills the fields.
void termform::switchView(int view)
{
    if (view < 0)
        view = 1 - viewState;
    // The edit of the row typed in counts before the rows show the other view, as
    // leaving the row would apply it.
    if (view != viewState && model_.session.busy == 0)
        findandgetpre(0);
    setstate(view);
    // The fields now hold other texts, so Esc must go back to the new one and not to a text of the
    // view just left.
    if (const int row = focusedRow(); row >= 0)
        savedText = fnam[std::size_t(row)];
}

// Interprets all rows and reports the edit in every mode; only mode 0 also redraws the graph.
void termform::findandget(int mode)
{
    peers_.interpretAll();
    if (menu_.isChecked(QLatin1String(menu::mn_pardock)))
        peers_.arrangeParamWindows();
    if (mode == 0)
        peers_.redraw();
    peers_.entryChanged(PlotChange::edit(QStringLiteral("Funktionsterme ändern")));
}

// Reads the bounds from the typed intervals. "f: ] -2 ; oo [" loses its blanks, its name and its
// brackets and becomes "-2;oo", stored as the lower bound "-2" and an empty upper one.
void termform::readintervals()
{
    PlotModel &m = model_;
    bool semicolonMissing = false;
    for (int i = 0; i <= m.doc.lastRow; ++i) {
        FunctionRow &r = m.doc.fn[std::size_t(i)];
        QString t = QString(fnam[std::size_t(i)]).remove(QLatin1Char(' '));
        // The row's name up to ":" is dropped (a polar row's name has one of its own:
        // the last before the brackets counts); the brackets may face either way.
        const qsizetype bracket = t.indexOf(QRegularExpression(QStringLiteral("[\\[\\]]")));
        // A bracket at index 0 must not reach lastIndexOf, where a start of -1 means the end of
        // the text.
        const int cut = int(bracket > 0 ? t.lastIndexOf(QLatin1Char(':'), bracket - 1) : t.indexOf(QLatin1Char(':')));
        if (cut >= 0)
            t = t.mid(cut + 1);
        t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        // An emptied field keeps the bounds it had.
        if (!t.isEmpty()) {
            const int semi = int(t.indexOf(QLatin1Char(';')));
            if (semi < 0) {
                semicolonMissing = true;
                continue;
            }
            // The signed form goes first; removing "oo" alone would leave a stray "-" as the
            // bound.
            r.sampling.lowerBound = t.left(semi).remove(QStringLiteral("-oo")).remove(QStringLiteral("oo"));
            r.sampling.upperBound = t.mid(semi + 1).remove(QStringLiteral("+oo")).remove(QStringLiteral("oo"));
        }
        if (!semicolonMissing && !r.def.isYPart()) {
            r.sampling.intervalText = intervalTextOf(r);
            if (!r.def.name.isEmpty())
                fnam[std::size_t(i)] = intervalsViewText(i);
        }
    }
    peers_.makedtxt();
    peers_.interpretAll();
    peers_.redraw();
    peers_.entryChanged(PlotChange::edit(QStringLiteral("Darstellungsintervall ändern")));
    // The interpreter has written its verdict; a row without ";" was left as typed.
    if (semicolonMissing)
        showerror(QStringLiteral("Semikolon fehlt!"), kCheckErrorColour);
}

// Writes the parameters' current values into a term: with a = -2, "3-a" becomes "3-(-2)". Without
// the brackets the two signs would stand side by side. Slots that are unused or unnamed are
// skipped.
QString termform::entpara(const QString &term) const
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    QString result = term;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!m.derived.params[std::size_t(slot)].inUse() || m.derived.params[std::size_t(slot)].paramName.isEmpty())
            continue;
        const double value = evaluateNumber(ev, m.derived.params[std::size_t(slot)].paramName).value;
        QString text = numberText(value);
        if (value < 0)
            text = QLatin1Char('(') + text + QLatin1Char(')');
        result = replaceName(result, m.derived.params[std::size_t(slot)].paramName, text, 3);
    }
    return result;
}

void termform::showcd()
{
    PlotModel &m = model_;
    const int row = std::clamp<int>(m.session.currentRow, 0, kRowCount - 1);
    // The chooser changes the table entry of the row's slot and not the one with the row's number;
    // the two differ once rows have been inserted or deleted.
    const std::size_t slot = std::size_t(m.doc.fn[std::size_t(row)].appearance.colourSlot) % kColourSlots;
    const auto chosen = host_.chooseColour(m.doc.colourTable[slot]);
    if (!chosen)
        return;
    m.doc.colourTable[slot] = *chosen;
    peers_.makepens(1);
    coloursChanged();
    peers_.redraw();
}

// The colour fields are refreshed first, because the auxiliary windows read them.
void termform::coloursChanged()
{
    refreshColourFields();
    // The auxiliary windows take the background of their row's colour field.
    peers_.setupAuxSlots();
    emit changed();
}

// Fills the fields for the terms (0) or intervals (1) view; a negative value refills the present
// one. It applies nothing, so switchView applies pending edits beforehand.
void termform::setstate(int view)
{
    if (view < 0)
        view = viewState;
    PlotModel &m = model_;
    MenuTree &popup = popupMenu_;
    popup.setEnabled(QStringLiteral("mnp(13)"), view == 1);
    popup.setEnabled(QStringLiteral("mnp(14)"), view == 0);
    // Only a real change from terms to intervals saves drafts. Doing it again within the intervals
    // view would overwrite the formulas with interval texts.
    if (view == 1 && viewState == 0) {
        for (int i = 0; i <= m.doc.lastRow; ++i)
            termsDraft_[std::size_t(i)] = fnam[std::size_t(i)];
        hasDrafts_ = true;
    }
    // Must be worked out before viewState takes its new value.
    const bool restoreDrafts = view == 0 && viewState == 1 && hasDrafts_;
    viewState = std::int16_t(view);
    btbackCaption = view == 0 ? QStringLiteral("[ a ; b ]") : QStringLiteral("Terme");
    window.caption = view == 0 ? caption() : QStringLiteral("Darstellungsintervalle");
    for (int i = 0; i <= m.doc.lastRow; ++i) {
        if (view == 1) {
            fnam[std::size_t(i)] = intervalsViewText(i);
            continue;
        }
        // Rows that did not pass keep what the user typed; passed rows show their
        // definition (rewritten by the checks).
        const QString draft = termsDraft_[std::size_t(i)];
        fnam[std::size_t(i)] = restoreDrafts && m.doc.fn[std::size_t(i)].def.name.isEmpty() ? draft : termsViewText(i);
    }
    if (view == 0)
        hasDrafts_ = false;
    peers_.menuChanged();
    emit changed();
}

// Shows or hides the row's graph and marks the field by its background. It calls findandget
// directly, so interval texts still being typed are not read.
void termform::swvis(int row)
{
    PlotModel &m = model_;
    if (row < 0 || row >= kRowCount)
        return;
    FunctionRow &r = m.doc.fn[std::size_t(row)];
    r.appearance.visible = !r.appearance.visible;
    fnamBackColor[std::size_t(row)] = r.appearance.visible ? kWindowColour : kHiddenRowColour;
    if (!r.def.name.isEmpty())
        findandget(0);
    emit changed();
}

// A named y-part leads to its x-part: with the x-part in row 1 and the y-part in row 2, row 2
// gives 1. Any other row, or a y-part without a shown partner, gives itself.
int termform::popupRowFor(int row) const
{
    const PlotModel &m = model_;
    const FunctionRow &r = m.doc.fn[std::size_t(row)];
    if (!r.def.isYPart() || r.def.name.isEmpty())
        return row;
    // The curve's x-part, wherever it stands: the check paired them.
    for (int i = 0; i <= m.doc.lastRow; ++i)
        if (m.doc.fn[std::size_t(i)].def.isXPartOf(row) && rowShown[std::size_t(i)])
            return i;
    return row;
}

// With lastFocusRow_ set beforehand, fnam_GotFocus takes the arriving focus for a return to the
// same row and leaves early. It then saves no text either, which is why savedText is set here. The
// row must be a valid index.
void termform::focusRow(int row)
{
    // The editor hands the focus on itself: no apply when it arrives.
    lastFocusRow_ = row;
    savedText = fnam[std::size_t(row)];
    emit focusRequested(row);
}

// Leaves the height alone, which follows from the rows in fitheight.
void termform::place(double left, double top, double width)
{
    window.left = left;
    window.top = top;
    window.width = width;
    emit placed();
}

} // namespace lorimund
