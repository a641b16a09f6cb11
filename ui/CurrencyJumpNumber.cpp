/*
 * While enabled, this label shows an amount kept by the fly coordinator and takes new values
 * through the Counter it registers there. A plain set is drawn at once, unless a flight or a roll
 * is under way. A jump instead arms timers that Update runs down: a wait, then a roll from the old
 * amount to the new, then a refresh from the coordinator. Both routes end in Display, which lays
 * out metal, cups and other currencies differently.
 */
#include "ui/CurrencyJumpNumber.h"

#include <algorithm>

#include "data/mission/MissionServices.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::ui {

// What the fly coordinator holds of a counter: a handle, so a counter gone reads empty.
class CurrencyJumpNumber::Counter final : public data::ICurrencyCounter {
public:
    explicit Counter(CurrencyJumpNumber& owner) : m_owner(&owner) {}
    void SetText(std::int64_t value) override {
        if (CurrencyJumpNumber* owner = m_owner.Get()) {
            owner->SetText(value);
        }
    }
    void JumpText(std::int64_t change) override {
        if (CurrencyJumpNumber* owner = m_owner.Get()) {
            owner->JumpText(change);
        }
    }

private:
    engine::Handle<CurrencyJumpNumber> m_owner;
};

namespace {

const data::SeasonRankBonusItemData* FindBonus(std::int32_t id) {
    const data::SeasonData* season = data::CurrentSeason();
    if (season == nullptr) {
        return nullptr;
    }
    for (const auto& item : season->bonusData().items()) {
        if (item.id() == id) {
            return &item;
        }
    }
    return nullptr;
}

// The first receivable milestone; else the first still to reach that has rewards; else the last.
const data::SeasonRankBonusItemData* PickBonus() {
    const data::SeasonData* season = data::CurrentSeason();
    if (season == nullptr || season->bonusData().items().empty()) {
        return nullptr;
    }
    const auto& items = season->bonusData().items();
    // With the first milestone received, the second receivable and the third not reached, this
    // gives the second.
    for (const auto& item : items) {
        if (item.canReceive()) {
            return &item;
        }
    }
    for (const auto& item : items) {
        if (!item.canReceive() && !item.isReceived() && !item.noRewards()) {
            return &item;
        }
    }
    return &items.back();
}

}  // namespace

CurrencyJumpNumber::CurrencyJumpNumber() {
    KESTROW_PATCHABLE_CONSTRUCTOR(CurrencyJumpNumber);
}

void CurrencyJumpNumber::RemapReferences(const engine::InstantiateMap& map) {
    slider = map.Remap(slider);
    countText = map.Remap(countText);
    countObj = map.Remap(countObj);
    danIcon = map.Remap(danIcon);
}

void CurrencyJumpNumber::OnEnable() {
    m_text = engine::Handle<engine::ui::Text>(GetComponent<engine::ui::Text>());
    // One Counter is made and then registered again on each enable. OnDisable does not withdraw
    // it, so calls can arrive while the label is inactive.
    if (!m_counter) {
        m_counter = std::make_shared<Counter>(*this);
    }
    if (data::ICurrencyFly* fly = data::CurrencyFly()) {
        fly->SetJump(type, m_counter);
    }
    SetCurrent();
}

void CurrencyJumpNumber::OnDisable() {
    // The routines end with the counter; the next enable shows the current amount.
    m_rollWait = -1.0f;
    m_rolling = false;
    m_settleWait = -1.0f;
    // A left-over m_cd would make SetText refuse the amount at the next enable.
    m_cd = 0.0f;
}

std::int64_t CurrencyJumpNumber::CurrentAmount() const {
    const data::ICurrencyFly* fly = data::CurrencyFly();
    return fly != nullptr ? static_cast<std::int32_t>(fly->GetCurrecyVal(type)) : 0;
}

void CurrencyJumpNumber::SetCurrent() {
    KESTROW_PATCHABLE(CurrencyJumpNumber, SetCurrent);
    // The check keeps the fallback 0 of CurrentAmount from being shown as an amount.
    if (data::CurrencyFly() != nullptr) {
        SetText(CurrentAmount());
    }
}

void CurrencyJumpNumber::SetText(std::int64_t val) {
    KESTROW_PATCHABLE(CurrencyJumpNumber, SetText, val);
    const data::ICurrencyFly* fly = data::CurrencyFly();
    if (fly == nullptr || fly->ExistEffect(type) || m_cd > 0.0f) {
        return;
    }
    // Forgetting the milestone lets Display pick a new one. The roll calls Display directly and so
    // keeps measuring against the same milestone.
    if (type == data::CurrencyEffectPos::Cups) {
        m_bonusId = 0;
    }
    Display(val);
}

void CurrencyJumpNumber::JumpText(std::int64_t change) {
    KESTROW_PATCHABLE(CurrencyJumpNumber, JumpText, change);
    if (!isActiveAndEnabled()) {
        SetCurrent();
        return;
    }
    // A new jump replaces one in progress; the changes are not added up. With a delay of 0.2 and a
    // duration of 0.5 the final refresh comes after 0.71 s, just past the roll.
    m_rollWait = delay;
    m_rollChange = change;
    m_rolling = false;
    m_settleWait = duration + delay + 0.01f;
}

void CurrencyJumpNumber::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_rollWait >= 0.0f) {
        m_rollWait -= dt;
        if (m_rollWait <= 0.0f) {
            m_rollWait = -1.0f;
            // The amount is read when the wait ends and taken as already holding the gain: 500 now
            // with a change of 120 rolls from 380 to 500.
            m_rollTo = static_cast<std::int32_t>(CurrentAmount());
            m_rollFrom = m_rollTo - static_cast<std::int32_t>(m_rollChange);
            m_lastTextValue = -1;
            m_cd = duration;
            m_rolling = true;
        }
    }
    if (m_rolling) {
        if (m_cd > 0.0f) {
            m_cd -= dt;
            // t falls from 1 to 0 as time runs out: half-way, 500 + (380 - 500) * 0.5 = 440. The
            // clamp makes the last step use exactly 0, which gives the end amount.
            const float t = duration > 0.0f ? std::clamp(m_cd / duration, 0.0f, 1.0f) : 0.0f;
            const auto value = static_cast<std::int64_t>(
                static_cast<float>(m_rollTo) +
                (static_cast<float>(m_rollFrom) - static_cast<float>(m_rollTo)) * t);
            if (value != m_lastTextValue) {
                Display(value);
                m_lastTextValue = value;
            }
        }
        if (m_cd <= 0.0f) {
            m_rolling = false;
        }
    }
    // This comes after the roll step, since SetText refuses while m_cd is above 0.
    if (m_settleWait >= 0.0f) {
        m_settleWait -= dt;
        if (m_settleWait <= 0.0f) {
            m_settleWait = -1.0f;
            SetCurrent();
        }
    }
}

CurrencyJumpNumber::MetalProgress CurrencyJumpNumber::Metal(std::int64_t value, std::int64_t price) {
    KESTROW_PATCHABLE_STATIC(CurrencyJumpNumber, Metal, value, price);
    MetalProgress progress;
    // Display also passes 0 when there is no quota, and this branch keeps it out of the division.
    // A price of 100 and a value of 250 give count 2, remainder 50 and fill 0.5.
    if (price == 0) {
        progress.remainder = value;
    } else if (price == -1) {
        progress.count = -value;
    } else {
        progress.count = value / price;
        progress.remainder = value - progress.count * price;
        progress.fill = static_cast<float>(progress.remainder) / static_cast<float>(price);
    }
    return progress;
}

float CurrencyJumpNumber::CupsFill(const data::SeasonLevelData& dan,
                                   const data::SeasonRankBonusItemData* bonus) {
    KESTROW_PATCHABLE_STATIC(CurrencyJumpNumber, CupsFill, dan, bonus);
    if (dan.isLevelMax() || bonus == nullptr) {
        return 0.0f;
    }
    const std::int32_t cups = dan.cups();
    if (cups >= bonus->cups()) {
        return 1.0f;
    }
    // The fill covers the stretch from the previous milestone: with 100 before, 200 ahead and 150
    // cups it is 50 / 100 = 0.5. Without a previous one it counts from 0, and an empty stretch
    // reads as full instead of dividing by 0.
    const data::SeasonRankBonusItemData* previous = bonus->GetPrevious();
    const std::int32_t base = previous != nullptr ? previous->cups() : 0;
    const std::int32_t span = bonus->cups() - base;
    return span > 0 ? static_cast<float>(cups - base) / static_cast<float>(span) : 1.0f;
}

void CurrencyJumpNumber::ShowNumber(std::int64_t val) {
    if (engine::ui::Text* text = m_text.Get()) {
        text->SetText(std::to_string(val));
    }
}

void CurrencyJumpNumber::Display(std::int64_t val) {
    // Metal shows progress towards a price, such as "50/100", so it returns before ShowNumber,
    // which would overwrite the same text with the plain amount.
    if (type == data::CurrencyEffectPos::Metal) {
        const data::IMetalQuota* quota = data::MetalQuota();
        const std::int64_t price = quota != nullptr ? quota->chestPrice() : 0;
        const MetalProgress progress = Metal(val, price);
        if (SimpleSlider* bar = slider.Get()) {
            bar->SetValue(progress.fill);
        }
        if (engine::ui::Text* text = m_text.Get()) {
            text->SetText(std::to_string(progress.remainder) + "/" + std::to_string(price));
        }
        if (engine::GameObject* count = countObj.Get()) {
            count->SetActive(progress.count > 0);
        }
        if (engine::ui::Text* count = countText.Get()) {
            count->SetText(std::to_string(progress.count));
        }
        return;
    }
    ShowNumber(val);
    if (type == data::CurrencyEffectPos::Cups) {
        DisplayCups(val);
    }
}

void CurrencyJumpNumber::DisplayCups(std::int64_t val) {
    // The level data comes from the value being drawn, so the icon can change during a roll.
    m_seasonLevelData.SetData(static_cast<std::int32_t>(val));
    if (Image* icon = danIcon.Get()) {
        icon->SetSprite(m_seasonLevelData.image(), true);
    }
    const data::SeasonRankBonusItemData* bonus = m_bonusId != 0 ? FindBonus(m_bonusId) : nullptr;
    if (bonus == nullptr) {
        bonus = PickBonus();
        // Only the id is kept between calls, with 0 for none; the item is looked up again each
        // time and picked anew if it is no longer listed.
        m_bonusId = bonus != nullptr ? bonus->id() : 0;
    }
    if (SimpleSlider* bar = slider.Get()) {
        bar->SetValue(CupsFill(m_seasonLevelData, bonus));
    }
}

}  // namespace kestrow::ui
