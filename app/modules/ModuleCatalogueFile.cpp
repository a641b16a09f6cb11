/*
 * Turns two JSON texts into plain lists and hands each problem to the caller's report callback
 * instead of throwing. Both readers get the array they need from one shared helper, then walk it
 * by index, dropping unusable entries and keeping file order. An empty result can therefore mean
 * an empty array, an unreadable text or entries that were all rejected, and only the reports tell
 * these apart.
 */
#include "app/modules/ModuleCatalogueFile.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace kestrow::app {
namespace {

using nlohmann::json;

// The array under `key` of the text's top object, or nothing (reported).
std::optional<json> ReadList(std::string_view text, std::string_view what, const char* key,
                             const CatalogueReport& report) {
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before anything else is asked of the document.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        report(fmt::format("{} is not JSON", what));
        return std::nullopt;
    }
    // The order of the tests matters: doc[key] throws on a value such as a number, and on an
    // object without the key it would insert a null.
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array()) {
        report(fmt::format("{} has no \"{}\" array", what, key));
        return std::nullopt;
    }
    // Moving the array out of the local document spares a deep copy of every entry.
    return std::move(doc[key]);
}

// Reads an optional member; false (with `problem` set) when it is present with another type.
template <class T>
bool ReadField(const json& entry, const char* key, T& out, std::string& problem) {
    auto it = entry.find(key);
    // An absent or null member counts as success and leaves `out` alone, so the default in the
    // struct stands, such as -1 for indexHUD.
    if (it == entry.end() || it->is_null()) {
        return true;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) {
            out = it->get<std::string>();
            return true;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) {
            out = it->get<bool>();
            return true;
        }
    } else {
        if (it->is_number_integer()) {
            const auto v = it->get<std::int64_t>();
            // The range is checked before narrowing: 3000000000 falls through to the wrong-type
            // problem instead of wrapping to a negative number. A value written as 1.0 is a float
            // to the parser and is refused as well.
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                out = static_cast<std::int32_t>(v);
                return true;
            }
        } else if (it->is_number_unsigned() &&
                   it->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()) {
            out = static_cast<std::int32_t>(it->get<std::uint64_t>());
            return true;
        }
    }
    problem = fmt::format("\"{}\" has the wrong type", key);
    return false;
}

}  // namespace

std::vector<ModuleInfoFileItem> ReadModuleInfoList(std::string_view text, const CatalogueReport& report) {
    std::vector<ModuleInfoFileItem> items;
    const auto list = ReadList(text, "module catalogue", "moduleInfoList", report);
    if (!list) {
        return items;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        ModuleInfoFileItem item;
        std::string problem;
        // The chain stops at the first bad field, so `problem` names that field alone. For an
        // entry that is not an object it stays empty, and the report below supplies its own text.
        const bool ok = entry.is_object() && ReadField(entry, "viewType", item.viewType, problem) &&
                        ReadField(entry, "moduleType", item.moduleType, problem) &&
                        ReadField(entry, "eModule", item.eModule, problem) &&
                        ReadField(entry, "isLUA", item.isLUA, problem) &&
                        ReadField(entry, "path", item.path, problem) &&
                        ReadField(entry, "type", item.type, problem) &&
                        ReadField(entry, "indexHUD", item.indexHUD, problem) &&
                        ReadField(entry, "indexHall", item.indexHall, problem) &&
                        ReadField(entry, "layer", item.layer, problem);
        if (!ok) {
            report(fmt::format("module catalogue entry {}: {}", i,
                               entry.is_object() ? problem : "not an object"));
            continue;
        }
        if (item.layer < 0) {
            report(
                fmt::format("module catalogue entry {} ({}): unknown layer {}", i, item.eModule, item.layer));
            continue;
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> ReadModuleIdList(std::string_view text, const CatalogueReport& report) {
    std::vector<std::string> ids;
    const auto list = ReadList(text, "module id list", "list", report);
    if (!list) {
        return ids;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].is_string()) {
            ids.push_back((*list)[i].get<std::string>());
        } else {
            // The index is the position in the file's array, not in `ids`, which falls behind once
            // a value has been left out.
            report(fmt::format("module id list entry {} is not a string", i));
        }
    }
    return ids;
}

}  // namespace kestrow::app
