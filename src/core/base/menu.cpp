/*
 * Looks menu items up by name in a nested tree and changes their state. The MenuTree setters go
 * through find() and require() and then act on the item itself. A check mark lives either in the
 * item or, after keepCheckIn(), in an outside map under the item's name.
 */
#include "core/base/menu.h"

namespace lorimund {

namespace {
// Searches depth first, an item before its children, so the first of two equal names wins. The
// pointer is valid only until the vector holding the item changes.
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

// Every name the code passes to the setters and isChecked is one of the tree's items:
// an unknown name is a wrong name in the code, not a state to ignore.
template <typename Item> Item *require(Item *item, const QString &name)
{
    // Without assertions the null pointer is passed on: setters then do nothing and isChecked()
    // answers false.
    Q_ASSERT_X(item, "MenuTree", qPrintable(QStringLiteral("unknown menu item ") + name));
    Q_UNUSED(name);
    return item;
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

bool MenuItem::isChecked() const
{
    if (!store_)
        return checked_;
    // A name the store lacks counts as unchecked, and asking does not insert it.
    const auto at = store_->find(name);
    return at != store_->end() && at->second;
}

void MenuItem::setChecked(bool on)
{
    if (store_)
        (*store_)[name] = on;
    else
        checked_ = on;
}

void MenuItem::keepCheckIn(CheckMarks &store)
{
    // The state must be read before store_ is switched, or it would come from the new store. An
    // entry already there is overwritten, and the store must outlive the item.
    store[name] = isChecked();
    store_ = &store;
}

void MenuTree::setChecked(const QString &name, bool on)
{
    if (MenuItem *item = require(find(name), name))
        item->setChecked(on);
}

bool MenuTree::isChecked(const QString &name) const
{
    const MenuItem *item = require(find(name), name);
    return item && item->isChecked();
}

void MenuTree::keepCheckIn(const QString &name, CheckMarks &store)
{
    if (MenuItem *item = require(find(name), name))
        item->keepCheckIn(store);
}

void MenuTree::setEnabled(const QString &name, bool on)
{
    if (MenuItem *item = require(find(name), name))
        item->enabled = on;
}

void MenuTree::setAction(const QString &name, std::function<void()> action)
{
    if (MenuItem *item = require(find(name), name))
        item->action = std::move(action);
}

} // namespace lorimund
