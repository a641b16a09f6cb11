#pragma once
// The module base of the mode HUDs: a HUD module that tells its view when the battle information
// has arrived (the load end's snapshot of a begun battle, or the start of the fight).

#include "app/events/EventNames.h"
#include "battle/hud/HUDMediator.h"
#include "framework/base/Callback.h"

namespace kestrow::battle {

template <class T>
class GameModeModuleBase : public HUDMediator<T> {
public:
    explicit GameModeModuleBase(T* view) : HUDMediator<T>(view) {}

    void OnInit() override {
        HUDMediator<T>::OnInit();
        if (framework::IEventObserver* observer = this->eventObserver()) {
            observer->template RegisterT<bool>(
                app::event::names::Battle::Info::INIT,
                framework::Callback<const bool&>::template Bind<&GameModeModuleBase::OnBattleInfoInit>(this));
        }
    }

    // The flag's value is not read: both senders mean the battle runs.
    void OnBattleInfoInit(const bool& /*evt*/) {
        if (T* view = this->innerView()) {
            view->OnBattleInfoInit();
        }
    }
};

}  // namespace kestrow::battle
