#pragma once

#include "core/params/animation.h"

namespace lorimund {

class App;

// The animation's peers, over the application object's windows.
class AnimationLinks final : public AnimationPeers {
public:
    explicit AnimationLinks(App &app) : app_(app) {}
    para &paraWindow(int slot) override;
    void reevaluateRanges() override;
    void redraw() override;
    void setTimerMenuCaption(const QString &caption) override;

private:
    App &app_;
};

} // namespace lorimund
