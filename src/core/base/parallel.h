#pragma once

#include <functional>

namespace lorimund {

// How many threads drawing shares its work among: half the cores, one on a machine
// with one to three cores, four at most (beyond that the scenes measured gained
// nothing).
int drawingThreads();

// Runs job(0) .. job(count - 1) on the calling thread and up to threads - 1 threads
// that stay for the program's life, each taking the next index until none is left;
// returns when all are done. One call runs at a time; a job must not call it again.
void parallelFor(int count, int threads, const std::function<void(int)> &job);

} // namespace lorimund
