#pragma once
// Short transient messages: one standalone toast that every ordinary message uses and that
// replaces its text at once, and five stacked toasts in which each new queued message pushes the
// visible older ones upwards. The templates arrive asynchronously; messages sent before they do
// wait for them.

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/events/EventManager.h"
#include "framework/text/Format.h"
#include "framework/util/SingletonBehaviour.h"

namespace kestrow::app {

class ResourceManager;

// One of the stacked toasts: fades out as its time runs out, gliding to its target position.
class ToastItem : public engine::Cloneable<ToastItem> {
public:
    static constexpr float showDuration = 2.0f;

    ToastItem();

    engine::Handle<engine::ui::Text> text;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    // A duration of 0 or less shows for showDuration.
    void Show(std::string_view message, bool isFailMessage, float duration);
    void Move(engine::Vector2 vec);
    bool isShow() const;
    float cooldown() const;

protected:
    void Update() override;

private:
    engine::Vector2 m_targetPos;
    float m_cooldown = 0.0f;
};

// The standalone toast: grows from a vertical line, holds from its last message, then shrinks
// back while fading out; from the third message while showing it shakes.
class ToastItemStandalone : public engine::Cloneable<ToastItemStandalone> {
public:
    static constexpr float showDuration = 2.0f;
    static constexpr float fadeIn = 0.3f;
    static constexpr float fadeOut = 0.3f;
    static constexpr int needShakeCount = 3;

    ToastItemStandalone();

    engine::Handle<engine::ui::Text> text;
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;

    void Show(std::string_view message, bool isFailMessage, float duration);
    void Hide(float fadeOutSeconds);
    bool isShow() const;

protected:
    void Update() override;

private:
    float m_cooldown = 0.0f;
    float m_fadeIn = 0.0f;
    float m_fadeOut = 0.0f;
    bool m_isShow = false;
    int m_needShakeCount = 0;
};

class Toast : public engine::Cloneable<Toast, framework::SingletonBehaviour<Toast>> {
public:
    static constexpr float TOAST_INTERVAL_MAX = 0.3f;
    static constexpr float TOAST_INTERVAL_MIN = 0.1f;
    static constexpr int kStackedCount = 5;
    static constexpr std::string_view toastItemPath = "UI/Prefabs/Others/Items/Toast/ToastItem";
    static constexpr std::string_view toastItemStandalonePath =
        "UI/Prefabs/Others/Items/Toast/ToastItemStandalone";

    Toast();

    // The parent of the stacked toasts.
    engine::Handle<engine::Transform> itemRoot;

    // Loads both templates and follows screen opens.
    void Init(ResourceManager& loader);
    // Localised with `args`, on the standalone toast: failure and normal styles.
    void Show(std::string_view msg, std::span<const framework::FormatArg> args = {});
    void ShowNormal(std::string_view msg, std::span<const framework::FormatArg> args = {});
    // `msg` unchanged on the standalone toast for 2 s.
    void ShowStandalone(std::string_view msg, bool isFailTag);
    // `msg` unchanged, queued for the stacked toasts.
    void ShowWithFailTag(std::string_view msg, bool isFailMsg);

    // Messages waiting for the stacked toasts.
    std::size_t queued() const;
    bool IsLoaded() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct ItemData {
        std::string text;
        bool isFailMsg = false;
    };

    void OnStackedTemplate(ToastItem* item);
    void OnStandaloneTemplate(ToastItemStandalone* item);
    void OnScreenOpen(const framework::Body& body);
    void ShowNext();

    std::vector<engine::Handle<ToastItem>> m_toastList;
    std::vector<ToastItem*> m_order;  // the visit order of one frame, kept to allocate nothing
    engine::Handle<ToastItemStandalone> m_toastStandalone;
    std::deque<ItemData> m_queue;
    float m_toastInterval = 0.0f;
    // The last message sent to the standalone toast before its template arrived.
    std::optional<ItemData> m_standalonePending;
    framework::Callback<const framework::Body&> m_onScreenOpen;
    bool m_subscribed = false;
    std::weak_ptr<framework::EventManager> m_bus;  // the one m_onScreenOpen is registered on
};

}  // namespace kestrow::app
