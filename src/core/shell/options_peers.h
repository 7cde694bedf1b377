#pragma once

#include "core/collection/options_dialogs.h"

namespace lorimund {

class App;

// The settings dialogs' peers, over the application object's windows.
class AppOptionsPeers final : public OptionsPeers {
public:
    explicit AppOptionsPeers(App &app) : app_(app) {}
    void fosize() override;
    void rescale() override;
    void redraw() override;
    void makepens(int flags) override;
    void setcol(int slot, std::uint32_t colour) override;
    void takeandsave() override;
    void saveini() override;
    void setDefaults() override;
    void menuChanged() override;

private:
    App &app_;
};

// "Allgemeine Einstellungen" and "Zoom-Faktoren" in the menu "Einstellungen".
void installOptionsMenus(App &app);

} // namespace lorimund
