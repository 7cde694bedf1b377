/*
 * Runs the parameter list window: two parallel lists of parameters and couplings, the choice of
 * the family parameter with its range fields, and the coupling switch. refpar() rebuilds
 * everything from the plot model; line i of List1 and line i of List2 belong to the same slot,
 * which itemData holds, and the click handlers rely on that. User actions change the model
 * directly or go through the parameter windows and the other peers, then emit changed() so that
 * the view reads the state again. listLock keeps list events from acting during a rebuild.
 */
#include "core/params/parameter_list.h"

#include "core/model/number_text.h"
#include "core/model/plot_model.h"
#include "core/params/para.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace lorimund {

namespace {

constexpr double kLineHeight = 225;   // one list line, twips
constexpr double kCharWidth = 100;    // estimate until the view measures
constexpr double kLineMargin = 130;   // added to the widest line
constexpr double kListGap = 180;      // between List1 and List2
constexpr double kBorderWidth = 350;  // window width beyond the two lists
constexpr double kBottomMargin = 400; // below List1
constexpr int kMinLines = 4;

} // namespace

Parameter::Parameter(PlotModel &model, ParameterPeers &peers) : model_(model), peers_(peers)
{
    window.caption = QStringLiteral("Parameter:");
    // A default so that refpar() can size the lists before the view supplies its own measure; both
    // lists' widths come from this function.
    textWidth = [](const QString &text) { return double(text.size()) * kCharWidth; };
    List1.Top = kListTop;
    List2.Top = kListTop;
}

const std::array<QString, 4> &Parameter::couplingTexts()
{
    static const std::array<QString, 4> texts = {QStringLiteral("ohne"), QStringLiteral("X-Koordinate"),
                                                 QStringLiteral("Y-Koordinate"), QStringLiteral("Winkel")};
    return texts;
}

namespace {
QString couplingText(int mk)
{
    // Maps -1..2 to indices 0..3; a value outside that range shows "ohne" instead of reading past
    // the array.
    const int i = mk + 1;
    return i >= 0 && i < 4 ? Parameter::couplingTexts()[std::size_t(i)] : Parameter::couplingTexts()[0];
}
} // namespace

bool Parameter::eligibleForFamily(int slot) const
{
    // Never an integral lower limit, a sample count or the curve density.
    return slot >= kFirstFamilySlot &&
           model_.derived.params[slot].paramName.compare(QLatin1String("dichte"), Qt::CaseInsensitive);
}

QString Parameter::lineText(int slot) const
{
    const QString &name = model_.derived.params[slot].paramName;
    if (slot >= kFirstIntegralSlot && slot < kFirstNodeSlot) {
        const int row = slot; // the window's wer: the row of the integral function
        return name + QStringLiteral(" = untere Grenze für Integralfunktion in ") +
               model_.doc.fn[std::size_t(row)].def.name;
    }
    return name;
}

void Parameter::refpar()
{
    // Read before the lists are cleared below, which resets both ListIndex values to -1.
    const int selected = List2.ListIndex >= 0 ? List2.ListIndex : List1.ListIndex;
    listLock = true;
    for (ListBox *list : {&List1, &List2}) {
        list->items.clear();
        list->itemData.clear();
        list->ListIndex = -1;
    }
    Combo1 = ComboBox{};
    Combo1.items << QStringLiteral("KEINER");
    Combo1.itemData.push_back(-1);
    // If familyParam names a slot that is not offered below, ListIndex stays -1 and no entry is
    // selected.
    if (model_.doc.familyParam < 0)
        Combo1.ListIndex = 0;

    double widest = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slots without a handle are not in use. The slots from kFirstNodeSlot up to the family
        // slots are left out even when they are.
        if (model_.derived.params[slot].paramHandle < 0 || (slot >= kFirstNodeSlot && slot < kFirstFamilySlot))
            continue;
        const QString line = lineText(slot);
        List1.items << line;
        List1.itemData.push_back(slot);
        List2.items << couplingText(peers_.paraWindow(slot).mk());
        List2.itemData.push_back(slot);
        if (eligibleForFamily(slot)) {
            Combo1.items << model_.derived.params[slot].paramName;
            Combo1.itemData.push_back(slot);
            if (slot == model_.doc.familyParam)
                Combo1.ListIndex = int(Combo1.items.size()) - 1;
        }
        widest = std::max(widest, textWidth(line) + kLineMargin);
    }

    List1.Width = std::max(widest, textWidth(Label2[1]));
    List2.Left = List1.Left + List1.Width + kListGap;
    List2.Width = textWidth(couplingTexts()[1]) + kLineMargin;
    // At least four lines are reserved: three parameters give 4 * 225 + 60 = 960, ten give 2310.
    // With List1.Top at 600 the window height for 960 is 1960.
    List1.Height = std::max<qsizetype>(kMinLines, List1.items.size()) * kLineHeight + 60;
    List2.Height = List1.Height;
    window.width = List1.Width + List2.Width + kBorderWidth;
    window.height = std::max(kMinHeight, List1.Top + List1.Height + kBottomMargin);

    listLock = false;
    showFamily();
    schalt();
    window.visible = true;
    peers_.paramenu();
    // The selection returns by line number, not by slot, and is dropped if the list has become too
    // short. selectedParam is not written here.
    if (selected >= 0 && selected < List2.items.size()) {
        List1.ListIndex = selected;
        List2.ListIndex = selected;
    }
    emit changed();
}

void Parameter::schalt()
{
    int visible = 0;
    for (int slot : List1.itemData)
        if (slot >= 0 && peers_.paraWindow(slot).window.visible)
            ++visible;
    // Uses the same test as Command1_Click(), so the caption names what the next click does. With
    // two of three windows visible it offers to show all; an empty list gives the hide caption.
    Command1 =
        visible < int(List1.itemData.size()) ? QStringLiteral("&Alle anzeigen") : QStringLiteral("&Keinen anzeigen");
    emit changed();
}

int Parameter::getclick()
{
    // Without a valid line, or during a rebuild, selectedParam keeps its last value.
    if (List1.ListIndex < 0 || List1.ListIndex >= int(List1.itemData.size()) || listLock)
        return -1;
    const int slot = List1.itemData[std::size_t(List1.ListIndex)];
    model_.session.selectedParam = std::int16_t(slot);
    return slot;
}

bool Parameter::Msg_Before(int delta, bool ctrl)
{
    const int slot = getclick();
    if (slot >= 0)
        peers_.paraWindow(slot).Msg_Before(delta, ctrl);
    // The wheel message counts as consumed even when no line is selected.
    return true;
}

void Parameter::List1_Click(int index)
{
    // An index of -1 is accepted and clears the selection in both lists.
    if (listLock || index < -1 || index >= List1.items.size())
        return;
    List1.ListIndex = index;
    getclick();
    List2.ListIndex = index;
    emit changed();
}

void Parameter::List2_Click(int index)
{
    if (listLock || index < -1 || index >= List2.items.size())
        return;
    List2.ListIndex = index;
    // Has to precede getclick(), which reads the slot from List1 only.
    List1.ListIndex = index;
    getclick();
    emit changed();
}

void Parameter::List1_DblClick()
{
    const int slot = getclick();
    if (slot < 0)
        return;
    para &w = peers_.paraWindow(slot);
    // Taken before the toggle, because show() and hide() change the visibility that is tested
    // here.
    const bool showing = !w.window.visible;
    if (showing)
        w.show();
    else
        w.hide();
    schalt();
    if (showing) {
        // Arranging needs the window visible already; raising it afterwards puts it above the
        // others.
        peers_.arrangeIfChecked();
        w.raise();
    }
    ++window.raiseCount;
    emit raised();
}

void Parameter::List2_DblClick()
{
    const int index = List2.ListIndex;
    if (index < 0 || index >= int(List1.itemData.size()))
        return;
    para &w = peers_.paraWindow(List1.itemData[std::size_t(index)]);
    // Steps through the couplings in a ring: -1 to 0, 0 to 1, 1 to 2, and 2 gives (4 % 4) - 1 = -1
    // again. The text is then read back from the window.
    w.setMk(((w.mk() + 2) % 4) - 1);
    List2.items[index] = couplingText(w.mk());
    emit changed();
}

void Parameter::List_RightButton(int index)
{
    // The line under the mouse becomes the selected one, as a desktop list does it.
    if (index >= 0 && index < List1.items.size())
        List1_Click(index);
    peers_.pop2show();
}

void Parameter::Combo1_Click(int index)
{
    if (listLock || index < 0 || index >= int(Combo1.itemData.size()))
        return;
    Combo1.ListIndex = index;
    model_.doc.familyParam = std::int16_t(Combo1.itemData[std::size_t(index)]);
    // Has to run before the loop below, which counts rows by the usesFamilyParam flags this call
    // refreshes.
    peers_.markFamilyRows();
    // The one row that uses the parameter is drawn as its family at once.
    int users = 0, user = -1;
    for (int i = 0; i < kRowCount; ++i)
        if (model_.derived.fn[std::size_t(i)].usesFamilyParam) {
            ++users;
            user = i;
        }
    // With no user or several, familyAllowed stays as it was in each row.
    if (users == 1)
        model_.doc.fn[std::size_t(user)].def.familyAllowed = true;
    showFamily();
    peers_.redraw();
    emit changed();
}

void Parameter::showFamily()
{
    const PlotModel &m = model_;
    const int fp = m.doc.familyParam;
    familyEnabled = fp >= 0 && fp < kSlotCount;
    const GraphSettings &s = m.doc.settings;
    const double from = familyEnabled ? m.doc.params[std::size_t(fp)].paramValue : 0;
    familyText = {familyEnabled ? numberText(from) : QString(), numberText(s.familyCount), numberText(s.familyStep)};
    // With von = -5, Anzahl = 10 and Schritt = 1, "bis" shows 5. Without a family parameter "von"
    // and "bis" are empty, while count and step are still shown.
    familyTo = familyEnabled ? numberText(from + s.familyCount * s.familyStep) : QString();
}

void Parameter::followValue(int slot)
{
    if (slot != model_.doc.familyParam)
        return;
    showFamily();
    emit changed();
}

void Parameter::setFamilyField(int field, const QString &text)
{
    PlotModel &m = model_;
    // Field 3, "bis", is derived and cannot be set; the check also keeps the index into
    // familyCaptions valid.
    if (field < 0 || field > 2)
        return;
    GraphSettings &s = m.doc.settings;
    const std::optional<double> v = peers_.numberOf(text);
    familyMessage.clear();
    const int fp = m.doc.familyParam;
    if (!v) {
        familyMessage = familyCaptions[std::size_t(field)] + QStringLiteral(": kein gültiger Wert");
    } else if (field == 0) {
        // The value goes through setpar() so that the slider, the evaluator and the plot follow
        // it; writing paramValue directly would skip them.
        if (fp >= 0 && fp < kSlotCount)
            peers_.paraWindow(fp).setpar(*v);
    } else if (field == 1) {
        // Rounded before the limits are tested, so 3.6 is taken as 4.
        const double n = std::nearbyint(*v);
        if (n < GraphSettings::kFamilyCountMin || n > GraphSettings::kFamilyCountMax)
            familyMessage = QStringLiteral("Schrittanzahl muss zwischen 0 und 21 liegen!");
        else
            s.familyCount = std::int16_t(n);
    } else if (!(*v > 0)) {
        familyMessage = QStringLiteral("Schrittweite muss größer als 0 sein!");
    } else {
        s.familyStep = *v;
    }
    // Only count and step are settings to be saved. For field 0 setpar() has already redrawn the
    // plot.
    if (familyMessage.isEmpty() && field > 0) {
        peers_.saveSettings();
        peers_.redraw();
    }
    // Refills the fields from the model, which replaces a refused text with the value still in
    // force.
    showFamily();
    emit changed();
}

void Parameter::centreFamily()
{
    const PlotModel &m = model_;
    const int fp = m.doc.familyParam;
    if (fp < 0 || fp >= kSlotCount)
        return;
    familyMessage.clear();
    // Starts half the range below 0: 10 steps of 0.5 give -2.5, and "bis" becomes 2.5. Count and
    // step stay unchanged.
    peers_.paraWindow(fp).setpar(-m.doc.settings.familyCount * m.doc.settings.familyStep / 2);
    showFamily();
    emit changed();
}

void Parameter::Check1_Click(bool checked)
{
    Check1 = checked;
    if (model_.session.busy != 0)
        return;
    // Marks the session busy while mgk() runs, so a click arriving meanwhile stores its state but
    // does not call mgk() again. The old value returns when the scope ends.
    const QScopedValueRollback busy(model_.session.busy, std::int16_t(1));
    peers_.mgk(checked, !checked, false);
}

void Parameter::setCheck1(bool on)
{
    if (Check1 == on)
        return;
    Check1 = on;
    emit changed();
}

void Parameter::showCoupling(int slot)
{
    // A slot that is not listed changes no line.
    for (std::size_t i = 0; i < List1.itemData.size(); ++i)
        if (List1.itemData[i] == slot && int(i) < List2.items.size())
            List2.items[qsizetype(i)] = couplingText(peers_.paraWindow(slot).mk());
    emit changed();
}

void Parameter::Command1_Click()
{
    int visible = 0;
    for (int slot : List1.itemData)
        if (peers_.paraWindow(slot).window.visible)
            ++visible;
    // One hidden window is enough to show them all; they are hidden only when every listed window
    // is visible.
    const bool showing = visible < int(List1.itemData.size());
    for (int slot : List1.itemData) {
        if (showing)
            peers_.paraWindow(slot).show();
        else
            peers_.paraWindow(slot).hide();
    }
    if (showing)
        peers_.arrangeIfChecked();
    // Recounts after the loop, since the caption depends on the new visibility.
    schalt();
}

void Parameter::Command2_Click()
{
    if (model_.derived.definedCount > 0)
        peers_.fktmenu();
}

void Parameter::Form_Resize(double width, double height)
{
    window.width = width;
    window.height = std::max(kMinHeight, height);
    // A height of 3000 leaves 3000 - 600 - 400 = 2000 for the lists; at the minimum of 1100 only
    // 100 would remain, so one line, 225, is kept.
    const double listHeight = std::max(kLineHeight, window.height - List1.Top - kBottomMargin);
    List1.Height = listHeight;
    List2.Height = listHeight;
    emit changed();
}

void Parameter::show()
{
    window.visible = true;
    emit changed();
}

void Parameter::hide()
{
    // Lists, selection and size stay as they are for the next show().
    window.visible = false;
    emit changed();
}

} // namespace lorimund
