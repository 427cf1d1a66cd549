#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "qstorage/internal.h"
#include "qstorage/qstorage.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// Requests from the pool's thread to the worker, one slot each. Everything here is trivially
// destructible: the worker may still be running while the program's exit handlers run, and it
// ends with the process wherever it is.
struct PopulateQueue {
  static constexpr uint32_t capacity = 8;
  struct Range {
    void* start;
    std::size_t bytes;
  };
  Range ranges[capacity] = {};
  std::atomic<uint32_t> posted{0};
  std::atomic<uint32_t> taken{0};
  enum : int { notStarted, running, unavailable };
  std::atomic<int> worker{notStarted};
  std::atomic<int64_t> populatedBytes{0};
};

constinit PopulateQueue queue;

// Enough for a loop around one system call, also under the sanitizers, and below a huge page
// so that the stack never takes one.
constexpr std::size_t workerStackBytes = 128 * 1024;

void* PopulateWorker(void*) {
  uint32_t next = queue.taken.load(std::memory_order_relaxed);
  for (;;) {
    queue.posted.wait(next, std::memory_order_acquire);
    while (next != queue.posted.load(std::memory_order_acquire)) {
      const PopulateQueue::Range range = queue.ranges[next % PopulateQueue::capacity];
      queue.taken.store(++next, std::memory_order_release);
      // Faulting in writable never changes what the pages hold, so the owner may be writing
      // them meanwhile; a range unmapped since it was asked for only fails.
      if (madvise(range.start, range.bytes, MADV_POPULATE_WRITE) == 0) {
        queue.populatedBytes.fetch_add(static_cast<int64_t>(range.bytes),
                                       std::memory_order_relaxed);
      } else if (errno == EINVAL || errno == ENOSYS) {
        queue.worker.store(PopulateQueue::unavailable, std::memory_order_relaxed);
        return nullptr;
      }
    }
  }
}

bool StartWorker() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    queue.worker.store(PopulateQueue::unavailable, std::memory_order_relaxed);
    return false;
  }
  pthread_attr_setstacksize(&attributes, workerStackBytes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // The worker inherits a mask blocking every signal, so that a signal meant to interrupt the
  // main thread's wait for a key is never taken by the worker instead.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, PopulateWorker, nullptr) == 0;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  pthread_attr_destroy(&attributes);
  queue.worker.store(started ? PopulateQueue::running : PopulateQueue::unavailable,
                     std::memory_order_relaxed);
  return started;
}

}  // namespace

namespace qstorage_internal {

void PopulateAhead(void* start, std::size_t bytes) {
  const int worker = queue.worker.load(std::memory_order_relaxed);
  if (worker == PopulateQueue::unavailable) return;
  if (worker == PopulateQueue::notStarted && !StartWorker()) return;
  const uint32_t posted = queue.posted.load(std::memory_order_relaxed);
  if (posted - queue.taken.load(std::memory_order_acquire) >= PopulateQueue::capacity) return;
  queue.ranges[posted % PopulateQueue::capacity] = {start, bytes};
  queue.posted.store(posted + 1, std::memory_order_release);
  queue.posted.notify_one();
}

}  // namespace qstorage_internal

PopulationFigures PopulatedAhead() {
  return {queue.worker.load(std::memory_order_relaxed) == PopulateQueue::running,
          queue.populatedBytes.load(std::memory_order_relaxed)};
}
