#include "core/shell/dock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lorimund {

namespace {
double shrinkTermWidth(double termWidth, double gap)
{
    if (gap >= 0)
        return termWidth;
    return std::max(kMinDockedTermWidth, termWidth + gap);
}

struct ColumnWindow {
    WindowState *window;
    double minHeight;
    int givesWay; // where room is short, lower ranks are shortened first
};

// Stacks the windows from top down; where their heights reach below bottom, they are
// shortened by rank, each not below its least height.
void stackColumn(std::vector<ColumnWindow> column, double top, double bottom)
{
    double excess = top - bottom;
    for (const ColumnWindow &c : column) {
        // A window is never shown shorter than its least height.
        c.window->height = std::max(c.window->height, c.minHeight);
        excess += c.window->height;
    }
    std::vector<ColumnWindow> byRank = column;
    std::stable_sort(byRank.begin(), byRank.end(),
                     [](const ColumnWindow &a, const ColumnWindow &b) { return a.givesWay < b.givesWay; });
    for (const ColumnWindow &c : byRank) {
        if (excess <= 0)
            break;
        const double cut = std::min(excess, std::max(0.0, c.window->height - c.minHeight));
        c.window->height -= cut;
        excess -= cut;
    }
    for (const ColumnWindow &c : column) {
        c.window->top = top;
        top += c.window->height;
    }
}

// The description window stands directly below the collection window when that edge
// lies inside the client area.
void descriptionBelowCollection(const WindowState &collection, WindowState &description, double H)
{
    const double below = std::nearbyint(collection.top + collection.height);
    if (below < H)
        description.top = below;
}
} // namespace

void collectionBelowTermEditor(WindowState &collection, WindowState &description, double termHeight,
                               double clientHeight, bool extendedView)
{
    if (termHeight <= collection.top)
        return;
    const double H = std::nearbyint(clientHeight);
    if (!extendedView) {
        collection.top = termHeight;
        if (termHeight + collection.height > H)
            collection.height = H - termHeight;
        collection.height = std::max(kMinCollectionHeight, collection.height);
    }
    descriptionBelowCollection(collection, description, H);
}

bool dock(DockWindows &w, int keepgraph)
{
    if (!w.graph || !w.graph->visible || w.mainMinimized)
        return false;
    const double W = std::nearbyint(w.clientWidth);
    const double H = std::nearbyint(w.clientHeight);
    WindowState &graph = *w.graph;
    if (w.maximizeGraphHeight) {
        graph.top = 0;
        graph.height = H;
    }
    // The graph window stays inside the client area (a square first size may reach below it).
    if (graph.top + graph.height > H)
        graph.height = std::max(kMinGraphHeight, H - graph.top);
    double T = w.terms ? std::nearbyint(w.terms->width) : 0;
    double termLeft = 0;
    const bool graphOnRight = w.terms && w.terms->left < graph.left;
    const bool listShown = w.paramList && w.paramList->visible;
    if (w.graphFillsRoom && keepgraph < 1) {
        // The column beside the graph holds the term editor and, below it, the parameter
        // list; the term editor takes the column's width, so no gap is left beside it.
        double column = w.terms && w.terms->visible ? T : 0;
        if (listShown)
            column = std::max(column, std::nearbyint(w.paramList->width));
        if (w.terms && w.terms->visible)
            T = column;
        graph.width = std::max(kMinGraphWidth, W - column);
        graph.top = 0;
        graph.height = std::max(kMinGraphHeight, H);
    }
    if (graphOnRight) {
        if (keepgraph < 1)
            graph.left = W - graph.width;
        T = shrinkTermWidth(T, graph.left - T);
        termLeft = 0;
        if (w.paramList && graph.left - w.paramList->width >= 0)
            w.paramList->left = graph.left - w.paramList->width;
    } else {
        if (keepgraph < 1) {
            graph.left = 0;
            graph.top = 0;
        }
        T = shrinkTermWidth(T, W - graph.width - T);
        if (w.paramList && graph.left + graph.width + w.paramList->width <= W)
            w.paramList->left = graph.left + graph.width;
        termLeft = W - T;
    }
    if (w.terms && w.terms->visible) {
        w.terms->left = termLeft;
        w.terms->top = 0;
        w.terms->width = T;
    }
    const double termHeight = w.terms ? w.terms->height : 0;

    if (w.collection) {
        w.collection->left = termLeft;
        w.collection->width = T;
        w.collection->top = termHeight;
        if (termHeight + 4000 > H)
            w.collection->height = std::max(0.0, H - termHeight);
    }
    if (w.description) {
        w.description->left = termLeft;
        w.description->width = T;
        if (w.collection)
            descriptionBelowCollection(*w.collection, *w.description, H);
    }
    // A parameter list in the term editor's column takes the column's width.
    bool listInColumn = false;
    if (w.paramList && w.terms && w.terms->visible) {
        const double listRight = w.paramList->left + w.paramList->width;
        listInColumn = w.paramList->left < termLeft + T && listRight > termLeft;
        if (listInColumn) {
            w.paramList->left = termLeft;
            w.paramList->width = T;
            w.paramList->top = termHeight;
        }
    }
    // The shown windows of the column stand one below the other under the term editor:
    // collection, description, parameter list, and the parameter windows' room at the
    // bottom. Where they do not fit, the description gives way first, then the collection,
    // then the list, each not below its smallest height.
    std::vector<ColumnWindow> column;
    if (w.collection && w.collection->visible)
        column.push_back({w.collection, kMinCollectionHeight, 1});
    if (w.description && w.description->visible)
        column.push_back({w.description, kMinDescriptionHeight, 0});
    if (listInColumn && listShown)
        column.push_back({w.paramList, std::max(kMinParamListHeight, w.paramListMinHeight), 2});
    stackColumn(column, termHeight, H - std::max(0.0, w.paramRoom));
    return true;
}

} // namespace lorimund
