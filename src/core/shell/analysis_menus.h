#pragma once

namespace lorimund {

class App;

// "Untersuchen" in the main menu and the graph's context menu: the questions about the
// current row (the one under the pointer for the context menu), asked of the window
// "Ergebnisse".
void installAnalysisMenus(App &app);

} // namespace lorimund
