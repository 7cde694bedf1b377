#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace lorimund {

// Bits of a parameter window's state().
struct SliderKind {
    enum : int {
        InXBounds = 1, // the parameter occurs in a bound of the x-range
        InYBounds = 2,
        InTBounds = 4,
        NodeCountWindow = 8, // slots 13..25
        IntegralWindow = 16, // slots 0..12, lower limit of a row's integral function
        WholeNumbers = 32,   // the value is always rounded down to an integer
    };
};

// How a slot's window is (re)initialised; a missing field leaves the current setting.
// Callers write {.state = 16, .wer = row, .value = v, .caption = c, .valueColour = 0x80C0FF}.
struct SliderSetup {
    std::optional<int> state{};
    std::optional<int> wer{};
    std::optional<double> value{};
    std::optional<QString> caption{};
    std::optional<int> mk{};
    std::optional<double> min{};
    std::optional<double> max{};
    std::optional<std::uint32_t> valueColour{}; // back colour of the value box
};

// What the entry interpreter, the auxiliary-slot set-up and the interval window do to
// the slider window of a parameter slot (0..60). The parameter windows implement it
// (wired in the shell), so the model does not see them.
struct ParamSliders {
    virtual void initSlider(int slot, const SliderSetup &setup) = 0;
    // Initialises again with every setting kept.
    virtual void reinitSlider(int slot) = 0;
    virtual void showSlider(int slot, bool shown) = 0;
    virtual bool sliderShown(int slot) const = 0;
    // Closed by the user and not shown since; forgetting it lets the program show the
    // window again by itself.
    virtual bool sliderClosedByUser(int slot) const = 0;
    virtual void forgetSliderClosed(int slot) = 0;
    // The function row an integral or node-count window belongs to.
    virtual int sliderOwner(int slot) const = 0;
    virtual void setSliderColour(int slot, std::uint32_t colour) = 0;
    // Stores value as the slot's value (nothing else follows), then sets the slider's
    // bounds, which re-applies it.
    virtual void setSliderRange(int slot, double value, double min, double max) = 0;
    virtual int sliderState(int slot) const = 0;
    virtual void setSliderState(int slot, int bits) = 0;

protected:
    ~ParamSliders() = default;
};

} // namespace lorimund
