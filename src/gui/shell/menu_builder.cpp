/*
 * Turns a list of core menu items into a Qt menu whose entries call back into the core. fillMenu
 * walks the list, calls itself for each submenu and asks menuItemHasContent which items earn a
 * place. A click goes back to the MenuTree by item name, so the tree has to live as long as the
 * context object that holds the connection.
 */
#include "gui/shell/menu_builder.h"

#include "core/shell/menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace lorimund {

bool menuItemHasContent(const MenuItem &item)
{
    if (item.isSeparator() || !item.visible)
        return false;
    if (item.action)
        return true;
    for (const auto &child : item.children)
        if (menuItemHasContent(child))
            return true;
    return false;
}

void fillMenu(QMenu *menu, const std::vector<MenuItem> &items, MenuTree &tree, QObject *context,
              QHash<QString, QAction *> *actions)
{
    bool pendingSeparator = false;
    for (const auto &item : items) {
        if (!item.visible)
            continue;
        if (item.isSeparator()) {
            // The separator is only noted here and drawn before the next item that is really
            // added. Leading, doubled and trailing ones vanish: separator, A, separator,
            // separator, B, separator becomes A, separator, B.
            pendingSeparator = !menu->isEmpty();
            continue;
        }
        if (!menuItemHasContent(item))
            continue;
        if (pendingSeparator) {
            menu->addSeparator();
            pendingSeparator = false;
        }
        if (!item.children.empty()) {
            auto *sub = new QMenu(item.caption, menu);
            sub->setObjectName(item.name);
            sub->setEnabled(item.enabled);
            menu->addMenu(sub);
            fillMenu(sub, item.children, tree, context, actions);
            continue;
        }
        QAction *action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        if (!item.shortcut.isEmpty())
            action->setShortcut(QKeySequence(item.shortcut));
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
        if (actions)
            actions->insert(item.name, action);
        // The name is captured rather than the item's address, which would dangle once the tree's
        // vectors are rebuilt.
        const QString name = item.name;
        MenuTree *owner = &tree;
        QObject::connect(action, &QAction::triggered, context, [owner, name] {
            if (const MenuItem *target = owner->find(name); target && target->action) {
                // A copy: the action may rebuild the menu tree it belongs to.
                auto run = target->action;
                run();
            }
        });
    }
}

} // namespace lorimund
