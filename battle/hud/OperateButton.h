#pragma once
// The rescue and execution button of the button panel, and the treatment hint it drives. The
// button shows while a downed player (the room's near-death state) lies within reach of the local
// player: over a mate it rescues (input Save), over an enemy it executes (input Execute), with the
// player's id. The hint shows the rescue's bar while the local player saves a mate, and its result
// when the saving ends.

#include <cstdint>
#include <functional>

#include "battle/player/HudButtons.h"
#include "data/battle/PlayerRecords.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "ui/Controls.h"

namespace kestrow::data {
class PlayerData;
}

namespace kestrow::battle {

class TreatmentHint final : public engine::Cloneable<TreatmentHint, engine::Component> {
public:
    // How long the bar grows and shrinks, the result grows and shrinks, seconds.
    static constexpr float kShowSeconds = 0.05f;
    static constexpr float kHideSeconds = 0.2f;

    engine::Handle<engine::GameObject> bar;
    engine::Handle<engine::ui::Text> barTitle;
    engine::Handle<ui::SimpleSlider> barFill;
    engine::Handle<engine::GameObject> resultObj;
    engine::Handle<engine::ui::Text> resultTitle;
    // The player whose treatment ended this frame; -1: none.
    std::int32_t lastTreatPlayerID = -1;
    // The main player was being saved.
    bool m_lastBeSaving = false;
    // Whether a player of the battle lives; none: nobody does.
    std::function<bool(std::int32_t)> playerAlive;
    std::function<bool()> mainPlayerAlive;

    void ShowBar(std::string_view text);
    void UpdateBarFill(float fill);
    void HideBar(std::function<void()> finishCallback);
    void ShowResult(std::string_view text, bool isSuccess, float autoHideDelay);
    void HideResult(float delay);
    void HideAll();
    void Reset();

    bool barShown() const;
    bool resultShown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    // A scale tween of one object: from and to on x and z, over `seconds`, then `done`.
    struct ScaleTween {
        float from = 0;
        float to = 1;
        float seconds = 0;
        float elapsed = 0;
        float delay = 0;
        bool running = false;
        std::function<void()> done;
    };
    static void Begin(ScaleTween& tween, float from, float to, float seconds, float delay,
                      std::function<void()> done);
    static void Step(ScaleTween& tween, engine::GameObject* object, float dt);

    ScaleTween m_barTween;
    ScaleTween m_resultTween;
};

class OperateButton final : public engine::Cloneable<OperateButton, ButtonBase> {
public:
    // How near a downed player must lie (metres, on the ground).
    static constexpr float kReach = 2.5f;

    engine::Handle<engine::ui::Text> label;
    engine::Handle<TreatmentHint> treatmentHint;

    // The action the button offers now.
    const data::TOperatePlayer& operate() const { return m_operate; }
    // The nearest downed player within reach of `own` among `players` (id, data, position), and
    // what the local player may do to it.
    static data::TOperatePlayer Choose(
        const data::PlayerData& own, const engine::Vector3& at,
        const std::vector<std::pair<const data::PlayerData*, engine::Vector3>>& players);
    // A player lies downed: the near-death state the room sends, which the client keeps as given.
    static bool IsDowned(const data::PlayerData& player);

protected:
    void Update() override;
    void OnClickSendInput() override;

private:
    void TrackSaving();

    data::TOperatePlayer m_operate;
    data::OperatePlayerType m_labelShown{data::OperatePlayerType::none};
    // The mate being saved and the real time the saving began; -1: not saving.
    std::int32_t m_savingTarget{-1};
    double m_savingSince{0};
    std::vector<std::pair<const data::PlayerData*, engine::Vector3>> m_near;
};

}  // namespace kestrow::battle
