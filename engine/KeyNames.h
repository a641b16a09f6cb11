#pragma once
// Key codes by their names ("Alpha3", "K", "Escape"), for run drivers and tools.

#include <optional>
#include <string_view>

#include "engine/Input.h"

namespace kestrow::engine {

std::optional<KeyCode> KeyCodeByName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

}  // namespace kestrow::engine
