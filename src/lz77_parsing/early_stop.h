// The two words through which CTRL+C hurries the work that is running. Any thread and the signal
// handler may use them; they hand over no other data.
#pragma once

#include <atomic>
#include <cstdint>

namespace vorlix {

// A block's optimisation ends once more iterations in a row than this have brought no
// improvement. 0 for no limit.
inline std::atomic<uint32_t> g_max_unsuccessful = 0;

// Set by the first CTRL+C, and never cleared.
inline std::atomic<bool> g_interrupted = false;

static_assert(std::atomic<uint32_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

}  // namespace vorlix
