#pragma once
// The battle world as the battle loading state makes it: the world registry handed the landed
// player factory over the asset loader, and the battle's asset face over the same loader.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "battle/session/BattleContext.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {
class IGrenadeTrackLineMaker;
class AnimationClipCache;
class BattlePlayerProxy;
class ReplayManager;
class RoomFrameMgr;
class BattleSceneProxy;
class IAssistShadowMaker;
class IBattleAssets;
class ILocalPlayerMachines;
struct LocalPlayerServices;
class IBattlePlayer;
class PlayerEntity;
struct PlayerServices;
struct SummonedServices;
}  // namespace kestrow::battle

namespace kestrow::engine {
class Engine;
}  // namespace kestrow::engine

namespace kestrow::framework {
class GameFacade;
class RegistryBase;
}  // namespace kestrow::framework

namespace kestrow::net {
class GameTimer;
}  // namespace kestrow::net

namespace kestrow::app {

class BattlePingProxy;
class IBattlePingPlayers;
class ResourceManager;

// Where the local player's controller and the battle camera join the battle loading: told once the
// local player's entity is in the world, before the other players are made. Set in the registry by
// whoever provides them; with none the local player stays the factory's base entity.
class ILocalPlayerParts {
public:
    virtual void OnLocalPlayerMade(battle::PlayerEntity& player) = 0;

protected:
    ~ILocalPlayerParts() = default;
};

inline void SetLocalPlayerParts(std::weak_ptr<ILocalPlayerParts> parts) {
    SetFace<ILocalPlayerParts>(std::move(parts));
}

// The client's battle clock: the server time and interpolation delay of its game timer (`timer`,
// else its registry's), and the delays of the battle ping registered in its registry (none
// registered: no local delay, and every remote player on the timer's delay).
std::shared_ptr<const battle::IBattleClock> MakeClientBattleClock(
    const framework::Context& client, std::weak_ptr<const net::GameTimer> timer = {});
// The battle's one context, on `clock` (none: the client's battle clock). Owned by whoever runs
// the battle, made before anything of it; the battle session made in it gives it its replay, and
// everything else of the battle holds a handle to it (LocalPlayerLinks::battle).
std::unique_ptr<battle::BattleContext> MakeBattleContext(
    const framework::Context& client, std::shared_ptr<const battle::IBattleClock> clock = nullptr);

std::shared_ptr<battle::IBattleAssets> MakeBattleAssets(std::weak_ptr<ResourceManager> loader);
// What the players are handed beyond the loader: the battle's context, where the local player's
// move frames and their ping probes go, and the battle's death replay and frame queue. The world
// fills in the replay copy's look-up itself.
struct LocalPlayerLinks {
    // The battle's clock, end and replay state (MakeBattleContext).
    battle::BattleContextHandle battle = {};
    std::weak_ptr<battle::BattlePlayerProxy> senders = {};
    std::weak_ptr<BattlePingProxy> ping = {};
    std::weak_ptr<battle::ReplayManager> replay = {};
    std::weak_ptr<battle::RoomFrameMgr> queue = {};
    // The battle's frame queue is in step with the server (fire reports may go out).
    std::function<bool()> serverSync = {};
    // The players' animation clips of the battle.
    std::weak_ptr<battle::AnimationClipCache> clipCache = {};
    // What the battle's summoned objects share (MakeSummonedServices); made by the world without.
    std::shared_ptr<const battle::SummonedServices> summoned = nullptr;
    // The guns' horizontal kick, uniform in [min, max]; empty: a generator seeded by the device.
    std::function<float(float min, float max)> randomRange = {};
};

// The battle players' proxy: the players' data, the replay and the battle of `links`, move frames
// stamped with the engine's time, fire reports with the own aim mode, a reconnect's riot shield by
// the summoned rows of `links.summoned` (none: no shield), a joining player's buffs through a buff
// packet operator of their own; its exit reply returns the game to the hall through `states`.
// Made before the world, whose local player sends through it (`links.senders`).
std::shared_ptr<battle::BattlePlayerProxy> MakeBattlePlayerProxy(const framework::Context& client,
                                                                 const LocalPlayerLinks& links,
                                                                 GameStatesHandle states);

// The local player's action and sight machines, its guns and its input handlers, sending through
// `links.senders` on the clock of `links.battle`; auto fire as the client's aim assist has it.
// `assistShadows` makes the held skills' placement guides (the world's are the scene's).
std::shared_ptr<battle::ILocalPlayerMachines> MakeLocalPlayerMachines(
    const framework::Context& client, const LocalPlayerLinks& links,
    std::shared_ptr<battle::IAssistShadowMaker> assistShadows);

// What the local player's controller is handed: the senders and ping of `links`, the drops,
// neighbours, camera and own buffs of the world `world` gives (none before it is made), its replay
// copy and summoned replays in `links.replay`, the configuration's and battle's switches, and the
// machines of MakeLocalPlayerMachines with `assistShadows`. Without a valid client: no machines,
// options or client.
std::shared_ptr<battle::LocalPlayerServices> MakeLocalPlayerServices(
    const framework::Context& client, const LocalPlayerLinks& links,
    std::function<battle::BattleSceneProxy*()> world,
    std::shared_ptr<battle::IAssistShadowMaker> assistShadows);

// What the summoned objects of a battle share, with the combat desk that handles their packets:
// the rows, the battle of `links.battle` (clock, end, replay state), the effects and
// sounds, the crosshair.
std::shared_ptr<const battle::SummonedServices> MakeSummonedServices(const framework::Context& client,
                                                                     const LocalPlayerLinks& links);
// The loaded map's walkable surface, built from its static colliders (logged with its size) and
// handed to the summoned objects' path helper.
void BuildBattleNavigation(const battle::SummonedServices& summoned, engine::Engine& engine);
// Every motion row's model path, as the local player's and the others' quality gives it, once each.
std::vector<std::string> MotionModelPaths(const framework::Context& client);

// What every player entity of this client's battle is handed, but for what needs the battle's
// content (resources, display, summoned objects): the players' data, tables, the battle of
// `links.battle` (clock, delays, end, replay state, its client's selection and tutorial), the
// effect pools and trails, the main camera, and the players of the world `world` gives (none
// before it is made) with the queued fire of `links.queue`.
std::shared_ptr<battle::PlayerServices> MakePlayerServices(const framework::Context& client,
                                                           const LocalPlayerLinks& links,
                                                           std::function<battle::BattleSceneProxy*()> world);

// The ping service's view of the battle: the local player's room id while its data exists, and
// whether the world's main player lives. Held by whoever runs the battle; the service keeps it
// weakly.
std::shared_ptr<IBattlePingPlayers> MakeBattlePingPlayers(const framework::Context& client);

// The world registry with the player factory, in `client`: the local player is a LocalPlayerCtrl.
std::shared_ptr<battle::BattleSceneProxy> MakeBattleWorld(const framework::Context& client,
                                                          std::weak_ptr<ResourceManager> loader,
                                                          LocalPlayerLinks links);

// The battle's aim assist, skill target locks and shot resolution: services of the registry for one
// battle, made with its world, found through the registry's context, ended at its clean-up.
// `grenadeTracks` makes the held grenade's trajectory line (none: no line).
void MakeBattleAim(framework::GameFacade& registry,
                   std::shared_ptr<battle::IGrenadeTrackLineMaker> grenadeTracks = nullptr);
void RemoveBattleAim(framework::RegistryBase& registry);

}  // namespace kestrow::app
