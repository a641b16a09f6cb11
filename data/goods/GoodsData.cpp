/*
 * Supplies the parts of goods that need outside help: quality looks from the UI tables, amount
 * texts, and the new-goods badge. Badge calls look up the stepping client's record each time and
 * pass it the uid, so the goods object itself stores no badge state and two objects with one uid
 * share a badge. When no record can be reached, writes do nothing and reads give defaults.
 */
#include "data/goods/GoodsData.h"

#include <fmt/format.h>

#include "app/ui/UIQualityTables.h"
#include "app/ui/UITimeTexts.h"
#include "data/base/MissingService.h"
#include "data/base/ServerClock.h"
#include "data/goods/GoodsBadges.h"

namespace kestrow::data {
namespace {

// The record of the client that steps: goods records are made everywhere and hold no context.
GoodsBadges* SteppingGoodsBadges() {
    // Null when no client is stepping, since Of passes a null registry through; each caller tests
    // for it.
    return GoodsBadges::Of(SteppingRegistry());
}

}  // namespace

// Display fields such as name, icon and quality keep their values here.
void GoodsData::SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                        std::optional<std::vector<std::int32_t>> extensions) {
    m_uid = uid;
    m_id = id;
    m_amount = amount;
    m_extensions = std::move(extensions);
}

std::string GoodsData::qualityName() const {
    return app::UIQualityTables::GetQualityName(quality());
}

engine::Color GoodsData::qualityColor() const {
    return app::UIQualityTables::GetQualityColor(quality());
}

std::string GoodsData::qualityBg() const {
    return app::UIQualityTables::GetQualityBg(quality());
}

std::string GoodsData::newQualityBg() const {
    return app::UIQualityTables::GetNewQualityBg(quality());
}

std::string GoodsData::xamount() const {
    return fmt::format("x{}", amount());
}

std::string GoodsData::xamountWithIcon() const {
    return app::UITimeTexts::QuadStr(textIcon()) + xamount();
}

std::string GoodsData::ownInfo() const {
    // Fund and diamonds show only what is owned, say "1200"; other goods show amount against
    // owned, so 5 needed with 12 owned reads "5/12".
    if (isFund() || isDiamond()) {
        return std::to_string(ownAmount());
    }
    return std::to_string(amount()) + "/" + std::to_string(ownAmount());
}

void GoodsData::TagCreateTime() const {
    if (!IsValidUid(m_uid)) {
        return;
    }
    // Without a server clock the sighting waits: a zero time would stick as the first one.
    const framework::DateTime now = ServerNowUtc();
    if (now.Ticks() == 0) {
        return;
    }
    if (GoodsBadges* badges = SteppingGoodsBadges()) {
        badges->TagCreateTime(m_uid, now);
    }
}

framework::DateTime GoodsData::createTime() const {
    GoodsBadges* badges = SteppingGoodsBadges();
    return badges != nullptr ? badges->CreateTime(m_uid) : framework::DateTime();
}

void GoodsData::TagState(StateTag state) const {
    if (GoodsBadges* badges = SteppingGoodsBadges()) {
        // The uid is not checked here because the record itself ignores uids below 1.
        badges->TagState(m_uid, static_cast<std::int32_t>(state));
    }
}

GoodsData::StateTag GoodsData::stateTag() const {
    GoodsBadges* badges = SteppingGoodsBadges();
    return badges != nullptr ? static_cast<StateTag>(badges->State(m_uid)) : StateTag::Default;
}

bool GoodsData::isNew() const {
    // Having been looked at ends the badge at once, whatever the age, so the time is not even
    // read.
    if (stateTag() == StateTag::NotNew) {
        return false;
    }
    const framework::DateTime created = createTime();
    // Zero means no sighting was recorded; such goods are not new, though their age counted from
    // zero would be huge anyway.
    if (created.Ticks() == 0) {
        return false;
    }
    // Divided as doubles so part hours count: 23.5 hours is still new, exactly 24 is not.
    const double hours = static_cast<double>(ServerNowUtc().Ticks() - created.Ticks()) /
                         static_cast<double>(framework::DateTime::kTicksPerHour);
    return hours < 24.0;
}

void GoodsData::LoadCreateTimeDict() {
    if (GoodsBadges* badges = SteppingGoodsBadges()) {
        badges->LoadCreateTimeDict();
    }
}

void GoodsData::LoadTagStateDict() {
    if (GoodsBadges* badges = SteppingGoodsBadges()) {
        badges->LoadTagStateDict();
    }
}

}  // namespace kestrow::data
