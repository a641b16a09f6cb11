#pragma once
// The battle's aim assist as shot resolution reads it: the event observer the aim registers on,
// the main player with its data and camera, the real screen centre, and the screen rectangle of
// a battle object. One per battle, a service of the battle's registry: made when the battle
// world is, found through the registry's context, gone at the battle's clean-up.

#include <cstdint>

#include "app/ui/Shapes.h"
#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/registry/Context.h"

namespace kestrow::data {
class PlayerData;
}  // namespace kestrow::data

namespace kestrow::framework {
class GameFacade;
class RegistryBase;
}  // namespace kestrow::framework

namespace kestrow::battle {

class BattleSceneProxy;
class IMainPlayerCtrl;
class MainPlayerState;
class PlayerCtrlBase;
class PlayerEntity;

class Assist {
public:
    // `registry`'s assist, or nullptr.
    static Assist* In(const framework::RegistryBase& registry);
    // A new assist for `registry`'s battle (replacing one left over); RemoveFrom ends it.
    static Assist& MakeIn(framework::GameFacade& registry);
    static void RemoveFrom(framework::RegistryBase& registry);

    explicit Assist(framework::Context client);
    Assist(const Assist&) = delete;
    Assist& operator=(const Assist&) = delete;
    // Drops every registration made on the observer.
    ~Assist();

    // Registrations of the battle's aim services, dropped together at the battle's end.
    framework::CommonEventObserver& eventObserver() { return m_eventObserver; }

    // The world's main player; none before it is made and after it is gone.
    PlayerEntity* mainPlayerEntity() const;
    // The same as the player entity with its head and bones; none for another kind of entity.
    PlayerCtrlBase* mainPlayer() const;
    // The main player as the local controller, with its state facade and weapon.
    IMainPlayerCtrl* mainPlayerCtrl() const;
    const MainPlayerState* mainPlayerState() const;
    data::PlayerData* mainPlayerData() const;
    // -1 without main player data.
    std::int32_t mainPlayerID() const;
    // The camera the main player sees through (the scene's main camera); none without one.
    engine::Camera* mainCamera();
    // The sight is raised.
    bool isAimingMode() const;
    // The real screen's centre, pixels.
    engine::Vector2 screenCenter() const;
    // Where the entity lies on the real screen: its box (a player's from its head, a summoned
    // object's from its position) at that depth; a negative size behind the camera; an empty
    // rectangle for an unknown id or without a camera.
    app::TRect GetObjectScreenRect(std::int32_t guid);

    BattleSceneProxy* world() const;
    const framework::Context& client() const { return m_client; }

private:
    framework::Context m_client;
    framework::CommonEventObserver m_eventObserver;
    engine::Handle<engine::Camera> m_camera;
};

}  // namespace kestrow::battle
