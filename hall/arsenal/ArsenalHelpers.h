#pragma once
// Small helpers the arsenal's proxies share.

#include <string_view>

#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::hall::arsenal {

// One exception-level line for input a proxy refuses or cannot use.
template <class... A>
void Report(std::string_view text, const A&... args) {
    framework::LogComponent::LogException(nullptr, text, args...);
}

inline framework::GameFacade* Facade() {
    return framework::GameFacade::instance();
}

}  // namespace kestrow::hall::arsenal
