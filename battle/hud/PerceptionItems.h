#pragma once
// The markers of the perception module: over other players (name, bars or an edge arrow by the
// player's perception level), over summoned objects (an icon with a remaining-life ring; enemy
// grenades, mines and seeking mines blink while they threaten the local player) and the hurt
// indicators round the local player's chest that point toward whoever hurt him.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/hud/Perception.h"
#include "battle/hud/UIPerceptionItemBase.h"
#include "data/battle/BattleModes.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIImage.h"
#include "ui/visuals/ShapeEffects.h"

namespace kestrow::data {
class PlayerData;
namespace battle {
class SummonedDataBase;
}
}  // namespace kestrow::data

namespace kestrow::battle {

class SummonedBehaviourBase;

// The pick-weapon mode's buff rank inside a player marker: pips and a star per two buff levels.
class PickWeaponPersonPerceptionItem final : public engine::Cloneable<PickWeaponPersonPerceptionItem> {
public:
    PickWeaponPersonPerceptionItem() = default;

    std::vector<engine::Handle<engine::GameObject>> ranks;
    engine::Handle<engine::GameObject> star;
    engine::Handle<engine::GameObject> buffBack;

    void Init();
    void UpdateData(const PerceptionInfo* info);
    // Clamped to [1, the table's maximum]; a star place past the end of the table's list keeps
    // the star where it is.
    void SetUIState(std::int32_t level);
    void UpdateShow(bool needShow);
    std::int32_t lastLevel() const { return m_lastLevel; }

private:
    engine::Handle<engine::ui::RectTransform> _starTransform;
    std::int32_t m_lastLevel{-1};
    const PerceptionInfo* m_info{nullptr};
};

class UIPlayerPerceptionItem final : public engine::Cloneable<UIPlayerPerceptionItem, UIPerceptionItemBase> {
public:
    static constexpr const char* kArrowTeammate = "perception_player_arrow_teammate";
    static constexpr const char* kArrowEnemy = "perception_player_arrow_enemy";
    static constexpr const char* kHpTeammate = "perception_player_hp_teammate";
    static constexpr const char* kHpEnemy = "perception_player_hp_enemy";

    UIPlayerPerceptionItem() = default;

    engine::Handle<PickWeaponPersonPerceptionItem> pickWeaponPerception;
    engine::Handle<engine::ui::Text> playerName;
    engine::Handle<engine::GameObject> bar;
    engine::Handle<ui::Image> barBgImage;
    engine::Handle<UIPerceptionShieldBar> shieldBar;
    engine::Handle<UIPerceptionHpBar> hpBar;
    engine::Handle<engine::ui::Image> resourceImage;
    engine::Handle<ui::Image> arrowImage;
    engine::Handle<engine::ui::Image> deadImage;
    engine::Handle<engine::GameObject> visorLock;
    engine::Handle<engine::ui::Image> visorLockImage;
    engine::Handle<engine::ui::Text> dist;

    void Init() override;
    void OnLateUpdate() override;
    float GetDistToTarget() const override;
    float objWidth() const override;
    float objHeight() const override;
    engine::Vector3 objBottomPos() const override;
    bool GetIsBlocked() const override;

    void UpdateActive(const PerceptionInfo* info);
    void OnHit(float hpDamage, float shieldDamage);

    std::int32_t belongPlayerID() const { return m_info != nullptr ? m_info->playerID() : -1; }
    const PerceptionInfo* info() const { return m_info; }
    PlayerEntity* player() const { return m_info != nullptr ? m_info->player() : nullptr; }
    data::PlayerData* playerData() const { return m_info != nullptr ? m_info->playerData() : nullptr; }
    engine::Color nameColor() const;
    bool isHasResource() const;
    // Which parts the last style showed, for the screens' tests.
    enum class Style : std::int32_t { None = 0, Arrow = 1, NameAndBars = 2, Name = 3, Hidden = 4 };
    Style style() const { return m_style; }
    float nameBarCoolDown() const { return m_nameBarCoolDown; }

private:
    void UpdateState();
    void UpdateShowStyle();
    void ShowArrowStyle();
    void ShowNameAndBarsStyle();
    void ShowNameStyle();
    void ShowName();
    void HideAllParts();

    engine::Handle<engine::Transform> m_arrowTrans;
    engine::Handle<engine::GameObject> m_arrowObj;
    const PerceptionInfo* m_info = nullptr;
    float m_nameBarCoolDown = 0.0f;
    data::EGameMode curGameMode = data::EGameMode::None;
    Style m_style = Style::None;
    std::int32_t m_barPlayer = -1;  // whose bars were last bound
    std::string m_shownName;        // the name the text shows, before escaping
};

class UISummonedPerceptionItem : public engine::Cloneable<UISummonedPerceptionItem, UIPerceptionItemBase> {
public:
    static constexpr const char* colorBgImageBlue = "ui_perception_skill_item_blue";
    static constexpr const char* colorBgImageYellow = "ui_perception_skill_item_yellow";
    static constexpr const char* bgImageBlue = "ui_perception_skill_item_bg_blue";
    static constexpr const char* bgImageRed = "ui_perception_skill_item_bg_red";
    // A blink runs from white to its colour and back in twice this.
    static constexpr float kBlinkHalfPeriod = 0.5f;
    static constexpr float kScreenCenterRadius = 190.0f;

    UISummonedPerceptionItem() = default;

    engine::Handle<engine::ui::CanvasGroup> ownCanvasGroup;
    engine::Handle<ui::Image> bg;
    engine::Handle<ui::Image> colorBg;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Image> fillCircle;
    engine::Handle<engine::Transform> arrowTransform;
    engine::Handle<engine::ui::Image> arrowImage;

    engine::Transform* rotateTransform() override;
    float GetDistToTarget() const override;
    engine::Vector3 objBottomPos() const override;
    engine::Vector3 GetBlockCheckPos() const override;
    void Init() override;
    void OnLateUpdate() override;

    virtual bool isInOuterCircle() const { return distToTarget < outerRadius(); }
    virtual bool isTeammate() const;
    virtual void UpdateActive(SummonedBehaviourBase* summoned);
    virtual engine::Vector3 GetPerceptionPos() const;
    virtual void UpdateState();
    virtual std::string_view GetIconID() const;
    virtual float GetCircleFill() const;
    virtual float GetZoomFill() const { return 1.0f; }
    virtual float GetAlpha() const { return m_isBlocked ? 0.5f : 1.0f; }
    virtual const char* GetBgImage() const { return isTeammate() ? bgImageBlue : bgImageRed; }
    virtual const char* GetColorBgImage() const {
        return isTeammate() ? colorBgImageBlue : colorBgImageYellow;
    }
    virtual engine::Color GetColorBgColor() const { return engine::Color::white(); }

    SummonedBehaviourBase* summoned() const;
    data::battle::SummonedDataBase* itemData() const;
    data::PlayerData* belongPlayerData() const;
    float outerRadius() const;
    bool isBlinking() const { return m_blinking; }

protected:
    // The enemy object's owner is of another camp and the local player stands within its radius.
    bool EnemyThreatensMainPlayer() const;
    void StartBlink(const engine::Color& toward);
    void StopBlink();
    void StepBlink();
    void SetSpriteOnce(ui::Image* image, const char* name, const char*& last);

    engine::Handle<SummonedBehaviourBase> m_summoned;
    bool m_isEnableSetBgColor = true;
    bool m_blinking = false;
    float m_blinkTime = 0.0f;
    engine::Color m_blinkColor = engine::Color::white();
    const char* m_lastBg = nullptr;
    const char* m_lastColorBg = nullptr;
    std::string m_iconName;
    std::string m_lastIcon;
};

class UILandminePerceptionItem final
    : public engine::Cloneable<UILandminePerceptionItem, UISummonedPerceptionItem> {
public:
    UILandminePerceptionItem() = default;
    engine::Handle<engine::ui::Image> signIcon;
    void Init() override;
    float objWidth() const override { return 0.1f; }
    float objHeight() const override { return 0.1f; }
    void UpdateState() override;
};

class UIGrenadePerceptionItem final
    : public engine::Cloneable<UIGrenadePerceptionItem, UISummonedPerceptionItem> {
public:
    UIGrenadePerceptionItem() = default;
    void Init() override;
    float objWidth() const override { return 0.1f; }
    float objHeight() const override { return 0.1f; }
    void UpdateState() override;
};

class UISeekBombPerceptionItem final
    : public engine::Cloneable<UISeekBombPerceptionItem, UISummonedPerceptionItem> {
public:
    UISeekBombPerceptionItem() = default;
    engine::Handle<engine::ui::Image> signIcon;
    void Init() override;
    float objWidth() const override { return 0.1f; }
    float objHeight() const override { return 0.1f; }
    void UpdateState() override;
};

class UIBatteryRobotPerceptionItem final
    : public engine::Cloneable<UIBatteryRobotPerceptionItem, UISummonedPerceptionItem> {
public:
    UIBatteryRobotPerceptionItem() = default;
    engine::Handle<engine::ui::Image> signIcon;
    void Init() override;
    float objWidth() const override { return 0.5f; }
    float objHeight() const override { return 1.0f; }
    float GetZoomFill() const override;
    void UpdateState() override;
    using UISummonedPerceptionItem::UpdateActive;
    void UpdateActive(SummonedBehaviourBase* summoned, bool isHitMainPlayer);
    bool isHitMainPlayer() const { return m_isHitMainPlayer; }

private:
    bool m_isHitMainPlayer = false;
};

class UIHurtPerceptionItem final : public engine::Cloneable<UIHurtPerceptionItem, UIPerceptionItemBase> {
public:
    // The displayed ring follows its target at this many times the frame's delta per frame.
    static constexpr float kFillFollowRate = 25.0f;

    UIHurtPerceptionItem() = default;

    engine::Handle<engine::Transform> circlePosTrans;
    engine::Handle<engine::ui::Image> circleImage;
    engine::Handle<engine::ui::Image> arrowImage;
    engine::Handle<ui::TriangleCircleTileEffect> cirleTile;

    void Init() override;
    void OnLateUpdate() override;
    void UpdateActive(const HurtPerceptionInfo* info) { m_hurtInfo = info; }
    const HurtPerceptionInfo* hurtInfo() const { return m_hurtInfo; }
    // The ring's fill for a record: from the minimum to the maximum fill by its share of the
    // full-indicator ratio (0 for a ratio of 0 or a table value that is not positive).
    static float TargetFill(float damageRatio);
    float fill() const;

private:
    const HurtPerceptionInfo* m_hurtInfo = nullptr;
};

}  // namespace kestrow::battle
