/*
 * Runs two per-frame countdowns: one closes a module some time after a named event, the other
 * hides the loading spinner. The closer listens to all events sent on its client's bus, filters
 * them by name and queues a delay that Update counts down. The spinner is driven by Show and Hide,
 * and Update turns its image until the time-out is used up.
 */
#include "app/modules/ModuleComponents.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"

namespace kestrow::app {

// The observer captures `this`, so it must not stay on the bus after the component is gone.
// Running after OnDestroy does no harm, since the first Unsubscribe empties m_observer.
AutoCloseModule::~AutoCloseModule() {
    Unsubscribe();
}

void AutoCloseModule::Start() {
    // Made from a template, so nobody hands it its bus: its client's.
    m_bus = framework::ContextOf(*this).sharedManager<framework::EventManager>();
    if (auto bus = m_bus.lock()) {
        m_observer = framework::Callback<const framework::DispatchableKeyView&>(
            [this](const framework::DispatchableKeyView& key) { OnEventSent(key); });
        bus->AddSentObserver(m_observer);
    }
}

void AutoCloseModule::OnDestroy() {
    Unsubscribe();
}

void AutoCloseModule::Unsubscribe() {
    if (!m_observer) {
        return;
    }
    // The bus is held weakly and may already be gone, in which case there is nothing to remove the
    // observer from.
    if (auto bus = m_bus.lock()) {
        bus->RemoveSentObserver(m_observer);
    }
    m_observer = nullptr;
}

void AutoCloseModule::OnEventSent(const framework::DispatchableKeyView& key) {
    if (key.eventName != eventName) {
        return;
    }
    if (delay <= 0.0f) {
        CloseModule();
    } else {
        // Each matching event gets its own countdown: with a delay of 2, events at 0 s and 1 s ask
        // for a close at about 2 s and 3 s.
        m_pending.push_back(delay);
    }
}

void AutoCloseModule::Update() {
    if (m_pending.empty()) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    bool due = false;
    for (float& left : m_pending) {
        left -= dt;
        due = due || left <= 0.0f;
    }
    if (due) {
        // Elapsed entries are erased before closing, so no member is touched after CloseModule
        // returns. Several that elapse in one frame lead to a single close.
        std::erase_if(m_pending, [](float left) { return left <= 0.0f; });
        CloseModule();
    }
}

void AutoCloseModule::CloseModule() {
    auto* view = GetComponentInParent<framework::ViewBase>(true);
    if (view != nullptr && view->owner() != nullptr) {
        view->owner()->Close();
    }
}

void UIWaitForAsyncResource::Show(const engine::Vector3& pos, float tTimeOut) {
    gameObject().SetActive(true);
    if (engine::Transform* image = imageTransform.Get()) {
        image->SetLocalPosition(pos);
    }
    // The largest float serves as "no time-out": subtracting a frame time from it rounds back to
    // the same value.
    m_timeoutCD = tTimeOut <= 0.0f ? std::numeric_limits<float>::max() : tTimeOut;
    m_isShowing = true;
}

void UIWaitForAsyncResource::Hide() {
    gameObject().SetActive(false);
    m_isShowing = false;
    if (engine::Transform* image = imageTransform.Get()) {
        image->SetLocalRotation(engine::Quaternion::identity());
    }
}

void UIWaitForAsyncResource::Update() {
    const float dt = engine::Time::deltaTime();
    // The test comes before the subtraction, so hiding happens one update after the time is used
    // up: with 1.0 left and frames of 0.5 s, the third update hides.
    if (m_timeoutCD > 0.0f) {
        if (engine::Transform* image = imageTransform.Get()) {
            image->Rotate(engine::Vector3(0, 0, -rotateSpeed * dt));
        }
    } else {
        Hide();
    }
    m_timeoutCD -= dt;
}

}  // namespace kestrow::app
