#pragma once
// Components set up in view templates: closing a module on a named event, and the spinner shown
// while assets are loading.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "framework/base/Callback.h"
#include "framework/events/DispatchableKey.h"
#include "framework/events/EventManager.h"
#include "framework/util/SingletonBehaviour.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// Closes the module of the nearest view above it when an event named `eventName` is sent: at
// once with `delay` <= 0, else after `delay` seconds of game time.
class AutoCloseModule final : public engine::Cloneable<AutoCloseModule> {
public:
    AutoCloseModule() { KESTROW_PATCHABLE_CONSTRUCTOR(AutoCloseModule); }
    ~AutoCloseModule() override;

    std::string eventName;
    float delay = 0.0f;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEventSent(const framework::DispatchableKeyView& key);
    void CloseModule();
    void Unsubscribe();

    framework::Callback<const framework::DispatchableKeyView&> m_observer;
    std::weak_ptr<framework::EventManager> m_bus;  // the bus m_observer was added to
    std::vector<float> m_pending;                  // seconds left of each delayed close
};

// The spinner: turns its image clockwise at 360 degrees per second while shown, and hides
// itself when its time-out runs out.
// One instance per registry, found by `instance()`.
class UIWaitForAsyncResource final
    : public engine::Cloneable<UIWaitForAsyncResource,
                               framework::SingletonBehaviour<UIWaitForAsyncResource>> {
public:
    static constexpr float rotateSpeed = 360.0f;

    // A time-out <= 0 never runs out.
    void Show(float tTimeOut) { Show(engine::Vector3(0, 0, 0), tTimeOut); }
    void Show(const engine::Vector3& pos, float tTimeOut);
    void Hide();
    bool IsShow() const { return m_isShowing; }

    engine::Handle<engine::Transform> imageTransform;

protected:
    void Start() override { Hide(); }
    void Update() override;

private:
    bool m_isShowing = false;
    float m_timeoutCD = 0.0f;
};

}  // namespace kestrow::app
