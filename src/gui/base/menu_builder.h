#pragma once

#include <QHash>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QObject;

namespace lorimund {

class MenuTree;
struct MenuItem;

// True when the item can be chosen: it is enabled and has an action, or it is a submenu
// with at least one item that can be chosen. An item without a command is shown disabled.
bool menuItemUsable(const MenuItem &item);

// Fills menu with a Qt action (or submenu) for every visible item, with separators only
// between shown items. A triggered action looks its item up by name in tree and runs the
// item's action, so the core may replace actions later. Every action created is also
// entered in actions by name, when given.
void fillMenu(QMenu *menu, const std::vector<MenuItem> &items, MenuTree &tree, QObject *context,
              QHash<QString, QAction *> *actions = nullptr);

} // namespace lorimund
