/*
 * Turns the core's menu items into Qt menus, calling itself for submenus. Usability is worked out
 * from the item tree while filling, so a later change in the core shows only when the menu is
 * filled again.
 */
#include "gui/base/menu_builder.h"

#include "core/base/menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace lorimund {

bool menuItemUsable(const MenuItem &item)
{
    if (item.isSeparator() || !item.visible || !item.enabled)
        return false;
    if (item.action)
        return true;
    // Goes down until one usable item is found; a submenu whose items are all hidden or disabled
    // is itself not usable.
    for (const auto &child : item.children)
        if (menuItemUsable(child))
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
            // Only noted here and drawn when a shown item follows, so separators at the start, at
            // the end or in a row vanish: line, A, line, line, B gives A, line, B.
            pendingSeparator = !menu->isEmpty();
            continue;
        }
        if (pendingSeparator) {
            menu->addSeparator();
            pendingSeparator = false;
        }
        if (!item.children.empty()) {
            auto *sub = new QMenu(item.caption, menu);
            sub->setObjectName(item.name);
            menu->addMenu(sub);
            sub->menuAction()->setObjectName(item.name);
            sub->menuAction()->setEnabled(menuItemUsable(item));
            if (actions)
                actions->insert(item.name, sub->menuAction());
            fillMenu(sub, item.children, tree, context, actions);
            continue;
        }
        QAction *action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        if (!item.shortcut.isEmpty())
            action->setShortcut(QKeySequence(item.shortcut));
        action->setCheckable(item.checkable);
        action->setChecked(item.isChecked());
        action->setEnabled(menuItemUsable(item));
        if (actions)
            actions->insert(item.name, action);
        // The name is captured by value because the item may be gone when the action is triggered.
        // The tree is held by pointer and must outlive the connection, which ends with context.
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
