#include "core/shell/dock.h"

#include <gtest/gtest.h>

using namespace lorimund;

namespace {
WindowState window(double left, double width, double height)
{
    WindowState w;
    w.left = left;
    w.width = width;
    w.height = height;
    w.visible = true;
    return w;
}

struct Scene {
    WindowState graph, terms, list, collection, description;
    DockWindows windows;
    Scene(double clientWidth, double clientHeight)
    {
        graph = window(6000, 9000, 8000);
        terms = window(0, 4500, 3000);
        list = window(0, 1500, 3000);
        collection = window(0, 4500, 3000);
        description = window(0, 4500, 2000);
        windows = {clientWidth, clientHeight, false, false, &graph, &terms, &list, &collection, &description};
    }
};
} // namespace

TEST(Dock, GraphOnTheRightMovesToTheEdgeAndTermsFillTheLeft)
{
    Scene s(18000, 12000);
    ASSERT_TRUE(dock(s.windows, 0));
    EXPECT_EQ(s.graph.left, 9000);
    EXPECT_EQ(s.terms.left, 0);
    EXPECT_EQ(s.terms.width, 4500);
    EXPECT_EQ(s.list.left, 7500); // left of the graph
    EXPECT_EQ(s.collection.top, 3000);
    EXPECT_EQ(s.collection.width, 4500);
    EXPECT_EQ(s.description.top, 6000);
}

TEST(Dock, NarrowMainWindowNeverSqueezesTheTermEditorBelowItsMinimum)
{
    Scene s(11000, 12000);
    ASSERT_TRUE(dock(s.windows, 0));
    EXPECT_EQ(s.graph.left, 2000);
    EXPECT_EQ(s.terms.width, kMinDockedTermWidth);
}

TEST(Dock, GraphOnTheLeftPutsTheTermEditorAtTheRightEdge)
{
    Scene s(16000, 12000);
    s.graph.left = 0;
    s.terms.left = 10000;
    ASSERT_TRUE(dock(s.windows, 0));
    EXPECT_EQ(s.graph.left, 0);
    EXPECT_EQ(s.terms.width, 4500);
    EXPECT_EQ(s.terms.left, 16000 - 4500);
    EXPECT_EQ(s.list.left, 9000); // right of the graph, inside the main window
}

TEST(Dock, NothingMovesWhileMinimisedOrWithoutAGraph)
{
    Scene s(18000, 12000);
    s.windows.mainMinimized = true;
    EXPECT_FALSE(dock(s.windows, 0));
    EXPECT_EQ(s.graph.left, 6000);
    s.windows.mainMinimized = false;
    s.graph.visible = false;
    EXPECT_FALSE(dock(s.windows, 0));
    EXPECT_EQ(s.graph.left, 6000);
}

TEST(Dock, MaximisedGraphHeightAndShortClientArea)
{
    Scene s(18000, 6000);
    s.windows.maximizeGraphHeight = true;
    ASSERT_TRUE(dock(s.windows, 1));
    EXPECT_EQ(s.graph.left, 6000); // keepgraph leaves it where it is
    EXPECT_EQ(s.graph.height, 6000);
    EXPECT_EQ(s.collection.height, 3000); // client height minus the term editor
}
