#pragma once
// The pieces of the battle's hint layer: the rows of its three rolling lists (side, centre, team),
// the damage numbers, the start and end countdown, the mode's task description and the multi-kill
// marks.

#include <cstdint>
#include <string>
#include <vector>

#include "app/modules/View.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/animation/Animator.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "ui/Fade.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

enum class EHitFlyType : std::int32_t {
    None = 0,
    Hit = 1,
    HeadShot = 2,
    Crit = 3,
    Miss = 4,
    Resist = 5,
    Buf = 6
};
enum class EZoomHintType : std::int32_t { Kill = 10, GetProps = 20 };

// A row of the side list: a gain on yellow, a loss or warning on red.
class SideHintItem : public engine::Cloneable<SideHintItem> {
public:
    static constexpr const char* kBgGain = "side_hint_item_bg_yellow";
    static constexpr const char* kBgLoss = "side_hint_item_bg_red";

    SideHintItem() = default;

    engine::Handle<ui::Image> bg;
    engine::Handle<engine::ui::Text> text;
    bool isIncr = false;

    // `hint` is a text key or a text; a text that is no key shows as it is.
    void SetData(const std::string& hint, bool incr);
    // Shown as it is, on the loss background (the standing state hint).
    void SetRawData(const std::string& shown);
    std::string textStr() const;

protected:
    void Start() override;
};

class CenterHintItem : public engine::Cloneable<CenterHintItem> {
public:
    CenterHintItem() = default;

    engine::Color defalutColor = engine::Color::white();
    engine::Handle<engine::ui::Text> text;

    void SetData(const std::string& hint);
    std::string textStr() const;
};

class TeamHintItem : public engine::Cloneable<TeamHintItem> {
public:
    TeamHintItem() = default;

    engine::Handle<engine::ui::Text> text;

    void SetData(const std::string& shown);
    std::string textStr() const;
};

// A damage or healing number that stays where it appeared for `showDuration` seconds.
class HitFlyItem : public engine::Cloneable<HitFlyItem> {
public:
    HitFlyItem() = default;

    engine::Handle<engine::ui::RectTransform> root;
    engine::Handle<ui::Image> templ;  // a digit; "template" on the template
    float showDuration = 1.0f;
    EHitFlyType flyType{EHitFlyType::None};
    float lifetime{0};

    // `uiPosition` is the number's place relative to the screen centre, in virtual units.
    void Show(const engine::Vector2& uiPosition, std::int64_t damage, EHitFlyType type);
    // The digit sprite's stem for a kind: "num_crit_", "num_cure_" or "num_hit_".
    static const char* SpritePrefix(EHitFlyType type);
    bool showing() const;
    const std::vector<engine::Handle<ui::Image>>& digits() const { return m_imgs; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Handle<ui::Image>> m_imgs;
};

// Counts whole seconds down to a server time: 10 … 1, then hides.
class CountDownHint : public engine::Cloneable<CountDownHint> {
public:
    CountDownHint() = default;

    engine::Handle<engine::ui::Text> countDownText;
    engine::Handle<engine::animation::Animator> animator;
    std::string animName;

    void ShowCountDown(float countDown);
    void Hide();
    float targetTime() const { return m_targetTime; }

protected:
    void Awake() override;
    void Update() override;

private:
    float ServerTime() const;

    float m_targetTime{0};
    float m_lastCountDown{0};
    bool m_counting{false};
};

// The mode's task; a click folds it in or out.
class TaskHint : public engine::Cloneable<TaskHint, app::EventHandleItem> {
public:
    TaskHint();

    engine::Handle<engine::ui::Text> hintText;
    engine::Handle<ui::FadeGroup> fadePanel;

    void OnClick();
    void SetText();
    // The task key of a game mode; empty for a mode without one.
    static const char* TaskKey(int gameMode);

protected:
    void Start() override;

private:
    framework::Callback<> m_click;
    bool m_in{false};
};

// The multi-kill marks: one mark per kill, a special background past five; fades in, then out,
// then hides.
class KillImgHint : public engine::Cloneable<KillImgHint> {
public:
    static constexpr const char* kBgNormal = "multi_kill_bg_normal";
    static constexpr const char* kBgSpecial = "multi_kill_bg_special";

    KillImgHint() = default;

    engine::Handle<ui::Image> bg;
    std::vector<engine::Handle<engine::GameObject>> items;
    engine::Handle<engine::tween::TweenAnimation> fadeIn;   // "fadein"
    engine::Handle<engine::tween::TweenAnimation> fadeOut;  // "fadeout"
    float fadeInTime = 0.5f;
    float fadeOutTime = 0.5f;

    void ShowMultiKill(int kills);

protected:
    void Awake() override;
    void Update() override;

private:
    enum class Phase { Idle, In, Out };
    Phase m_phase{Phase::Idle};
    float m_phaseLeft{0};
};

}  // namespace kestrow::battle
