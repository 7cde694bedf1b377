#include "render/band_painter.h"

#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace lorimund {

namespace {
// A batch is handed over when it holds this many calls or points.
constexpr std::size_t kBatchCalls = 16;
constexpr qsizetype kBatchPoints = 1024;
// How long a thread looks for the next batch before it sleeps.
constexpr auto kSpin = std::chrono::microseconds(1000);
// Batches of one pass; the last one takes whatever comes after.
constexpr std::size_t kSlots = 4096;
} // namespace

BandPainter::BandPainter(int threads) : threads_(std::max(1, threads)), slots_(kSlots)
{
    workers_.reserve(std::size_t(threads_));
    for (int i = 0; i < threads_; ++i)
        workers_.emplace_back([this, i] { work(i); });
}

BandPainter::~BandPainter()
{
    if (active_)
        finish();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &t : workers_)
        t.join();
}

void BandPainter::begin(QImage &image, int logicalWidth, int logicalHeight, std::vector<int> edges)
{
    if (active_)
        finish();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bits_ = image.bits();
        deviceWidth_ = image.width();
        deviceHeight_ = image.height();
        bytesPerLine_ = image.bytesPerLine();
        format_ = image.format();
        devicePixelRatio_ = image.devicePixelRatio();
        width_ = logicalWidth;
        height_ = logicalHeight;
        edges_ = std::move(edges);
        filled_ = 0;
        state_.store(0, std::memory_order_release);
        busy_ = threads_;
        ++pass_;
    }
    active_ = true;
    wake_.notify_all();
}

void BandPainter::add(PaintOp &&op)
{
    pendingPoints_ += op.points.size() + op.pixels.size();
    pending_.push_back(std::move(op));
    if ((pending_.size() >= kBatchCalls || pendingPoints_ >= kBatchPoints) && filled_ + 1 < kSlots)
        publish();
}

void BandPainter::publish()
{
    if (pending_.empty())
        return;
    slots_[filled_++] = std::make_unique<const Batch>(std::move(pending_));
    pending_ = Batch();
    pending_.reserve(kBatchCalls);
    pendingPoints_ = 0;
    // Either a thread that goes to sleep sees this state, or this sees it sleeping
    // (both in one order): waking costs a system call, and threads that are still
    // looking need none.
    state_.store(2 * filled_, std::memory_order_seq_cst);
    if (sleepers_.load(std::memory_order_seq_cst) > 0)
        state_.notify_all();
}

void BandPainter::finish()
{
    if (!active_)
        return;
    publish();
    state_.store(2 * filled_ + 1, std::memory_order_release);
    state_.notify_all();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    for (std::size_t i = 0; i < filled_; ++i)
        slots_[i].reset();
    bits_ = nullptr;
    active_ = false;
}

void BandPainter::work(int index)
{
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || pass_ != seen; });
        if (stopping_)
            return;
        seen = pass_;
        // This thread's bands: every threads_-th, so that the crowded middle of the
        // picture is shared.
        struct Band {
            PaintBand band;
            QImage image;
            std::unique_ptr<QPainter> painter;
        };
        std::vector<Band> bands;
        const int count = int(edges_.size()) - 1;
        for (int b = index; b < count; b += threads_) {
            const int top = edges_[std::size_t(b)], bottom = edges_[std::size_t(b) + 1];
            if (bottom <= top)
                continue;
            // Each band paints on the whole image through a clip, so that the painter
            // clips lines to the same surface as when the picture is painted whole.
            Band band{PaintBand{double(top), double(bottom), double(width_), double(height_)},
                      QImage(bits_, deviceWidth_, deviceHeight_, bytesPerLine_, format_), nullptr};
            band.image.setDevicePixelRatio(devicePixelRatio_);
            bands.push_back(std::move(band));
        }
        lock.unlock();
        // The snapshot's rows of a band, taken from the picture or put back into it.
        const auto copyRows = [this](const Band &band, const PaintOp &op) {
            const qsizetype first = qsizetype(std::lround(band.band.top * devicePixelRatio_));
            const qsizetype last = qsizetype(std::lround(band.band.bottom * devicePixelRatio_));
            uchar *image = bits_ + first * bytesPerLine_, *kept = op.copy + first * bytesPerLine_;
            const std::size_t bytes = std::size_t((last - first) * bytesPerLine_);
            if (op.kind == PaintOp::Kind::Keep)
                std::memcpy(kept, image, bytes);
            else
                std::memcpy(image, kept, bytes);
        };
        for (Band &band : bands) {
            band.painter = std::make_unique<QPainter>(&band.image);
            band.painter->setClipRect(QRect(0, int(band.band.top), width_, int(band.band.bottom - band.band.top)));
        }
        std::size_t next = 0;
        auto idleSince = std::chrono::steady_clock::time_point();
        for (;;) {
            std::uint64_t state = state_.load(std::memory_order_acquire);
            if (next >= state / 2 && !(state & 1)) {
                // The calls come faster than a sleeping thread wakes: look again for a
                // moment before sleeping.
                const auto now = std::chrono::steady_clock::now();
                if (idleSince == std::chrono::steady_clock::time_point())
                    idleSince = now;
                if (now - idleSince < kSpin) {
                    // Gives way where the machine has fewer cores than busy threads.
                    std::this_thread::yield();
                    continue;
                }
            }
            idleSince = std::chrono::steady_clock::time_point();
            if (next < state / 2) {
                for (const PaintOp &op : *slots_[next])
                    for (Band &band : bands) {
                        if (op.kind == PaintOp::Kind::Keep || op.kind == PaintOp::Kind::Restore) {
                            copyRows(band, op);
                            continue;
                        }
                        paintOp(*band.painter, op, &band.band);
                    }
                ++next;
            } else if (state & 1) {
                break;
            } else {
                sleepers_.fetch_add(1, std::memory_order_seq_cst);
                // The state may have changed before this thread counted itself.
                if (state_.load(std::memory_order_seq_cst) == state)
                    state_.wait(state, std::memory_order_acquire);
                sleepers_.fetch_sub(1, std::memory_order_seq_cst);
            }
        }
        for (Band &band : bands)
            band.painter->end();
        bands.clear();
        lock.lock();
        if (--busy_ == 0)
            done_.notify_all();
    }
}

} // namespace lorimund
