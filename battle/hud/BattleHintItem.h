#pragma once
// The single hint line of the mode HUDs and the teaching battle: one hint at a time, the next taken
// from queues by priority (highest first, oldest first within one), shown for its duration with an
// optional progress fill and a countdown of the remaining seconds. A line grows in (width 0 to 1 in
// 0.2 s), holds, shrinks away, then shows the next.
//
// Mode HUDs offer hints every frame while a condition holds: an offer of a text already waiting at
// its priority refreshes that entry (and one of the text on show restarts its time) instead of
// queueing another, and each priority keeps at most kMaxQueuedPerPriority hints, the oldest
// making room, so a held condition never leaves a backlog that shows for seconds after it ended.

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "data/battle/EntityData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class BattleHintItem : public engine::Cloneable<BattleHintItem> {
public:
    static constexpr float kScaleTime = 0.2f;
    static constexpr std::size_t kMaxQueuedPerPriority = 4;
    static constexpr const char* kTopIconBlue = "occupy_battle_hint_progress_top_icon_blue";
    static constexpr const char* kTopIconRed = "occupy_battle_hint_progress_top_icon_red";

    struct ShowParam {
        std::string text;
        float fill = -1;  // below 0: no progress bar
        float duration = 0;
        float priority = 0;
        bool needCut = false;
        bool immediate = false;
        bool useCountDown = false;
    };

    BattleHintItem() = default;

    engine::Handle<engine::ui::Text> text;
    engine::Handle<ui::Image> bg;
    engine::Handle<ui::Image> fillImage;
    engine::Handle<ui::Image> topIcon;
    engine::Handle<ui::Image> topIconBg;
    engine::Handle<engine::GameObject> fillRoot;

    // Offers a hint; with `useCountDown` the text is a key taking the remaining whole seconds.
    void Show(const std::string& hintText, float fill, float duration, float priority, bool needCut,
              bool immediate, bool useCountDown);
    void Show(const ShowParam& param);
    // The fill colour and top icon of the progress for a camp; nothing for no camp.
    void SetProgressCamp(data::ECamp camp);
    // Starts shrinking the shown hint away.
    virtual void Hide();

    float cooldown() const { return m_cooldown; }
    float priority() const { return m_priority; }
    // The text or key of the hint on show (also while it shrinks away).
    const std::string& cachedText() const { return m_cahcedText; }
    // Waiting hints, all priorities.
    std::size_t queuedCount() const;
    float widthScale() const;
    const std::string& topIconSprite() const { return m_topIconSprite; }

    // The main player's camp, for SetProgressCamp; unset, the battle world's main player's.
    std::function<data::ECamp()> mainPlayerCamp;

protected:
    void Awake() override;
    void Update() override;
    // The per-frame hook, after the line's own step.
    virtual void OnUpdate() {}

private:
    data::ECamp MainPlayerCamp() const;
    void Refresh();
    void ShowHint(const ShowParam& param);
    void ScaleWidthTo(float target);
    void StepScale(float dt);
    engine::GameObject& gameObjectCached();
    enum class Match { None, Shown, Waiting };
    // An offer of a hint on show or waiting at its priority updates that one.
    Match RefreshWaiting(const std::string& hintText, float fill, float duration, float priority,
                         bool needCut, bool immediate, bool useCountDown);

    float m_cooldown{0};
    float m_priority{0};
    bool m_useCountDown{false};
    std::string m_cahcedText;
    int m_lastCdInt{-1};
    // Highest priority first.
    std::map<float, std::deque<ShowParam>, std::greater<float>> hintDict;
    engine::Handle<engine::GameObject> m_gameObjectCached;
    float m_scaleFrom{1};
    float m_scaleTarget{1};
    float m_scaleElapsed{kScaleTime};
    std::string m_topIconSprite;
};

}  // namespace kestrow::battle
