/*
 * Fills items, consumables, currencies, experience and chests from an id and amount, and answers
 * for their names, icons and owned amounts. A goods SetData runs its base class's version first,
 * then, where the kind has a table, looks up the row by id and stops early if there is none. Names
 * and descriptions are looked up on each call, not stored. Owned amounts come from services that
 * may be absent; the gap is then noted and zero returned.
 */
#include "data/goods/ItemData.h"

#include <array>
#include <charconv>
#include <numeric>

#include "app/text/LT.h"
#include "app/ui/UIRanges.h"
#include "data/base/MissingService.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/GoodsServices.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

std::string Localized(const std::string& key) {
    return app::LT::GetText(key);
}

struct SmallIconStem {
    ItemType type;
    const char* stem;
};

// Types with small and text icons of their own; Core items name theirs after their image.
constexpr std::array kSmallIconStems = std::to_array<SmallIconStem>({
    {ItemType::NORMAL_MATERIAL, "icon_normal_material"},
    {ItemType::RAREL_MATERIAL, "icon_real_material"},
    {ItemType::Consumable, "icon_supply"},
    {ItemType::Transistor, "icon_material_transistor"},
    {ItemType::Steel, "icon_material_steel"},
    {ItemType::Core, "icon_"},
});

// The whole number before the first '-', 0 when it is not one.
std::int32_t LeadingAmount(std::string_view text) {
    const std::string_view head = text.substr(0, text.find('-'));
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), value);
    // The whole head must be digits: "5-10" gives 5 and "12" gives 12, while "5x-10", "-5" (empty
    // head) and a number too big for 32 bits give 0.
    return error == std::errc() && end == head.data() + head.size() && !head.empty() ? value : 0;
}

}  // namespace

std::shared_ptr<GoodsData> ItemData::MakeForId(std::int32_t id) {
    const auto row = config::TableItem::Get(id);
    return GoodsFactory::MakeItemOfType(row ? row->type : 0);
}

void ItemData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                       std::optional<std::vector<std::int32_t>> extensions) {
    GoodsData::SetData(uid, id, amount, std::move(extensions));
    m_table = config::TableItem::Get(id);
    // With m_table null, name() and description() return empty text and value() returns 0; the
    // type and icons stay as they were before this call.
    if (!m_table) {
        framework::LogComponent::LogException(nullptr, "An item:{0} is not in TableItem.", id);
        return;
    }
    m_type = static_cast<ItemType>(m_table->type);
    // Assigned in both cases, so refilling a former Core object with another type clears its
    // background.
    m_iconBg = m_type == ItemType::Core ? "material_core_bg" : "";
    quality(m_table->quality);
    stage(m_table->stage);
    icon(m_table->icon);
    image(m_table->image);
    // Must follow image() above, because a Core item's prefix is built from its image: image
    // "core_a" gives "icon_core_a_small" and "icon_core_a_text".
    const std::string prefix = GetSmallIconPrefix();
    if (!prefix.empty()) {
        smallIcon(prefix + "_small");
        textIcon(prefix + "_text");
    }
}

std::string ItemData::name() const {
    return m_table ? Localized(m_table->nameID) : std::string();
}

std::string ItemData::description() const {
    return m_table ? Localized(m_table->descriptionID) : std::string();
}

std::int64_t ItemData::ownAmount() const {
    const IItemStore* store = ItemStore();
    if (store == nullptr) {
        NoteMissingService("item store");
        return 0;
    }
    return store->GetItemAmount(id());
}

std::string ItemData::GetSmallIconPrefix() const {
    const auto it = std::ranges::find(kSmallIconStems, m_type, &SmallIconStem::type);
    if (it == kSmallIconStems.end()) {
        return {};
    }
    return m_type == ItemType::Core ? it->stem + image() : it->stem;
}

// Goes by the object's real class, not by m_type: a plain ItemData whose type was set to
// Consumable still gives null.
const ConsumableData* ItemData::asConsumableData() const {
    return dynamic_cast<const ConsumableData*>(this);
}

void ConsumableData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                             std::optional<std::vector<std::int32_t>> extensions) {
    ItemData::SetData(uid, id, amount, std::move(extensions));
    m_tableConsumable = config::TableItemConsumable::Get(id);
    // Without a consumable row the skill is left untouched, skillID() and unlockSeasonDan() return
    // 0 and isLock() returns false.
    if (m_tableConsumable) {
        m_skill.SetData(m_tableConsumable->skillID);
    }
}

bool ConsumableData::isLock() const {
    if (!m_tableConsumable) {
        return false;
    }
    const ISeasonStanding* season = SeasonStanding();
    if (season == nullptr) {
        NoteMissingService("season standing");
        return false;
    }
    // Reaching the dan is enough: with unlockSeasonDan 5, level 4 is locked and level 5 is not.
    return season->CurrentSeasonLevelId() < m_tableConsumable->unlockSeasonDan;
}

void CurrencyData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                           std::optional<std::vector<std::int32_t>> extensions) {
    GoodsData::SetData(uid, id, amount, std::move(extensions));
    // Set before the row lookup, so ownAmount() can ask the purse for this currency even when its
    // row is missing.
    m_type = static_cast<CurrencyType>(id);
    m_table = config::TableCurrency::Get(id);
    if (!m_table) {
        framework::LogComponent::LogException(nullptr, "TableCurrency is null with id: {0}", id);
        return;
    }
    icon(m_table->icon);
    image(m_table->image);
    smallIcon(m_table->smallIcon);
    textIcon(m_table->textIcon);
    quality(m_table->quality);
}

std::string CurrencyData::name() const {
    return m_table ? Localized(m_table->nameID) : std::string();
}

std::string CurrencyData::description() const {
    return m_table ? Localized(m_table->descriptionID) : std::string();
}

std::int64_t CurrencyData::ownAmount() const {
    const app::IPurse* purse = app::Purse();
    if (purse == nullptr) {
        NoteMissingService("purse");
        return 0;
    }
    return purse->GetCurrencyAmount(m_type);
}

void ExpData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                      std::optional<std::vector<std::int32_t>> extensions) {
    GoodsData::SetData(uid, id, amount, std::move(extensions));
    // No table is read here; the sprite name comes from the id alone, so profession 3 gets
    // "profession_exp_icon_3". The same sprite serves as both icon and image.
    const std::string sprite =
        isPlayerExp() ? std::string("icon_currency_feats") : "profession_exp_icon_" + std::to_string(id);
    icon(sprite);
    image(sprite);
    smallIcon("icon_exp_small");
    textIcon("icon_exp_text");
}

std::string ExpData::name() const {
    if (isPlayerExp()) {
        return Localized("GENRAL_MILITARY_MERIT");
    }
    const IProfessionNames* professions = ProfessionNames();
    if (professions == nullptr) {
        NoteMissingService("profession names");
        return {};
    }
    return professions->ProfessionName(id());
}

std::string ExpData::description() const {
    return Localized(isPlayerExp() ? "EXP_DES" : "GENRAL_CLASSES_EXP_TIPS");
}

void RandomRewardData::SetData(std::int32_t bigType, std::int32_t subType, std::int32_t amount,
                               float probability) {
    // The reward gets the default uid and no extensions. A new object replaces the old pointer, so
    // anyone still sharing the previous goods keeps it unchanged.
    m_goods = GoodsFactory::Create(bigType, subType, amount);
    m_probability = probability;
}

void ChestPreviewData::SetData(std::string nameID, std::string icon, std::int32_t quality,
                               std::string_view strStarRange) {
    m_nameID = std::move(nameID);
    m_icon = std::move(icon);
    m_quality = quality;
    // The three-character suffix is swapped for a background name carrying the quality: "chest_qn"
    // with quality 4 gives "chest_bg_q4". m_icon itself keeps its suffix, and other icons leave
    // m_iconBg as it was.
    if (m_icon.ends_with("_qn")) {
        m_iconBg = m_icon.substr(0, m_icon.size() - 3) + "_bg_q" + std::to_string(quality);
    }
    std::tie(m_starMin, m_starMax) = app::UIRanges::ParseRangeInt(strStarRange);
}

std::string ChestPreviewData::name() const {
    return Localized(m_nameID);
}

void ChestData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                        std::optional<std::vector<std::int32_t>> extensions) {
    GoodsData::SetData(uid, id, amount, std::move(extensions));
    m_table = config::TableChest::Get(id);
    if (!m_table) {
        framework::LogComponent::LogException(nullptr, "TableChest is null id:{0}", id);
        return;
    }
    quality(m_table->quality);
    // Both steps dereference m_table, so they must stay after the null check. Icon, image and
    // level are not copied here because their getters read the row directly.
    SetRewards();
    SetPreviews();
}

std::string ChestData::name() const {
    return m_table ? Localized(m_table->nameID) : std::string();
}

std::string ChestData::description() const {
    return m_table ? Localized(m_table->descriptionID) : std::string();
}

void ChestData::SetRewards() {
    const config::TableChest& row = *m_table;
    const std::size_t n = row.itemId.size();
    // The loop indexes four parallel columns with one counter, so unequal lengths would read past
    // an end. Returning before the clear keeps the previous rewards.
    if (row.itemType.size() != n || row.itemNumber.size() != n || row.itemProbability.size() != n) {
        framework::LogComponent::LogException(
            nullptr,
            "TableChest ID:{0}, itemId itemNumber itemProbability itemNumber 列，数据数组长度不一致！", id());
        return;
    }
    // Summed in 64 bits before the conversion to float, so large weights do not overflow an int.
    const float sum =
        static_cast<float>(std::accumulate(row.itemProbability.begin(), row.itemProbability.end(), 0LL));
    m_rewards.clear();
    for (std::size_t j = 0; j < n; ++j) {
        if (row.itemId[j] == id()) {
            framework::LogComponent::LogException(nullptr, "宝箱{0}嵌套了自身！！", id());
            // The skipped line's weight stays in the sum, so the remaining chances are not
            // rescaled: weights 30, 50 and 20 with the middle one skipped leave 0.3 and 0.2.
            continue;
        }
        // Weights are relative and need not add up to 100: 1 and 3 become 0.25 and 0.75. A sum of
        // zero gives chance 0 instead of a division by zero.
        const float p = sum > 0.0f ? static_cast<float>(row.itemProbability[j]) / sum : 0.0f;
        m_rewards.emplace_back().SetData(row.itemType[j], row.itemId[j], LeadingAmount(row.itemNumber[j]), p);
    }
}

void ChestData::SetPreviews() {
    const config::TableChest& row = *m_table;
    const std::size_t n = row.previewNameID.size();
    // Checked separately from the reward columns, so a mismatch here keeps the old previews but
    // does not undo rewards already filled by SetRewards.
    if (row.previewIcon.size() != n || row.previewQuality.size() != n || row.previewStar.size() != n) {
        framework::LogComponent::LogException(nullptr, "TableChest ID:{0}, preview columns differ in length",
                                              id());
        return;
    }
    m_previews.clear();
    for (std::size_t i = 0; i < n; ++i) {
        m_previews.emplace_back().SetData(row.previewNameID[i], row.previewIcon[i], row.previewQuality[i],
                                          row.previewStar[i]);
    }
}

}  // namespace kestrow::data
