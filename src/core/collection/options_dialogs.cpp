/*
 * Carries the plot settings from the document into the text boxes of two dialogs and back. The
 * boxes hold plain text that is evaluated only when it is needed, so a box may hold something
 * unusable until the user applies it. The general dialog changes nothing unless its checks pass,
 * whereas the zoom dialog judges its two factors separately. Fonts, mapping, drawing and the
 * settings file belong to other windows and are reached through OptionsPeers once the model has
 * its new values.
 */
#include "core/collection/options_dialogs.h"

#include "core/expr/translate.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/base/host.h"
#include "core/base/menu.h"
#include "core/base/menu_names.h"
#include "evaluator/evaluator.h"

#include <cmath>
#include <limits>

namespace lorimund {

namespace {

// A value that a 16-bit field can take after rounding (halves to even).
bool fits16(double v)
{
    if (!std::isfinite(v))
        return false;
    // Rounding comes before the range test, so 32767.4 fits as 32767 while 32767.5 rounds to 32768
    // and does not.
    const double r = std::nearbyint(v);
    return r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max();
}

std::int16_t round16(double v)
{
    // The 0 for a value that does not fit looks like a real result, so callers have to test the
    // value first.
    return fits16(v) ? std::int16_t(std::nearbyint(v)) : std::int16_t(0);
}

// A rounded 16-bit value within [lo, hi]; anything else (also beyond 16 bits) is outside.
bool within(double v, int lo, int hi)
{
    if (!fits16(v))
        return false;
    // The limits apply to the rounded value: for 5 to 30, an input of 30.5 becomes 30 and is
    // accepted, while 4.5 becomes 4 and is refused.
    const int r = round16(v);
    return r >= lo && r <= hi;
}

// The order check of a minimum and a maximum count on their rounded values; a minimum
// beyond 16 bits is left to its own check.
bool less16(double lo, double hi)
{
    // Rounded, 2.4 and 2.6 give 2 < 3 and pass, but 3 and 3.4 give 3 < 3 and fail. Where lo does
    // not fit, the negated comparison lets NaN and -40000 through to the check of the minimum,
    // while 40000 already fails here against a 16-bit maximum.
    return fits16(lo) ? round16(lo) < round16(hi) : !(lo >= hi);
}

} // namespace

optionsgraph::optionsgraph(PlotModel &model, Evaluator &evaluator, Host &host, MenuTree &menu, OptionsPeers &peers)
    : model_(model), ev_(evaluator), host_(host), menu_(menu), peers_(peers)
{
    window.caption = caption();
}

// Evaluates the box afresh on each call, so check() and the assignments in Command1_Click agree
// only while the texts stay unchanged between them.
double optionsgraph::value(int box) const
{
    return evaluateNumber(ev_, Text[std::size_t(box)]).value; // the error is not consulted
}

void optionsgraph::setdef()
{
    const GraphSettings &s = model_.doc.settings;
    Text[1] = numberText(s.gridStartX);
    Text[2] = numberText(s.gridStepX);
    Text[3] = numberText(s.gridStartY);
    Text[4] = numberText(s.gridStepY);
    Text[5] = numberText(s.minLinesX);
    Text[6] = numberText(s.maxLinesX);
    Text[7] = numberText(s.minLinesY);
    Text[8] = numberText(s.maxLinesY);
    Text[9] = numberText(s.xDecimals);
    Text[10] = numberText(s.yDecimals);
    Text[11] = numberText(s.numberFontSize);
    Text[12] = numberText(s.nameFontSize);
    Text[13] = numberText(s.gridBrightness);
    Text[14] = s.xAxisName;
    Text[15] = s.yAxisName;
    Text[17] = numberText(s.familyCount);
    Text[18] = numberText(s.familyStep);
    Text[19] = numberText(s.extraLines);
    // This box mirrors the check mark of a menu item, not a field of the settings; Command1_Click
    // writes it back there.
    Check3 = menu_.isChecked(QLatin1String(menu::mn_helpdopp));
    // Any width other than 2 shows as thicker. Command1_Click stores 3 for ticked and 2 for
    // unticked, so a width of 5 would come back as 3.
    Check2 = s.axisWidth - 2 != 0;
    // Filling the boxes also switches the constant node count on, whatever it was before, in the
    // box and the document together.
    Check1 = true;
    model_.doc.keepNodeCount = true;
    // Colour slot 13 is derived from the brightness, so it has to be renewed wherever the
    // brightness is set; Command1_Click does the same.
    const int g = s.gridBrightness;
    model_.doc.colourTable[13] = rgb(g, g, g);
    emit changed();
}

void optionsgraph::setgroptions()
{
    for (int slot = 0; slot < kRowCount; ++slot)
        peers_.setcol(slot, model_.doc.defaultColours[std::size_t(slot)]);
    // The limit is kept as text and not as a number, so the box shows it in the notation in which
    // it was entered.
    Text[16] = model_.doc.settings.epsilonText;
    peers_.makepens(1);
    emit changed();
}

OptionsCheck optionsgraph::check() const
{
    // Boxes 14 and 15 hold axis names, so they are not evaluated and their slots stay 0.
    double v[20] = {};
    for (int box = 1; box <= 19; ++box)
        if (box != 14 && box != 15)
            v[box] = value(box);
    const QString order = QStringLiteral("Unsinnige Reihenfolge bei der Anzahl!");
    const QString positive = QStringLiteral("Minimalzahl muss positiv sein!");
    const QString digits = QStringLiteral("Stellenzahl muss zwischen 1 und 10 liegen!");
    const QString font = QStringLiteral("Schriftgröße muss zwischen 4 und 31 liegen!");
    // Each condition states what is accepted, so that an unusable number (NaN) fails.
    const struct {
        bool accepted;
        const char *title;
        QString message;
    } checks[] = {
        {std::isfinite(v[2]) && v[2] != 0, "Fehler", QStringLiteral("Ungültige x-Schrittweite!")},
        {std::isfinite(v[4]) && v[4] != 0, "Fehler", QStringLiteral("Ungültige y-Schrittweite!")},
        // A number beyond 16 bits gets the range message of its own field.
        {fits16(v[6]) && less16(v[5], v[6]), "x-Schrittweite", order},
        {fits16(v[8]) && less16(v[7], v[8]), "y-Schrittweite", order},
        {fits16(v[5]) && round16(v[5]) >= 0, "x-Hilfslinien", positive},
        {fits16(v[7]) && round16(v[7]) >= 0, "y-Hilfslinien", positive},
        {within(v[9], 0, 10), "Stellengenauigkeit für x", digits},
        {within(v[10], 0, 10), "Stellengenauigkeit für y", digits},
        {within(v[11], 5, 30), "Schriftgröße der Zahlen", font},
        {within(v[12], 5, 30), "Schriftgröße der Achsennamen", font},
        {within(v[13], 0, 255), "Hilfslinien-Helligkeit", QStringLiteral("Helligkeit muss zwischen 0 und 255 liegen!")},
        {within(v[17], GraphSettings::kFamilyCountMin, GraphSettings::kFamilyCountMax), "Schrittanzahl",
         QStringLiteral("Schrittanzahl muss zwischen 0 und 21 liegen!")},
        {std::isfinite(v[18]) && v[18] > 0, "Schrittweite", QStringLiteral("Schrittweite muss größer als 0 sein!")},
        {std::isfinite(v[19]) && v[19] == std::floor(v[19]), "Zusätzliche Hilfslinienanzahl",
         QStringLiteral("Die Anzahl der zusätzlichen Hilfslinien muss ganzzahlig sein!")},
        {v[19] >= 1 && v[19] <= 10, "Zusätzliche Hilfslinienanzahl",
         QStringLiteral("Die Anzahl der zusätzlichen Hilfslinien muss zwischen 0 und 10 liegen")},
        // Start values that are no number would leave the grid nowhere.
        {std::isfinite(v[1]), "Fehler", QStringLiteral("Ungültiger x-Startwert!")},
        {std::isfinite(v[3]), "Fehler", QStringLiteral("Ungültiger y-Startwert!")},
        // The attribute string separates its fields with ":".
        {!Text[14].contains(QLatin1Char(':')), "Beschriftung der x-Achse",
         QStringLiteral("Der Achsenname darf keinen Doppelpunkt enthalten!")},
        {!Text[15].contains(QLatin1Char(':')), "Beschriftung der y-Achse",
         QStringLiteral("Der Achsenname darf keinen Doppelpunkt enthalten!")},
    };
    // The table order decides which message appears when several boxes are wrong: an extra line
    // count of 2.5 is refused as not whole before its range counts. The titles are converted from
    // UTF-8 because some contain umlauts.
    for (const auto &c : checks)
        if (!c.accepted)
            return {QString::fromUtf8(c.title), c.message};
    return {};
}

bool optionsgraph::Command1_Click()
{
    const OptionsCheck failed = check();
    if (!failed.passed()) {
        host_.messageBox(failed.message, failed.title, Host::Icon::Critical, Host::Buttons::Ok);
        return false;
    }
    GraphSettings &s = model_.doc.settings;
    s.gridStartX = value(1);
    s.gridStepX = value(2);
    s.gridStartY = value(3);
    s.gridStepY = value(4);
    // check() has accepted the same values, so round16 cannot fall back to 0 in these assignments.
    s.minLinesX = round16(value(5));
    s.maxLinesX = round16(value(6));
    s.minLinesY = round16(value(7));
    s.maxLinesY = round16(value(8));
    s.xDecimals = round16(value(9));
    s.yDecimals = round16(value(10));
    s.numberFontSize = round16(value(11));
    s.nameFontSize = round16(value(12));
    s.gridBrightness = round16(value(13));
    s.familyCount = round16(value(17));
    s.familyStep = value(18);
    // No rounding is needed, as check() lets only whole numbers through.
    s.extraLines = std::int16_t(value(19));
    s.extraLinesDerived = std::int16_t(s.extraLines + 1);
    const int g = s.gridBrightness;
    model_.doc.colourTable[13] = rgb(g, g, g);
    s.xAxisName = Text[14];
    s.yAxisName = Text[15];
    s.axisWidth = std::int16_t(2 + (Check2 ? 1 : 0));
    peers_.fosize();
    menu_.setChecked(QLatin1String(menu::mn_helpdopp), Check3);
    // A limit outside the open interval from 0 to 1 is dropped without a message: 0.001 is stored
    // as typed, while 0, 1 or NaN leave the former text in the settings.
    const double limit = value(16);
    if (limit > 0 && limit < 1)
        s.epsilonText = Text[16];
    // The mapping has to be renewed before redraw, which draws with it.
    peers_.rescale();
    if (model_.session.autoUpdateEntry)
        peers_.takeandsave();
    peers_.redraw();
    peers_.saveini();
    peers_.menuChanged();
    emit changed();
    return true;
}

void optionsgraph::Command2_Click()
{
    window.visible = false;
    emit changed();
}

void optionsgraph::Command3_Click()
{
    peers_.setDefaults();
    peers_.rescale();
    peers_.redraw();
    peers_.saveini();
}

void optionsgraph::Check1_Click(bool on)
{
    Check1 = on;
    // Takes effect at once, unlike the other two check boxes, which wait for Command1_Click.
    model_.doc.keepNodeCount = on;
}

void optionsgraph::show()
{
    window.visible = true;
    // Counts up even if the window is already visible, so a repeated call still changes the window
    // state.
    ++window.raiseCount;
    emit changed();
}

optionszoom::optionszoom(PlotModel &model, Evaluator &evaluator, Host &host, OptionsPeers &peers)
    : model_(model), ev_(evaluator), host_(host), peers_(peers)
{
    window.caption = caption();
}

void optionszoom::setval()
{
    Text1 = numberText(model_.doc.settings.zoomFactorA);
    Text2 = numberText(model_.doc.settings.zoomFactorB);
    emit changed();
}

void optionszoom::Command1_Click()
{
    const auto factor = [this](const QString &text) { return evaluateNumber(ev_, text).value; };
    const double x = factor(Text1);
    // A factor must be a number of at least 1 (an infinite one would lose the view).
    if (std::isfinite(x) && x >= 1)
        model_.doc.settings.zoomFactorA = x;
    else
        host_.messageBox(QStringLiteral("ungültiger Zoomfaktor in x-Richtung!"), QString(), Host::Icon::None,
                         Host::Buttons::Ok);
    // Judged whatever became of x: with 0.5 and 3 the x message appears, zoomFactorA keeps its
    // value and zoomFactorB becomes 3.
    const double y = factor(Text2);
    if (std::isfinite(y) && y >= 1)
        model_.doc.settings.zoomFactorB = y;
    else
        host_.messageBox(QStringLiteral("ungültiger Zoomfaktor in y-Richtung!"), QString(), Host::Icon::None,
                         Host::Buttons::Ok);
    // Only the stored factors change here; the current view is neither rescaled nor redrawn.
    peers_.saveini();
}

void optionszoom::Command2_Click()
{
    window.visible = false;
    emit changed();
}

void optionszoom::show()
{
    window.visible = true;
    ++window.raiseCount;
    emit changed();
}

} // namespace lorimund
