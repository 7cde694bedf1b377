#pragma once

#include "core/export/animation_plan.h"
#include "core/export/export_options.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace lorimund {

class Evaluator;
class FrameEncoder;
class graphform;
class PlotModel;

// Records an animation frame by frame, so that the caller can let the event loop run
// between two frames. Each frame is drawn offscreen through the graph window's own
// drawing code at the frame's size, with the recorded parameter at the frame's value
// and every other parameter at its value when recording began; right after the frame
// the model has its values back, so the screen never shows the recording. Nothing is
// written until finish(): a recording given up leaves no file.
class AnimationRecorder {
public:
    AnimationRecorder(graphform &graph, PlotModel &model, Evaluator &ev);
    ~AnimationRecorder();
    AnimationRecorder(const AnimationRecorder &) = delete;
    AnimationRecorder &operator=(const AnimationRecorder &) = delete;

    // Checks the request and the target, plans the frames and starts the encoder.
    // Returns a German message, empty when frames can be recorded.
    QString begin(const AnimationRequest &request, const QString &path);
    int frameCount() const { return int(values_.size()); }
    int framesDone() const { return done_; }
    bool complete() const { return done_ == frameCount(); }
    QSize frameSize() const { return size_; }
    // Draws and encodes the next frame. Returns a German message in error.
    QString next();
    // After the last frame: writes the file (replaced whole). A German message in error.
    QString finish();

    // One frame at the value, as it goes into the file (for tests and the preview).
    QImage drawFrame(double value);

private:
    graphform &graph_;
    PlotModel &model_;
    Evaluator &ev_;
    AnimationRequest request_;
    QString path_;
    ExportOptions options_;
    PictureLayout layout_;
    QSize size_;
    std::vector<double> values_;
    std::vector<double> startValues_;
    std::unique_ptr<FrameEncoder> encoder_;
    int done_ = 0;
    bool drawn_ = false;
};

// The whole recording at once (the command line, tests); progress(done, total) is asked
// after every frame and gives up the recording when it returns false (no file then).
QString exportAnimation(graphform &graph, PlotModel &model, Evaluator &ev, const AnimationRequest &request,
                        const QString &path, const std::function<bool(int, int)> &progress = {});

} // namespace lorimund
