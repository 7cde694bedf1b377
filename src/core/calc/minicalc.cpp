#include "core/calc/minicalc.h"

#include "core/expr/evaluator_setup.h"
#include "core/expr/translate.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/base/host.h"
#include "core/model/row_terms.h"
#include "evaluator/evaluator.h"

#include <cmath>

namespace lorimund {

namespace {
constexpr int kUndefinedName = 3; // the evaluator's code of a name without definition

// v rounded to `decimals` places, halves to the even neighbour. A value too large for
// the scaling has no places after the comma left to round.
double roundHalfEven(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = v * scale;
    if (!std::isfinite(scaled))
        return v;
    return std::nearbyint(scaled) / scale;
}
} // namespace

minicalc::minicalc(PlotModel &model, Evaluator &ev, Host &host, MinicalcPeers &peers)
    : model_(model), ev_(ev), host_(host), peers_(peers)
{
    window.caption = caption();
    window.width = kLoadWidth;
    window.height = kHeight;
}

void minicalc::Form_Load()
{
    Text2 = QString::number(model_.doc.calcDecimals);
    window.width = kLoadWidth;
    emit changed();
}

QString minicalc::resultText(double value, int decimals)
{
    QString t = numberText(roundHalfEven(value, decimals)).replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    return t;
}

void minicalc::docalc()
{
    // Nothing typed, nothing to show (the evaluator would give 0 for the empty text).
    if (Text1.trimmed().isEmpty()) {
        if (!Label1.isEmpty()) {
            Label1.clear();
            emit changed();
        }
        return;
    }
    const QString term = translate(model_, Text1, false);
    const Evaluation r = evaluate(ev_, term);
    const double v = r.value;
    QString t;
    if (!r.ok())
        t = QStringLiteral("Error: ") + (r.code == kUndefinedName ? QStringLiteral("Syntax") : errorText(r));
    else if (term.isEmpty())
        t = QStringLiteral("Error: Syntax"); // nothing left of the text after translation
    else if (!std::isfinite(v))
        t = QStringLiteral("Error: Überlauf");
    else
        t = resultText(v, model_.doc.calcDecimals);
    Label1 = t;
    emit changed();
}

void minicalc::checkround(const QString &text)
{
    const std::optional<double> typed = finiteNumberOf(ev_, text);
    const double d = typed ? std::nearbyint(*typed) : -1;
    if (d < 0 || d > kMaxDecimals) {
        // The box shows the number in effect again, so leaving it does not ask twice.
        Text2 = QString::number(model_.doc.calcDecimals);
        emit changed();
        host_.messageBox(QStringLiteral("Ungültige Stellenzahl!"), QStringLiteral("Stellen nach dem Komma:"),
                         Host::Icon::Critical, Host::Buttons::Ok);
    } else {
        model_.doc.calcDecimals = std::int16_t(d);
        Text2 = QString::number(model_.doc.calcDecimals);
        peers_.saveini();
    }
    docalc();
}

void minicalc::Text2_LostFocus()
{
    if (Text2 != QString::number(model_.doc.calcDecimals))
        checkround(Text2);
}

void minicalc::Command1_Click()
{
    docalc();
    emit focusFormula();
}

void minicalc::Command2_Click()
{
    window.visible = false;
    emit changed();
}

void minicalc::Command3_Click()
{
    Text1.clear();
    Label1.clear();
    emit changed();
    emit focusFormula();
}

void minicalc::showWindow()
{
    window.visible = true;
    ++window.raiseCount;
    emit changed();
    emit focusFormula();
}

} // namespace lorimund
