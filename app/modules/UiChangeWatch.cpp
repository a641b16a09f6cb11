#include "app/modules/UiChangeWatch.h"

#include <string_view>

#include "app/events/MessageBox.h"
#include "framework/events/EventManager.h"
#include "framework/registry/Context.h"
#include "framework/registry/UIMediator.h"

namespace kestrow::app {

namespace {

// What shows, hides or replaces a box or a screen.
constexpr std::string_view kUiChangeEvents[] = {
    event::MessageBox::EVENT_SHOW, event::MessageBox::EVENT_HIDE, event::MessageBox::EVENT_HIDE_ALL,
    framework::ModuleEvent::Open,  framework::ModuleEvent::Close,
};

}  // namespace

UiChangeWatch::~UiChangeWatch() {
    if (auto bus = m_bus.lock(); bus && m_observer) {
        bus->RemoveSentObserver(m_observer);
    }
}

bool UiChangeWatch::Look(const engine::Component& owner) {
    // Until its client's bus is found (a component may run before its client is linked), every
    // frame is looked at.
    if (m_bus.expired()) {
        m_bus = framework::ContextOf(owner).sharedManager<framework::EventManager>();
        if (auto bus = m_bus.lock()) {
            m_observer = framework::Callback<const framework::DispatchableKeyView&>(
                [this](const framework::DispatchableKeyView& key) { OnSent(key); });
            bus->AddSentObserver(m_observer);
        } else {
            return true;
        }
    }
    if (m_framesLeft <= 0) {
        return false;
    }
    --m_framesLeft;
    return true;
}

void UiChangeWatch::OnSent(const framework::DispatchableKeyView& key) {
    for (std::string_view name : kUiChangeEvents) {
        if (key.eventName == name) {
            m_framesLeft = kLookFrames;
            return;
        }
    }
}

}  // namespace kestrow::app
