#pragma once
// The objective markers of the zone modes: over the conflict zone (UIOccupationPointPerceptionItem)
// and over each conquer stronghold (UIConquerPointPerceptionItem), in the 3D view or at the screen
// edge turned toward an objective out of sight. The perception view makes them for its mode.

#include <cstdint>
#include <string>

#include "battle/hud/GameModeViewBase.h"
#include "battle/hud/UIPerceptionItemBase.h"
#include "data/battle/EntityData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/effects/EffectTrigger.h"
#include "ui/UIImage.h"

namespace kestrow::data {
class ConquerModeData;
class OccupationPointData;
class OccupationPointInfo;
}  // namespace kestrow::data

namespace kestrow::battle {

class UIOccupationPointPerceptionItem final
    : public engine::Cloneable<UIOccupationPointPerceptionItem, UIPerceptionItemBase> {
public:
    static constexpr const char* teammateColor = "#053a5c5c";
    static constexpr const char* enemyColor = "#7105055c";
    static constexpr const char* teammateCircleColor = "#3da0e7";
    static constexpr const char* enemyCirlceColor = "#ce3532";
    static constexpr const char* hideColor = "#00000000";

    UIOccupationPointPerceptionItem() = default;

    engine::Handle<engine::ui::CanvasGroup> ownCanvasGroup;
    engine::Handle<engine::ui::Image> colorBg;
    engine::Handle<ui::Image> zoneIcon;
    engine::Handle<engine::ui::Image> circleFill;
    engine::Handle<engine::ui::Image> arrowImage;
    engine::Handle<engine::GameObject> arrowRoot;
    engine::Handle<engine::ui::Text> hintText;
    engine::Handle<engine::ui::Text> distText;

    void Init() override;
    void OnLateUpdate() override;
    float GetDistToTarget() const override;
    engine::Transform* rotateTransform() override;
    app::TRect _objRect() const override;

private:
    const data::OccupationPointData* Data() const;
    void UpdateState(const data::OccupationPointData& data);
    void UpdateUI(const data::OccupationPointData& data);

    ModeHudTexts m_texts;
    mutable ModeRuleFaults m_ruleFaults;
    int m_shownDist{-1};
};

class UIConquerPointPerceptionItem final
    : public engine::Cloneable<UIConquerPointPerceptionItem, UIPerceptionItemBase> {
public:
    static constexpr const char* teammateColor = "#60c4f8";
    static constexpr const char* enemyColor = "#ec5451";
    static constexpr const char* neutralColor = "#0000005c";
    static constexpr const char* teammateCircleColor = "#3da0e7";
    static constexpr const char* enemyCirlceColor = "#ce3532";
    static constexpr const char* hideColor = "#00000000";

    UIConquerPointPerceptionItem() = default;

    engine::Handle<engine::ui::CanvasGroup> ownCanvasGroup;
    engine::Handle<engine::ui::Image> colorBg;
    engine::Handle<ui::Image> zoneIcon;
    engine::Handle<engine::ui::Image> circleFill;
    engine::Handle<engine::ui::Image> circleMask;
    engine::Handle<engine::ui::Image> arrowImage;
    engine::Handle<engine::GameObject> arrowRoot;
    engine::Handle<engine::ui::Text> hintText;
    engine::Handle<engine::ui::Text> distText;
    engine::Handle<presentation::EffectTrigger> unlockEffect;

    void Init() override;
    void OnLateUpdate() override;
    float GetDistToTarget() const override;
    engine::Transform* rotateTransform() override;
    app::TRect _objRect() const override;
    void SetPointIndex(std::int32_t index) override;

    // The point of the mode data with this marker's index; null when none has it.
    const data::OccupationPointInfo* pointInfo() const;
    // The ring's share: capture progress (0 with `onlyUnlock`) once the point is unlocked or
    // owned, else the share of its lock still to run.
    float Get_Unlock_OccupyProgress(bool onlyUnlock) const;
    std::int32_t pointIndex() const { return m_pointIndex; }
    const std::string& pointIconName() const { return m_pointIconName; }

private:
    const data::ConquerModeData* Data() const;
    bool IsLocked(const data::OccupationPointInfo& point) const;
    void UpdateState(const data::OccupationPointInfo& point);
    void UpdateUI(const data::OccupationPointInfo& point);
    void UnlockCheck(const data::OccupationPointInfo& point);

    std::int32_t m_pointIndex{0};
    std::string m_pointIconName;
    bool mLastLock{false};
    ModeHudTexts m_texts;
    mutable ModeRuleFaults m_ruleFaults;
    int m_shownDist{-1};
};

}  // namespace kestrow::battle
