#include "xlsx/read/TasksInOrder.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace TelmXlsx {

namespace {

// The failure of the lowest task that failed, as far as known.
class FirstFailure {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void Note(std::size_t task, std::exception_ptr failure) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (task < task_) {
      task_ = task;
      failure_ = std::move(failure);
      lowest_.store(task, std::memory_order_relaxed);
    }
  }
  // Whether a task must still be run: one after a failure need not be.
  bool Wanted(std::size_t task) const { return task < lowest_.load(std::memory_order_relaxed); }
  void Rethrow() const {
    if (failure_) {
      std::rethrow_exception(failure_);
    }
  }

 private:
  std::mutex mutex_;
  std::size_t task_ = kNone;
  std::exception_ptr failure_;
  std::atomic<std::size_t> lowest_{kNone};
};

}  // namespace

void RunTasksInOrder(std::size_t count, std::size_t workers,
                     const std::function<void(std::size_t task, std::size_t worker)>& task) {
  workers = std::max<std::size_t>(1, std::min(workers, count));
  std::atomic<std::size_t> next{0};
  FirstFailure failure;
  // Tasks are taken in order, so that one that fails early stops the later ones soon.
  const auto work = [&](std::size_t worker) {
    for (std::size_t i = next++; i < count && failure.Wanted(i); i = next++) {
      try {
        task(i, worker);
      } catch (...) {
        failure.Note(i, std::current_exception());
      }
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  try {
    for (std::size_t worker = 1; worker < workers; ++worker) {
      threads.emplace_back(work, worker);
    }
  } catch (const std::system_error&) {
    // No more threads to be had: those started and this one do the work.
  }
  work(0);
  for (std::thread& thread : threads) {
    thread.join();
  }
  failure.Rethrow();
}

}  // namespace TelmXlsx
