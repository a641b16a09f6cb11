#pragma once
// Small helpers the arsenal's proxies share.

#include <algorithm>
#include <string_view>

#include "framework/log/LogComponent.h"

namespace kestrow::hall::arsenal {

// One exception-level line for input a proxy refuses or cannot use.
template <class... A>
void Report(std::string_view text, const A&... args) {
    framework::LogComponent::LogException(nullptr, text, args...);
}

// Whether record `i` of a list names a uid an earlier record of the same list named.
template <class Records>
bool UidSeenBefore(const Records& records, int i) {
    const auto uid = records[i].uniqueid();
    return std::any_of(records.begin(), records.begin() + i,
                       [uid](const auto& seen) { return seen.uniqueid() == uid; });
}

}  // namespace kestrow::hall::arsenal
