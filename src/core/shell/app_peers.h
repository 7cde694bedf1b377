#pragma once

#include "core/collection/settings.h"

#include <optional>

namespace lorimund {

class App;

// The settings' view of the windows, wired by App.
class AppSettingsPeers : public SettingsPeers {
public:
    explicit AppSettingsPeers(App &app);

    double termFontSize() const override;
    void resizeTermRows(double size) override;
    double descriptionFontSize() const override;
    void setDescriptionFontSize(double size) override;
    std::optional<Placement> placement() const override;
    void place(const Placement &p) override;
    void applyAngleMode() override;
    void settingsApplied() override;
    void makepens(int flags) override;
    void colourChanged(int slot) override;
    void showWriteFailure(const QString &message) override;

private:
    // A place read before the graph window was laid out on screen waits for its layout:
    // only then is its frame known.
    void placePending();
    App &app_;
    std::optional<Placement> pending_;
};

} // namespace lorimund

#include "core/collection/sammlung.h"

namespace lorimund {

// The collection window's view of the other windows, wired by App.
class AppSammlungPeers : public SammlungPeers {
public:
    explicit AppSammlungPeers(App &app) : app_(app) {}

    QString rangeFormula(int axis, bool upper) const override;
    void setRangeFormulas(int axis, const QString &lower, const QString &upper) override;
    void applyRange(int axis, const QString &lower, const QString &upper) override;
    void makedtxt() override;
    void clrvb() override;
    void initTermEditor(int n) override;
    int couplingMode(int slot) const override;
    void setCouplingMode(int slot, int mode) override;
    int ownerRow(int slot) const override;
    void setParamValue(int slot, double value) override;
    void setParamRange(int slot, double lower, double upper) override;
    void refreshParamWindows() override;
    void showNewParamWindows(const QString &before) override;
    void showPlotParamWindows() override;
    QString linesText() override;
    void setLinesText(const QString &text) override;
    void takeLines() override;
    QString pointsText() const override;
    void setPointsText(const QString &text) override;
    QString analysisText() const override;
    void setAnalysisText(const QString &text) override;
    void rebuildPoints() override;
    void markFamilyRows() override;
    void setupIntegrals() override;
    void makepens(int flags) override;
    void redraw() override;
    void menuChanged() override;

private:
    App &app_;
};

} // namespace lorimund
