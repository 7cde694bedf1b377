// MenuTree addresses items by name at any depth; a name that is not in the tree is a
// wrong name in the code and stops a debug build instead of being ignored.

#include "core/base/menu.h"
#include "core/base/menu_names.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lorimund;

namespace {

MenuItem named(const char *name)
{
    MenuItem item;
    item.name = QLatin1String(name);
    return item;
}

MenuTree smallTree()
{
    MenuTree tree;
    MenuItem view = named(menu::mn_extra);
    view.children.push_back(named(menu::mn_rad));
    tree.items.push_back(view);
    return tree;
}

TEST(MenuTree, NestedItemsAreFoundAndChanged)
{
    MenuTree tree = smallTree();
    int calls = 0;
    tree.setChecked(QLatin1String(menu::mn_rad), true);
    tree.setEnabled(QLatin1String(menu::mn_rad), false);
    tree.setAction(QLatin1String(menu::mn_rad), [&calls] { ++calls; });
    const MenuItem *rad = tree.find(QLatin1String(menu::mn_rad));
    ASSERT_NE(rad, nullptr);
    EXPECT_TRUE(tree.isChecked(QLatin1String(menu::mn_rad)));
    EXPECT_FALSE(rad->enabled);
    ASSERT_TRUE(rad->action);
    rad->action();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tree.find(QStringLiteral("mn_nix")), nullptr);
}

TEST(MenuTreeDeathTest, UnknownNamesAssert)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString wrong = QStringLiteral("mn_radd");
    const std::function<void(MenuTree &)> uses[] = {
        [&wrong](MenuTree &t) { t.setChecked(wrong, true); },
        [&wrong](MenuTree &t) { (void)t.isChecked(wrong); },
        [&wrong](MenuTree &t) { t.setEnabled(wrong, false); },
        [&wrong](MenuTree &t) { t.setAction(wrong, [] {}); },
    };
    for (const auto &use : uses) {
        MenuTree tree = smallTree();
        EXPECT_DEBUG_DEATH(use(tree), "unknown menu item mn_radd");
    }
}

} // namespace
