/*
 * Keeps two maps by uid, first-seen ticks and look state, in memory and mirrors each to its own
 * JSON file. Every reader and writer first calls the matching loader, which fills its map once;
 * after that, lookups touch memory only. A change goes into the map first and then the whole map
 * is written out, while calls that change nothing write nothing. What is read from disk is checked
 * as a whole, so one bad entry rejects the file.
 */
#include "data/goods/GoodsBadges.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

#include "data/base/MissingService.h"
#include "framework/base/RegistryBase.h"
#include "framework/log/LogComponent.h"
#include "framework/storage/LocalDataUtil.h"

namespace kestrow::data {
namespace {

using framework::IO::LocalDataUtil;

// Ticks are kept as signed 64-bit numbers, so this is both the upper bound for create times and
// the limit for unsigned JSON numbers.
constexpr std::int64_t kMaxTicks = std::numeric_limits<std::int64_t>::max();

std::optional<std::int64_t> DecimalUid(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end must be checked too: "12a"
    // parses as 12 but stops before the "a" and is refused. A leading minus is accepted, a leading
    // plus or space is not.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// The registry owns the record through the shared pointer given to SetService; callers get a plain
// pointer and must not delete it.
GoodsBadges* GoodsBadges::Of(framework::RegistryBase* registry) {
    if (registry == nullptr) {
        return nullptr;
    }
    if (auto* badges = static_cast<GoodsBadges*>(registry->FindService(typeid(GoodsBadges)))) {
        return badges;
    }
    return static_cast<GoodsBadges*>(
        registry->SetService(typeid(GoodsBadges), std::make_shared<GoodsBadges>()));
}

std::optional<std::map<std::int64_t, std::int64_t>> GoodsBadges::ParseDocument(const nlohmann::json& document,
                                                                               std::int64_t minValue,
                                                                               std::int64_t maxValue) {
    if (!document.is_object()) {
        return std::nullopt;
    }
    Map map;
    for (const auto& [name, value] : document.items()) {
        const auto uid = DecimalUid(name);
        if (!uid || !value.is_number_integer()) {
            return std::nullopt;
        }
        // Has to come before the signed read: the JSON library stores large positive numbers as
        // unsigned, and one above the signed maximum would turn negative when converted. The range
        // test below would then judge the wrong number.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxTicks)) {
            return std::nullopt;
        }
        const auto number = value.get<std::int64_t>();
        if (number < minValue || number > maxValue) {
            return std::nullopt;
        }
        // Names that differ only in leading zeros, such as "07" and "7", land on the same uid, and
        // the one visited later wins.
        map[*uid] = number;
    }
    return map;
}

std::optional<std::map<std::int64_t, std::int64_t>> GoodsBadges::ParseFile(std::string_view text,
                                                                           std::int64_t minValue,
                                                                           std::int64_t maxValue) {
    // With exceptions turned off, malformed text comes back as a discarded value, so the caller
    // gets an empty result and no throw.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return ParseDocument(document, minValue, maxValue);
}

void GoodsBadges::Load(std::optional<Map>& map, std::string_view file, std::int64_t minValue,
                       std::int64_t maxValue) {
    if (map) {
        return;
    }
    // Set before anything can fail, so a missing store, a missing file or a bad one also counts as
    // loaded. Callers may then dereference the map without a test, and the file is not tried
    // again.
    map.emplace();
    if (LocalDataUtil::handler() == nullptr) {
        NoteMissingService("local data store");
        return;
    }
    if (!LocalDataUtil::ExistsFile(file)) {
        return;
    }
    // Loaded once per run, so a bad file is reported once; the next change replaces it.
    const auto document = LocalDataUtil::handler()->GetDocument(file);
    auto parsed = document ? ParseDocument(*document, minValue, maxValue) : std::nullopt;
    if (!parsed) {
        framework::LogComponent::LogException(nullptr, "{0} is not a badge file: read as empty",
                                              std::string(file));
        return;
    }
    *map = std::move(*parsed);
}

void GoodsBadges::Save(const Map& map, std::string_view file) {
    if (LocalDataUtil::handler() == nullptr) {
        NoteMissingService("local data store");
        return;
    }
    // Started as an object so that an empty map is written as {} and not as null, which
    // ParseDocument would refuse on the next load.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [uid, value] : map) {
        document[std::to_string(uid)] = value;
    }
    // The store writes through a temporary file and a rename: a failed write keeps the old file.
    LocalDataUtil::handler()->SetDocument(file, document);
}

void GoodsBadges::LoadCreateTimeDict() {
    Load(m_createTimes, GOODS_CREATE_TIME_FILE, 0, kMaxTicks);
}

void GoodsBadges::LoadTagStateDict() {
    // The map holds 64-bit values, but limiting them to the 32-bit range on load lets State narrow
    // them without loss.
    Load(m_states, GOODS_TAG_STATE_FILE, std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int32_t>::max());
}

void GoodsBadges::TagCreateTime(std::int64_t uid, framework::DateTime now) {
    if (uid < 1) {
        return;
    }
    LoadCreateTimeDict();
    // try_emplace leaves an existing entry alone: a uid first seen at tick 100 and tagged again at
    // 200 keeps 100, and no file is written.
    if (m_createTimes->try_emplace(uid, now.Ticks()).second) {
        Save(*m_createTimes, GOODS_CREATE_TIME_FILE);
    }
}

framework::DateTime GoodsBadges::CreateTime(std::int64_t uid) {
    if (uid < 1) {
        return {};
    }
    LoadCreateTimeDict();
    const auto it = m_createTimes->find(uid);
    // The file holds bare ticks, so the UTC kind is put back here.
    return it != m_createTimes->end() ? framework::DateTime(it->second, framework::DateTimeKind::Utc)
                                      : framework::DateTime();
}

void GoodsBadges::TagState(std::int64_t uid, std::int32_t state) {
    if (uid < 1) {
        return;
    }
    LoadTagStateDict();
    const auto [it, added] = m_states->try_emplace(uid, state);
    // A new uid is saved even with state 0; a known uid is saved only when its state differs.
    if (!added && it->second == state) {
        return;
    }
    it->second = state;
    Save(*m_states, GOODS_TAG_STATE_FILE);
}

std::int32_t GoodsBadges::State(std::int64_t uid) {
    if (uid < 1) {
        return 0;
    }
    LoadTagStateDict();
    const auto it = m_states->find(uid);
    return it != m_states->end() ? static_cast<std::int32_t>(it->second) : 0;
}

void GoodsBadges::Prune(std::span<const std::int64_t> owned) {
    // Both maps must be loaded before they are dereferenced below, and before a save, which would
    // otherwise replace the file without its earlier entries.
    LoadCreateTimeDict();
    LoadTagStateDict();
    // An empty owned list matches nothing, so it clears both records; pass it only when the player
    // truly owns no gun or chip.
    const auto gone = [&](const auto& entry) { return std::ranges::find(owned, entry.first) == owned.end(); };
    if (std::erase_if(*m_createTimes, gone) > 0) {
        Save(*m_createTimes, GOODS_CREATE_TIME_FILE);
    }
    if (std::erase_if(*m_states, gone) > 0) {
        Save(*m_states, GOODS_TAG_STATE_FILE);
    }
}

}  // namespace kestrow::data
