/*
 * Gives concurrent callers distinct callback tokens, counting from 1 because an empty callback
 * holds 0.
 */
#include "framework/base/Callback.h"

namespace kestrow::framework::detail {

std::uintptr_t NextCallbackToken() noexcept {
    static std::atomic<std::uintptr_t> s_next{1};
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace kestrow::framework::detail
