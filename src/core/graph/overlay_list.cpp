/*
 * Turns list, key and button events into changes of the public state, which is already updated
 * when changed() goes out. Deleting, showing row controls and storing are left to the subclass
 * through remove, activate and nimms.
 */
#include "core/graph/overlay_list.h"

#include "core/base/host.h"

namespace lorimund {

void OverlayList::List1_Click()
{
    if (List1.valid(List1.ListIndex)) {
        Text4 = List1.List(List1.ListIndex);
        emit changed();
    }
}

void OverlayList::List1_KeyUp(Key key)
{
    if (key == Key::Delete || key == Key::Backspace)
        remove();
    else if (key == Key::Enter)
        emit focusInput();
}

void OverlayList::List1_Scroll(int top)
{
    List1.TopIndex = top;
    activate();
}

void OverlayList::Command2_Click()
{
    window.visible = false;
    emit changed();
}

void OverlayList::setSelected(int index, bool on)
{
    if (List1.valid(index))
        List1.items[std::size_t(index)].selected = on;
}

// An index outside the list clears the current line as -1; no signal goes out.
void OverlayList::setListIndex(int index)
{
    List1.ListIndex = List1.valid(index) ? index : -1;
}

void OverlayList::showWindow()
{
    window.visible = true;
    ++window.raiseCount;
    emit changed();
    emit focusInput();
}

void OverlayList::Command4_Click(int r)
{
    const int line = List1.TopIndex + r;
    if (r < 0 || r >= kRows || !List1.valid(line))
        return;
    const auto colour = host_.chooseColour(std::uint32_t(List1.ItemData(line)));
    // Without a colour from the chooser the line keeps its own and nothing is stored.
    if (!colour)
        return;
    List1.setItemData(line, *colour);
    activate();
    nimms();
}

void OverlayList::showColourButtons()
{
    // Runs first because the row-to-line mapping below rests on TopIndex.
    List1.keepTopInRange();
    for (int r = 0; r < kRows; ++r) {
        const int line = List1.TopIndex + r;
        Command4[std::size_t(r)].Visible = line < List1.ListCount();
        if (Command4[std::size_t(r)].Visible)
            Command4[std::size_t(r)].BackColor = std::uint32_t(List1.ItemData(line));
    }
}

} // namespace lorimund
