/*
 * Declares the adapters through which the animation, the parameter list and the coupling reach the
 * application's windows, so that those three depend on their own peer interfaces and not on the
 * application class. The adapters keep no state besides the application reference, and calls pass
 * straight through it.
 */
#pragma once

#include "core/params/animation.h"
#include "core/params/coupling.h"
#include "core/params/parameter_list.h"

namespace lorimund {

// A forward declaration is enough because only references are used here; the bodies that need the
// full type are in the source file.
class App;

// The animation's peers, over the application object's windows.
class AppAnimationPeers final : public AnimationPeers {
public:
    explicit AppAnimationPeers(App &app) : app_(app) {}
    para &paraWindow(int slot) override;
    void reevaluateRanges() override;
    void redraw() override;
    void setTimerMenuCaption(const QString &caption) override;

private:
    // Not owned: the application must outlive the adapter.
    App &app_;
};

// The parameter list's peers.
class AppParameterPeers final : public ParameterPeers {
public:
    explicit AppParameterPeers(App &app) : app_(app) {}
    para &paraWindow(int slot) override;
    void redraw() override;
    void markFamilyRows() override;
    // Does nothing while the docking item is unchecked.
    void arrangeIfChecked() override;
    void mgk(bool couplingOn, bool moveOn, bool zoomOn) override;
    void paramenu() override;
    void pop2show() override;
    void fktmenu() override;
    std::optional<double> numberOf(const QString &text) override;
    void saveSettings() override;

private:
    App &app_;
};

// The coupling's peers.
class AppCouplingPeers final : public CouplingPeers {
public:
    explicit AppCouplingPeers(App &app) : app_(app) {}
    para &paraWindow(int slot) override;
    Parameter &paramList() override;
    // Unlike the redraw of the other two adapters, this one also records a plot change.
    void redraw() override;
    void docalc() override;
    void markFamilyRows() override;
    void reevaluateRanges() override;
    void menuChanged() override;
    void showPop2() override;
    QString xLabelFormat() override;
    QString yLabelFormat() override;

private:
    App &app_;
};

// The menu items of the parameter list, the coupling and the animation.
void installParamMenus(App &app);

} // namespace lorimund
