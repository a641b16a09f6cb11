#pragma once
// The number display of one currency in the hall. When a gain arrives with a fly effect it first
// shows the amount before the gain, waits for the flying icons, then rolls up to the new amount.
// Metal shows progress towards the next challenge chest with a chest count; cups also show the
// dan icon and progress towards the next cup milestone. It registers with the fly coordinator
// whenever it is enabled.

#include <cstdint>
#include <memory>

#include "data/goods/WidgetFaces.h"
#include "data/season/SeasonLevelData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/Controls.h"
#include "ui/UIImage.h"

namespace kestrow::data {
class SeasonRankBonusItemData;
}

namespace kestrow::ui {

class CurrencyJumpNumber final : public engine::Cloneable<CurrencyJumpNumber> {
public:
    CurrencyJumpNumber();

    data::CurrencyEffectPos type = data::CurrencyEffectPos::Diamond;
    float duration = 1.0f;
    float delay = 0.5f;
    engine::Handle<SimpleSlider> slider;
    engine::Handle<engine::ui::Text> countText;
    engine::Handle<engine::GameObject> countObj;
    engine::Handle<Image> danIcon;

    void SetText(std::int64_t val);
    void JumpText(std::int64_t change);
    void SetCurrent();

    // The shown progress of a metal amount against the chest price: the remainder, the chests
    // and the bar.
    struct MetalProgress {
        std::int64_t remainder = 0;
        std::int64_t count = 0;
        float fill = 0.0f;
    };
    static MetalProgress Metal(std::int64_t value, std::int64_t price);
    // The cups bar towards the picked milestone (0 at the highest dan).
    static float CupsFill(const data::SeasonLevelData& dan, const data::SeasonRankBonusItemData* bonus);

    float cd() const {
        KESTROW_PATCHABLE(CurrencyJumpNumber, cd);
        return m_cd;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    class Counter;

    void Display(std::int64_t val);
    void DisplayCups(std::int64_t val);
    void ShowNumber(std::int64_t val);
    std::int64_t CurrentAmount() const;

    engine::Handle<engine::ui::Text> m_text;
    std::shared_ptr<Counter> m_counter;
    float m_cd{0.0f};
    std::int64_t m_lastTextValue{-1};
    // The roll: the wait left before it (below 0: none pending) and its change.
    float m_rollWait{-1.0f};
    std::int64_t m_rollChange{0};
    bool m_rolling{false};
    std::int32_t m_rollFrom{0};
    std::int32_t m_rollTo{0};
    float m_settleWait{-1.0f};
    data::SeasonLevelData m_seasonLevelData;
    std::int32_t m_bonusId{0};  // the milestone the cups bar aims at, 0 when not picked
};

}  // namespace kestrow::ui
