/*
 * Looks up menu items by name in a tree and changes their state or action through that search. A
 * name without an item is ignored by the setters and counts as unchecked.
 */
#include "core/shell/menu.h"

namespace lorimund {

namespace {
// Depth first: an item comes before its children, and the first match wins. The pointer holds only
// until the vectors change.
template <typename Item> Item *findIn(std::vector<Item> &items, const QString &name)
{
    for (auto &item : items) {
        if (item.name == name)
            return &item;
        if (Item *found = findIn(item.children, name))
            return found;
    }
    return nullptr;
}
} // namespace

MenuItem *MenuTree::find(const QString &name)
{
    return findIn(items, name);
}

const MenuItem *MenuTree::find(const QString &name) const
{
    return findIn(const_cast<std::vector<MenuItem> &>(items), name);
}

void MenuTree::setChecked(const QString &name, bool on)
{
    if (MenuItem *item = find(name))
        item->checked = on;
}

bool MenuTree::isChecked(const QString &name) const
{
    const MenuItem *item = find(name);
    return item && item->checked;
}

void MenuTree::setEnabled(const QString &name, bool on)
{
    if (MenuItem *item = find(name))
        item->enabled = on;
}

void MenuTree::setAction(const QString &name, std::function<void()> action)
{
    if (MenuItem *item = find(name))
        item->action = std::move(action);
}

} // namespace lorimund
