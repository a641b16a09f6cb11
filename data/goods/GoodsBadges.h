#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/util/DateTime.h"

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::data {

// The new-goods badge record of owned guns and chips: when each uid was first seen and whether
// the player has looked at it, kept in two local files written whole (and atomically) on each
// change. One per registry, loaded on its first use.
class GoodsBadges {
public:
    static constexpr std::string_view GOODS_CREATE_TIME_FILE = "Goods/CreateTime.json";
    static constexpr std::string_view GOODS_TAG_STATE_FILE = "Goods/StateTag.json";

    // `registry`'s record, made on first use; null for no registry.
    static GoodsBadges* Of(framework::RegistryBase* registry);

    // Keeps the first sighting; uids below 1 are not recorded.
    void TagCreateTime(std::int64_t uid, framework::DateTime now);
    // The first sighting, or the zero time.
    framework::DateTime CreateTime(std::int64_t uid);
    void TagState(std::int64_t uid, std::int32_t state);
    // The stored state, 0 when absent.
    std::int32_t State(std::int64_t uid);
    // Drops every uid not in `owned` (every owned gun and chip), writing a file only if it changed.
    void Prune(std::span<const std::int64_t> owned);

    void LoadCreateTimeDict();
    void LoadTagStateDict();

    // A badge file's text read as its map; nothing for a file that is not one (not an object,
    // a name that is not a decimal uid, a value that is not an integer of the file's range).
    static std::optional<std::map<std::int64_t, std::int64_t>> ParseFile(std::string_view text,
                                                                         std::int64_t minValue,
                                                                         std::int64_t maxValue);
    static std::optional<std::map<std::int64_t, std::int64_t>> ParseDocument(const nlohmann::json& document,
                                                                             std::int64_t minValue,
                                                                             std::int64_t maxValue);

private:
    using Map = std::map<std::int64_t, std::int64_t>;

    static void Load(std::optional<Map>& map, std::string_view file, std::int64_t minValue,
                     std::int64_t maxValue);
    static void Save(const Map& map, std::string_view file);

    std::optional<Map> m_createTimes;
    std::optional<Map> m_states;
};

}  // namespace kestrow::data
