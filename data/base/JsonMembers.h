#pragma once

// Members of the local JSON files read one at a time: an absent member keeps the value it has, a
// member of another type (or out of its type's range) keeps it too and marks the file damaged.

#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "framework/storage/DocumentFit.h"

namespace kestrow::data {

template <class T>
void ReadMember(const nlohmann::json& object, std::string_view name, T& out, bool& damaged) {
    const auto it = object.find(name);
    if (it == object.end()) {
        return;
    }
    const nlohmann::json& value = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) {
            out = value.get<bool>();
            return;
        }
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (const auto number = framework::IO::NumberAs<T>(value)) {
            out = *number;
            return;
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) {
            out = value.get<std::string>();
            return;
        }
    } else {
        static_assert(std::is_same_v<T, bool>, "no reader for this member type");
    }
    damaged = true;
}

}  // namespace kestrow::data
