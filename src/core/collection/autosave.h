#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace lorimund {

// Writes the plot on screen into the temporary collection soon after it changed, so
// that an abrupt end loses at most the last moments: the first change after a quiet
// time is written after a short delay, and while changes go on at most one write a
// second follows, the last one after they stop. Nothing is written while nothing
// changes.
class Autosave : public QObject {
    Q_OBJECT
public:
    // The time source and the one pending wake-up. The real one is a monotonic clock
    // and a QTimer; tests give one that they move on by hand.
    struct Clock {
        virtual ~Clock() = default;
        virtual qint64 nowMs() const = 0;
        // Calls Autosave::due after ms; replaces a pending call.
        virtual void wakeIn(qint64 ms) = 0;
        virtual bool pending() const = 0;
    };

    // write: writes the temporary collection when its text differs from the file's;
    // answers false when it cannot write now (a batch is running) and wants another try.
    explicit Autosave(std::function<bool()> write);
    ~Autosave() override;

    static constexpr qint64 kFirstDelayMs = 300;
    static constexpr qint64 kMinIntervalMs = 1000;
    static constexpr qint64 kRetryMs = 100;

    void setClock(std::unique_ptr<Clock> clock);
    // The plot on screen may have changed.
    void changed();
    // The wake-up: writes now.
    void due();
    // A write is waiting.
    bool pending() const { return clock_->pending(); }

private:
    std::function<bool()> write_;
    std::unique_ptr<Clock> clock_;
    qint64 lastWrite_ = -1;
};

} // namespace lorimund
