#pragma once

#include <type_traits>
// The mediator base of the battle HUD's modules. A HUD module is registered while the battle
// loads, before the world has its main player, so it leaves its OnInit to the loading's InitAll;
// it then knows the main player's id and hears that player's own entity events.

#include <string_view>

#include "battle/session/BattleSceneProxy.h"
#include "data/battle/EntityData.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/events/DispatchableKey.h"
#include "framework/registry/UIMediator.h"

namespace kestrow::battle {

template <class T>
class HUDMediator : public framework::UIMediator<T> {
public:
    explicit HUDMediator(T* view) : framework::UIMediator<T>(view) {}

    bool ManualInit() const override { return true; }

    // The running battle's main player, read anew on each use; kNoMainPlayerID outside a battle
    // or before the main player exists.
    int mainPlayerId() const {
        const auto* world = this->context().template proxy<BattleSceneProxy>();
        return world != nullptr ? world->MainPlayerID() : BattleSceneProxy::kNoMainPlayerID;
    }

protected:
    // Hears `name` sent for the main player's entity only; a bare registration of the same name
    // hears every player.
    void RegisterMainPlayerEvent(std::string_view name,
                                 const framework::Callback<const framework::Body&>& handler) {
        if (framework::IEventObserver* observer = this->eventObserver()) {
            observer->Register(MainPlayerKey(name), handler);
        }
    }
    void RegisterMainPlayerEvent(std::string_view name, const framework::Callback<>& handler) {
        if (framework::IEventObserver* observer = this->eventObserver()) {
            observer->Register(MainPlayerKey(name), handler);
        }
    }
    // The table's typed names: a handler of another form than the event's row does not compile.
    template <class E>
    void RegisterMainPlayerEvent(framework::EventId<E> id,
                                 const framework::Callback<const framework::Body&>& handler) {
        static_assert(std::is_same_v<E, framework::Body>, "the event's row carries no body or a typed one");
        RegisterMainPlayerEvent(id.name, handler);
    }
    template <class E>
    void RegisterMainPlayerEvent(framework::EventId<E> id, const framework::Callback<>& handler) {
        static_assert(std::is_same_v<E, framework::NoBody>,
                      "the event's row carries a body: register a handler of it");
        RegisterMainPlayerEvent(id.name, handler);
    }
    template <class P, class E>
    void RegisterMainPlayerEventT(framework::EventId<E> id, const framework::Callback<const P&>& handler) {
        static_assert(std::is_same_v<E, P>, "the event's row carries another body type");
        RegisterMainPlayerEventT<P>(id.name, handler);
    }
    template <class P>
    void RegisterMainPlayerEventT(std::string_view name, const framework::Callback<const P&>& handler) {
        if (framework::IEventObserver* observer = this->eventObserver()) {
            observer->template RegisterT<P>(MainPlayerKey(name), handler);
        }
    }

private:
    framework::DispatchableKey MainPlayerKey(std::string_view name) const {
        return framework::DispatchableKey(data::kEntityTypePlayer, mainPlayerId(), name);
    }
};

}  // namespace kestrow::battle
