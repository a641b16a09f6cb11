#include "battle/hud/BattleHintItem.h"

#include <algorithm>
#include <cmath>

#include "app/text/LT.h"
#include "config/constants/UIConfigExt.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace kestrow::battle {

BattleHintItem::BattleHintItem(const BattleHintItem& other)
    : Cloneable(other),
      text(other.text),
      bg(other.bg),
      fillImage(other.fillImage),
      topIcon(other.topIcon),
      topIconBg(other.topIconBg),
      fillRoot(other.fillRoot),
      mainPlayerCamp(other.mainPlayerCamp) {}

void BattleHintItem::Awake() {
    gameObjectCached().SetActive(false);
}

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

void BattleHintItem::Show(const std::string& hintText, float fill, float duration, float priority, bool needCut,
                          bool immediate, bool useCountDown) {
    Show(ShowParam{hintText, fill, duration, priority, needCut, immediate, useCountDown});
}

BattleHintItem::Match BattleHintItem::RefreshWaiting(const ShowParam& param) {
    // The hint on show: it holds for its duration again, with the new fill.
    if (m_cooldown > 0 && m_cahcedText == param.text && m_priority == param.priority && !param.useCountDown) {
        m_cooldown = param.duration;
        m_useCountDown = false;
        if (param.fill >= 0) {
            if (ui::Image* image = fillImage.Get()) {
                image->SetFillAmount(param.fill);
            }
        }
        return Match::Shown;
    }
    auto it = hintDict.find(param.priority);
    if (it == hintDict.end()) {
        return Match::None;
    }
    for (ShowParam& waiting : it->second) {
        if (waiting.text == param.text) {
            waiting = param;
            return Match::Waiting;
        }
    }
    return Match::None;
}

void BattleHintItem::Show(const ShowParam& param) {
    if (param.duration <= 0 || !std::isfinite(param.duration)) {
        return;
    }
    if (param.needCut && m_cooldown > 0 && m_priority > param.priority) {
        return;
    }
    engine::GameObject& self = gameObjectCached();
    if (self.activeSelf()) {
        const Match match = RefreshWaiting(param);
        if (match == Match::Waiting && param.immediate) {
            Refresh();
        }
        if (match != Match::None) {
            return;
        }
    }
    std::deque<ShowParam>& queue = hintDict[param.priority];
    if (queue.size() >= kMaxQueuedPerPriority) {
        queue.pop_front();
    }
    queue.push_back(param);
    if (!self.activeSelf() || param.immediate) {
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
    gameObjectCached().SetActive(true);
    if (m_cooldown <= 0) {
        ScaleWidthTo(1);
    }
    m_cooldown = param.duration;
    m_priority = param.priority;
    m_cahcedText = param.text;
    m_useCountDown = param.useCountDown;
    m_lastCdInt = -1;
}

void BattleHintItem::ScaleWidthTo(float target) {
    m_scaleFrom = widthScale();
    m_scaleTarget = target;
    m_scaleElapsed = 0;
}

void BattleHintItem::StepScale(float dt) {
    if (m_scaleElapsed >= kScaleTime) {
        return;
    }
    m_scaleElapsed = std::min(kScaleTime, m_scaleElapsed + dt);
    const float t = m_scaleElapsed / kScaleTime;
    engine::Vector3 scale = transform().localScale();
    scale.x = m_scaleFrom + (m_scaleTarget - m_scaleFrom) * t;
    transform().SetLocalScale(scale);
}

void BattleHintItem::Hide() {
    ScaleWidthTo(0);
    m_priority = 0;
}

void BattleHintItem::SetProgressCamp(data::ECamp camp) {
    ui::Image* icon = topIcon.Get();
    if (camp == data::ECamp::NoTeam || icon == nullptr) {
        return;
    }
    const bool own = mainPlayerCamp && mainPlayerCamp() == camp;
    const char* sprite = own ? kTopIconBlue : kTopIconRed;
    if (ui::Image* image = fillImage.Get()) {
        image->SetColor(own ? config::UIConfigExt::teammateNameColor() : config::UIConfigExt::enemyNameColor());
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
    if (m_cooldown > 0 && m_cooldown - dt <= 0) {
        Hide();
    }
    m_cooldown = std::max(m_cooldown - dt, 0.0f);
    if (m_useCountDown) {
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
