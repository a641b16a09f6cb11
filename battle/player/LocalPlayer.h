#pragma once
// The local player as actions, combat and the HUD see it: its state, data, current weapon,
// display, head position and its parts (guns, skill items, riot shield and rescue, moves, action
// and sight machines). `LocalPlayerCtrl` implements it; nothing above battle/player
// names the controller, so a world may hold two local players.

#include <cstdint>
#include <optional>

#include "battle/player/LocalPlayerGuns.h"
#include "battle/player/MainPlayerParts.h"
#include "data/battle/PlayerData.h"
#include "engine/Math.h"

namespace kestrow::engine {
class GameObject;
}  // namespace kestrow::engine

namespace kestrow::battle {

class IBattlePlayer;
class IPlayerDisplayObject;
class JumpTriggerManager;
class LocalPlayerMoves;
class LocalPlayerWeapons;
class LocalRiotAndRescue;
class MainPlayerState;
class PlayerActionBehaviour;
class PlayerEntity;
class PlayerSightBehaviour;
class WeaponBehaviour;

class ILocalPlayer : public IMainPlayerCtrl {
public:
    // The battle player under the face, as every player is one: its object, data, guns, summoned
    // objects and events.
    virtual IBattlePlayer& battlePlayer() = 0;
    virtual const IBattlePlayer& battlePlayer() const = 0;

    // --- what it is now ---
    virtual const MainPlayerState& playerState() const = 0;
    virtual data::PlayerData* playerData() const = 0;
    // The entity's current gun behaviour; none while it holds none.
    virtual WeaponBehaviour* currentWeapon() const = 0;
    virtual IPlayerDisplayObject* playerDisplayObject() const = 0;
    virtual engine::Vector3 GetHeadPosition() const = 0;
    virtual engine::Vector3 GetPosition() const = 0;
    virtual bool isSquat() const = 0;
    virtual engine::Vector2 uiJoystickValue() const = 0;
    // The capsule the movement moves.
    virtual engine::GameObject* physicPlayer() const = 0;
    // The map's vault triggers; none while the map has none.
    virtual JumpTriggerManager* jumpTriggers() const = 0;
    virtual bool animationStagger() const = 0;

    // --- its parts ---
    // The gun it holds and the switch between guns.
    LocalPlayerGuns& guns() const override = 0;
    // Its skills and what they throw, pickups, outlines, energy and the hurt shake.
    virtual LocalPlayerWeapons& weapons() const = 0;
    virtual LocalRiotAndRescue& riotAndRescue() const = 0;
    // What its states ask of the movement; none until the player is made, or without a capsule.
    virtual LocalPlayerMoves* moves() const = 0;
    virtual PlayerActionBehaviour* actionBehaviour() const = 0;
    virtual PlayerSightBehaviour* sightBehaviour() const = 0;

    // The action machine's stagger state switches the animation's stagger flag.
    virtual void SetAnimationStagger(bool on) = 0;
    // The camera's look at the own death is over: the replay of the last seconds plays, the own
    // body hidden and its replay copy standing in for it.
    virtual void BeginDeathReplay(std::optional<std::int32_t> killerID) = 0;
};

// The local player behind a world's entity; none for every other player.
ILocalPlayer* AsLocalPlayer(PlayerEntity* entity);
const ILocalPlayer* AsLocalPlayer(const PlayerEntity* entity);
ILocalPlayer* AsLocalPlayer(IMainPlayerCtrl* player);
const ILocalPlayer* AsLocalPlayer(const IMainPlayerCtrl* player);

}  // namespace kestrow::battle
