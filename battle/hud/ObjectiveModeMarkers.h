#pragma once
// The objective markers of the attack-and-defence mode (the site being fought over, its capture
// ring in the attackers' colour) and of the resource mode (the recovery point while it is about
// to open or open, its ring the share of that state still to run). The perception view makes and
// drives them late in each frame.

#include "battle/hud/UIPerceptionItemBase.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/UIImage.h"

namespace kestrow::data {
class ResourceModeData;
}  // namespace kestrow::data

namespace kestrow::battle {

class AttackDefenceModeData;

class UIAttackDefencePerceptionItem final
    : public engine::Cloneable<UIAttackDefencePerceptionItem, UIPerceptionItemBase> {
public:
    static constexpr const char* teammateColor = "#3165d9";
    static constexpr const char* enemyColor = "#fe0000";
    static constexpr const char* hideColor = "#00000000";
    static constexpr const char* kBgBlue = "perception_occupy_color_bg_blue";
    static constexpr const char* kBgRed = "perception_occupy_color_bg_red";

    UIAttackDefencePerceptionItem() = default;

    engine::Handle<engine::ui::CanvasGroup> ownCanvasGroup;
    engine::Handle<ui::Image> colorBg;
    engine::Handle<ui::Image> zoneIcon;
    engine::Handle<ui::Image> circleFill;
    engine::Handle<ui::Image> arrowImage;
    engine::Handle<engine::GameObject> arrowRoot;
    engine::Handle<engine::ui::Text> zoneName;
    engine::Handle<engine::ui::Text> hintText;
    engine::Handle<engine::ui::Text> distText;

    void Init() override;
    void OnLateUpdate() override;
    float GetDistToTarget() const override;
    engine::Transform* rotateTransform() override;
    app::TRect _objRect() const override { return _uiRect(); }

private:
    AttackDefenceModeData* ModeData() const;
    void UpdateState(const AttackDefenceModeData& data);
    void UpdateUI(const AttackDefenceModeData& data);

    int m_shownMetres{-1};
    int m_shownArea{-2};
    int m_shownDefender{-1};
};

class UIResourceRecyclePointPerceptionItem final
    : public engine::Cloneable<UIResourceRecyclePointPerceptionItem, UIPerceptionItemBase> {
public:
    UIResourceRecyclePointPerceptionItem() = default;

    engine::Handle<ui::Image> colorBg;
    engine::Handle<ui::Image> zoneIcon;
    engine::Handle<ui::Image> circleFill;
    engine::Handle<ui::Image> arrowImage;
    engine::Handle<engine::ui::Text> distText;
    engine::Handle<engine::GameObject> arrowRoot;

    void Init() override;
    void OnLateUpdate() override;
    float GetDistToTarget() const override;
    engine::Transform* rotateTransform() override;
    app::TRect _objRect() const override { return _uiRect(); }

private:
    data::ResourceModeData* ModeData() const;
    void UpdateState(const data::ResourceModeData& data);
    void UpdateUI();

    int m_shownMetres{-1};
};

}  // namespace kestrow::battle
