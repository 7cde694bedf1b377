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
        collection = window(0, 4500, 5000);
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
    EXPECT_EQ(s.description.top, 8000);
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
    // The client height minus the term editor, but not below its least height.
    EXPECT_EQ(s.collection.height, kMinCollectionHeight);
}

TEST(Dock, GraphWindowNotSizedByTheUserFillsTheRoomBesideTheTerms)
{
    const struct {
        const char *what;
        double clientWidth;
        double termsLeft; // 0: graph on the right; beyond the graph: graph on the left
        bool termsVisible;
        int keepgraph;
        double listWidth; // 0: no parameter list on screen
        double graphLeft, graphWidth, graphHeight, termsNewLeft, termsWidth;
    } cases[] = {
        {"wide, graph right", 20000, 0, true, 0, 0, 4500, 15500, 12000, 0, 4500},
        {"wide, graph left", 20000, 16000, true, 0, 0, 0, 15500, 12000, 15500, 4500},
        // The graph keeps its smallest width; the terms give way down to theirs.
        {"narrow", 6000, 0, true, 0, 0, 3500, 2500, 12000, 0, 3500},
        {"narrower", 5000, 0, true, 0, 0, 2500, 2500, 12000, 0, 3050},
        {"terms closed", 20000, 0, false, 0, 0, 0, 20000, 12000, 0, 4500},
        {"terms closed, list shown", 20000, 0, false, 0, 1500, 1500, 18500, 12000, 0, 4500},
        // A list wider than the term editor widens the column; the terms take its width.
        {"wide list", 20000, 0, true, 0, 6000, 6000, 14000, 12000, 0, 6000},
        {"narrow list", 20000, 0, true, 0, 1500, 4500, 15500, 12000, 0, 4500},
        // The graph may not move: nothing is filled.
        {"graph kept", 20000, 0, true, 1, 0, 6000, 9000, 8000, 0, 4500},
    };
    for (const auto &c : cases) {
        Scene s(c.clientWidth, 12000);
        s.terms.left = c.termsLeft;
        s.terms.visible = c.termsVisible;
        s.list.visible = c.listWidth > 0;
        s.collection.visible = false;
        s.description.visible = false;
        s.list.width = c.listWidth > 0 ? c.listWidth : 1500;
        s.windows.graphFillsRoom = true;
        ASSERT_TRUE(dock(s.windows, c.keepgraph)) << c.what;
        EXPECT_EQ(s.graph.left, c.graphLeft) << c.what;
        EXPECT_EQ(s.graph.width, c.graphWidth) << c.what;
        EXPECT_EQ(s.graph.height, c.graphHeight) << c.what;
        EXPECT_EQ(s.terms.left, c.termsVisible ? c.termsNewLeft : c.termsLeft) << c.what;
        EXPECT_EQ(s.terms.width, c.termsWidth) << c.what;
        if (s.list.visible) {
            // Beside the graph, below the term editor, inside the client area.
            EXPECT_EQ(s.list.left + s.list.width, s.graph.left) << c.what;
            EXPECT_EQ(s.list.top, c.termsVisible ? s.terms.height : 0) << c.what;
        }
        if (c.termsVisible && c.clientWidth >= 2500 + 4500 && c.keepgraph < 1) {
            // Term column and graph window meet without a gap.
            const double termsRight = s.terms.left + s.terms.width;
            EXPECT_TRUE(termsRight == s.graph.left || s.graph.left + s.graph.width == s.terms.left) << c.what;
        }
    }
}

TEST(Dock, GraphWindowNeverReachesBelowTheClientArea)
{
    for (int keepgraph : {0, 1}) {
        Scene s(20000, 12000);
        s.graph.top = 1000;
        s.graph.height = 15000; // e.g. made square by its first size
        ASSERT_TRUE(dock(s.windows, keepgraph));
        EXPECT_EQ(s.graph.top + s.graph.height, 12000) << keepgraph;
    }
    Scene tiny(20000, 3000);
    ASSERT_TRUE(dock(tiny.windows, 1));
    EXPECT_EQ(tiny.graph.height, kMinGraphHeight) << "its smallest height stays";
}

TEST(Dock, TheColumnStacksCollectionDescriptionListAndTheParameterWindowsRoom)
{
    // Term editor 3000 high; collection 5000, description 3000 and list 3000 high as they
    // come. Where room is short the description gives way first, then the collection,
    // then the list, each not below its smallest height.
    constexpr double minC = kMinCollectionHeight, minL = kMinParamListHeight;
    const struct {
        double clientHeight;
        bool collectionShown, descriptionShown;
        double paramRoom;
        double collectionHeight, descriptionTop, descriptionHeight, listTop, listHeight;
        double listMin = 0; // the least height its view shows its controls at
    } cases[] = {
        {12000, true, false, 0, 5000, 0, 3000, 3000 + 5000, 3000}, // room for both
        {12000, false, false, 0, 5000, 0, 3000, 3000, 3000},
        {10500, true, false, 0, 4500, 0, 3000, 3000 + 4500, 3000},
        {8500, true, false, 0, minC, 0, 3000, 3000 + minC, 8500 - 3000 - minC},
        {7000, true, false, 0, minC, 0, 3000, 3000 + minC, minL},
        {8500, true, false, 0, minC, 0, 3000, 3000 + minC, 2500, 2500},
        {16000, true, true, 0, 5000, 8000, 3000, 11000, 3000},
        {13000, true, true, 0, 5000, 8000, 2000, 10000, 3000},
        // Two parameter windows at the bottom of the column.
        {13000, true, true, 2170, minC, 3000 + minC, 2000, 3000 + minC + 2000, 13000 - 2170 - 3000 - minC - 2000},
        {12000, true, false, 2170, minC, 0, 3000, 3000 + minC, 12000 - 2170 - 3000 - minC},
    };
    for (const auto &c : cases) {
        Scene s(20000, c.clientHeight);
        s.collection.visible = c.collectionShown;
        s.collection.height = 5000;
        s.description.visible = c.descriptionShown;
        s.description.top = 0;
        s.description.height = 3000;
        s.list.width = 6000;
        s.windows.graphFillsRoom = true;
        s.windows.paramRoom = c.paramRoom;
        s.windows.paramListMinHeight = c.listMin;
        ASSERT_TRUE(dock(s.windows, 0));
        SCOPED_TRACE(::testing::Message() << c.clientHeight << " " << c.collectionShown << " "
                                          << c.descriptionShown << " " << c.paramRoom);
        EXPECT_EQ(s.collection.top, 3000);
        EXPECT_EQ(s.collection.height, c.collectionHeight);
        EXPECT_EQ(s.description.height, c.descriptionHeight);
        if (c.descriptionShown) {
            EXPECT_EQ(s.description.top, c.descriptionTop);
        }
        EXPECT_EQ(s.list.left, 0);
        EXPECT_EQ(s.list.width, s.terms.width) << "the list takes the column's width";
        EXPECT_EQ(s.list.top, c.listTop);
        EXPECT_EQ(s.list.height, c.listHeight);
    }
}

TEST(Dock, AListNarrowerThanTheColumnTakesItsWidthBesideTheGraph)
{
    // The list as the layout knew it is narrower than the column: it stands in the column,
    // not partly under the graph window.
    for (const bool graphOnRight : {true, false}) {
        Scene s(20000, 12000);
        s.windows.graphFillsRoom = true;
        s.collection.visible = false;
        s.description.visible = false;
        s.list.width = 2000;
        if (!graphOnRight) {
            s.graph.left = 0;
            s.terms.left = 16000;
        }
        ASSERT_TRUE(dock(s.windows, 0));
        SCOPED_TRACE(graphOnRight);
        EXPECT_EQ(s.list.left, s.terms.left);
        EXPECT_EQ(s.list.width, s.terms.width);
        const bool clearOfGraph =
            s.list.left + s.list.width <= s.graph.left || s.graph.left + s.graph.width <= s.list.left;
        EXPECT_TRUE(clearOfGraph);
    }
}
