#include "core/graph/graphform.h"

#include "core/base/host.h"
#include "core/base/menu.h"
#include "core/base/menu_names.h"
#include "core/base/parallel.h"
#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/graph/overlay.h"
#include "core/graph/implicit.h"
#include "core/graph/parsed_terms.h"
#include "core/graph/quadrature.h"
#include "core/graph/scale.h"
#include "core/graph/stroke.h"
#include "core/model/plot_model.h"

#include <QHash>
#include <QScopedValueRollback>

#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lorimund {

namespace {
constexpr std::uint32_t kBlack = 0;
// Samples evaluated per block call of the evaluator.
constexpr int kBlock = 512;
// An integral function walks step by step from its lower limit only when that lies at
// most this many steps before the row's node range; a longer stretch is integrated
// adaptively up to just before the range (leapToNodeRange).
constexpr double kLeapSteps = 4096;
// Integrand values the adaptive integration of such a stretch may take; beyond that
// (an integrand oscillating over a very long stretch) nothing is drawn.
constexpr int kLeapEvaluations = 1 << 17;
// Accuracy of the integrated stretch, in pixels of the drawn value.
constexpr double kLeapPixels = 0.05;
// Extra places that refinement may evaluate in one redraw, over all rows.
constexpr int kRefineBudget = 1 << 16;
// At most about this many samples over all family members of one redraw; beyond it
// every member of a family is drawn with fewer samples.
constexpr double kFamilySampleBudget = 2e6;
const QString kNoPointsNote = QStringLiteral("Keine Punkte im sichtbaren Bereich: ");
// An equation row's grid: the side of a cell in pixels.
constexpr double kImplicitCell = 3;
const QString kFewerSamplesNote =
    QStringLiteral("Scharfunktionen mit weniger Stützstellen gezeichnet (höchstens 2 Millionen Werte je Bild)");
// A direction walks at most kLeapSteps plus a node range (16-bit node counts); a
// guard that is never reached.
constexpr int kMaxIntegralSteps = int(kLeapSteps) + 32768 + 16;
} // namespace

graphform::graphform(PlotModel &model, Evaluator &evaluator, Host &host, const MenuTree &menu, GraphPeers &peers)
    : model_(model), ev_(evaluator), host_(host), menu_(menu), peers_(peers), samplingThreads_(drawingThreads())
{
    state.caption = caption();
}

graphform::~graphform() = default;

bool graphform::checked(const char *item) const
{
    return menu_.isChecked(QString::fromLatin1(item));
}

bool graphform::keepNodeCount() const
{
    return model_.doc.keepNodeCount;
}

int graphform::twipsPerPixelX() const
{
    return model_.session.twipsPerPixelX;
}

int graphform::twipsPerPixelY() const
{
    return model_.session.twipsPerPixelY;
}

void graphform::setSurface(Canvas *surface)
{
    surface_ = surface;
    // While drawOnto has redirected the output, the target stays as it is; drawOnto goes back to
    // surface_ itself when it ends.
    if (emfMode == 0)
        drawDC_ = surface;
    // The snapshot was taken on the canvas in use until now, so it must not be asked for on the
    // new one.
    backImage_ = false;
    lastPrint_ = 0; // the next redraw draws everything
    if (surface)
        measureCells();
}

QString graphform::makemx(const QString &t) const
{
    // The term in brackets: a comparison or a logical operator binds weaker than "-".
    return QStringLiteral("xmu*((") + t + QStringLiteral(")-xmi)");
}

QString graphform::makemy(const QString &t) const
{
    return QStringLiteral("ymu*((") + t + QStringLiteral(")-ymi)");
}

void graphform::setX(double x)
{
    ev_.evSetVariable(model_.derived.varX, x);
}

void graphform::evalError()
{
    // A pending error has to be cleared after a row, or the error checks of the rows drawn later
    // would respond to it.
    clearError(ev_);
}

// ---------------------------------------------------------------- mapping

void graphform::rescale()
{
    PlotModel &m = model_;
    yRange = m.doc.yMax - m.doc.yMin;
    xRange = m.doc.xMax - m.doc.xMin;
    ymu = picHeight / yRange;
    xmu = picWidth / xRange;
    setsteps();
    ev_.evSetVariable(m.derived.varXmu, xmu);
    ev_.evSetVariable(m.derived.varXmi, m.doc.xMin);
    ev_.evSetVariable(m.derived.varYmu, ymu);
    ev_.evSetVariable(m.derived.varYmi, m.doc.yMin);
    xStep = gridStep(xRange, m.doc.settings.gridStepX, m.doc.settings.minLinesX, m.doc.settings.maxLinesX);
    yStep = gridStep(yRange, m.doc.settings.gridStepY, m.doc.settings.minLinesY, m.doc.settings.maxLinesY);
    m.doc.xLabelFormat = labelFormatFor(xStep, m.doc.settings.xDecimals);
    m.doc.yLabelFormat = labelFormatFor(yStep, m.doc.settings.yDecimals);
    backImage_ = false;
    lastPrint_ = 0; // a new view: the next redraw draws everything, keeping no picture of rows
}

void graphform::setsteps()
{
    PlotModel &m = model_;
    for (int row = 0; row < kRowCount; ++row) {
        FunctionRow &r = m.doc.fn[std::size_t(row)];
        if (r.def.term.contains(QLatin1String("fill")))
            r.sampling.nodeCount = toInt16(4 * picWidth / m.session.twipsPerPixelX);
        if (r.def.isFunction())
            m.cache.fn[std::size_t(row)].nodeStep = xRange / std::max<int>(1, r.sampling.nodeCount);
    }
}

double graphform::Form_Load(double outerHeight, double innerWidth, double innerHeight)
{
    // Adds the height of the frame (outer minus inner) to the inner width, which gives the outer
    // height at which the inner area is square: outer 500, inner 470 and width 600 give 630.
    return outerHeight - innerHeight + innerWidth;
}

void graphform::Form_Resize(double innerWidth, double innerHeight, double vScrollWidth, double hScrollHeight)
{
    // Whole twips; not limited to 16 bits, so that wide screens keep their full size.
    const double W = roundEven(innerWidth);
    const double H = roundEven(innerHeight);
    Picture1 = {0, 0, std::max(0.0, W - 50 - vScrollWidth), std::max(0.0, H - 450 - hScrollHeight)};
    VScroll1 = {Picture1.width + 30, 0, vScrollWidth, Picture1.height};
    HScroll1 = {0, Picture1.height + 30, Picture1.width, hScrollHeight};
    Label1 = {0, HScroll1.top + HScroll1.height + 30, Picture1.width,
              std::max(0.0, H - (HScroll1.top + HScroll1.height + 30))};
    Image1 = {VScroll1.left, HScroll1.top, vScrollWidth, hScrollHeight};
    Label2 = {VScroll1.left - 20, Label1.top + 60, vScrollWidth + 20, std::max(0.0, Label1.height - 60)};
    picWidth = Picture1.width;
    picHeight = Picture1.height;
    applyHeldScale();
    xClip = 2 * picWidth;
    yClip = 2 * picHeight;
    PlotModel &m = model_;
    if (!keepNodeCount()) {
        const QScopedValueRollback busy(m.session.busy, std::int16_t(1));
        const double n = picWidth / m.session.twipsPerPixelX;
        for (int row = 0; row < kRowCount; ++row) {
            m.doc.fn[std::size_t(row)].sampling.nodeCount = toInt16(n);
            setWert(kFirstNodeSlot + row, n + 1);
            peers_.setpar(kFirstNodeSlot + row, n + 1);
        }
    }
    emit surfaceResized();
    emit changed();
    rescale();
    redraw();
    if (checked(menu::mn_dock))
        peers_.relayout();
}

void graphform::move(double left, double top, double width, double height)
{
    state.left = left;
    state.top = top;
    state.width = width;
    state.height = height;
    emit placed();
}

void graphform::show()
{
    state.visible = true;
    // Counts up even when the window is already visible, so a repeated show can be told apart from
    // the one before.
    ++state.raiseCount;
    emit placed();
}

void graphform::hide()
{
    state.visible = false;
    emit placed();
}

void graphform::Form_Move(double left, double top)
{
    // Records the position without emitting placed, unlike move. A listener that answers placed by
    // moving a window, which then reports back here, therefore does not start a loop.
    state.left = left;
    state.top = top;
}

void graphform::Form_Size(double width, double height)
{
    state.width = width;
    state.height = height;
}

void graphform::Form_Visible(bool visible)
{
    state.visible = visible;
}

void graphform::HScroll1_Change(int value)
{
    scrlr(value);
}

void graphform::VScroll1_Change(int value)
{
    scrud(value);
}

// ---------------------------------------------------------------- pens and fonts

void graphform::makepens(int flags)
{
    PlotModel &m = model_;
    if (flags & 1) {
        for (int i = 0; i < kRowCount; ++i) {
            const auto slot = std::size_t(i);
            const std::int16_t set =
                m.doc.slotWidthOverride[slot] >= 0 ? m.doc.slotWidthOverride[slot] : m.doc.slotLineWidth[slot];
            const std::int16_t w = presentation_ ? std::int16_t(2 * std::max<int>(1, set)) : set;
            if (w != m.cache.penWidthCache[slot] ||
                std::int64_t(m.doc.colourTable[slot]) != m.cache.penColourCache[slot]) {
                DrawObject &o = objects_[slot];
                o.kind = DrawObject::Kind::Pen;
                o.pen = PenParams{std::max<int>(1, w), m.doc.colourTable[slot] & 0xFFFFFF, PenStyle::Solid, true};
                m.cache.gdiHandles[slot] = nextHandle_++;
                m.cache.penWidthCache[slot] = w;
                m.cache.penColourCache[slot] = m.doc.colourTable[slot];
            }
        }
    }
    if (flags & 2) {
        auto pen = [&](int index, int width, std::uint32_t colour) {
            DrawObject &o = objects_[std::size_t(index)];
            o.kind = DrawObject::Kind::Pen;
            o.pen = PenParams{std::max(1, width), colour & 0xFFFFFF, PenStyle::Solid, false};
            m.cache.gdiHandles[std::size_t(index)] = nextHandle_++;
        };
        auto font = [&](int index, int weight, int height) {
            DrawObject &o = objects_[std::size_t(index)];
            o.kind = DrawObject::Kind::Font;
            o.font = FontParams{QStringLiteral("Arial"), weight, height};
            m.cache.gdiHandles[std::size_t(index)] = nextHandle_++;
        };
        const int widths = presentation_ ? 2 : 1;
        const double fonts = presentation_ ? 1.5 : 1;
        pen(kGridPen, m.doc.settings.axisWidth - 1, m.doc.colourTable[kGridPen]);
        pen(kAxisPen, widths * m.doc.settings.axisWidth, kBlack);
        font(kNumberFont, 400, int(std::lround(fonts * m.doc.settings.numberFontSize)));
        font(kNameFont, 700, int(std::lround(fonts * m.doc.settings.nameFontSize)));
        font(kPointNameFont, 700, int(std::lround(fonts * m.doc.pointNameSize)));
        pen(kThinPen, 1, kBlack);
    }
}

void graphform::setPresentation(bool on)
{
    if (presentation_ == on)
        return;
    presentation_ = on;
    // Every row's pen is made anew at its new width.
    model_.cache.penWidthCache.fill(-1);
    makepens(3);
    fosize();
    refresh();
}

void graphform::leavePresentation()
{
    if (presentation_)
        emit presentationLeft();
}

void graphform::selectObject(int index)
{
    // An index outside the table, or an object that is neither pen nor font, leaves the canvas as
    // it is. Pens alone are remembered in selectedPen_, which drawPass uses to put the earlier pen
    // back.
    if (!drawDC_ || index < 0 || index >= kGdiHandleCount)
        return;
    const DrawObject &o = objects_[std::size_t(index)];
    if (o.kind == DrawObject::Kind::Pen) {
        drawDC_->setPen(o.pen);
        selectedPen_ = index;
    } else if (o.kind == DrawObject::Kind::Font) {
        drawDC_->setFont(o.font);
    }
}

void graphform::fosize()
{
    // The fonts have to be rebuilt first, as measureCells takes them from the object table.
    makepens(2);
    if (emfMode == 0)
        drawDC_ = surface_;
    measureCells();
}

void graphform::measureCells()
{
    Canvas *dc = drawDC_ ? drawDC_ : surface_;
    if (!dc)
        return;
    const int tpp = model_.session.twipsPerPixelY;
    for (int which : {1, 0}) {
        const DrawObject &o = objects_[std::size_t(which == 1 ? kNumberFont : kNameFont)];
        if (o.kind != DrawObject::Kind::Font)
            continue;
        dc->setFont(o.font);
        const TextSize s = dc->textExtent(QStringLiteral("0"));
        charHeight[std::size_t(which)] = s.height * tpp;
        charWidth[std::size_t(which)] = s.width * tpp;
    }
}

// ---------------------------------------------------------------- redraw

void graphform::refresh()
{
    // Drops both the kept picture and the print of the last pass. With lastPrint_ at 0,
    // changedParams reports no parameter changes, and that leads drawPass to draw everything.
    backImage_ = false;
    lastPrint_ = 0;
    if (surface_)
        surface_->discardSnapshot();
    redraw();
}

void graphform::redraw()
{
    if (model_.session.busy > 0)
        return;
    if (inRedraw_) {
        // Something inside a pass asked again: one more pass once this one is done.
        redrawAgain_ = true;
        return;
    }
    if (!drawDC_ || picWidth <= 0 || picHeight <= 0)
        return;
    redrawStarted();
    {
        const QScopedValueRollback inRedraw(inRedraw_, true);
        redrawAgain_ = false;
        drawPass();
        if (redrawAgain_) {
            redrawAgain_ = false;
            drawPass();
        }
    }
    if (!queuedMessage_.isEmpty() && !messagePosted_) {
        messagePosted_ = true;
        QMetaObject::invokeMethod(this, &graphform::showQueuedMessage, Qt::QueuedConnection);
    }
    if (drawDC_ == surface_)
        emit imageChanged();
}

std::size_t graphform::contentPrint() const
{
    const PlotModel &m = model_;
    std::size_t h = qHash(m.doc.familyParam);
    const auto mix = [&h](const auto &...v) { h = qHashMulti(h, v...); };
    for (std::size_t i = 0; i < m.doc.fn.size(); ++i) {
        const FunctionRow &r = m.doc.fn[i];
        const RowTerms &t = m.derived.fn[i];
        mix(r.def.name, t.fTerm, t.calledTerms, r.def.curvePartner, t.usesFamilyParam, r.def.familyAllowed);
        mix(r.sampling.lowerBound, r.sampling.upperBound);
        mix(r.appearance.visible, r.appearance.lineWidth, r.appearance.colourSlot, r.appearance.lineStyle);
    }
    for (const ParamVariable &p : m.derived.params)
        mix(p.paramName, p.paramHandle);
    for (std::uint32_t c : m.doc.colourTable)
        mix(c);
    for (int i = 0; i < kRowCount; ++i)
        mix(m.doc.slotLineWidth[std::size_t(i)], m.doc.slotWidthOverride[std::size_t(i)]);
    mix(m.doc.settings.familyCount, m.doc.settings.familyStep, m.doc.lastRow, m.doc.linesVisible, m.doc.pointsFlags);
    mix(m.doc.linesText, m.doc.pointsText, m.doc.intervalFormulaText);
    for (const char *name :
         {menu::mn_smooth, menu::mn_asyvis, menu::mn_puvis, menu::mn_trapez, menu::mn_xpi, menu::mn_famshade})
        if (const MenuItem *item = menu_.find(QLatin1String(name)))
            mix(item->isChecked());
    return h;
}

graphform::SlotSet graphform::changedParams()
{
    const PlotModel &m = model_;
    const std::size_t print = contentPrint();
    SlotSet changed;
    const bool same = print == lastPrint_;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const double v = m.doc.params[std::size_t(slot)].paramValue;
        double &last = lastValues_[std::size_t(slot)];
        if (same && v != last && !(std::isnan(v) && std::isnan(last)))
            changed.set(std::size_t(slot));
        last = v;
    }
    lastPrint_ = print;
    // Something besides parameter values changed: everything is drawn anew.
    return same ? changed : SlotSet();
}

void graphform::drawPass()
{
    PlotModel &m = model_;
    // The mapping variables may have been defined anew since the last rescale.
    ev_.evSetVariable(m.derived.varXmu, xmu);
    ev_.evSetVariable(m.derived.varXmi, m.doc.xMin);
    ev_.evSetVariable(m.derived.varYmu, ymu);
    ev_.evSetVariable(m.derived.varYmi, m.doc.yMin);
    refineBudget_ = kRefineBudget;
    // The kept samples of the last pass make room for this one's (their memory stays).
    for (DrawnSamples &d : drawn_) {
        for (DrawnSamples::Member &member : d.members)
            spareSamples_.push_back(std::move(member));
        d.members.clear();
    }
    const double tMinBefore = m.doc.tMin;
    const double tMaxBefore = m.doc.tMax;
    fewerSamples_ = false;
    noPoints_.clear();
    const int savedPen = selectedPen_;
    const SlotSet changed = changedParams();
    if (emfMode != 0 || changed.none()) {
        helpline();
        drawContent(Layer::All);
    } else {
        // While parameters change, everything that does not use them comes from one
        // picture, made when they started changing.
        if (!(backImage_ && cacheParams_.any() && (changed & ~cacheParams_).none() && drawDC_->restoreSnapshot())) {
            helpline();
            // Everything from the first changing row on is drawn on top, in the order of
            // a full drawing: rows, lines, points. So a later row stays over a changing one.
            bool changing = false;
            for (int i = 0; i < kRowCount; ++i) {
                const FunctionRow &r = m.doc.fn[std::size_t(i)];
                // A y-part is drawn with its x-part.
                const bool drawn =
                    !m.derived.fn[std::size_t(i)].fTerm.isEmpty() && r.appearance.visible && !r.def.isYPart();
                changing = changing || (drawn && rowUsesParams(i, changed));
                onTop_[std::size_t(i)] = changing;
            }
            linesOnTop_ = changing;
            pointsOnTop_ = false;
            for (int slot = 0; slot < kSlotCount; ++slot) {
                if (!changed.test(std::size_t(slot)))
                    continue;
                linesOnTop_ = linesOnTop_ || peers_.linesUse(slot);
                pointsOnTop_ = pointsOnTop_ || peers_.pointsUse(slot);
            }
            pointsOnTop_ = pointsOnTop_ || linesOnTop_;
            drawContent(Layer::Unchanged);
            drawDC_->takeSnapshot();
            backImage_ = true;
            cacheParams_ = changed;
        }
        drawContent(Layer::Changing);
    }
    selectObject(savedPen);
    drawDC_->flush();
    // A curve with its own t interval leaves it as the shared one, which the next curve
    // without one is drawn over: the interval window shows that range.
    if (m.doc.tMin != tMinBefore || m.doc.tMax != tMaxBefore)
        peers_.updatet();
    // The status line says when families were drawn with fewer samples.
    // The status line says when families were drawn with fewer samples, or an equation
    // holds nowhere in the view; it forgets what an earlier redraw said.
    const QString note = fewerSamples_ ? kFewerSamplesNote
                         : noPoints_.isEmpty()
                             ? QString()
                             : kNoPointsNote + noPoints_;
    const bool ownNote = Label1Text == kFewerSamplesNote || Label1Text.startsWith(kNoPointsNote);
    if (emfMode == 0 && Label1Text != note && (!note.isEmpty() || ownNote)) {
        Label1Text = note;
        emit this->changed();
    }
}

void graphform::drawContent(Layer layer)
{
    PlotModel &m = model_;
    const auto wanted = [layer](bool onTop) { return layer == Layer::All || (layer == Layer::Changing) == onTop; };
    const int last = std::min<int>(m.doc.lastRow, kRowCount - 1);
    const int fp = m.doc.familyParam;
    const auto hasFamily = [&](std::size_t row) {
        return m.derived.fn[row].usesFamilyParam && m.doc.fn[row].def.familyAllowed && fp >= 0 && fp < kSlotCount;
    };
    // The samples of every family member of the whole picture, whichever layer this is,
    // so that a parameter redraw draws what a full one does.
    double familySamples = 0;
    for (int i = 0; i <= last; ++i) {
        const auto row = std::size_t(i);
        const FunctionRow &r = m.doc.fn[row];
        if (!m.derived.fn[row].fTerm.isEmpty() && r.appearance.visible && !r.def.isYPart() && hasFamily(row))
            familySamples +=
                (std::max(0, int(m.doc.settings.familyCount)) + 1.0) * (std::max<int>(1, r.sampling.nodeCount) + 1.0);
    }
    const double share = familySamples > kFamilySampleBudget ? kFamilySampleBudget / familySamples : 1;
    fewerSamples_ = fewerSamples_ || share < 1;
    if (layer != Layer::Unchanged)
        peers_.drawAreas();
    for (int i = 0; i <= last; ++i) {
        const auto row = std::size_t(i);
        FunctionRow &r = m.doc.fn[row];
        RowNodes &nodes = m.cache.fn[row];
        if (m.derived.fn[row].fTerm.isEmpty() || !r.appearance.visible || !wanted(onTop_[row]))
            continue;
        const bool family = hasFamily(row);
        const std::int16_t nodeCount = r.sampling.nodeCount;
        const double nodeStep = nodes.nodeStep;
        if (family && share < 1) {
            const int full = std::max<int>(1, nodeCount);
            const int fewer = std::clamp(int((full + 1) * share) - 1, 1, full);
            r.sampling.nodeCount = std::int16_t(fewer);
            nodes.nodeStep = nodeStep * full / fewer;
        }
        // "Scharkurven abgestuft färben": the members in shades of the row's colour.
        shadeCount_ = family && checked(menu::mn_famshade) ? std::max<int>(0, m.doc.settings.familyCount) : 0;
        const int kind = drawRow(i);
        if (kind != 0 && family) {
            const double base = m.doc.params[std::size_t(fp)].paramValue;
            const std::vector<MemberSamples> members =
                kind == 1 ? sampleMembers(i, fp, base) : std::vector<MemberSamples>();
            for (int j = 1; j <= m.doc.settings.familyCount; ++j) {
                setWert(fp, base + j * m.doc.settings.familyStep);
                if (shadeCount_ > 0)
                    shadeMember(j);
                presampled_ = members.empty() ? nullptr : &members[std::size_t(j - 1)];
                drawRowAgain(i, kind);
                presampled_ = nullptr;
            }
            setWert(fp, base);
        }
        if (shadeCount_ > 0)
            selectObject(std::clamp<int>(r.appearance.colourSlot, 0, kRowCount - 1));
        shadeCount_ = 0;
        r.sampling.nodeCount = nodeCount;
        nodes.nodeStep = nodeStep;
    }
    if (m.doc.linesVisible && wanted(linesOnTop_))
        peers_.interprete();
    if (m.doc.pointsFlags != 0 && wanted(pointsOnTop_))
        peers_.drawpoints();
    // The answers move with every parameter: drawn with what changes.
    if (layer != Layer::Unchanged)
        peers_.drawMarks();
}

bool graphform::rowUsesParams(int i, const SlotSet &set) const
{
    const PlotModel &m = model_;
    const FunctionRow &r = m.doc.fn[std::size_t(i)];
    // The row and, for a curve, its y-part: terms (with the functions they call) and
    // display intervals, the lower limit of an integral function and the node count.
    std::vector<int> parts{i};
    if (r.def.isXPart() && r.def.yPartRow() < kRowCount)
        parts.push_back(r.def.yPartRow());
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!set.test(std::size_t(slot)))
            continue;
        for (int k : parts) {
            const FunctionRow &d = m.doc.fn[std::size_t(k)];
            const RowTerms &dt = m.derived.fn[std::size_t(k)];
            if ((slot == kFirstIntegralSlot + k && dt.isIntegral()) || slot == kFirstNodeSlot + k)
                return true;
            if (slot == m.doc.familyParam && dt.usesFamilyParam && d.def.familyAllowed)
                return true;
            for (const QString *t : {&dt.fTerm, &dt.calledTerms, &d.sampling.lowerBound, &d.sampling.upperBound})
                if (textUsesParam(m, *t, slot))
                    return true;
        }
    }
    return false;
}

// The middles of the intervals before the samples of one block (node positions ks,
// values ty) that the chord test of smoothing needs: not where the graph bends by less
// than the tolerance over the samples on both sides, as a chord then departs from it
// by a few hundredths of a pixel. Their indexes and places go to at and places, the
// others' middles are NaN; before1 and before2 carry the last two values to the next
// block. Returns how many are wanted.
int graphform::middlesWanted(const double *ty, const double *ks, int n, double &before1, double &before2,
                             const MiddlePlaces &where, int *at, double *places, double *mid)
{
    int wanted = 0;
    for (int j = 0; j < n; ++j) {
        const double a = j >= 2 ? ty[j - 2] : j == 1 ? before1 : before2;
        const double b = j >= 1 ? ty[j - 1] : before1;
        const double d = j + 1 < n ? ty[j + 1] : std::nan("");
        const double bend = a - 2 * b + ty[j], bendNext = b - 2 * ty[j] + d;
        if (std::fabs(bend) <= where.bendLimit && std::fabs(bendNext) <= where.bendLimit) {
            mid[j] = std::nan("");
            continue;
        }
        at[wanted] = j;
        places[wanted++] = where.xMin + (ks[j] - 0.5) * where.step;
    }
    if (n >= 2) {
        before2 = ty[n - 2];
        before1 = ty[n - 1];
    } else if (n == 1) {
        before2 = before1;
        before1 = ty[0];
    }
    return wanted;
}

graphform::MiddlePlaces graphform::midPlaces() const
{
    return MiddlePlaces{Stroke::kTolerance * double(model_.session.twipsPerPixelY), model_.doc.xMin, curStep};
}

std::vector<graphform::MemberSamples> graphform::sampleMembers(int i, int familyParam, double base)
{
    PlotModel &m = model_;
    const int count = m.doc.settings.familyCount;
    const ParamVariable &param = m.derived.params[std::size_t(familyParam)];
    if (samplingThreads_ <= 1 || count < 1 || param.paramHandle <= 0)
        return {};
    ParsedTerms terms(ev_);
    setX(0);
    const Evaluator::Handle h = terms.parse(makemy(m.derived.fn[std::size_t(i)].fTerm));
    if (h <= 0)
        return {};
    // A row whose samples "Untersuchen" keeps is sampled in world units and mapped to
    // twips as drawf maps them.
    const Evaluator::Handle world = peers_.keepSamples(i) ? terms.parse(m.derived.fn[std::size_t(i)].fTerm) : 0;
    if (peers_.keepSamples(i) && world <= 0)
        return {};
    const double yScale = ymu, yMin = m.doc.yMin;
    // The places drawf samples, computed as it computes them, in its blocks.
    std::vector<double> ks, xs;
    const double lo = m.cache.fn[std::size_t(i)].nodeFrom, hi = m.cache.fn[std::size_t(i)].nodeTo;
    for (double k = lo; k <= hi; k += 1) {
        ks.push_back(k);
        xs.push_back(m.doc.xMin + k * curStep);
    }
    const int total = int(xs.size());
    const bool middles = refining();
    const MiddlePlaces where = midPlaces();
    std::vector<MemberSamples> members(static_cast<std::size_t>(count));
    const double step = m.doc.settings.familyStep;
    const Evaluator::Handle x = m.derived.varX, fixed = param.paramHandle;
    // Each member reads its own value of the family parameter; nothing of the
    // evaluator changes while the threads evaluate.
    parallelFor(count, samplingThreads_, [&](int j) {
        thread_local Evaluator::BlockBuffers buffers;
        MemberSamples &member = members[std::size_t(j)];
        const double value = base + (j + 1) * step;
        member.ty.resize(std::size_t(total));
        if (world > 0) {
            member.world.resize(std::size_t(total));
            ev_.evEvaluateBlockFixing(world, x, xs.data(), member.world.data(), total, fixed, value, buffers);
            for (int k = 0; k < total; ++k)
                member.ty[std::size_t(k)] = yScale * (member.world[std::size_t(k)] - yMin);
        } else {
            ev_.evEvaluateBlockFixing(h, x, xs.data(), member.ty.data(), total, fixed, value, buffers);
        }
        if (!middles)
            return;
        member.mid.resize(std::size_t(total));
        double before1 = std::nan(""), before2 = std::nan("");
        std::vector<int> at(static_cast<std::size_t>(kBlock));
        std::vector<double> places(static_cast<std::size_t>(kBlock));
        for (int first = 0; first < total; first += kBlock) {
            const int n = std::min(kBlock, total - first);
            double *mid = member.mid.data() + first;
            const int wanted = middlesWanted(member.ty.data() + first, ks.data() + first, n, before1, before2,
                                                 where, at.data(), places.data(), mid);
            ev_.evEvaluateBlockFixing(h, x, places.data(), places.data(), wanted, fixed, value, buffers);
            for (int w = 0; w < wanted; ++w)
                mid[at[std::size_t(w)]] = places[std::size_t(w)];
        }
    });
    return members;
}

// Draws row i as the redraw's row step; returns how it was drawn (0 not at all,
// 1 function, 2 integral function, 3 curve, 4 integral function in curve mode).
int graphform::drawRow(int i)
{
    PlotModel &m = model_;
    const auto row = std::size_t(i);
    const FunctionRow &r = m.doc.fn[row];
    const int slot = std::clamp<int>(r.appearance.colourSlot, 0, kRowCount - 1);
    selectObject(slot);
    curColour = m.doc.colourTable[std::size_t(slot)] & 0xFFFFFF;
    if (shadeCount_ > 0)
        shadeMember(0);
    m.session.curNodeCount = std::max<std::int16_t>(1, r.sampling.nodeCount);
    curPointStyle = r.appearance.lineStyle;
    int kind = 0;
    if (r.def.isFunction()) {
        curStep = m.cache.fn[row].nodeStep;
        plainRange(i);
        kind = m.derived.fn[row].intTerm.isEmpty() ? 1 : 2;
    } else if (r.def.isXPart() && r.def.yPartRow() < kRowCount &&
               !m.derived.fn[std::size_t(r.def.yPartRow())].fTerm.isEmpty()) {
        // A curve whose y-part has no term is not drawn; it would show as the x axis.
        curveRange(i);
        // The curve's own step, as its range has just set it.
        curStep = m.cache.fn[row].nodeStep;
        kind = m.derived.fn[std::size_t(r.def.yPartRow())].intTerm.isEmpty() ? 3 : 4;
    } else if (r.def.isPolar()) {
        // The angle interval is the row's own, as a curve's t interval.
        curveRange(i);
        curStep = m.cache.fn[row].nodeStep;
        kind = 5;
    } else if (r.def.isImplicit()) {
        kind = 6;
    }
    ev_.evSetVariable(m.derived.varSw, curStep);
    if (kind != 0)
        drawRowAgain(i, kind);
    return kind;
}

void graphform::shadeMember(int j)
{
    if (!drawDC_ || selectedPen_ < 0 || selectedPen_ >= kRowCount)
        return;
    // From a light shade of the row's colour for the first member (the parameter's
    // current value, drawn a little wider) to the colour itself for the last.
    const std::uint32_t base = model_.doc.colourTable[std::size_t(selectedPen_)] & 0xFFFFFF;
    const double t = 0.3 + 0.7 * j / std::max(1, shadeCount_);
    std::uint32_t colour = 0;
    for (int shift : {0, 8, 16}) {
        const double c = double((base >> shift) & 0xFF);
        colour |= std::uint32_t(std::lround(255 + (c - 255) * t)) << shift;
    }
    PenParams pen = objects_[std::size_t(selectedPen_)].pen;
    pen.colour = colour;
    if (j == 0)
        pen.width += std::max(1, pen.width / 2);
    drawDC_->setPen(pen);
    curColour = colour;
}

void graphform::drawRowAgain(int i, int kind)
{
    switch (kind) {
    case 1:
        drawf(i);
        break;
    case 2:
        stammf(i);
        break;
    case 3: {
        const RowDefinition &d = model_.doc.fn[std::size_t(i)].def;
        drawk(model_.derived.fn[std::size_t(i)].fTerm, model_.derived.fn[std::size_t(d.yPartRow())].fTerm, i);
        break;
    }
    case 5: {
        // The plane curve (r cos phi, r sin phi) of the radius r(phi).
        const QString r = QLatin1Char('(') + model_.derived.fn[std::size_t(i)].fTerm + QLatin1Char(')');
        const QString &phi = model_.derived.internalVar;
        drawk(r + QStringLiteral("*cos(") + phi + QLatin1Char(')'), r + QStringLiteral("*sin(") + phi + QLatin1Char(')'),
              i);
        break;
    }
    case 6:
        if (!drawImplicit(i) && !noPoints_.contains(model_.doc.fn[std::size_t(i)].def.term))
            noPoints_ += (noPoints_.isEmpty() ? QString() : QStringLiteral("; ")) + model_.doc.fn[std::size_t(i)].def.term;
        break;
    case 4:
        stammk(model_.derived.fn[std::size_t(i)].fTerm, i);
        break;
    default:
        break;
    }
}

void graphform::plainRange(int i)
{
    peers_.checkdef(i);
}

void graphform::curveRange(int i)
{
    peers_.checkdef2(i);
}

void graphform::setWert(int slot, double value)
{
    peers_.wert(slot, value);
}

void graphform::drawOnto(Canvas &target)
{
    drawOnto(target, picWidth, picHeight);
}

void graphform::drawOnto(Canvas &target, double widthTwips, double heightTwips, bool redrawScreen)
{
    PlotModel &m = model_;
    // The screen's surface, mapping and node counts, put back afterwards.
    const double w = picWidth, h = picHeight, cx = xClip, cy = yClip;
    const std::array<int, 2> height = charHeight, width = charWidth;
    std::array<std::int16_t, kRowCount> counts{};
    for (int row = 0; row < kRowCount; ++row)
        counts[std::size_t(row)] = m.doc.fn[std::size_t(row)].sampling.nodeCount;
    picWidth = widthTwips;
    picHeight = heightTwips;
    xClip = 2 * picWidth;
    yClip = 2 * picHeight;
    // As on screen: without "Anzahl der x-Werte konstant lassen" a graph has one sample
    // per pixel of the picture's width.
    if (!keepNodeCount())
        for (FunctionRow &r : m.doc.fn)
            r.sampling.nodeCount = toInt16(picWidth / m.session.twipsPerPixelX);
    drawDC_ = &target;
    emfMode = 1;
    rescale();
    measureCells();
    refresh();
    emfMode = 0;
    drawDC_ = surface_;
    picWidth = w;
    picHeight = h;
    xClip = cx;
    yClip = cy;
    for (int row = 0; row < kRowCount; ++row)
        m.doc.fn[std::size_t(row)].sampling.nodeCount = counts[std::size_t(row)];
    charHeight = height;
    charWidth = width;
    rescale();
    if (redrawScreen)
        refresh();
}

// ---------------------------------------------------------------- sampling

bool graphform::trapezoidRule() const
{
    return checked(menu::mn_trapez);
}

bool graphform::refining() const
{
    return curPointStyle == 0 && checked(menu::mn_smooth);
}

Stroke graphform::rowStroke() const
{
    const StrokeFrame frame{picWidth,
                            picHeight,
                            xClip,
                            yClip,
                            double(model_.session.twipsPerPixelX),
                            double(model_.session.twipsPerPixelY),
                            -model_.doc.yMin * ymu};
    return Stroke(*drawDC_, frame, curPointStyle, curColour);
}

void graphform::drawf(int i)
{
    PlotModel &m = model_;
    ParsedTerms terms(ev_);
    setX(0);
    const Evaluator::Handle h = terms.parse(makemy(m.derived.fn[std::size_t(i)].fTerm));
    Stroke stroke = rowStroke();
    if (h > 0)
        stroke.probeWith([&](double px) {
            setX(m.doc.xMin + px / m.cache.nodePixels * curStep);
            return ev_.evEvaluate(h);
        });
    const bool refine = h > 0 && refining();
    if (refine)
        stroke.refineWith(
            [&](double s, double &px, double &py) {
                setX(m.doc.xMin + s * curStep);
                const double ty = ev_.evEvaluate(h);
                if (!(std::fabs(ty) <= yClip))
                    return false;
                px = m.cache.nodePixels * s;
                py = stroke.toPixelY(ty);
                return true;
            },
            &refineBudget_);
    const double lo = m.cache.fn[std::size_t(i)].nodeFrom;
    const double hi = m.cache.fn[std::size_t(i)].nodeTo;
    // Samples kept for "Untersuchen": the term in world units, mapped to twips here as
    // ymu*((f)-ymi) maps it, with the same roundings.
    DrawnSamples::Member *kept = nullptr;
    Evaluator::Handle world = 0;
    if (peers_.keepSamples(i)) {
        std::vector<DrawnSamples::Member> &members = drawn_[std::size_t(i)].members;
        if (spareSamples_.empty()) {
            members.emplace_back();
        } else {
            members.push_back(std::move(spareSamples_.back()));
            spareSamples_.pop_back();
        }
        kept = &members.back();
        kept->x.clear();
        kept->y.clear();
        if (hi >= lo && hi - lo < 1e6) {
            kept->x.reserve(std::size_t(hi - lo) + 1);
            kept->y.reserve(std::size_t(hi - lo) + 1);
        }
        const int fp = m.doc.familyParam;
        kept->familyValue = fp >= 0 && fp < kSlotCount ? m.doc.params[std::size_t(fp)].paramValue : std::nan("");
        // A family member sampled beforehand brings its values in world units along.
        const bool sampledBefore = presampled_ && !presampled_->world.empty();
        world = h > 0 && !sampledBefore ? terms.parse(m.derived.fn[std::size_t(i)].fTerm) : 0;
    }
    double ks[kBlock], xs[kBlock], ty[kBlock], mid[kBlock], midX[kBlock];
    int midAt[kBlock];
    // The sample before, across blocks: node position (NaN before the first), value.
    double prevK = std::nan(""), prevTy = 0;
    // The last two samples of the block before (NaN before the first).
    double before1 = std::nan(""), before2 = std::nan("");
    bool prevDefined = false;
    // A sample's knot: the curve at the middle of the interval before it (ty twips).
    const auto knotAt = [&](double s, double midTy) {
        return Stroke::Knot{s, m.cache.nodePixels * (s - 0.5), stroke.toPixelY(midTy),
                            std::fabs(midTy) <= yClip};
    };
    // The knot of the place b reached from the place a (node positions).
    const auto knotBetween = [&](Evaluator::Handle hf, double a, double b) {
        setX(m.doc.xMin + (a + b) / 2 * curStep);
        const double ym = ev_.evEvaluate(hf);
        if (ev_.evGetError() != 0)
            evalError();
        return Stroke::Knot{b, m.cache.nodePixels * (a + b) / 2, stroke.toPixelY(ym), std::fabs(ym) <= yClip};
    };
    double k = lo;
    std::ptrdiff_t done = 0; // samples so far
    while (k <= hi) {
        int n = 0;
        for (; n < kBlock && k <= hi; ++n, k += 1) {
            ks[n] = k;
            xs[n] = m.doc.xMin + k * curStep;
        }
        const bool before = presampled_ && presampled_->ty.size() >= std::size_t(done + n) &&
                            (!kept || presampled_->world.size() >= std::size_t(done + n));
        if (before) {
            // Worked out beforehand, with the values evEvaluateBlock gives.
            std::copy(presampled_->ty.begin() + done, presampled_->ty.begin() + done + n, ty);
            if (kept) {
                kept->x.insert(kept->x.end(), xs, xs + n);
                kept->y.insert(kept->y.end(), presampled_->world.begin() + done, presampled_->world.begin() + done + n);
            }
            if (n > 0)
                setX(xs[n - 1]);
        } else if (world > 0) {
            ev_.evEvaluateBlock(world, m.derived.varX, xs, ty, n);
            kept->x.insert(kept->x.end(), xs, xs + n);
            kept->y.insert(kept->y.end(), ty, ty + n);
            for (int j = 0; j < n; ++j)
                ty[j] = ymu * (ty[j] - m.doc.yMin);
        } else if (h > 0) {
            ev_.evEvaluateBlock(h, m.derived.varX, xs, ty, n);
        } else {
            std::fill(ty, ty + n, std::nan(""));
        }
        done += n;
        if (refine) {
            if (presampled_ && presampled_->mid.size() >= std::size_t(done)) {
                std::copy(presampled_->mid.begin() + (done - n), presampled_->mid.begin() + done, mid);
            } else {
                const int wanted = middlesWanted(ty, ks, n, before1, before2, midPlaces(), midAt, midX, mid);
                ev_.evEvaluateBlock(h, m.derived.varX, midX, midX, wanted);
                for (int w = 0; w < wanted; ++w)
                    mid[midAt[w]] = midX[w];
            }
            for (int j = 0; j < n; ++j) {
                Stroke::Knot knot = knotAt(ks[j], mid[j]);
                // Between a sample with a value and one without, the stroke ends or
                // starts at the edge of the domain rather than at the sample.
                const bool defined = std::isfinite(ty[j]);
                double edge = 0, edgeTy = 0;
                if (!std::isnan(prevK) && defined != prevDefined &&
                    domainEdge(h, defined ? ks[j] : prevK, defined ? ty[j] : prevTy, defined ? prevK : ks[j], edge,
                               edgeTy)) {
                    if (defined) {
                        const Stroke::Knot start{edge, 0, 0, false};
                        stroke.sample(m.cache.nodePixels * edge, edgeTy, &start);
                        knot = knotBetween(h, edge, ks[j]);
                    } else {
                        const Stroke::Knot end = knotBetween(h, prevK, edge);
                        stroke.sample(m.cache.nodePixels * edge, edgeTy, &end);
                    }
                }
                stroke.sample(m.cache.nodePixels * ks[j], ty[j], &knot);
                prevK = ks[j];
                prevTy = ty[j];
                prevDefined = defined;
            }
        } else {
            for (int j = 0; j < n; ++j)
                stroke.sample(m.cache.nodePixels * ks[j], ty[j]);
        }
        if (n == 0)
            break;
    }
    if (ev_.evGetError() != 0)
        evalError();
}

void graphform::drawk(const QString &xterm, const QString &yterm, int i)
{
    PlotModel &m = model_;
    const FunctionRow &r = m.doc.fn[std::size_t(i)];
    ParsedTerms terms(ev_);
    const Evaluator::Handle hx = terms.parse(makemx(xterm));
    const Evaluator::Handle hy = terms.parse(makemy(yterm));
    Stroke stroke = rowStroke();
    const bool refine = hx > 0 && hy > 0 && refining();
    if (refine)
        stroke.refineWith(
            [&](double t, double &px, double &py) {
                setX(t);
                const double tx = ev_.evEvaluate(hx);
                const double ty = ev_.evEvaluate(hy);
                if (!(std::fabs(tx) <= xClip && std::fabs(ty) <= yClip))
                    return false;
                px = tx / m.session.twipsPerPixelX;
                py = stroke.toPixelY(ty);
                return true;
            },
            &refineBudget_);
    // A curve leaves its t interval as the shared one; a polar row's angle is no t.
    const double t0 = r.sampling.tFrom;
    if (!r.def.isPolar())
        m.doc.tMin = t0;
    const int count = m.session.curNodeCount;
    double ts[kBlock], tx[kBlock], ty[kBlock], midT[kBlock], midX[kBlock], midY[kBlock];
    int n = 0;
    while (n <= count) {
        int b = 0;
        for (; b < kBlock && n <= count; ++b, ++n)
            ts[b] = t0 + n * curStep;
        if (hx > 0 && hy > 0) {
            ev_.evEvaluateBlock(hx, m.derived.varX, ts, tx, b);
            ev_.evEvaluateBlock(hy, m.derived.varX, ts, ty, b);
        } else {
            std::fill(tx, tx + b, std::nan(""));
            std::fill(ty, ty + b, std::nan(""));
        }
        if (refine) {
            for (int j = 0; j < b; ++j)
                midT[j] = ts[j] - curStep / 2;
            ev_.evEvaluateBlock(hx, m.derived.varX, midT, midX, b);
            ev_.evEvaluateBlock(hy, m.derived.varX, midT, midY, b);
            for (int j = 0; j < b; ++j) {
                const Stroke::Knot knot{ts[j], midX[j] / m.session.twipsPerPixelX, stroke.toPixelY(midY[j]),
                                        std::fabs(midX[j]) <= xClip && std::fabs(midY[j]) <= yClip};
                stroke.sampleXY(tx[j], ty[j], &knot);
            }
        } else {
            for (int j = 0; j < b; ++j)
                stroke.sampleXY(tx[j], ty[j]);
        }
    }
    if (ev_.evGetError() != 0)
        evalError();
}

bool graphform::drawImplicit(int i)
{
    PlotModel &m = model_;
    ParsedTerms terms(ev_);
    const Evaluator::Handle h = terms.parse(m.derived.fn[std::size_t(i)].fTerm);
    if (h <= 0) {
        evalError();
        return true; // the interpreter has reported the term
    }
    // Cells of a few pixels, their nodes at whole multiples of the cell from 0: a double
    // point on an axis (the lemniscate's origin) lies on a node.
    const double dx = kImplicitCell * m.session.twipsPerPixelX / xmu;
    const double dy = kImplicitCell * m.session.twipsPerPixelY / ymu;
    const double i0 = std::floor(m.doc.xMin / dx), i1 = std::ceil(m.doc.xMax / dx);
    const double j0 = std::floor(m.doc.yMin / dy), j1 = std::ceil(m.doc.yMax / dy);
    if (!(std::isfinite(i0) && std::isfinite(i1) && std::isfinite(j0) && std::isfinite(j1)) || i1 - i0 > 1e5 ||
        j1 - j0 > 1e5)
        return true;
    ImplicitGrid grid{int(i1 - i0), int(j1 - j0), i0 * dx, j0 * dy, dx, dy};
    const auto stride = std::size_t(grid.nx + 1);
    std::vector<double> xs(stride), values(stride * std::size_t(grid.ny + 1));
    for (std::size_t k = 0; k < stride; ++k)
        xs[k] = grid.x0 + double(k) * dx;
    // Places without a value are NaN: gaps of the domain, not errors of the row.
    for (int j = 0; j <= grid.ny; ++j) {
        ev_.evSetVariable(m.derived.varY, grid.y0 + j * dy);
        ev_.evEvaluateBlock(h, m.derived.varX, xs.data(), values.data() + std::size_t(j) * stride, int(stride));
    }
    const auto f = [&](double x, double y) {
        ev_.evSetVariable(m.derived.varX, x);
        ev_.evSetVariable(m.derived.varY, y);
        const double v = ev_.evEvaluate(h);
        if (ev_.evGetError() != 0) {
            clearError(ev_);
            return std::nan("");
        }
        return v;
    };
    const std::vector<ImplicitPolyline> lines = traceImplicit(grid, values, f);
    if (ev_.evGetError() != 0)
        clearError(ev_);
    Stroke stroke = rowStroke();
    for (const ImplicitPolyline &line : lines) {
        stroke.gap();
        for (const ImplicitPoint &p : line)
            stroke.sampleXY((p[0] - m.doc.xMin) * xmu, (p[1] - m.doc.yMin) * ymu);
    }
    return !lines.empty();
}

bool graphform::domainEdge(Evaluator::Handle h, double a, double tyA, double b, double &s, double &ty)
{
    // Each round evaluates one block of places inside the interval and keeps the part
    // between the last of them with a value and the first without: four halvings a
    // round, forty in all, a 2^-40 of a step.
    constexpr int kInner = 15;
    constexpr int kRounds = 10;
    if (refineBudget_ < kInner * kRounds + 1)
        return false;
    const PlotModel &m = model_;
    double xs[kInner], vs[kInner];
    const double a0 = a;
    for (int round = 0; round < kRounds; ++round) {
        for (int j = 0; j < kInner; ++j)
            xs[j] = m.doc.xMin + (a + (b - a) * (j + 1) / (kInner + 1)) * curStep;
        ev_.evEvaluateBlock(h, m.derived.varX, xs, vs, kInner);
        refineBudget_ -= kInner;
        int j = 0;
        while (j < kInner && std::isfinite(vs[j]))
            ++j;
        const double na = j > 0 ? a + (b - a) * j / (kInner + 1) : a;
        const double nb = j < kInner ? a + (b - a) * (j + 1) / (kInner + 1) : b;
        if (j > 0)
            tyA = vs[j - 1];
        a = na;
        b = nb;
    }
    if (ev_.evGetError() != 0)
        evalError();
    if (a == a0)
        return false; // the sample lies at the edge itself
    s = a;
    ty = tyA;
    return true;
}

QString graphform::ifdl(const QString &term) const
{
    // The limit is kept as typed; it is read as every typed number is (decimal comma).
    return QStringLiteral("iif(1/(1+abs(") + term + QStringLiteral("))<(") +
           numberFormula(model_.doc.settings.epsilonText) + QStringLiteral("),0,1)");
}

void graphform::stammf(int i)
{
    PlotModel &m = model_;
    const auto row = std::size_t(i);
    const double x0 = m.doc.params[row].paramValue;
    const double lo = m.cache.fn[row].nodeFrom;
    const double hi = m.cache.fn[row].nodeTo;
    const bool trapezoid = trapezoidRule();
    ParsedTerms terms(ev_);
    Stroke stroke = rowStroke();
    if (ev_.evGetError() != 0)
        evalError();
    // The integrand alone: for a long stretch before the view, and for the trapezoid
    // rule, which takes it at the nodes ahead in blocks and tests the value of each
    // step itself (hq).
    Evaluator::Handle hf = 0, hq = 0;
    if (trapezoid) {
        hf = terms.parse(m.derived.fn[row].intTerm);
        hq = terms.parse(ifdl(QStringLiteral("qq")));
        if (hf <= 0 || hq <= 0) {
            evalError();
            return;
        }
    }
    double xs[kBlock], fs[kBlock];
    for (int dir : {1, -1}) {
        Evaluator::Handle hc = hq, hs = 0;
        if (!trapezoid) {
            const QString s =
                (dir > 0 ? m.derived.qqPlusSw.left(6) : m.derived.qqMinusSw.left(6)) + m.derived.fn[row].intTerm;
            hc = terms.parse(ifdl(s));
            hs = terms.parse(s);
        }
        double kpos = (x0 - m.doc.xMin) * m.session.curNodeCount / xRange;
        if (!std::isfinite(kpos))
            continue; // a NaN limit, or a view too wide for a node position
        double ty = -m.doc.yMin * ymu;
        setX(x0);
        ev_.evSetVariable(m.derived.varQq, 0);
        stroke.reset(Stroke::Rule::Walk, ty);
        double n = 0, F = 0;
        const double gap = dir > 0 ? lo - kpos : kpos - hi;
        if (gap > kLeapSteps) {
            // Resume the walk a few steps before the range, where it still draws
            // nothing, so that it enters the range in the state it would have.
            const double skip = std::floor(gap) - 4;
            if (hf == 0)
                hf = terms.parse(m.derived.fn[row].intTerm);
            if (!leapToNodeRange(hf, hc, x0, dir, skip, trapezoid, F))
                continue;
            n = dir * skip;
            kpos += n;
            setX(x0 + (n - dir) * curStep);
            ev_.evSetVariable(m.derived.varQq, F);
            ty = (F - m.doc.yMin) * ymu;
        }
        // Trapezoid rule: the integrand at the current node and at the nodes ahead.
        double fHere = 0;
        int have = 0, used = 0;
        if (trapezoid) {
            setX(x0 + n * curStep);
            fHere = ev_.evEvaluate(hf);
            if (ev_.evGetError() != 0) {
                evalError();
                fHere = std::nan("");
            }
        }
        for (int steps = 0; steps < kMaxIntegralSteps; ++steps) {
            if (!trapezoid) {
                if (ev_.evGetError() != 0) {
                    evalError();
                    break;
                }
                if (ev_.evEvaluate(hc) == 0)
                    break;
            }
            if (!std::isfinite(ty))
                break;
            ty = stroke.clamp(ty);
            if (kpos < lo || kpos > hi)
                stroke.lift();
            stroke.add(m.cache.nodePixels * kpos, stroke.toPixelY(ty));
            double v = 0;
            if (trapezoid) {
                if (used == have) {
                    // The nodes up to the first one past the range.
                    const double left = std::floor(dir > 0 ? hi - kpos : kpos - lo) + 1;
                    have = int(std::clamp(left, 1.0, double(kBlock)));
                    for (int j = 0; j < have; ++j)
                        xs[j] = x0 + (n + dir * (j + 1)) * curStep;
                    ev_.evEvaluateBlock(hf, m.derived.varX, xs, fs, have);
                    if (ev_.evGetError() != 0)
                        evalError();
                    used = 0;
                }
                const double fNext = fs[used++];
                // The integrand has no value here: the walk ends, as at an evaluation error.
                if (!std::isfinite(fHere) || !std::isfinite(fNext))
                    break;
                v = F + dir * curStep * (fHere + fNext) / 2;
                fHere = fNext;
                ev_.evSetVariable(m.derived.varQq, v);
                const bool goesOn = ev_.evEvaluate(hq) != 0;
                if (ev_.evGetError() != 0) {
                    evalError();
                    break;
                }
                if (!goesOn)
                    break;
            } else {
                setX(x0 + n * curStep);
                v = ev_.evEvaluate(hs);
                ev_.evSetVariable(m.derived.varQq, v);
            }
            F = v;
            ty = (v - m.doc.yMin) * ymu;
            n += dir;
            const double next = kpos + dir;
            if (next == kpos)
                break;
            kpos = next;
            if (!((dir < 0 || kpos <= hi) && (dir > 0 || kpos >= lo)))
                break;
        }
        if (ev_.evGetError() != 0)
            evalError();
    }
}

// The value the walk from x0 would reach after `steps` steps in direction dir, without
// walking: the integral of the stretch plus the walk's own rectangle-rule deviation
// from it (Euler-Maclaurin, up to h^2). False where the integrand is undefined on the
// stretch, the stop rule ends the walk inside it, or the integration gives up.
bool graphform::leapToNodeRange(Evaluator::Handle hf, Evaluator::Handle hc, double x0, int dir, double steps,
                                bool trapezoid, double &F)
{
    PlotModel &m = model_;
    const double h = curStep;
    const double e = x0 + dir * steps * h;
    const BlockFunction f = [&](const double *x, double *out, int n) {
        ev_.evEvaluateBlock(hf, m.derived.varX, x, out, n);
    };
    const double tol = kLeapPixels * m.session.twipsPerPixelY / std::fabs(ymu);
    const std::vector<QuadraturePiece> pieces =
        hf > 0 ? integratePieces(f, std::min(x0, e), std::max(x0, e), tol, kLeapEvaluations)
               : std::vector<QuadraturePiece>{};
    if (ev_.evGetError() != 0)
        evalError();
    if (pieces.empty())
        return false;
    // The stop rule as the walk would meet it along the stretch.
    const auto goesOn = [&](double x, double value) {
        setX(x);
        ev_.evSetVariable(m.derived.varQq, value);
        const bool on = ev_.evEvaluate(hc) != 0 && ev_.evGetError() == 0 && std::isfinite(value);
        if (ev_.evGetError() != 0)
            evalError();
        return on;
    };
    F = 0;
    if (dir > 0) {
        for (const QuadraturePiece &p : pieces)
            if (!goesOn(p.b, F += p.value))
                return false;
    } else {
        for (auto p = pieces.rbegin(); p != pieces.rend(); ++p)
            if (!goesOn(p->a, F -= p->value))
                return false;
    }
    // The rectangle walk adds h f at the start of each step: its sum lies h/2 (f(x0) - f(e))
    // off the integral in the direction of travel, plus h^2/12 (f'(e) - f'(x0)); the
    // trapezoid walk lies off by the second term alone.
    double at[6] = {x0 - h, x0, x0 + h, e - h, e, e + h}, v[6];
    f(at, v, 6);
    if (ev_.evGetError() != 0)
        evalError();
    if (!std::isfinite(v[1]) || !std::isfinite(v[4]))
        return false;
    if (!trapezoid)
        F += dir * h / 2 * (v[1] - v[4]);
    const double slope = (v[5] - v[3]) / (2 * h) - (v[2] - v[0]) / (2 * h);
    if (std::isfinite(slope))
        F += h * h / 12 * slope;
    return std::isfinite(F);
}

void graphform::stammk(const QString &xterm, int i)
{
    PlotModel &m = model_;
    FunctionRow &r = m.doc.fn[std::size_t(i)];
    const int k = r.def.yPartRow();
    m.doc.tMin = r.sampling.tFrom;
    m.doc.tMax = r.sampling.tTo;
    const double t0 = m.doc.params[std::size_t(k)].paramValue;
    const bool trapezoid = trapezoidRule();
    if (ev_.evGetError() != 0)
        evalError();
    ParsedTerms terms(ev_);
    const Evaluator::Handle hx = terms.parse(makemx(xterm));
    const Evaluator::Handle hxc = terms.parse(ifdl(xterm));
    // The trapezoid rule: the integrand alone, and the stop rule on the value of a step.
    Evaluator::Handle hg = 0, hq = 0;
    if (trapezoid) {
        hg = terms.parse(m.derived.fn[std::size_t(k)].intTerm);
        hq = terms.parse(ifdl(QStringLiteral("qq")));
    }
    Stroke stroke = rowStroke();
    const auto failure = [&] {
        queueMessage(QStringLiteral("Bei Integralfkt im Kurvenmodus unmöglicher Fehler ") + errorText(ev_, -1));
        evalError();
    };
    // The trapezoid walk ends at the ends of the parameter interval, whatever rounding
    // the steps to them have.
    const double slack = std::fabs(curStep) * 1e-9;
    for (int dir : {1, -1}) {
        Evaluator::Handle hs = 0, hc = 0;
        if (!trapezoid) {
            const QString s = (dir > 0 ? m.derived.qqPlusSw.left(6) : m.derived.qqMinusSw.left(6)) +
                              m.derived.fn[std::size_t(k)].intTerm;
            hs = terms.parse(s);
            hc = terms.parse(ifdl(s));
        }
        setX(t0);
        double tx = ev_.evEvaluate(hx);
        double ty = -m.doc.yMin * ymu;
        ev_.evSetVariable(m.derived.varQq, 0);
        stroke.reset();
        double gHere = 0, F = 0;
        if (trapezoid) {
            gHere = ev_.evEvaluate(hg);
            if (ev_.evGetError() != 0) {
                failure();
                continue;
            }
        }
        int n = 0;
        for (int steps = 0; steps < kMaxIntegralSteps; ++steps) {
            // Each stop-rule evaluation is checked on its own: an evaluation that
            // succeeds must not hide the error of the one before. The trapezoid walk
            // has tested its value already.
            const double c = trapezoid ? 1 : ev_.evEvaluate(hc);
            bool failed = ev_.evGetError() != 0;
            double cx = 1;
            if (!failed && c != 0) {
                cx = ev_.evEvaluate(hxc);
                failed = ev_.evGetError() != 0;
            }
            if (!failed && (c == 0 || cx == 0))
                break;
            if (failed) {
                failure();
                break;
            }
            if (!std::isfinite(tx) || !std::isfinite(ty))
                break;
            stroke.sampleXY(tx, ty);
            if (trapezoid) {
                // F at the next t, drawn at x of that t.
                const double t = t0 + (n + dir) * curStep;
                if (!(m.doc.tMin - slack <= t && t <= m.doc.tMax + slack))
                    break;
                setX(t);
                const double g = ev_.evEvaluate(hg);
                if (ev_.evGetError() != 0) {
                    failure();
                    break;
                }
                F += dir * curStep * (gHere + g) / 2;
                gHere = g;
                ev_.evSetVariable(m.derived.varQq, F);
                const bool goesOn = ev_.evEvaluate(hq) != 0;
                if (ev_.evGetError() != 0) {
                    failure();
                    break;
                }
                if (!goesOn)
                    break;
                ty = (F - m.doc.yMin) * ymu;
                tx = ev_.evEvaluate(hx);
                n += dir;
                continue;
            }
            const double t = t0 + n * curStep;
            setX(t);
            const double v = ev_.evEvaluate(hs);
            ev_.evSetVariable(m.derived.varQq, v);
            ty = (v - m.doc.yMin) * ymu;
            tx = ev_.evEvaluate(hx);
            n += dir;
            if (!(m.doc.tMin <= t && t <= m.doc.tMax))
                break;
        }
    }
    if (ev_.evGetError() != 0)
        evalError();
}

// ---------------------------------------------------------------- messages

QString graphform::messageKey() const
{
    const PlotModel &m = model_;
    // Formulas and view only: tMin and tMax are rewritten by every curve row drawn,
    // so with rows of their own parameter intervals they differ from row to row.
    QString key;
    for (int i = 0; i < kRowCount; ++i) {
        const FunctionRow &r = m.doc.fn[std::size_t(i)];
        for (const QString *t : {&m.derived.fn[std::size_t(i)].fTerm, &m.derived.fn[std::size_t(i)].intTerm,
                                 &r.sampling.intervalText, &r.sampling.lowerBound, &r.sampling.upperBound})
            key += *t + QLatin1Char('|');
    }
    for (double v : {m.doc.xMin, m.doc.xMax, m.doc.yMin, m.doc.yMax})
        key += QString::number(v, 'g', 17) + QLatin1Char(';');
    return key;
}

void graphform::queueMessage(const QString &text)
{
    // A message comes once per set of formulas and view. Parameter values are not part of the key,
    // so moving a parameter does not repeat it. If a message is still waiting, the earlier text is
    // kept.
    const QString key = messageKey();
    if (key == shownMessageKey_)
        return;
    shownMessageKey_ = key;
    if (queuedMessage_.isEmpty())
        queuedMessage_ = text;
}

void graphform::showQueuedMessage()
{
    // Flag and text are reset before the box opens: should a redraw happen while it is open, a new
    // message can be queued and posted without being lost.
    messagePosted_ = false;
    const QString text = queuedMessage_;
    queuedMessage_.clear();
    if (!text.isEmpty())
        host_.messageBox(text, QString(), Host::Icon::None, Host::Buttons::Ok);
}

} // namespace lorimund
