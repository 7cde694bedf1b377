#pragma once

#include "render/painter_canvas.h"

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lorimund {

// Paints the calls of one drawing pass onto an image in horizontal bands, on threads
// of its own, while the calls are still being made: each thread owns some bands, paints
// every call into each of them in order, and the bands together are the picture painted
// on one painter.
class BandPainter {
public:
    explicit BandPainter(int threads);
    ~BandPainter();
    BandPainter(const BandPainter &) = delete;
    BandPainter &operator=(const BandPainter &) = delete;

    // Starts a pass on image, whose pixels stay where they are until finish(); edges
    // are the logical rows where the bands start, with the image's height last.
    void begin(QImage &image, int logicalWidth, int logicalHeight, std::vector<int> edges);
    bool active() const { return active_; }
    // Kept for the pass; the threads get the calls in batches.
    void add(PaintOp &&op);
    // Hands over what is left and returns when every band is painted.
    void finish();

private:
    using Batch = std::vector<PaintOp>;
    void publish();
    void work(int index);

    const int threads_;
    bool active_ = false;
    Batch pending_;
    qsizetype pendingPoints_ = 0;

    // The batches of a pass, in fixed slots: the threads read a slot without a lock
    // once the state says it is filled. State: twice the filled slots, plus one when
    // the pass is finished.
    std::vector<std::unique_ptr<const Batch>> slots_;
    std::atomic<std::uint64_t> state_{0};
    std::atomic<int> sleepers_{0}; // threads waiting on state_
    std::size_t filled_ = 0;

    // Shared with the threads, under mutex_: the start and the end of a pass.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t pass_ = 0;
    bool stopping_ = false;
    int busy_ = 0;
    uchar *bits_ = nullptr;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    qsizetype bytesPerLine_ = 0;
    QImage::Format format_ = QImage::Format_RGB32;
    qreal devicePixelRatio_ = 1;
    int width_ = 0;
    int height_ = 0;
    std::vector<int> edges_;

    std::vector<std::thread> workers_;
};

} // namespace lorimund
