/*
 * Shows short messages in two ways: one standalone toast that is reused in place, and a set of
 * stacked toasts fed from a queue. Init requests both templates asynchronously; until they arrive,
 * the latest standalone message waits in a single slot and stacked messages wait in the queue.
 * Toast::Update then hands over one queued message each time the interval runs out, and ShowNext
 * chooses the toast to reuse and pushes the other visible ones up. The toasts run their own timers
 * and deactivate their own objects, so Toast reads their state through cooldown and isShow.
 */
#include "app/ui/Toast.h"

#include <algorithm>

#include "app/assets/ResourceManager.h"
#include "app/text/ColorConfig.h"
#include "app/text/LT.h"
#include "app/ui/TweenMethodLibrary.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackEvent.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace {

// Zero width at full height: toasts open sideways from a vertical line.
const engine::Vector3 kLine{0.0f, 1.0f, 0.0f};
const engine::Vector3 kFull{1.0f, 1.0f, 1.0f};

// Takes progress from 0 to 1 and returns the eased fraction, by fixing start 0, change 1 and
// duration 1.
float Ease(TweenerMethod method, float t) {
    return TweenMethodLibrary::Evaluate(method, t, 0.0f, 1.0f, 1.0f);
}

// Stops at zero, so the fractions computed from these timers don't go negative and an expired
// timer stays expired.
void Decrease(float& seconds, float dt) {
    seconds = std::max(0.0f, seconds - dt);
}

}  // namespace

// --- ToastItem

ToastItem::ToastItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ToastItem);
}

// A duration of zero or less selects showDuration. Position and target are both reset because a
// reused toast may still carry the offset of earlier pushes.
void ToastItem::Show(std::string_view message, bool isFailMessage, float duration) {
    KESTROW_PATCHABLE(ToastItem, Show, message, isFailMessage, duration);
    gameObject().SetActive(true);
    transform().SetLocalPosition(engine::Vector3::zero());
    m_targetPos = engine::Vector2{};
    if (engine::ui::Text* label = text.Get()) {
        label->SetColor(isFailMessage ? ColorConfig::red2() : ColorConfig::white1());
        label->SetText(std::string(message));
    }
    m_cooldown = duration > 0.0f ? duration : showDuration;
    transform().SetLocalScale(kLine);
    engine::tween::Scale(transform(), kFull, 0.5f).SetEase(engine::tween::Ease::OutSine);
}

void ToastItem::Move(engine::Vector2 vec) {
    KESTROW_PATCHABLE(ToastItem, Move, vec);
    // Adds to the target, not the current position, so pushes that arrive during a glide add up:
    // two of 60 end at 120.
    m_targetPos = m_targetPos + vec;
}

bool ToastItem::isShow() const {
    KESTROW_PATCHABLE(ToastItem, isShow);
    return m_cooldown > 0.0f;
}

float ToastItem::cooldown() const {
    KESTROW_PATCHABLE(ToastItem, cooldown);
    return m_cooldown;
}

void ToastItem::Update() {
    const float dt = engine::Time::deltaTime();
    Decrease(m_cooldown, dt);
    if (m_cooldown <= 0.0f) {
        gameObject().SetActive(false);
        return;
    }
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
        // The time left serves as the eased time, so alpha falls as the cooldown runs out. Sine
        // ease-out keeps the text readable for longer: with half of showDuration left, alpha is
        // still about 0.71.
        group->SetAlpha(
            TweenMethodLibrary::Evaluate(TweenerMethod::SineEaseOut, m_cooldown, 0.0f, 1.0f, showDuration));
    }
    const engine::Vector3 here = transform().localPosition();
    const engine::Vector3 target{m_targetPos.x, m_targetPos.y, here.z};
    // Covers a share of the remaining distance each frame, about a quarter at 60 frames per
    // second, so the glide slows as it nears the target.
    transform().SetLocalPosition(engine::Vector3::Lerp(here, target, dt * 15.0f));
}

// --- ToastItemStandalone

namespace {

// Both styles of the standalone toast share one colour.
const engine::Color kStandaloneColor{151.0f / 255.0f, 175.0f / 255.0f, 194.0f / 255.0f, 1.0f};

}  // namespace

ToastItemStandalone::ToastItemStandalone() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ToastItemStandalone);
}

// A call while the toast is visible replaces the text and restarts the cooldown without replaying
// the opening. Calls are counted until Hide resets the count; from needShakeCount on, each further
// call shakes the toast instead.
void ToastItemStandalone::Show(std::string_view message, bool isFailMessage, float duration) {
    KESTROW_PATCHABLE(ToastItemStandalone, Show, message, isFailMessage, duration);
    gameObject().SetActive(true);
    if (engine::ui::Text* label = text.Get()) {
        label->SetColor(kStandaloneColor);
        label->SetText(std::string(message));
    }
    m_cooldown = duration;
    ++m_needShakeCount;
    if (!m_isShow) {
        transform().SetLocalPosition(engine::Vector3::zero());
        transform().SetLocalScale(kLine);
        m_fadeIn = fadeIn;
        if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
            group->SetAlpha(1.0f);
        }
    } else if (m_needShakeCount >= needShakeCount) {
        // Rewinds an earlier shake first, so that the new one doesn't start from a displaced
        // position.
        engine::tween::Rewind(transform());
        engine::tween::ShakePosition(transform(), 0.3f, engine::Vector3{20.0f, 20.0f, 20.0f},
                                     engine::tween::ShakeOptions{50, 180.0f, false, true})
            .SetEase(engine::tween::Ease::OutCubic);
    }
    m_isShow = true;
}

// Only starts the fade; Update deactivates the object once m_fadeOut reaches zero. Since m_isShow
// drops at once, a Show during the fade counts as a fresh opening.
void ToastItemStandalone::Hide(float fadeOutSeconds) {
    KESTROW_PATCHABLE(ToastItemStandalone, Hide, fadeOutSeconds);
    m_fadeOut = fadeOutSeconds;
    transform().SetLocalScale(kFull);
    m_isShow = false;
    m_needShakeCount = 0;
}

bool ToastItemStandalone::isShow() const {
    KESTROW_PATCHABLE(ToastItemStandalone, isShow);
    return m_isShow;
}

void ToastItemStandalone::Update() {
    const float dt = engine::Time::deltaTime();
    Decrease(m_cooldown, dt);
    Decrease(m_fadeIn, dt);
    Decrease(m_fadeOut, dt);
    float e = 0.0f;
    if (m_isShow) {
        // Halfway through the fade-in, cubic ease-out gives 1 - 0.5³ = 0.875 of the full width.
        e = Ease(TweenerMethod::CubicEaseOut, 1.0f - m_fadeIn / fadeIn);
    } else {
        // Measured against fadeOut, not the seconds given to Hide, so a shorter time enters the
        // same curve partway. At half of fadeOut the width is 0.125 while alpha is 0.5.
        e = Ease(TweenerMethod::CubicEaseIn, m_fadeOut / fadeOut);
        if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
            group->SetAlpha(m_fadeOut / fadeOut);
        }
    }
    transform().SetLocalScale(engine::Vector3::LerpUnclamped(kLine, kFull, e));
    // Hide sets a new m_fadeOut, so the object stays active through the fade and is switched off
    // in a later update.
    if (m_isShow && m_cooldown <= 0.0f) {
        Hide(fadeOut);
    } else if (!m_isShow && m_fadeOut <= 0.0f) {
        gameObject().SetActive(false);
    }
}

// --- Toast

Toast::Toast() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Toast);
}

void Toast::Init(ResourceManager& loader) {
    KESTROW_PATCHABLE(Toast, Init, loader);
    m_toastList.clear();
    engine::Transform* root = itemRoot.Get();
    // The load callbacks hold a handle instead of this, so a template arriving after the toast is
    // gone is ignored.
    const engine::Handle<Toast> self(this);
    SceneObjectHelper::AddChildAsync<ToastItem>(
        loader, engine::Handle<engine::Transform>(root != nullptr ? root : &transform()), toastItemPath,
        framework::Callback<ToastItem*>([self](ToastItem* item) {
            if (Toast* live = self.Get()) {
                live->OnStackedTemplate(item);
            }
        }));
    SceneObjectHelper::AddChildAsync<ToastItemStandalone>(
        loader, engine::Handle<engine::Transform>(&transform()), toastItemStandalonePath,
        framework::Callback<ToastItemStandalone*>([self](ToastItemStandalone* item) {
            if (Toast* live = self.Get()) {
                live->OnStandaloneTemplate(item);
            }
        }));
    // A scene service nobody registers: it listens on its client's bus.
    if (auto events = framework::ContextOf(*this).sharedManager<framework::EventManager>();
        events != nullptr && !m_subscribed) {
        m_bus = events;
        // Kept as a member because OnDestroy must unregister the same callback.
        m_onScreenOpen = framework::Callback<const framework::Body&>::Bind<&Toast::OnScreenOpen>(this);
        events->Register(framework::UIStackEvents::Open, m_onScreenOpen);
        m_subscribed = true;
    }
}

void Toast::OnStackedTemplate(ToastItem* item) {
    if (item == nullptr) {
        engine::LogError(std::string("Toast: the stacked toast template ") + std::string(toastItemPath) +
                         " could not be made; queued toasts stay queued");
        return;
    }
    m_toastList.emplace_back(item);
    engine::Transform* parent = item->transform().parent();
    // The template itself is the first toast, so the loop makes only kStackedCount - 1 copies.
    for (int i = 1; i < kStackedCount; ++i) {
        m_toastList.emplace_back(&SceneObjectHelper::AddChild(parent, *item));
    }
    for (const auto& toast : m_toastList) {
        toast.Get()->gameObject().SetActive(false);
    }
    // Lets ShowNext refill m_order without allocating.
    m_order.reserve(m_toastList.size());
}

void Toast::OnStandaloneTemplate(ToastItemStandalone* item) {
    if (item == nullptr) {
        engine::LogError(std::string("Toast: the standalone toast template ") +
                         std::string(toastItemStandalonePath) + " could not be made; no toast can be shown");
        return;
    }
    m_toastStandalone = engine::Handle<ToastItemStandalone>(item);
    item->gameObject().SetActive(false);
    // Emptying the slot while taking the message ensures it is shown once. This must follow the
    // deactivation above, which would otherwise hide the toast again.
    if (auto pending = std::exchange(m_standalonePending, std::nullopt)) {
        item->Show(pending->text, pending->isFailMsg, ToastItemStandalone::showDuration);
    }
}

void Toast::OnDestroy() {
    if (m_subscribed) {
        // The bus may already be gone, in which case there is nothing to unregister from.
        if (auto events = m_bus.lock()) {
            events->UnRegister(framework::UIStackEvents::Open, m_onScreenOpen);
        }
        m_subscribed = false;
    }
    OnDestory();
}

// Fades the standalone toast quickly when a screen opens; stacked toasts carry on. One already
// fading reports isShow as false, so its fade isn't restarted.
void Toast::OnScreenOpen(const framework::Body&) {
    if (ToastItemStandalone* standalone = m_toastStandalone.Get();
        standalone != nullptr && standalone->isShow()) {
        standalone->Hide(0.1f);
    }
}

void Toast::Show(std::string_view msg, std::span<const framework::FormatArg> args) {
    KESTROW_PATCHABLE(Toast, Show, msg, args);
    ShowStandalone(LT::GetText(msg, args), true);
}

void Toast::ShowNormal(std::string_view msg, std::span<const framework::FormatArg> args) {
    KESTROW_PATCHABLE(Toast, ShowNormal, msg, args);
    ShowStandalone(LT::GetText(msg, args), false);
}

// Expects finished text; Show and ShowNormal do the LT lookup first. A message that has to wait is
// copied, since msg is only a view.
void Toast::ShowStandalone(std::string_view msg, bool isFailTag) {
    KESTROW_PATCHABLE(Toast, ShowStandalone, msg, isFailTag);
    if (ToastItemStandalone* standalone = m_toastStandalone.Get()) {
        standalone->Show(msg, isFailTag, ToastItemStandalone::showDuration);
        return;
    }
    // Shown when the template arrives; a later message replaces it, as it would on screen.
    m_standalonePending = ItemData{std::string(msg), isFailTag};
}

// Queues the text as given, without an LT lookup. Nothing is dropped or merged: duplicates appear
// one after another.
void Toast::ShowWithFailTag(std::string_view msg, bool isFailMsg) {
    KESTROW_PATCHABLE(Toast, ShowWithFailTag, msg, isFailMsg);
    m_queue.push_back(ItemData{std::string(msg), isFailMsg});
}

std::size_t Toast::queued() const {
    KESTROW_PATCHABLE(Toast, queued);
    return m_queue.size();
}

bool Toast::IsLoaded() const {
    KESTROW_PATCHABLE(Toast, IsLoaded);
    return m_toastList.size() == kStackedCount && m_toastStandalone.Get() != nullptr;
}

void Toast::Update() {
    m_toastInterval = std::max(m_toastInterval - engine::Time::deltaTime(), 0.0f);
    // Until the full set of toasts exists, messages stay queued in order.
    if (m_queue.empty() || m_toastInterval > 0.0f || m_toastList.size() < kStackedCount) {
        return;
    }
    ShowNext();
}

void Toast::ShowNext() {
    // Rebuilt on each call, because a handle may have lost its toast. If none is left, the message
    // stays in the queue.
    m_order.clear();
    for (const auto& handle : m_toastList) {
        if (ToastItem* item = handle.Get()) {
            m_order.push_back(item);
        }
    }
    if (m_order.empty()) {
        return;
    }
    // The idle or oldest toast first.
    for (std::size_t i = 1; i < m_order.size(); ++i) {  // insertion: stable, and no buffer
        // The strict comparison keeps equal cooldowns in list order: for 2, 0, 0 the second toast
        // comes first, then the third, then the first.
        for (std::size_t j = i; j > 0 && m_order[j]->cooldown() < m_order[j - 1]->cooldown(); --j) {
            std::swap(m_order[j], m_order[j - 1]);
        }
    }
    ToastItem* shown = m_order.front();
    // Moved out before the pop because Show receives a view of this text.
    const ItemData next = std::move(m_queue.front());
    m_queue.pop_front();
    // Assumes every toast is busy; the loop below shortens the wait to TOAST_INTERVAL_MIN as soon
    // as it finds an idle one.
    m_toastInterval = TOAST_INTERVAL_MAX;
    shown->Show(next.text, next.isFailMsg, -1.0f);
    for (ToastItem* item : m_order) {
        if (item->cooldown() <= 0.0f) {
            m_toastInterval = TOAST_INTERVAL_MIN;
        } else if (item != shown) {
            // Makes room for the new toast, which Show has just put back at the base position.
            item->Move(engine::Vector2{0.0f, 60.0f});
        }
    }
}

}  // namespace kestrow::app
