#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace lorimund {

// What "Animation exportieren…" and the command line record: one parameter running
// from `from` to `to`, every other parameter keeping its value.
struct AnimationRequest {
    enum class Format { Gif, Video };
    int slot = -1;
    double from = 0;
    double to = 1;
    // The frames in the file; 0 takes them from the timer's step.
    int frames = 0;
    double step = 0; // the timer's step (its sign is ignored: the run goes from `from` to `to`)
    int mode = 0;    // kTimerLoop or kTimerReverse
    int fps = 25;
    Format format = Format::Gif;
    // The frame's size in pixels; 0 x 0 takes the graph window's size.
    int width = 0;
    int height = 0;
    bool legend = false;
    bool blackWhite = false;
    bool showValue = false; // "a = 1,50" in the top left corner
};

// An animation asked for by the parameter's name (the command line): the range is the
// slider's and the frames come from the timer's step where they are not given.
struct AnimationByName {
    QString parameter; // empty: no animation
    std::optional<double> from, to;
    int frames = 0;
    int fps = 25;
    bool showValue = false;
};

inline constexpr int kMaxAnimationFrames = 2000;
inline constexpr int kMaxAnimationSide = 4096;
inline constexpr int kMinAnimationFps = 1;
inline constexpr int kMaxAnimationFps = 50;

// The parameter's value in every frame. "Schleife" (loop) is one pass: `frames` values
// from `from` to `to`, both ends included. "Richtungsumkehr" (reversal) goes there and
// back so that the file loops without a seam: frame i of n lies at the triangle
// 1 - |1 - 2i/n| of the way, so the frame after the last would be the first again.
// With the timer's step s instead of a count: loop from, from + s, ... up to to;
// reversal the same way there and back, neither end twice.
// Returns a German message for a plan that cannot be recorded, empty when values is set.
QString planAnimationFrames(const AnimationRequest &request, std::vector<double> &values);

// The request's size and rate: a German message, empty when they can be recorded.
QString checkAnimationFrame(const AnimationRequest &request);

// "a = 1,50": the value in the user's number format with two decimals.
QString animationValueLabel(const QString &name, double value);

// The format a file name asks for: .gif an animated GIF, .mp4 a video; false else.
bool animationFormatForFile(const QString &path, AnimationRequest::Format &format);
QString animationExtension(AnimationRequest::Format format);

} // namespace lorimund
