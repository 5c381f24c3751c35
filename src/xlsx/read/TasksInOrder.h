#pragma once

#include <cstddef>
#include <functional>

// Independent tasks run on a few threads, failing as a run of them in order
// would: the failure of the first task that fails is the one raised, and the
// tasks after it may be left undone.
namespace TelmXlsx {

// Runs task(i, worker) for i from 0 to count - 1 on up to `workers` threads
// (worker from 0 to workers - 1, each thread its own, so that a task can use
// what its worker holds), and returns once every task is done or passed over.
// Rethrows what the lowest task that threw threw.
void RunTasksInOrder(std::size_t count, std::size_t workers,
                     const std::function<void(std::size_t task, std::size_t worker)>& task);

}  // namespace TelmXlsx
