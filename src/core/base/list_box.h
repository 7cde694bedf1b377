#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lorimund {

// A list box as plain state: item texts with their item data, a multiple selection,
// the current line and the first visible row.
struct ListBox {
    struct Item {
        QString text;
        std::int64_t data = 0;
        bool selected = false;
    };

    std::vector<Item> items;
    int ListIndex = -1; // the current line, -1 none
    int TopIndex = 0;   // the first visible row
    int visibleRows = 10;

    int ListCount() const { return int(items.size()); }
    int SelCount() const
    {
        return int(std::count_if(items.begin(), items.end(), [](const Item &i) { return i.selected; }));
    }
    bool valid(int index) const { return index >= 0 && index < ListCount(); }
    const QString &List(int index) const { return items[std::size_t(index)].text; }
    std::int64_t ItemData(int index) const { return items[std::size_t(index)].data; }
    void setItemData(int index, std::int64_t data) { items[std::size_t(index)].data = data; }
    // Inserts at index (appends when index is -1 or past the end); returns the position.
    int AddItem(const QString &text, int index = -1, std::int64_t data = 0)
    {
        if (index < 0 || index > ListCount())
            index = ListCount();
        items.insert(items.begin() + index, Item{text, data, false});
        if (ListIndex >= index)
            ++ListIndex;
        return index;
    }
    void RemoveItem(int index)
    {
        if (!valid(index))
            return;
        items.erase(items.begin() + index);
        if (ListIndex == index)
            ListIndex = -1;
        else if (ListIndex > index)
            --ListIndex;
        keepTopInRange();
    }
    void Clear()
    {
        items.clear();
        ListIndex = -1;
        TopIndex = 0;
    }
    void clearSelection()
    {
        for (Item &i : items)
            i.selected = false;
    }
    // Scrolls as little as needed for the line to be visible.
    void ensureVisible(int index)
    {
        if (index < TopIndex)
            TopIndex = index;
        else if (index >= TopIndex + visibleRows)
            TopIndex = index - visibleRows + 1;
        keepTopInRange();
    }
    // The rows a list of visibleRows rows can start at.
    void keepTopInRange() { TopIndex = std::clamp(TopIndex, 0, std::max(0, ListCount() - visibleRows)); }
};

} // namespace lorimund
