/*
 * Checks that numbered tasks spread over several workers each run once, and that a failure reaches
 * the caller as the one from the lowest failing task. Tasks and workers are known by index, and
 * the counters are atomic because tasks may run at the same time. With no tasks, the function
 * given is not called.
 */
#include "xlsx/read/TasksInOrder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TelmXlsx::RunTasksInOrder;

TEST(TasksInOrder, EveryTaskRunsOnceOnAWorkerOfItsOwn) {
  for (const std::size_t workers : {1u, 3u, 8u, 200u}) {
    std::vector<std::atomic<int>> runs(100);
    std::atomic<std::size_t> highestWorker{0};
    RunTasksInOrder(runs.size(), workers, [&](std::size_t task, std::size_t worker) {
      ++runs[task];
      std::size_t seen = highestWorker.load();
      // A failed exchange reloads `seen`, so the loop ends once this worker's number is stored or
      // one at least as high is there.
      while (worker > seen && !highestWorker.compare_exchange_weak(seen, worker)) {
      }
    });
    for (const std::atomic<int>& count : runs) {
      EXPECT_EQ(count.load(), 1) << workers << " workers";
    }
    // Worker numbers stay below the task count too: 200 workers for 100 tasks use 0 to 99 at most.
    EXPECT_LT(highestWorker.load(), std::min<std::size_t>(workers, runs.size()));
  }
  RunTasksInOrder(0, 4, [](std::size_t, std::size_t) { FAIL() << "no task to run"; });
}

// Whichever thread fails first, the failure told is the lowest task's, and
// every task before it ran.
TEST(TasksInOrder, TheLowestFailingTaskIsTheOneTold) {
  for (int turn = 0; turn < 50; ++turn) {
    std::vector<std::atomic<int>> runs(64);
    try {
      RunTasksInOrder(runs.size(), 6, [&](std::size_t task, std::size_t) {
        ++runs[task];
        if (task == 41 || task == 17 || task == 60) {
          throw std::runtime_error("task " + std::to_string(task));
        }
      });
      FAIL() << "no failure told";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "task 17");
    }
    for (std::size_t task = 0; task <= 17; ++task) {
      EXPECT_EQ(runs[task].load(), 1) << "task " << task;
    }
  }
}

}  // namespace
