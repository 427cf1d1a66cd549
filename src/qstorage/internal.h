#pragma once

#include <cstddef>

namespace qstorage_internal {

// Asks a worker thread to fault in [start, start + bytes) of an anonymous mapping without
// writing it, so that the system clears those pages off the main thread. Never waits: the
// request is dropped when the worker is busy, cannot start or the system lacks the call.
void PopulateAhead(void* start, std::size_t bytes);

}  // namespace qstorage_internal
