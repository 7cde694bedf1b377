#include "core/collection/autosave.h"

#include <QCoreApplication>

#include <algorithm>

namespace lorimund {

namespace {
class TimerClock final : public Autosave::Clock {
public:
    explicit TimerClock(Autosave &owner)
    {
        elapsed_.start();
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &owner, &Autosave::due);
    }
    qint64 nowMs() const override { return elapsed_.elapsed(); }
    void wakeIn(qint64 ms) override
    {
        // Without an event loop (a test that drives the application by hand) nothing
        // wakes up; such a test gives a clock of its own.
        if (QCoreApplication::instance())
            timer_.start(int(std::max<qint64>(0, ms)));
    }
    bool pending() const override { return timer_.isActive(); }

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
};
} // namespace

Autosave::Autosave(std::function<bool()> write) : write_(std::move(write)), clock_(std::make_unique<TimerClock>(*this))
{
}

Autosave::~Autosave() = default;

void Autosave::setClock(std::unique_ptr<Clock> clock)
{
    clock_ = std::move(clock);
}

void Autosave::changed()
{
    // A wake-up already waiting takes this change too.
    if (clock_->pending())
        return;
    const qint64 now = clock_->nowMs();
    const qint64 sinceLast = lastWrite_ < 0 ? kMinIntervalMs : now - lastWrite_;
    clock_->wakeIn(std::max(kFirstDelayMs, kMinIntervalMs - sinceLast));
}

void Autosave::due()
{
    if (!write_()) {
        clock_->wakeIn(kRetryMs);
        return;
    }
    lastWrite_ = clock_->nowMs();
}

} // namespace lorimund
