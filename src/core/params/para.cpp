#include "core/params/para.h"

#include "core/base/host.h"
#include "core/expr/translate.h"
#include "core/model/integral.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "evaluator/evaluator.h"

#include <QMetaObject>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorimund {

namespace {

constexpr double kMaxWidth = std::numeric_limits<std::int16_t>::max(); // paraWidth is 16-bit
constexpr int kNodeCountMin = 2;
constexpr int kNodeCountMax = 20000;
const QString kBoxTip = QStringLiteral("Anklicken, Wert eintippen und mit Eingabetaste bestätigen");

// A slider position from a computed one: not >= 0 (negative or NaN) gives 0, above the
// end gives the end; rounding is half to even.
int sliderPosition(double p)
{
    // Written as a negated comparison so that NaN is caught too, for example from 0 / 0 when both
    // bounds and the value are equal.
    if (!(p >= 0))
        return 0;
    if (p > para::kSliderSteps)
        return para::kSliderSteps;
    // A tie goes to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(p));
}

// A number in a label format of the kind "0.##": '0' digits always shown, '#' digits
// only when not zero; a trailing decimal separator is dropped.
} // namespace

para::para(PlotModel &model, Evaluator &evaluator, Host &host, ParaPeers &peers, int index)
    : model_(model), ev_(evaluator), host_(host), peers_(peers), index_(index)
{
    Text1.ToolTipText = kBoxTip;
    Text2.ToolTipText = kBoxTip;
    Text3.ToolTipText = kBoxTip;
    Command1.Caption = QStringLiteral("X");
    Image1.ToolTipText = QStringLiteral("Rechte Maustaste: Einstellungen  -  linke Maustaste: Timer an / aus");
    window.width = model_.session.paraWidth;
    window.height = kHeight;
    layout();
}

void para::setMk(int mode)
{
    mk_ = mode;
    if ((state_ & IntegralWindow) && wer_ >= 0 && wer_ < kRowCount)
        model_.doc.fn[wer_].def.integralFlag = std::int16_t(mode);
}

void para::setState(int bits)
{
    state_ = bits;
}

void para::setWer(int row)
{
    wer_ = row;
}

double para::wert() const
{
    return model_.doc.params[index_].paramValue;
}

void para::setWert(double value)
{
    if (!std::isfinite(value))
        return;
    PlotModel &m = model_;
    m.doc.params[index_].paramValue = value;
    if (m.derived.params[index_].inUse())
        ev_.evSetVariable(m.derived.params[index_].paramHandle, value);
}

void para::init(const InitArgs &args)
{
    PlotModel &m = model_;
    if (args.state)
        state_ = *args.state;
    if (args.wer)
        wer_ = *args.wer;
    if (args.value && std::isfinite(*args.value))
        m.doc.params[index_].paramValue = *args.value;
    if (args.caption) {
        if (*args.caption != window.caption)
            closedByUser_ = false; // a slot with a new meaning
        window.caption = *args.caption;
    }
    if (args.mk)
        setMk(*args.mk);
    if (args.valueColour)
        Text3.BackColor = *args.valueColour;

    const bool integral = (state_ & IntegralWindow) != 0;
    Text1.Locked = integral;
    Text2.Locked = integral;
    if (integral && wer_ >= 0 && wer_ < kRowCount) {
        // The limit may lie anywhere in the range the row is drawn over.
        const LimitRange range = integralLimitRange(m, wer_);
        m.doc.params[index_].paramMin = range.lo;
        m.doc.params[index_].paramMax = range.hi;
    }
    if (args.min && std::isfinite(*args.min))
        m.doc.params[index_].paramMin = *args.min;
    if (args.max && std::isfinite(*args.max))
        m.doc.params[index_].paramMax = *args.max;

    window.width = std::clamp(double(m.session.paraWidth), kMinWidth, kMaxWidth);
    window.height = kHeight;
    sliderLock = false;
    Image1.BorderStyle = false;
    layout();
    setparb(m.doc.params[index_].paramMin, m.doc.params[index_].paramMax);
    Text1.Enabled = true;
    Text2.Enabled = true;
    Text3.Enabled = true;
    m.session.paraHeight = std::int16_t(window.height);
    emit changed();
}

void para::init()
{
    init(InitArgs{});
}

void para::changepar()
{
    const PlotModel &m = model_;
    const double lo = m.doc.params[index_].paramMin;
    const double hi = m.doc.params[index_].paramMax;
    double value = lo + (hi - lo) * HScroll1.Value / kSliderSteps;
    // Bounds far apart overflow the difference; the weighted form stays finite.
    if (!std::isfinite(value))
        value = std::lerp(lo, hi, double(HScroll1.Value) / kSliderSteps);
    // Held to 15 digits of the bounds: 0,62 and not 0,6199999999999992.
    setpar(roundToScale(value, std::max(std::fabs(lo), std::fabs(hi))), true);
}

bool para::setpar(double value, bool fromSlider)
{
    if (!fromSlider)
        sliderPending_ = false; // this value wins over slider moves not yet applied
    if (!std::isfinite(value)) {
        showValue();
        emit changed();
        return false;
    }
    PlotModel &m = model_;
    sliderLock = true;
    const bool ownRow = wer_ >= 0 && wer_ < kRowCount;

    if (state_ & IntegralWindow) {
        const LimitRange range = integralLimitRange(m, ownRow ? wer_ : -1);
        double lo = range.lo;
        double hi = range.hi;
        if (lo == hi)
            hi = lo + 1;
        bool clamped = false;
        if (value < lo) {
            value = lo;
            clamped = true;
        } else if (value > hi) {
            value = hi;
            clamped = true;
        }
        if (!fromSlider || clamped)
            HScroll1.Value = sliderPosition((value - lo) * kSliderSteps / (hi - lo));
        if (ownRow)
            m.doc.fn[wer_].def.integralFrom = value;
    } else {
        if (state_ & NodeCountWindow) {
            const double n = std::clamp(std::floor(std::fabs(value)), double(kNodeCountMin), double(kNodeCountMax));
            value = n;
            if (ownRow) {
                FunctionRow &row = m.doc.fn[wer_];
                row.sampling.nodeCount = std::int16_t(n - 1);
                // The width of the x-range as the graph window's last rescale computed it.
                if (row.def.isFunction())
                    m.cache.fn[wer_].nodeStep = peers_.graphXRange() / (n - 1);
            }
        } else if (state_ & WholeNumbers) {
            value = std::floor(value);
        }
        if (!fromSlider) {
            const double lo = m.doc.params[index_].paramMin;
            const double hi = m.doc.params[index_].paramMax;
            const int position = sliderPosition((value - lo) * kSliderSteps / (hi - lo));
            if (position != HScroll1.Value)
                HScroll1.Value = position;
        }
    }

    setWert(value);
    // Range formulas of the interval window may use this parameter. They are evaluated
    // once the new value is set, so that the range follows the slider at once.
    if ((state_ & (InXBounds | InYBounds | InTBounds)) != 0 && m.session.busy == 0)
        for (int k = 0; k < 3; ++k)
            peers_.vonenter(k, 0);
    peers_.redraw();
    peers_.docalc();
    peers_.valueChanged(index_);
    // A slider's moves are one undo step; every typed value is a step of its own. Values
    // set inside a batch (an entry drawn, a timer tick) belong to the batch.
    peers_.entryChanged(m.session.busy > 0
                            ? PlotChange::drawn()
                            : PlotChange::edit(QStringLiteral("Parameter ") + m.derived.params[index_].paramName,
                                               fromSlider ? QStringLiteral("slider %1").arg(index_) : QString()));
    showValue();
    sliderLock = false;
    emit changed();
    return true;
}

void para::chpari()
{
    if (inChpari_)
        return; // a message box of this run took the focus from a box
    const QScopedValueRollback guard(inChpari_, true);
    PlotModel &m = model_;
    Evaluator &ev = ev_;
    const std::optional<double> typedLo = finiteNumberOf(ev, Text1.Text);
    const std::optional<double> typedHi = finiteNumberOf(ev, Text2.Text);
    double lo = m.doc.params[index_].paramMin;
    double hi = m.doc.params[index_].paramMax;
    if (!typedLo || !typedHi || *typedLo >= *typedHi) {
        host_.messageBox(QStringLiteral("Untere Grenze muss kleiner sein als obere Grenze!"),
                         QStringLiteral("Ungültige Parametergrenzen von ") + m.derived.params[index_].paramName +
                             QLatin1Char(':'),
                         Host::Icon::Critical, Host::Buttons::Ok);
    } else {
        lo = *typedLo;
        hi = *typedHi;
    }
    if ((state_ & NodeCountWindow) && !(lo >= kNodeCountMin && hi <= kNodeCountMax)) {
        host_.messageBox(QStringLiteral("Stützstellenanzahl muss im Bereich [2; 20000] liegen!"),
                         QStringLiteral("Fehlerhafte Eingabe"), Host::Icon::Critical, Host::Buttons::Ok);
        lo = m.doc.params[index_].paramMin;
        hi = m.doc.params[index_].paramMax;
    }
    setparb(lo, hi);
}

void para::setparb(double min, double max)
{
    PlotModel &m = model_;
    if (state_ & NodeCountWindow) {
        // A range read from a file stays within what the range dialog accepts.
        min = std::clamp(min, double(kNodeCountMin), double(kNodeCountMax));
        max = std::clamp(max, double(kNodeCountMin), double(kNodeCountMax));
        if (!(min < max))
            min = max = std::nan(""); // nothing of it is usable: the range stays
    }
    if (std::isfinite(min) && std::isfinite(max)) {
        m.doc.params[index_].paramMin = min;
        m.doc.params[index_].paramMax = max;
    }
    showBounds();
    setpar(wert());
}

bool para::Msg_Before(int delta, bool ctrl)
{
    // A step that would pass an end is dropped, not shortened: at 995 a Ctrl step of 10 would
    // reach 1005, so nothing moves.
    const int step = ctrl ? HScroll1.LargeChange : HScroll1.SmallChange;
    if (delta > 0 && HScroll1.Value + step <= HScroll1.Max)
        HScroll1_Change(HScroll1.Value + step);
    else if (delta < 0 && HScroll1.Value - step >= HScroll1.Min)
        HScroll1_Change(HScroll1.Value - step);
    return true;
}

void para::HScroll1_Change(int position)
{
    if (sliderLock)
        return;
    // The position is taken at once, although the value follows later. Quick wheel steps therefore
    // add up, as each starts from the latest position.
    HScroll1.Value = std::clamp(position, HScroll1.Min, HScroll1.Max);
    // One queued call serves all moves made before it runs, because it reads the slider only then.
    if (!sliderPending_) {
        sliderPending_ = true;
        QMetaObject::invokeMethod(this, &para::applyPendingSlider, Qt::QueuedConnection);
    }
    emit changed();
}

void para::applyPendingSlider()
{
    // The flag may have been cleared since the call was queued: a value set directly through
    // setpar cancels the waiting slider move.
    if (!sliderPending_)
        return;
    sliderPending_ = false;
    changepar();
}

bool para::Text1_KeyPress(Key key)
{
    if (key != Key::Enter)
        return false;
    if (!Text1.Locked)
        chpari();
    return true;
}

bool para::Text2_KeyPress(Key key)
{
    if (key != Key::Enter)
        return false;
    if (!Text2.Locked)
        chpari();
    return true;
}

bool para::Text3_KeyPress(Key key)
{
    if (key != Key::Enter)
        return false;
    applyValueBox();
    return true;
}

// Leaving a box applies it only when the user changed its text: the bounds are shown
// rounded, and reading them back would silently move them.
void para::Text1_LostFocus()
{
    if (!Text1.Locked && Text1.Text != shown1_)
        chpari();
}

void para::Text2_LostFocus()
{
    if (!Text2.Locked && Text2.Text != shown2_)
        chpari();
}

void para::Text3_LostFocus()
{
    if (Text3.Text != shown3_)
        applyValueBox();
}

// Text that gives no finite number is replaced by the current value. A valid number goes through
// setpar, so the box may end up showing the adjusted value.
void para::applyValueBox()
{
    const std::optional<double> value = finiteNumberOf(ev_, Text3.Text);
    if (value) {
        setpar(*value);
        return;
    }
    showValue();
    emit changed();
}

void para::Command1_Click()
{
    hide();
    closedByUser_ = true;
}

void para::Image1_MouseDown(int button)
{
    constexpr int left = 1;
    if (button == left && model_.doc.params[index_].paramTimerStep != 0) {
        const bool running = peers_.switchTimer(index_, !Image1.BorderStyle);
        setTimerShown(running);
        return;
    }
    // Directly below the window, aligned with its left edge.
    peers_.openTimerDialog(index_, window.left, window.top + window.height);
}

void para::setTimerShown(bool running)
{
    // Nothing is signalled when the border and the value box already match, which spares the view
    // needless updates on repeated calls.
    if (Image1.BorderStyle == running && Text3.Enabled == !running)
        return;
    Image1.BorderStyle = running;
    Text1.Enabled = !running;
    Text2.Enabled = !running;
    Text3.Enabled = !running;
    emit changed();
}

void para::showCoupledValue(const QString &text)
{
    Text3.Text = text;
    shown3_ = text;
    emit changed();
}

void para::Form_Resize(double width, double /*height*/)
{
    PlotModel &m = model_;
    if (!std::isfinite(width))
        width = window.width;
    window.width = std::clamp(std::nearbyint(width), kMinWidth, kMaxWidth);
    window.height = kHeight;
    m.session.paraWidth = std::int16_t(window.width);
    const bool timerRuns = m.session.runningTimers.test(std::size_t(index_));
    Image1.BorderStyle = timerRuns;
    Text1.Enabled = !timerRuns;
    Text2.Enabled = !timerRuns;
    Text3.Enabled = !timerRuns;
    layout();
    emit changed();
}

// Only records where the user put the window. Unlike move, it emits no change, since the view
// already shows this position.
void para::Form_Move(double left, double top)
{
    window.left = left;
    window.top = top;
}

void para::show()
{
    closedByUser_ = false;
    window.visible = true;
    emit changed();
}

void para::hide()
{
    window.visible = false;
    emit changed();
}

void para::raise()
{
    // Counting up makes each request distinct, even if the window was raised before.
    ++window.raiseCount;
    emit changed();
    emit raised();
}

void para::move(double left, double top)
{
    window.left = left;
    window.top = top;
    emit changed();
}

void para::setBackColor(std::uint32_t colour)
{
    BackColor = colour;
    emit changed();
}

// Control places inside the window, from its outer width W (twips): two rows, the
// bounds with the slider between them above, the value and "X" below.
void para::layout()
{
    // At the minimum width of 4000 the upper row has the lower bound at 45 to 1045, the slider at
    // 1090 to 2680 and the upper bound at 2725 to 3830. Only the slider and the value box grow
    // with the window.
    const double w = window.width;
    constexpr double rowHeight = 300;
    constexpr double top1 = 15;
    constexpr double top2 = top1 + rowHeight + 30;
    constexpr double boxWidth = 1000;
    constexpr double buttonWidth = 330;
    constexpr double imageWidth = 300;

    Text1.Left = 45;
    Text1.Top = top1;
    Text1.Width = boxWidth;
    Text1.Height = rowHeight;

    HScroll1.Left = Text1.Left + boxWidth + 45;
    HScroll1.Top = top1;
    HScroll1.Width = w - 2410;
    HScroll1.Height = rowHeight;

    Text2.Left = HScroll1.Left + HScroll1.Width + 45;
    Text2.Top = top1;
    // The left edge works out as w - 1275, so this width is 1105 for any w.
    Text2.Width = (w - 170) - Text2.Left;
    Text2.Height = rowHeight;

    Text3.Left = 45;
    Text3.Top = top2;
    Text3.Width = w - 1000;
    Text3.Height = rowHeight;

    Image1.Left = Text3.Left + Text3.Width + 30;
    Image1.Top = top2;
    Image1.Width = imageWidth;
    Image1.Height = rowHeight;

    // Leaves a gap of 45 after the timer switch, whose right edge lies at w - 625.
    Command1.Left = w - buttonWidth - 250;
    Command1.Top = top2;
    Command1.Width = buttonWidth;
    Command1.Height = rowHeight;
}

void para::showBounds()
{
    const PlotModel &m = model_;
    Text1.Text = boundText(m.doc.params[index_].paramMin, m.doc.xLabelFormat);
    Text2.Text = boundText(m.doc.params[index_].paramMax, m.doc.xLabelFormat);
    shown1_ = Text1.Text;
    shown2_ = Text2.Text;
    // A bound longer than its box (6,28318530717959) reads in full in the tool tip.
    Text1.ToolTipText = Text1.Text + QLatin1Char('\n') + kBoxTip;
    Text2.ToolTipText = Text2.Text + QLatin1Char('\n') + kBoxTip;
}

void para::showValue()
{
    Text3.Text = numberText(wert());
    // Must follow each program write to the box; a stale copy would make leaving it look like an
    // edit and apply the shown text.
    shown3_ = Text3.Text;
}

} // namespace lorimund
