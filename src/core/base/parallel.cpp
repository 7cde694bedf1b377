#include "core/base/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace lorimund {

int drawingThreads()
{
    // Painting and sampling each take this many threads at the busiest moments, so
    // half the cores; beyond four the scenes measured gained nothing.
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 4);
}

namespace {

// How long a thread that has finished looks for the next call before it sleeps.
constexpr auto kLook = std::chrono::milliseconds(1);

class Workers {
public:
    static Workers &instance()
    {
        static Workers workers;
        return workers;
    }

    void run(int count, int helpers, const std::function<void(int)> &job)
    {
        std::lock_guard<std::mutex> one(runMutex_);
        helpers = std::min(helpers, count - 1);
        while (int(threads_.size()) < helpers)
            threads_.emplace_back([this] { work(); });
        bool sleeping = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            count_ = count;
            next_.store(0);
            helping_ = helpers;
            busy_ = helpers;
            generation_.fetch_add(1);
            sleeping = sleepers_ > 0;
        }
        // Threads still looking for work need no system call to wake them.
        if (sleeping)
            wake_.notify_all();
        take(job, count);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

    ~Workers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread &t : threads_)
            t.join();
    }

private:
    void take(const std::function<void(int)> &job, int count)
    {
        for (int i = next_.fetch_add(1); i < count; i = next_.fetch_add(1))
            job(i);
    }

    void work()
    {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            const auto ready = [&] { return stopping_ || (generation_.load() != seen && helping_ > 0); };
            if (!ready()) {
                // The next call often comes within a moment (the next family of a
                // drawing): look for it a while before sleeping.
                lock.unlock();
                const auto since = std::chrono::steady_clock::now();
                while (generation_.load() == seen && std::chrono::steady_clock::now() - since < kLook)
                    std::this_thread::yield();
                lock.lock();
                ++sleepers_;
                wake_.wait(lock, ready);
                --sleepers_;
            }
            if (stopping_)
                return;
            seen = generation_.load();
            --helping_;
            const std::function<void(int)> &job = *job_;
            const int count = count_;
            lock.unlock();
            take(job, count);
            lock.lock();
            if (--busy_ == 0)
                done_.notify_one();
        }
    }

    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)> *job_ = nullptr;
    std::atomic<int> next_{0};
    std::atomic<std::uint64_t> generation_{0};
    int sleepers_ = 0;
    int count_ = 0;
    int helping_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};

} // namespace

void parallelFor(int count, int threads, const std::function<void(int)> &job)
{
    if (count <= 0)
        return;
    if (threads <= 1 || count == 1) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    Workers::instance().run(count, threads - 1, job);
}

} // namespace lorimund
