#pragma once

#include "core/collection/settings.h"

namespace lorimund {

class App;

// The settings' view of the windows, wired by App.
class AppSettingsPeers : public SettingsPeers {
public:
    explicit AppSettingsPeers(App &app) : app_(app) {}

    double termFontSize() const override;
    void resizeTermRows(double size) override;
    double descriptionFontSize() const override;
    void setDescriptionFontSize(double size) override;
    Placement placement() const override;
    void place(const Placement &p) override;
    void applyAngleMode() override;
    void settingsApplied() override;
    void makepens(int flags) override;
    void colourChanged(int slot) override;

private:
    App &app_;
};

} // namespace lorimund
