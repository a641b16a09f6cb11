/*
 * Runs the hint line from two values: m_cooldown, the seconds the hint still holds, and the
 * transform's x scale, its width. Show files an offer in hintDict and, for an inactive line or an
 * immediate offer, calls Refresh, which hands the front entry of the highest priority to ShowHint.
 * From then on Update counts the cooldown down, starts the shrink through Hide when it runs out,
 * and calls Refresh again once both values are at zero. With nothing queued Refresh deactivates
 * the object, and the next accepted offer wakes it.
 */
#include "battle/hud/BattleHintItem.h"

#include <algorithm>
#include <cmath>

#include "app/text/LT.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/UIConfigExt.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

void BattleHintItem::Awake() {
    // A line first woken by the hint it is about to show stays up.
    if (m_cooldown <= 0) {
        gameObjectCached().SetActive(false);
    }
}

// Filled on first use, since Show can reach the line before Awake has run.
engine::GameObject& BattleHintItem::gameObjectCached() {
    if (!m_gameObjectCached) {
        m_gameObjectCached = engine::Handle<engine::GameObject>(&gameObject());
    }
    return *m_gameObjectCached.Get();
}

std::size_t BattleHintItem::queuedCount() const {
    std::size_t count = 0;
    for (const auto& [priority, queue] : hintDict) {
        count += queue.size();
    }
    return count;
}

float BattleHintItem::widthScale() const {
    return transform().localScale().x;
}

void BattleHintItem::Show(const ShowParam& param) {
    Show(param.text, param.fill, param.duration, param.priority, param.needCut, param.immediate,
         param.useCountDown);
}

// Show calls this on an active line before it queues anything. The same text at another priority
// counts as a new hint. A countdown never matches the hint on show, so offering one again while it
// runs queues it once, and further offers then refresh that entry.
BattleHintItem::Match BattleHintItem::RefreshWaiting(const std::string& hintText, float fill, float duration,
                                                     float priority, bool needCut, bool immediate,
                                                     bool useCountDown) {
    // The hint on show: it holds for its duration again, with the new fill.
    if (m_cooldown > 0 && !useCountDown && !m_useCountDown && m_priority == priority &&
        m_cahcedText == hintText) {
        m_cooldown = duration;
        // A negative fill leaves the bar as it was; fillRoot is not switched here.
        if (fill >= 0) {
            if (ui::Image* image = fillImage.Get()) {
                image->SetFillAmount(fill);
            }
        }
        return Match::Shown;
    }
    auto it = hintDict.find(priority);
    if (it == hintDict.end()) {
        return Match::None;
    }
    for (ShowParam& waiting : it->second) {
        if (waiting.text == hintText) {
            // The text is the same: only the rest changes, so a held offer makes no copy.
            waiting.fill = fill;
            waiting.duration = duration;
            waiting.needCut = needCut;
            waiting.immediate = immediate;
            waiting.useCountDown = useCountDown;
            return Match::Waiting;
        }
    }
    return Match::None;
}

void BattleHintItem::Show(const std::string& hintText, float fill, float duration, float priority,
                          bool needCut, bool immediate, bool useCountDown) {
    // NaN passes the first test, and neither NaN nor infinity would ever count down to 0 in
    // Update, so such a hint would never leave.
    if (duration <= 0 || !std::isfinite(duration)) {
        return;
    }
    // With needCut a hint is dropped instead of queued while a higher priority holds: priority 1
    // is refused during a 2, but another 2 goes on.
    if (needCut && m_cooldown > 0 && m_priority > priority) {
        return;
    }
    engine::GameObject& self = gameObjectCached();
    if (self.activeSelf()) {
        const Match match =
            RefreshWaiting(hintText, fill, duration, priority, needCut, immediate, useCountDown);
        // The entry already waits with its new values, so only the next hint has to start. Refresh
        // takes the front of the highest priority, which may be a different entry.
        if (match == Match::Waiting && immediate) {
            Refresh();
        }
        if (match != Match::None) {
            return;
        }
    }
    // This may create an empty queue; the push below always fills it, which keeps the rule Refresh
    // relies on, that no stored queue is empty.
    std::deque<ShowParam>& queue = hintDict[priority];
    if (queue.size() >= kMaxQueuedPerPriority) {
        queue.pop_front();
    }
    queue.push_back(ShowParam{hintText, fill, duration, priority, needCut, immediate, useCountDown});
    // A hint still on show is replaced by this and does not return to a queue.
    if (!self.activeSelf() || immediate) {
        Refresh();
    }
}

void BattleHintItem::Refresh() {
    engine::GameObject& self = gameObjectCached();
    if (hintDict.empty()) {
        self.SetActive(false);
        return;
    }
    auto first = hintDict.begin();
    // Moved out before the pop destroys the entry. A queue that runs empty is erased at once,
    // because begin() must lead to a queue with a front and an empty hintDict must mean that
    // nothing waits.
    const ShowParam next = std::move(first->second.front());
    first->second.pop_front();
    if (first->second.empty()) {
        hintDict.erase(first);
    }
    ShowHint(next);
}

void BattleHintItem::ShowHint(const ShowParam& param) {
    engine::ui::Text* label = text.Get();
    const bool withFill = param.fill >= 0;
    if (engine::GameObject* root = fillRoot.Get()) {
        root->SetActive(withFill);
    }
    if (withFill) {
        if (ui::Image* image = fillImage.Get()) {
            image->SetFillAmount(param.fill);
        }
    }
    if (label != nullptr) {
        const float scale = withFill ? 1.0f : 1.1f;
        label->transform().SetLocalScale({scale, scale, scale});
        label->transform().SetLocalPosition(withFill ? engine::Vector3{0, 12, 0} : engine::Vector3{});
        if (param.useCountDown) {
            label->SetText(app::LT::GetText(param.text, {static_cast<int>(std::ceil(param.duration))}));
        } else {
            label->SetText(param.text);
        }
    }
    // Read before m_cooldown is overwritten: a hint replacing one that still holds keeps the
    // current width, while one on a closed or shrinking line grows.
    const bool wasShowing = m_cooldown > 0;
    m_cooldown = param.duration;
    m_priority = param.priority;
    m_cahcedText = param.text;
    m_useCountDown = param.useCountDown;
    // The remaining seconds are never negative, so -1 makes the next Update write the countdown
    // text.
    m_lastCdInt = -1;
    // Must follow the new m_cooldown: a first activation runs Awake, which would switch the line
    // off at a cooldown of 0.
    gameObjectCached().SetActive(true);
    if (!wasShowing) {
        ScaleWidthTo(1);
    }
}

void BattleHintItem::ScaleWidthTo(float target) {
    // Starts at the width reached so far: a line caught shrinking at 0.4 goes from 0.4 to 1
    // without a jump.
    m_scaleFrom = widthScale();
    m_scaleTarget = target;
    m_scaleElapsed = 0;
}

void BattleHintItem::StepScale(float dt) {
    if (m_scaleElapsed >= kScaleTime) {
        return;
    }
    // The clamp makes the last step land on t = 1 and so exactly on the target; Update waits for a
    // width of 0 or less. Growing from 0 to 1, 0.05 s gives t = 0.25 and a width of 0.25.
    m_scaleElapsed = std::min(kScaleTime, m_scaleElapsed + dt);
    const float t = m_scaleElapsed / kScaleTime;
    engine::Vector3 scale = transform().localScale();
    scale.x = m_scaleFrom + (m_scaleTarget - m_scaleFrom) * t;
    transform().SetLocalScale(scale);
}

// Leaves m_cooldown running, so after an early call the next queued hint still waits for it to
// end.
void BattleHintItem::Hide() {
    ScaleWidthTo(0);
    m_priority = 0;
}

// Ends in NoTeam when a link of the lookup is absent; SetProgressCamp then treats a real camp as
// the enemy's.
data::ECamp BattleHintItem::MainPlayerCamp() const {
    if (mainPlayerCamp) {
        return mainPlayerCamp();
    }
    const auto* world = framework::ContextOf(*this).proxy<BattleSceneProxy>();
    const data::IPlayerDataRegistry* players = world != nullptr ? world->playerDataRegistry() : nullptr;
    const data::PlayerDataFace* own = players != nullptr ? players->mainPlayerData() : nullptr;
    return own != nullptr ? own->camp() : data::ECamp::NoTeam;
}

void BattleHintItem::SetProgressCamp(data::ECamp camp) {
    ui::Image* icon = topIcon.Get();
    if (camp == data::ECamp::NoTeam || icon == nullptr) {
        return;
    }
    const bool own = MainPlayerCamp() == camp;
    const char* sprite = own ? kTopIconBlue : kTopIconRed;
    if (m_topIconSprite == sprite) {
        return;  // offered every frame with the same camp
    }
    if (ui::Image* image = fillImage.Get()) {
        image->SetColor(own ? config::UIConfigExt::teammateNameColor()
                            : config::UIConfigExt::enemyNameColor());
    }
    icon->SetSprite(sprite, false);
    if (ui::Image* back = topIconBg.Get()) {
        back->SetSprite(sprite, false);
    }
    m_topIconSprite = sprite;
}

void BattleHintItem::Update() {
    const float dt = engine::Time::deltaTime();
    StepScale(dt);
    // True only in the frame the time runs out, as the cooldown is 0 afterwards. StepScale has
    // already run, so the shrink begins with the next frame.
    if (m_cooldown > 0 && m_cooldown - dt <= 0) {
        Hide();
    }
    m_cooldown = std::max(m_cooldown - dt, 0.0f);
    if (m_useCountDown) {
        // Rounded up, so 2.3 s left reads 3 and 0 appears only at the end. The text is rebuilt
        // only when this number changes.
        const int left = static_cast<int>(std::ceil(m_cooldown));
        if (left != m_lastCdInt) {
            if (engine::ui::Text* label = text.Get()) {
                label->SetText(app::LT::GetText(m_cahcedText, {left}));
            }
            m_lastCdInt = left;
        }
    }
    if (widthScale() <= 0 && m_cooldown <= 0) {
        Refresh();
    }
    OnUpdate();
}

}  // namespace kestrow::battle
