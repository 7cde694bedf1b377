/*
 * Lets the user edit how one parameter's timer moves: its mode and its step. The constructor fills
 * the mode list, init loads the values of a slot, show only makes the window visible, and nothing
 * reaches the document until OKButton_Click has accepted the step. Accepting and cancelling both
 * end in close, which hides the window and emits the signals.
 */
#include "core/params/timer_dialog.h"

#include "core/base/host.h"
#include "core/expr/translate.h"
#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/model/param_entry_text.h"

#include <cmath>

namespace lorimund {

Dialog::Dialog(PlotDocument &doc, const PlotDerived &derived, Evaluator &evaluator, Host &host)
    : doc_(doc), derived_(derived), ev_(evaluator), host_(host)
{
    window.caption = QStringLiteral("Name des Dialogfeldes");
    Combo1.items = {QStringLiteral("Schleife"), QStringLiteral("Richtungsumkehr")};
    Combo1.itemData = {kTimerLoop, kTimerReverse};
    Combo1.ListIndex = 0;
}

void Dialog::init(int slot)
{
    // An index outside the slots is ignored, so slot_ is either -1 or within 0 to kSlotCount - 1.
    if (slot < 0 || slot >= kSlotCount)
        return;
    slot_ = slot;
    const int mode = doc_.params[slot].paramTimerMode;
    Combo1.ListIndex = mode == kTimerReverse ? 1 : 0;
    Text1 = numberText(doc_.params[slot].paramTimerStep);
    window.caption = QStringLiteral("Timer für ") + derived_.params[slot].paramName;
    emit changed();
}

void Dialog::show(double left, double top)
{
    window.left = left;
    window.top = top;
    window.visible = true;
    emit changed();
    emit showRequested();
}

void Dialog::Combo1_Click(int index)
{
    if (index >= 0 && index < int(Combo1.items.size()))
        Combo1.ListIndex = index;
}

bool Dialog::OKButton_Click()
{
    if (slot_ < 0)
        return false;
    const std::optional<double> step = finiteNumberOf(ev_, Text1);
    const QString title = QStringLiteral("Inakzeptable Schrittweite");
    if (!step) {
        host_.messageBox(QStringLiteral("Die Schrittweite muss eine Zahl sein!"), title, Host::Icon::Critical,
                         Host::Buttons::Ok);
        return false;
    }
    // The sign is ignored, so negative steps are allowed: with a range of 0 to 5, -5 passes and -6
    // is refused.
    if (doc_.params[slot_].paramMax - doc_.params[slot_].paramMin < std::fabs(*step)) {
        host_.messageBox(QStringLiteral("Schrittweite ist größer als das Intervall!"), title, Host::Icon::Critical,
                         Host::Buttons::Ok);
        return false;
    }
    // itemData runs parallel to items, so the list index picks the stored mode; no selection
    // counts as the first entry.
    doc_.params[slot_].paramTimerMode = Combo1.itemData[std::size_t(Combo1.ListIndex < 0 ? 0 : Combo1.ListIndex)];
    doc_.params[slot_].paramTimerStep = *step;
    close();
    return true;
}

void Dialog::CancelButton_Click()
{
    close();
}

void Dialog::close()
{
    window.visible = false;
    emit changed();
    emit closed();
}

} // namespace lorimund
