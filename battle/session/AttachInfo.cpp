/*
 * Reads the attach table from JSON text and looks placements up by name. Read fails as a whole
 * only when the text or its "d" member is not an object; smaller faults cost one entry or one
 * member. Lookups never fail, as unknown names get the default placement.
 */
#include "battle/session/AttachInfo.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace kestrow::battle {

namespace {

using Json = nlohmann::json;

// The limit lies just under the largest float, because converting a double beyond that range is
// undefined. For example 1e39 is finite as a double but is refused here.
std::optional<float> Number(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    if (!std::isfinite(value) || std::fabs(value) > 3.4e38) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// All components are read before the output is written, so a vector with x and y but no z leaves
// the default whole instead of half replaced.
template <class V>
void ReadVector(const Json& entry, const char* key, V& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_object()) {
        return;
    }
    auto x = Number(*it, "x");
    auto y = Number(*it, "y");
    auto z = Number(*it, "z");
    if (!x || !y || !z) {
        return;
    }
    if constexpr (std::is_same_v<V, engine::Quaternion>) {
        auto w = Number(*it, "w");
        if (!w) {
            return;
        }
        out = engine::Quaternion(*x, *y, *z, *w);
    } else {
        out = engine::Vector3{*x, *y, *z};
    }
}

}  // namespace

const AttachInfo::Item& AttachInfo::Get(std::string_view name) const {
    auto it = d.find(name);
    return it != d.end() ? it->second : m_defaultItem;
}

std::optional<AttachInfo> AttachInfo::Read(std::string_view text, std::string* error) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next check catches.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        if (error != nullptr) {
            *error = "the attach table is not a JSON object";
        }
        return std::nullopt;
    }
    AttachInfo info;
    auto entries = document.find("d");
    if (entries == document.end() || !entries->is_object()) {
        if (error != nullptr) {
            *error = "the attach table has no object \"d\"";
        }
        return std::nullopt;
    }
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        if (!it.value().is_object()) {
            continue;
        }
        Item item;
        ReadVector(it.value(), "P", item.P);
        ReadVector(it.value(), "R", item.R);
        ReadVector(it.value(), "S", item.S);
        if (auto t = it.value().find("T"); t != it.value().end() && t->is_string()) {
            item.T = t->get<std::string>();
        }
        info.d.insert_or_assign(it.key(), std::move(item));
    }
    return info;
}

}  // namespace kestrow::battle
