/*
 * Keeps the ranges of x, y and the curve parameter, under the indices 0, 1 and 2 throughout. von
 * and bis hold formulas, nvon and nbis plain numbers. vonbis() takes either kind over: it cleans
 * the formulas, has everything interpreted, lets vonenter() check and store each range, and
 * redraws. In the other direction updateall() writes the document's ranges into the number boxes.
 * The sampling bounds of single rows become node or parameter ranges in checkdef() and
 * checkdef2(), and the lower limits of integrals are kept within the range that applies.
 */
#include "core/terms/interform.h"

#include "core/model/integral.h"

#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/model/row_terms.h"
#include "evaluator/evaluator.h"

#include <QScopedValueRollback>

#include <cmath>
#include <limits>
#include <utility>

namespace lorimund {

namespace {
// Starts with the colon because the label of the row is put in front of it.
const QString kTooWide = QStringLiteral(": Bereich zu groß!");
}

namespace {
// Characters the formula boxes never keep (they have no meaning in a bound).
QString stripBoxText(QString text)
{
    static const QString junk = QStringLiteral("#~\"§$´`° ");
    // Blanks go too, so "- 5" is kept as "-5".
    for (const QChar c : junk)
        text.remove(c);
    return text;
}

} // namespace

// The colon is replaced after the translation, so "1:2" reaches the evaluator as "1/2".
QString interform::evaluatorForm(const QString &box) const
{
    // The boxes take the notation of the formula rows: decimal comma, ";" between
    // arguments, ":" for division.
    return translate(model_, box, false).replace(QLatin1Char(':'), QLatin1Char('/'));
}

interform::interform(PlotModel &model, Evaluator &evaluator, IntervalPeers &peers)
    : model_(model), ev_(evaluator), peers_(peers)
{
    window.caption = caption();
    Label4 = {QStringLiteral("x-Bereich"), QStringLiteral("y-Bereich"), QStringLiteral("Kurven- parameter- bereich"),
              QStringLiteral("Werte aus unteren Zeilen übernehmen?")};
    // The captions repeat the numbers that Command1_Click() and standardRange() fill in, so the
    // three places have to be changed together.
    Command1 = {QStringLiteral("[ - 5 ; 5 ]"), QStringLiteral("[ - 5 ; 5 ]"), QStringLiteral("[ 0 ; 10 ]")};
}

void interform::setStatus(const QString &text, std::uint32_t colour)
{
    // A failure is recognised by its colour alone. A message in another colour, or one sent
    // straight to showerror(), does not mark the take-over as failed.
    if (inBatch_ && colour == kErrorColour)
        batchFailed_ = true;
    showerror(text, colour);
}

void interform::showerror(const QString &text, std::uint32_t colour)
{
    Label11 = text;
    Label11Colour = colour;
    emit changed();
}

void interform::updatex()
{
    const PlotModel &m = model_;
    if (window.visible) {
        nvon[0] = boundText(m.doc.xMin, m.doc.xLabelFormat);
        nbis[0] = boundText(m.doc.xMax, m.doc.xLabelFormat);
        emit changed();
    }
    // Runs for a hidden window too, because the integral limits belong to the document and not to
    // the boxes.
    updatestamm();
}

void interform::updatey()
{
    const PlotModel &m = model_;
    if (!window.visible)
        return;
    nvon[1] = boundText(m.doc.yMin, m.doc.yLabelFormat);
    nbis[1] = boundText(m.doc.yMax, m.doc.yLabelFormat);
    emit changed();
}

// Fills its boxes even while the window is hidden, unlike updatex() and updatey().
void interform::updatet()
{
    const PlotModel &m = model_;
    nvon[2] = numberText(m.doc.tMin);
    nbis[2] = numberText(m.doc.tMax);
    emit changed();
}

void interform::updateall()
{
    updatex();
    updatey();
    updatet();
}

void interform::updatestamm()
{
    PlotModel &m = model_;
    // While busy is 1, vonenter() reads the number boxes instead of the formulas. The guard puts
    // the old value back on leaving, however deep the calls are nested.
    const QScopedValueRollback busy(m.session.busy, std::int16_t(1));
    for (int row = 0; row <= m.doc.lastRow; ++row)
        updateLimitWindow(row);
}

// Pulls a row's lower limit into its allowed range and passes value and range to its slider
// window. With a range from -5 to 5 a limit of 7 becomes 5, one of -9 becomes -5, and 2 stays.
// Rows without a name or without an integral term are left alone.
void interform::updateLimitWindow(int row)
{
    PlotModel &m = model_;
    FunctionRow &r = m.doc.fn[row];
    RowTerms &t = m.derived.fn[row];
    if (r.def.name.isEmpty() || t.intTerm.isEmpty())
        return;
    const LimitRange range = integralLimitRange(m, row);
    if (r.def.integralFrom < range.lo)
        r.def.integralFrom = range.lo;
    else if (r.def.integralFrom > range.hi)
        r.def.integralFrom = range.hi;
    peers_.setSliderRange(row, r.def.integralFrom, range.lo, range.hi);
}

// Empties the texts only. The ranges in the document, the number boxes and the handles of the
// parsed formulas keep their values; the handles change with the next parseFormulas().
void interform::clrvb()
{
    for (int k = 0; k < 3; ++k) {
        von[k].clear();
        bis[k].clear();
    }
    model_.doc.intervalFormulaText.clear();
    emit changed();
}

// Just stores the text; it takes effect with the next vonbis(). An index outside 0 to 2 is
// ignored.
void interform::setVon(int k, const QString &text)
{
    if (k >= 0 && k < 3)
        von[k] = text;
}

void interform::setBis(int k, const QString &text)
{
    if (k >= 0 && k < 3)
        bis[k] = text;
}

// Takes over all three rows. A row that fails keeps its old range while the others are still
// stored, and the redraw and the change notice follow in either case.
void interform::vonbis(int mode)
{
    setStatus(QStringLiteral("O.k."), kButtonFace);
    for (int k = 0; k < 3; ++k) {
        von[k] = stripBoxText(von[k]);
        bis[k] = stripBoxText(bis[k]);
    }
    // The collected text and the parsed handles must match the cleaned boxes, so both steps come
    // after the cleaning and before vonenter() evaluates.
    makedtxt();
    peers_.interpretAll();
    {
        // The flag covers just the three rows; it falls back before the redraw, so messages set
        // from there on no longer count towards the take-over.
        const QScopedValueRollback batch(inBatch_, true);
        batchFailed_ = false;
        for (int k = 0; k < 3; ++k)
            vonenter(k, mode);
        // Cleared again, or a later vonenter() called on its own would be kept from showing
        // "O.k.".
        batchFailed_ = false;
    }
    peers_.redraw();
    peers_.entryChanged(PlotChange::edit(QStringLiteral("Intervalle ändern")));
    emit changed();
}

// The number of steps across which row k's range is spread. A width of 9000 twips at 15 twips per
// pixel gives 600. The divisor and the result are both at least 1, so a window without a size
// causes no division by zero here or in vonenter().
double interform::columnsOf(int k) const
{
    const PlotModel &m = model_;
    double pixels = 0;
    if (k == 0)
        pixels = peers_.graphPicWidth() / std::max<int>(1, m.session.twipsPerPixelX);
    else if (k == 1)
        pixels = peers_.graphPicHeight() / std::max<int>(1, m.session.twipsPerPixelY);
    else
        pixels = 20000; // the most sampling intervals a curve can have
    return std::max(1.0, pixels);
}

// Reads, checks and stores the range of one row. All the checks come before the first write to the
// document, so a failing row leaves both its old bounds in place.
void interform::vonenter(int k, int mode)
{
    if (k < 0 || k > 2)
        return;
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    double lo = 0;
    double hi = 0;
    if (mode < 1 && m.session.busy != 1) {
        // A negative handle stands for an empty box: the row keeps its range without a message. 0
        // stands for an unreadable formula; it is not evaluated but replaced by NaN, which leads
        // to the error below.
        if (m.derived.intervalExpr[k] < 0)
            return;
        // A bound that is no finite number is as useless as an unreadable one.
        lo = m.derived.intervalExpr[k] == 0 ? std::numeric_limits<double>::quiet_NaN()
                                            : ev.evEvaluate(m.derived.intervalExpr[k]);
        if (m.derived.intervalExpr[k] == 0 || ev.evGetError() != 0 || !std::isfinite(lo)) {
            // The evaluator remembers its error, so it is cleared before the next formula is
            // tried.
            clearError(ev);
            setStatus(Label4[k] + QStringLiteral(": UntereGrenze unverständlich!"), kErrorColour);
            return;
        }
        if (m.derived.intervalExprAlt[k] < 0)
            return;
        hi = m.derived.intervalExprAlt[k] == 0 ? std::numeric_limits<double>::quiet_NaN()
                                               : ev.evEvaluate(m.derived.intervalExprAlt[k]);
        if (m.derived.intervalExprAlt[k] == 0 || ev.evGetError() != 0 || !std::isfinite(hi)) {
            clearError(ev);
            setStatus(Label4[k] + QStringLiteral(": Obere Grenze unverständlich!"), kErrorColour);
            return;
        }
        // Two finite bounds can still lie too far apart: from -1e308 to 1e308 the difference
        // overflows to infinity.
        if (!std::isfinite(hi - lo)) {
            setStatus(Label4[k] + kTooWide, kErrorColour);
            return;
        }
    } else {
        // A row whose numbers were never shown (the window was hidden) has nothing to take.
        if (nvon[k].trimmed().isEmpty() || nbis[k].trimmed().isEmpty())
            return;
        // Both boxes are read before either is judged. If both are wrong, the message names the
        // lower bound.
        const auto a = finiteNumberOf(ev, nvon[k]);
        const auto b = finiteNumberOf(ev, nbis[k]);
        if (!a || !b || !std::isfinite(*b - *a)) {
            setStatus(Label4[k] + (!a   ? QStringLiteral(": UntereGrenze unverständlich!")
                                   : !b ? QStringLiteral(": Obere Grenze unverständlich!")
                                        : kTooWide),
                      kErrorColour);
            return;
        }
        lo = *a;
        hi = *b;
    }
    // Bounds in the wrong order are accepted: 5 and -5 give the range from -5 to 5.
    if (lo > hi)
        std::swap(lo, hi);
    // Bounds so close that the pixel columns would share their x values are as
    // useless as equal ones: the mapping would divide by (almost) nothing.
    // Divided, not multiplied, so that ranges near the largest doubles do not overflow;
    // the floor keeps the scale factor of the mapping (twips per unit) finite.
    const double scale = std::max(std::abs(lo), std::abs(hi));
    // From -5 to 5 over 600 columns this is about 0.0167, far above the threshold of 5 *
    // kResolution, about 9e-15. From 1e15 to 1e15 + 1 it is about 0.0017 while the threshold is
    // about 1.8, so that range is refused.
    const double perColumn = (hi - lo) / std::max(1.0, columnsOf(k));
    constexpr double kResolution = 8 * std::numeric_limits<double>::epsilon();
    if (!(perColumn > scale * kResolution) || !(perColumn > 1e-290) || hi == lo) {
        setStatus(Label4[k] + QStringLiteral(": Grenzen müssen verschieden sein!"), kErrorColour);
        return;
    }
    // Within one take-over a failing row keeps its message over the rows that pass.
    if (!batchFailed_)
        setStatus(QStringLiteral("O.k."), kButtonFace);
    if (k == 0) {
        m.doc.xMin = lo;
        m.doc.xMax = hi;
    } else if (k == 1) {
        m.doc.yMin = lo;
        m.doc.yMax = hi;
    } else {
        m.doc.tMin = lo;
        m.doc.tMax = hi;
    }
    // The stored numbers go back into the boxes, so formulas appear there as values and swapped
    // bounds in rising order.
    showBounds(k, lo, hi);
    peers_.rescale();
    // The y range has no part in the integral limits; the other two ranges can move them.
    if (k != 1)
        updatestamm();
}

void interform::showBounds(int k, double lo, double hi)
{
    nvon[k] = numberText(lo);
    nbis[k] = numberText(hi);
    emit changed();
}

// Fills one row but takes over all three, so what stands in the other rows' number boxes is read
// as well.
void interform::Command1_Click(int k)
{
    if (k < 0 || k > 2)
        return;
    nvon[k] = numberText(k == 2 ? 0 : -5);
    nbis[k] = numberText(k == 2 ? 10 : 5);
    vonbis(1);
}

void interform::Command2_Click()
{
    // Saved before vonbis() overwrites the ranges, so that the history holds the old view.
    model_.pushZoomHistory();
    vonbis(0);
}

void interform::Command3_Click(int button)
{
    // Button 2 asks for mode 2, any other button for mode 1.
    einszueins(button == 2 ? 2 : 1);
}

void interform::Command6_Click()
{
    window.visible = false;
    emit changed();
}

void interform::showWindow()
{
    // Set before updateall(), since updatex() and updatey() fill their boxes only for a visible
    // window.
    window.visible = true;
    updateall();
    ++window.raiseCount;
    emit changed();
}

void interform::standardRange()
{
    for (int k = 0; k < 3; ++k) {
        nvon[k] = numberText(k == 2 ? 0 : -5);
        nbis[k] = numberText(k == 2 ? 10 : 5);
    }
    vonbis(1);
}

// Gives both axes the same length per unit by changing one range about its middle. In a picture
// 6000 wide and 3000 high with x and y from -5 to 5, mode 1 makes the y range 0.5 * 10 = 5 long,
// from -2.5 to 2.5.
void interform::einszueins(int mode)
{
    PlotModel &m = model_;
    m.pushZoomHistory();
    const double h = peers_.graphPicHeight();
    const double w = peers_.graphPicWidth();
    // A picture without a size would divide by zero, so the ranges then stay; the steps after this
    // block run all the same.
    if (h > 0 && w > 0) {
        if (mode == 1) {
            const double oldWidth = m.doc.yMax - m.doc.yMin;
            const double newWidth = h / w * (m.doc.xMax - m.doc.xMin);
            m.doc.yMin = m.doc.yMin + (oldWidth - newWidth) / 2;
            // Built on the lower bound just moved, so the two lines cannot change places.
            m.doc.yMax = m.doc.yMin + newWidth;
        } else if (mode == 2) {
            const double oldWidth = m.doc.xMax - m.doc.xMin;
            const double newWidth = w / h * (m.doc.yMax - m.doc.yMin);
            m.doc.xMin = m.doc.xMin + (oldWidth - newWidth) / 2;
            m.doc.xMax = m.doc.xMin + newWidth;
        }
    }
    peers_.rescale();
    // Also refits the integral limits, which must be done before the redraw.
    updateall();
    peers_.redraw();
    peers_.entryChanged(PlotChange::view());
}

// Notes in each parameter's slider state which rows use it, one bit per row. A parameter used in
// the y row has bit 2: a state of 4 becomes 6, and returns to 4 when the formula no longer needs
// it. Bits above the lowest three are not touched.
void interform::checkp()
{
    PlotModel &m = model_;
    // Walk the name-to-slot map ":name,slot:name,slot:".
    const QStringList entries = m.derived.paramIndex.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (int k = 0; k < 3; ++k) {
        // Joined by a plus sign, both bounds are covered by one question to the interpreter.
        const QString s = evaluatorForm(von[k]) + QLatin1Char('+') + evaluatorForm(bis[k]);
        for (const QString &entry : entries) {
            // The slot number follows the last comma: "a,3" gives slot 3. Entries without a comma,
            // without a number or with a slot outside the table are skipped.
            const int comma = entry.lastIndexOf(QLatin1Char(','));
            if (comma < 0)
                continue;
            bool ok = false;
            const int slot = entry.mid(comma + 1).toInt(&ok);
            if (!ok || slot < 0 || slot >= kSlotCount)
                continue;
            const int bit = 1 << k;
            const bool uses = peers_.usesParam(s, slot);
            const int state = peers_.sliderState(slot);
            peers_.setSliderState(slot, uses ? (state | bit) : (state & ~bit));
        }
    }
}

// Leaves one handle for each box: -1 for a blank box, 0 for one that cannot be read, and a
// positive number for a formula ready to evaluate. vonenter() relies on these three cases.
void interform::parseFormulas()
{
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    for (int k = 0; k < 3; ++k) {
        const auto parse = [this, &ev](const QString &box) -> std::int32_t {
            if (QString(box).remove(QLatin1Char(' ')).isEmpty())
                return -1;
            const QString text = evaluatorForm(box);
            const Evaluator::Handle h = text.isEmpty() ? 0 : ev.evParse(utf8(text));
            // The 0 already records the failure. An error left standing would be taken by a later
            // check for the failure of another formula.
            clearError(ev);
            return h > 0 ? h : 0;
        };
        m.derived.intervalExpr[k] = parse(von[k]);
        m.derived.intervalExprAlt[k] = parse(bis[k]);
    }
    checkp();
}

// Joins every bound in use, each in brackets and empty ones left out. One row from 0 to a, with x
// from -5 to 5 and the other boxes empty, gives "(0)(a)(-5)(5)". The rows come first, then the
// boxes for x, y and the curve parameter.
void interform::makedtxt()
{
    PlotModel &m = model_;
    QString text;
    const auto add = [&text](const QString &part) {
        if (!part.isEmpty())
            text += QLatin1Char('(') + part + QLatin1Char(')');
    };
    for (int row = 0; row <= m.doc.lastRow; ++row) {
        add(translate(m, m.doc.fn[row].sampling.lowerBound, false));
        add(translate(m, m.doc.fn[row].sampling.upperBound, false));
    }
    for (int k = 0; k < 3; ++k) {
        add(evaluatorForm(von[k]));
        add(evaluatorForm(bis[k]));
    }
    m.doc.intervalFormulaText = text;
}

// Returns 0 both for a failure and for a true zero, so the caller must look at ok, which may not
// be null. An empty bound counts as a failure.
double interform::boundValue(const QString &bound, bool *ok)
{
    Evaluator &ev = ev_;
    const QString a = translate(model_, bound, false).remove(QLatin1Char(' '));
    *ok = false;
    if (a.isEmpty())
        return 0;
    const Evaluation r = evaluate(ev, a);
    if (!r.ok())
        return 0;
    *ok = true;
    return r.value;
}

// Turns a row's bounds into node indices within the x range. With xMin -5, a step of 0.01 and 1000
// nodes, a bound of -2 gives index 300, while 7 gives 1200 and is cut to 1000. The row's step and
// the session's node count must be set before. Indices stay doubles and may fall between two
// nodes.
void interform::checkdef(int row)
{
    if (row < 0 || row >= kRowCount)
        return;
    PlotModel &m = model_;
    const FunctionRow &r = m.doc.fn[row];
    const double step = m.cache.fn[row].nodeStep;
    const double count = m.session.curNodeCount;
    const auto indexOf = [&](const QString &bound, double fallback) {
        bool ok = false;
        const double value = boundValue(bound, &ok);
        if (!ok)
            return fallback;
        double index = (value - m.doc.xMin) / step;
        if (!(index >= 0))
            index = 0; // below the view, or no number at all
        else if (index > count)
            index = count;
        return index;
    };
    // A bound that is missing or unreadable leaves that side open: the first node on the left, the
    // last on the right.
    double first = indexOf(r.sampling.lowerBound, 0);
    double last = indexOf(r.sampling.upperBound, count);
    if (first > last)
        std::swap(first, last);
    m.cache.fn[row].nodeFrom = first;
    m.cache.fn[row].nodeTo = last;
    // Worked out from the limited index, not from the bound itself, so the x values stay within
    // the view too.
    m.cache.fn[row].nodeFromX = first * step + m.doc.xMin;
    m.cache.fn[row].nodeToX = last * step + m.doc.xMin;
    // One value for all rows, written anew by each call: 6000 twips over 400 nodes at 15 twips per
    // pixel make 1 pixel per node.
    m.cache.nodePixels = (peers_.graphPicWidth() / count) / std::max<int>(1, m.session.twipsPerPixelX);
}

// Sets the parameter range and the step of a row drawn as a curve. The bounds are not put in
// order: a row from 10 to 0 is run backwards, with a negative step.
void interform::checkdef2(int row)
{
    if (row < 0 || row >= kRowCount)
        return;
    PlotModel &m = model_;
    FunctionRow &r = m.doc.fn[row];
    // A polar row turns once by default, in the angle unit of the settings.
    const float unit = m.doc.settings.angleMode;
    // Mode 2 makes a full turn 360 and mode 3 makes it 400; any other mode counts in radians.
    const double turn = unit == 2 ? 360.0 : unit == 3 ? 400.0 : 2 * m.session.piValue;
    const double fromDefault = r.def.isPolar() ? 0.0 : m.doc.tMin;
    const double toDefault = r.def.isPolar() ? turn : m.doc.tMax;
    bool ok = false;
    const double from = boundValue(r.sampling.lowerBound, &ok);
    // A bound can evaluate without an error and still be infinite, so both tests are needed before
    // it replaces the default.
    r.sampling.tFrom = ok && std::isfinite(from) ? from : fromDefault;
    const double to = boundValue(r.sampling.upperBound, &ok);
    r.sampling.tTo = ok && std::isfinite(to) ? to : toDefault;
    // The lower-limit window of an integral in either part of the curve offers this range.
    if (r.def.isXPart() && (r.sampling.tFrom != limitRangeShown_[std::size_t(row)].lo ||
                            r.sampling.tTo != limitRangeShown_[std::size_t(row)].hi)) {
        // Remembers the range last offered, so a call with the same bounds leaves the slider
        // windows alone.
        limitRangeShown_[std::size_t(row)] = {r.sampling.tFrom, r.sampling.tTo};
        const QScopedValueRollback busy(m.session.busy, std::int16_t(1));
        updateLimitWindow(row);
        if (r.def.yPartRow() >= 0 && r.def.yPartRow() < kRowCount)
            updateLimitWindow(r.def.yPartRow());
    }
    peers_.setsteps();
    // The node count is read after setsteps(), with the new range in place. From 0 to 10 with 500
    // nodes the step is 0.02.
    m.cache.fn[row].nodeStep = (r.sampling.tTo - r.sampling.tFrom) / r.sampling.nodeCount;
}

} // namespace lorimund
