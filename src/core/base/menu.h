#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace lorimund {

// Check marks kept outside the menu, by item name; the menu shows them.
using CheckMarks = std::map<QString, bool>;

// One item of a menu as plain state. The view builds a Qt action for every item that
// has an action or visible children; items that nothing handles yet keep their state
// (check marks are stored display flags) but are not shown.
struct MenuItem {
    QString name;           // control name, e.g. mn_rad
    QString caption;        // "-" is a separator
    QString shortcut;       // Qt key sequence text, e.g. "Shift+F2"
    bool checkable = false; // a toggle with a check mark
    bool enabled = true;
    bool visible = true;
    std::function<void()> action;
    std::vector<MenuItem> children;

    bool isSeparator() const { return caption == QLatin1String("-"); }
    // The check mark, wherever it is kept.
    bool isChecked() const;
    void setChecked(bool on);
    // Keeps the check mark in `store` from now on, starting with its current state.
    void keepCheckIn(CheckMarks &store);

private:
    bool checked_ = false;
    CheckMarks *store_ = nullptr;
};

// A tree of menu items addressed by name.
class MenuTree {
public:
    std::vector<MenuItem> items;

    MenuItem *find(const QString &name);
    const MenuItem *find(const QString &name) const;
    // find answers nullptr for an unknown name; the others assert that the item exists
    // (see menu_names.h).
    // Sets the check mark of a named item.
    void setChecked(const QString &name, bool on);
    bool isChecked(const QString &name) const;
    // Keeps the check mark of a named item in `store` (see MenuItem::keepCheckIn).
    void keepCheckIn(const QString &name, CheckMarks &store);
    void setEnabled(const QString &name, bool on);
    void setAction(const QString &name, std::function<void()> action);
};

} // namespace lorimund
