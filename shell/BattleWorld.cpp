/*
 * Builds the objects a battle runs on and joins them to the client's services, with small adapter
 * classes that answer the battle code's interfaces from the client's context, the main camera and
 * the world. MakeBattleWorld is the centre: it makes the assets and the player, summoned and local
 * player services, puts them into a player factory and hands that to the new BattleSceneProxy.
 * Several of these parts need the world before it exists, so they share a slot with a weak pointer
 * to it, filled right after construction; until then a look-up finds nothing. MakeBattleAim then
 * registers the aiming helpers, and RemoveBattleAim takes them down.
 */
#include "shell/BattleWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "app/assets/ResourceManager.h"
#include "app/net/BattlePingProxy.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/AssistShadow.h"
#include "battle/actions/LocalPlayerMachines.h"
#include "battle/actions/PlayerDisplayObject.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/actions/SkillLockAssist.h"
#include "battle/combat/BulletTrailSpawner.h"
#include "battle/combat/NavMeshHelper.h"
#include "battle/combat/PlayerBuffBehaviour.h"
#include "battle/combat/SC_SkillSynchronization.h"
#include "battle/combat/ScenePlacement.h"
#include "battle/combat/SkillInputHandlers.h"
#include "battle/combat/SummonedWorld.h"
#include "battle/combat/WeaponControlHandlers.h"
#include "battle/hud/BattleUICamera.h"
#include "battle/hud/Perception.h"
#include "battle/hud/SniperWarning.h"
#include "battle/hud/TouchPad.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerFactory.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "battle/player/PlayerMoveFrame.h"
#include "battle/player/PlayerServices.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/player/PlayerSummonedItems.h"
#include "battle/player/PlayerTables.h"
#include "battle/session/BattleAssets.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "battle/session/ReplayManager.h"
#include "battle/session/RoomFrameMgr.h"
#include "battle/session/SuppliesItem.h"
#include "config/constants/CommonConfig.h"
#include "config/constants/TutorialConfig.h"
#include "config/local/GameConfig.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/EntityData.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SkillBuffData.h"
#include "data/battle/SummonedData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/OptionProxy.h"
#include "net/clock/GameTimer.h"
#include "net/manager/NetworkManager.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/camera/CameraConfig.h"
#include "presentation/effects/EffectTrigger.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::app {

namespace {

// A uniform draw in [min, max] on a generator of its own, seeded from the client's engine.
std::function<float(float, float)> DrawRange(const framework::Context& client) {
    engine::Engine* engine = client.engine();
    // The generator sits behind a shared pointer because std::function copies its callable: copies
    // of the returned function continue one sequence instead of each repeating the same draws.
    // Without an engine the seed comes from the system's random device.
    auto generator =
        std::make_shared<std::mt19937>(engine != nullptr ? engine->NewDrawSeed() : std::random_device{}());
    return [generator](float min, float max) {
        // The distribution is built per call because the bounds come with the call; it requires
        // that min does not exceed max.
        return std::uniform_real_distribution<float>(min, max)(*generator);
    };
}

// Templates read from the loader are kept under one inactive root for the battle's life.
class LoaderBattleAssets final : public battle::IBattleAssets {
public:
    // The loader is held weakly, so these assets do not keep it alive. Once it is gone, LoadText
    // answers nullopt, LoadTemplate an empty handle, and Unload does nothing.
    explicit LoaderBattleAssets(std::weak_ptr<ResourceManager> loader) : m_loader(std::move(loader)) {}
    ~LoaderBattleAssets() override {
        // Read hangs each template below the root, so the root is the one object destroyed here.
        // If no template was ever read the handle is empty and there is nothing to do.
        if (engine::GameObject* root = m_root.Get()) {
            engine::Object::Destroy(root);
        }
    }

    void LoadText(std::string_view path, std::function<void(std::optional<std::string_view>)> done) override {
        auto loader = m_loader.lock();
        if (!loader) {
            done(std::nullopt);
            return;
        }
        // The callback captures no member, so unlike LoadTemplate's it still answers when this
        // object is gone before the load ends.
        loader->GetResourceByPathAsync(path, [done = std::move(done)](const AsyncResourcePtr& res) {
            if (res && res->loadedAsset) {
                // The text reaches the receiver as a view, so count on it only during the call and
                // copy whatever must be kept.
                done(res->loadedAsset->text());
            } else {
                done(std::nullopt);
            }
        });
    }

    void Unload(std::string_view path) override {
        if (auto loader = m_loader.lock()) {
            loader->UnloadResouce(path, true, false, true);
        }
    }

    void LoadTemplate(std::string_view path,
                      std::function<void(engine::Handle<engine::GameObject>)> done) override {
        auto loader = m_loader.lock();
        if (!loader) {
            done({});
            return;
        }
        // The load may finish after the caller's string behind the view is gone, so the callback
        // carries its own copy of the path.
        std::string name(path);
        loader->GetResourceByPathAsync(path, [this, alive = std::weak_ptr<int>(m_alive), name,
                                              done = std::move(done)](const AsyncResourcePtr& res) {
            // The callback holds a bare this, and the weak pointer to m_alive tells whether it
            // still points to a live object. If the assets died while the load ran, done is not
            // called at all, so a caller must not rely on an answer to release something. A loader
            // that is already gone is different: that case is answered with an empty handle above.
            if (alive.expired()) {
                return;
            }
            done(Read(res, name));
        });
    }

    void LoadTemplates(const std::vector<std::string>& paths,
                       std::function<void(const Templates&)> done) override {
        // Counts the answers still due. It starts at the full number before the first load is
        // asked for, so answers that come at once, inside the loop, cannot bring it to zero early.
        // It and the result map are shared because the callbacks outlive this call.
        auto remaining = std::make_shared<std::size_t>(paths.size());
        auto found = std::make_shared<Templates>();
        // With no paths the loop below asks for nothing and no answer would ever reach zero, so
        // the empty result is given here.
        if (paths.empty()) {
            done(*found);
            return;
        }
        for (const std::string& path : paths) {
            // A failed load counts as an answer but leaves no entry. With three paths of which one
            // is missing, the counter goes 3, 2, 1, 0 and done runs once, with two templates. A
            // path listed twice is counted twice and fills the same entry. If the assets are
            // destroyed midway the remaining answers never come, and neither does done.
            LoadTemplate(path, [remaining, found, path, done](engine::Handle<engine::GameObject> templ) {
                if (templ) {
                    (*found)[path] = templ;
                }
                if (--*remaining == 0) {
                    done(*found);
                }
            });
        }
    }

private:
    // Turns a loaded resource into a template object, made once per path. A missing resource or a
    // TemplateError is logged and gives an empty handle, so one bad asset does not stop the
    // battle's loading.
    engine::Handle<engine::GameObject> Read(const AsyncResourcePtr& res, const std::string& path) {
        if (!res || !res->loadedAsset) {
            engine::LogWarning(fmt::format("Battle assets: {} is missing", path));
            return {};
        }
        // This is checked after the load and not before it, so two requests for one path that
        // overlap end on the same template: the first to arrive builds it and the second finds it
        // here. An entry whose object is gone tests false, and the template is then built again
        // and replaces it.
        if (auto it = m_templates.find(path); it != m_templates.end() && it->second) {
            return it->second;
        }
        try {
            engine::GameObject& templ = engine::templates::ReadTemplateAsset(
                *res->loadedAsset, path, engine::Engine::Current().templateTypes());
            // The template goes under the inactive root, which keeps it out of the running scene
            // and lets the destructor find it.
            templ.transform().SetParent(&Root().transform(), false);
            engine::Handle<engine::GameObject> handle(&templ);
            m_templates[path] = handle;
            return handle;
        } catch (const engine::templates::TemplateError& error) {
            engine::LogWarning(fmt::format("Battle assets: {} is not a template: {}", path, error.what()));
            return {};
        }
    }

    // Makes the root on the first template and again if the old one has been destroyed meanwhile.
    // It is set inactive before it is returned, so no template is ever parented to an active root.
    engine::GameObject& Root() {
        if (engine::GameObject* root = m_root.Get()) {
            return *root;
        }
        engine::GameObject& root = engine::GameObject::Create("BattleTemplates");
        root.SetActive(false);
        m_root = engine::Handle<engine::GameObject>(&root);
        return root;
    }

    std::weak_ptr<ResourceManager> m_loader;
    engine::Handle<engine::GameObject> m_root;
    std::unordered_map<std::string, engine::Handle<engine::GameObject>> m_templates;
    // The number is never read. Just the lifetime matters: the pointer ends with this object, and
    // LoadTemplate's callbacks watch it weakly.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// The players' model groups from the battle's template loader: each path's template, and for a
// clip's template (an animation component holding it) the clip itself. A path that did not load
// maps to an empty asset.
class LoaderPlayerResources final : public battle::IPlayerResourceLoader {
public:
    explicit LoaderPlayerResources(std::shared_ptr<battle::IBattleAssets> assets)
        : m_assets(std::move(assets)) {}

    // Loads a group of model paths and answers with one asset per distinct path asked for. Two
    // lists are kept: what to load, which includes the base model of each low-quality variant, and
    // what was asked, which decides the keys of the answer. Asked for a_lowquality, a, an empty
    // path, null and a_lowquality again, it loads a_lowquality and a, and answers for those two.
    // Asked for a_lowquality alone, it loads both but answers under a_lowquality only.
    void LoadGroup(std::vector<std::string> paths,
                   std::function<void(battle::PlayerResources)> done) override {
        std::vector<std::string> asked;
        std::vector<std::string> loads;
        // Keeps the order of first appearance and drops repeats.
        const auto add = [](std::vector<std::string>& list, std::string path) {
            if (std::find(list.begin(), list.end(), path) == list.end()) {
                list.push_back(std::move(path));
            }
        };
        for (auto& path : paths) {
            // An empty path and the text null both stand for no model here; they are neither
            // loaded nor given an entry in the answer.
            if (path.empty() || path == "null") {
                continue;
            }
            add(loads, path);
            if (const auto base = BaseOf(path)) {
                add(loads, *base);
            }
            // The move comes last because the path is still read above for the load list and for
            // its base.
            add(asked, std::move(path));
        }
        m_assets->LoadTemplates(
            loads, [asked, done = std::move(done)](const battle::IBattleAssets::Templates& found) {
                battle::PlayerResources resources;
                for (const std::string& path : asked) {
                    // Indexing creates the entry before anything is looked up, so a receiver finds
                    // every path it asked for, loaded or not.
                    battle::PlayerAsset& asset = resources[path];
                    auto it = found.find(path);
                    // A quality variant the content lacks shows the model it varies.
                    if (const auto base = BaseOf(path); (it == found.end() || !it->second) && base) {
                        // The base was loaded along with the variant, so no second load is needed.
                        // It may be missing too, hence the same test again below.
                        it = found.find(*base);
                    }
                    if (it == found.end() || !it->second) {
                        continue;
                    }
                    asset.prefab = it->second;
                    // The component's own clip wins; without one the first state's clip is taken.
                    // A model without an animation component, or with neither of the two, keeps an
                    // empty clip and still has its prefab.
                    if (const auto* animation = it->second->GetComponent<engine::animation::Animation>()) {
                        if (animation->clip) {
                            asset.clip = animation->clip;
                        } else if (!animation->states().empty()) {
                            asset.clip = animation->states().front().clip;
                        }
                    }
                }
                done(std::move(resources));
            });
    }

private:
    // The path a low-quality variant path varies, when it is one.
    static std::optional<std::string> BaseOf(const std::string& path) {
        // The suffix QualityManager::GetPath gives a model's low-quality variant.
        constexpr std::string_view suffix = "_lowquality";
        // The path must be longer than the suffix, so a path that is nothing but the suffix does
        // not yield an empty base. For hero_lowquality, 15 characters less the suffix's 11 leaves
        // the first four, hero.
        if (path.size() > suffix.size() && path.ends_with(suffix)) {
            return path.substr(0, path.size() - suffix.size());
        }
        return std::nullopt;
    }

    std::shared_ptr<battle::IBattleAssets> m_assets;
};

// Every player's display object, on the battle's content: the hero model with its view, the
// shadow, the muzzle light and camera rig, and the looks shared by all players of the battle.
std::function<std::unique_ptr<battle::IPlayerDisplayObject>(battle::IBattlePlayer&,
                                                            const battle::PlayerResources&)>
MakeDisplayMaker(framework::Context client, std::shared_ptr<battle::IBattleAssets> assets,
                 std::shared_ptr<battle::IPlayerResourceLoader> loader, LocalPlayerLinks links,
                 std::shared_ptr<std::weak_ptr<battle::BattleSceneProxy>> worldSlot) {
    // This set is filled once and copied into the returned maker, which gives it to each display
    // object. What it holds by shared pointer, such as the assets, the clip cache and the shared
    // looks, therefore stays common to all the displays made by one maker.
    battle::PlayerDisplayServices services;
    services.client = client;
    services.assets = std::move(assets);
    services.shared = std::make_shared<battle::PlayerDisplayShared>();
    services.view.animation.clipCache = links.clipCache;
    services.view.animation.loader = std::move(loader);
    services.view.animation.battle = links.battle;
    services.view.weapons.playWeaponAnimation = [client](bool isMain) {
        const auto* quality = client.get<presentation::QualityManager>();
        // Without a quality manager weapon animations play.
        return quality == nullptr || quality->PlayWeaponAnimation(isMain);
    };
    services.attachPoint = [worldSlot](const std::string& name) -> std::optional<battle::AttachInfo::Item> {
        // The maker is built before the world, so attach points go through the slot at each
        // request; before the world exists, or after it is gone, the answer is nullopt.
        auto world = worldSlot->lock();
        if (world == nullptr) {
            return std::nullopt;
        }
        return world->attachInfo().Get(name);
    };
    // Looked up at each call and not stored, so a replaced main camera is picked up. Null means
    // there is none at the moment.
    services.mainCamera = []() -> engine::Transform* {
        engine::Camera* camera = engine::Camera::main();
        return camera != nullptr ? &camera->transform() : nullptr;
    };
    return
        [services](battle::IBattlePlayer& player,
                   const battle::PlayerResources& allRes) -> std::unique_ptr<battle::IPlayerDisplayObject> {
            battle::PlayerData* data = player.playerData();
            // A player without data gets no display object; the caller has to expect null.
            if (data == nullptr) {
                return nullptr;
            }
            return std::make_unique<battle::PlayerDisplayObject>(
                battle::PlayerViewType::PVT_3P, *data, player.gameObject(), player, allRes, services);
        };
}

// The local player's options: the configuration's server-player switch and the battle's mode.
// No auto fire in this client.
class BattleWorldOptions final : public battle::ILocalPlayerOptions {
public:
    explicit BattleWorldOptions(framework::Context client) : m_client(std::move(client)) {}
    bool AutoFire() const override { return hall::Option(m_client).autoFire(); }
    // The configuration is asked at each call. When it is not registered the switch counts as off.
    bool EnableServerPlayer() const override {
        const auto* settings = m_client.get<config::GameConfig>();
        return settings != nullptr && settings->enableServerPlayer;
    }
    // False also when no battle selection is registered.
    bool PickWeaponMode() const override {
        const auto* selection = m_client.get<data::BattleSelection>();
        return selection != nullptr && selection->gameMode() == data::EGameMode::PickWeapon;
    }

private:
    framework::Context m_client;
};

// The death replay as this world has it: the replay copy only. The world is made after its
// factory, so it is reached through a look-up that finds it once it exists.
class BattleWorldReplay final : public battle::ILocalPlayerReplay {
public:
    BattleWorldReplay(std::function<battle::BattleSceneProxy*()> world,
                      std::weak_ptr<battle::ReplayManager> replay)
        : m_world(std::move(world)), m_replay(std::move(replay)) {}
    // The replay copy is the world's player with id 0. The result is null before the world exists,
    // while there is no such player, or when that player is not a NetPlayerCtrl.
    battle::NetPlayerCtrl* ReplayCopy() const override {
        battle::BattleSceneProxy* world = m_world ? m_world() : nullptr;
        return world != nullptr ? dynamic_cast<battle::NetPlayerCtrl*>(world->GetPlayer(0)) : nullptr;
    }
    // The death keeps everything recorded from now on; the killing object is traced, and a mine
    // made again for the replayed seconds.
    void StartSummonedReplay(std::int32_t summonedID, const engine::Vector3& firePosition) override {
        if (auto replay = m_replay.lock()) {
            replay->StopRecordDiscard();
            replay->BeginSummonedItemReplay(summonedID, firePosition);
        }
    }
    void EndSummonedReplay() override {
        if (auto replay = m_replay.lock()) {
            replay->EndSummonedItemReplay();
        }
    }
    // Starts the recorded seconds and tells whether there was something to play. The others'
    // queued moves must be cleared before Play, not after it, since clearing later could drop
    // moves the replay has just fed in.
    bool PlayReplay() override {
        auto replay = m_replay.lock();
        // Only a death's record plays: without one (a player that joined dead) there is none.
        if (replay == nullptr || !replay->IsStopRecord()) {
            return false;
        }
        // The others' live moves would run ahead of the replayed ones.
        battle::BattleSceneProxy* world = m_world ? m_world() : nullptr;
        // A call while the replay already plays leaves the move queues alone. Without a world
        // there are no queues to clear, and the replay is still started.
        if (world != nullptr && !replay->IsPlay()) {
            for (const auto& handle : world->playerSubManager().items()) {
                auto* other = dynamic_cast<battle::NetPlayerCtrl*>(handle.Get());
                // Entries that are not a NetPlayerCtrl, or that have no move object, are passed
                // over.
                if (other != nullptr && other->netPlayerMove() != nullptr) {
                    other->netPlayerMove()->ClearFrame();
                }
            }
        }
        replay->Play();
        return true;
    }
    void ShowAliveForReplay(std::optional<std::int32_t> killerID) override {
        battle::BattleSceneProxy* world = m_world ? m_world() : nullptr;
        if (world != nullptr && killerID) {
            // A killer who has left the world or has no display object is skipped. The dead state
            // below is processed whether or not there is a killer to show.
            if (auto* killer = dynamic_cast<battle::NetPlayerCtrl*>(world->GetPlayer(*killerID));
                killer != nullptr && killer->playerDisplayObject() != nullptr) {
                killer->ShowAliveForReplay();
                killer->ResetReplayBegin();
            }
        }
        if (auto replay = m_replay.lock()) {
            replay->ProcessDeadState();
        }
    }
    // Only a replay that started is stopped: a live recording's catch-up would hand packets
    // already handled to their handlers again.
    void StopReplay() override {
        if (auto replay = m_replay.lock(); replay != nullptr && replay->IsStart()) {
            replay->Stop();
        }
    }

private:
    std::function<battle::BattleSceneProxy*()> m_world;
    std::weak_ptr<battle::ReplayManager> m_replay;
};

// The world the local player acts in, read from the world registry through the same look-up as
// the replay: its live drops, the other live players and battery robots, the main camera, the hero
// rows and the player's own buffs. The headless renderer has no outline pass to switch.
class BattleLocalWorld final : public battle::ILocalPlayerWorld {
public:
    explicit BattleLocalWorld(std::function<battle::BattleSceneProxy*()> world) : m_world(std::move(world)) {}

    // Appends to the list without clearing it, so a caller that reuses a list empties it first.
    // Every active drop is reported, whatever its kind; the type goes along in the entry instead
    // of being filtered here.
    void WeaponDrops(std::vector<battle::WeaponDropSpot>& out) const override {
        battle::BattleSceneProxy* world = m_world ? m_world() : nullptr;
        if (world == nullptr) {
            return;
        }
        for (const auto& handle : world->suppliesManager().items()) {
            const battle::SuppliesItem* drop = handle.Get();
            // A used or not yet active drop is hidden and cannot be picked.
            if (drop == nullptr || drop->data == nullptr || drop->itemTable == nullptr ||
                drop->suppliesState() != battle::ESuppliesState::active) {
                continue;
            }
            out.push_back({.entityID = drop->data->id,
                           .type = drop->itemTable->type,
                           .position = drop->transform().position()});
        }
    }

    // Fills the caller's array with those who can push the local player and returns how many were
    // written, never more than the capacity. Players go in before battery robots, so robots are
    // the first to be left out: with room for four, three players and two robots, the three
    // players and one robot are written and the count is 4.
    int Neighbours(battle::MoveNeighbour* out, int capacity) const override {
        battle::BattleSceneProxy* world = m_world ? m_world() : nullptr;
        const battle::PlayerEntity* self = world != nullptr ? world->mainPlayer() : nullptr;
        // Without the player's own data there is no camp to compare with, so not even robots are
        // reported.
        if (self == nullptr || self->data == nullptr) {
            return 0;
        }
        int count = 0;
        const auto add = [&](const engine::Vector3& position, bool friendly) {
            // Entries past the end of the array are dropped silently.
            if (count < capacity) {
                out[count++] = {.position = position, .friendly = friendly};
            }
        };
        const data::ECamp camp = self->data->camp();
        for (const auto& handle : world->playerSubManager().items()) {
            const battle::PlayerEntity* player = handle.Get();
            // The replay copy (id 0) and the local player itself push nobody.
            if (player == nullptr || player == self || player->data == nullptr || player->data->id < 1 ||
                !player->data->isAlive() || !player->IsActive()) {
                continue;
            }
            add(player->GetPosition(), player->data->camp() == camp);
        }
        // Battery robots push as friends whatever their camp.
        for (const auto& handle : world->summonSubManager().items()) {
            const battle::SummonedEntity* summoned = handle.Get();
            if (summoned != nullptr && summoned->ItemType() == data::battle::ESummoned::BatteryRobot &&
                summoned->IsActive()) {
                add(summoned->transform().position(), true);
            }
        }
        return count;
    }

    std::optional<battle::LocalCameraView> Camera() const override {
        const engine::Camera* camera = engine::Camera::main();
        if (camera == nullptr) {
            return std::nullopt;
        }
        return battle::LocalCameraView{.position = camera->transform().position(),
                                       .forward = camera->transform().forward(),
                                       .fieldOfView = camera->fieldOfView};
    }

    // A profession without a row gives a default PickWeaponReach and not an error.
    battle::PickWeaponReach PickReach(std::int32_t professionID) const override {
        const auto row = config::TableProfessionData::Get(professionID);
        if (!row) {
            return {};
        }
        return {.radius = row->pickWeaponRadius, .heightOffset = row->pickWeaponHeightOffset};
    }

    // The player's own buff carrying the effect, applied once to the value.
    std::optional<float> BuffResult(const std::string& effectName, float value) const override {
        battle::BattleSceneProxy* world = m_world ? m_world() : nullptr;
        const auto* self = world != nullptr ? battle::AsBattlePlayer(world->mainPlayer()) : nullptr;
        const data::PlayerData* own = self != nullptr ? self->playerData() : nullptr;
        std::int32_t effectID = 0;
        // The call writes the id of the matching effect into effectID, so that variable means
        // something only when the call returns true. The test for the player's data stands first
        // because the call reads from it.
        if (own == nullptr || !own->skillBuffData().HaveBuffByEffectName(effectName, own->id, effectID)) {
            return std::nullopt;
        }
        const auto effect = config::TableSkillEffect::Get(effectID);
        if (!effect) {
            return std::nullopt;
        }
        // No matching buff gives nullopt rather than the value itself, so a caller can tell the
        // absence of a buff from a buff that leaves the value as it was.
        return data::battle::SkillBuffData::GetResult(value, value, *effect, 1);
    }

    void SetOutlineRenderer(bool) override {}

private:
    std::function<battle::BattleSceneProxy*()> m_world;
};

// The local player's follow camera, once its sight machine exists.
battle::PlayerCameraFollowCtrl* LocalFollowCamera(battle::BattleSceneProxy& world) {
    // Null in each case where there is nothing to follow with: no main player that is a local
    // player, or a sight behaviour that is not yet, or not, a PlayerSightMachine.
    const battle::ILocalPlayer* local = battle::AsLocalPlayer(world.mainPlayer());
    auto* sight =
        local != nullptr ? dynamic_cast<battle::PlayerSightMachine*>(local->sightBehaviour()) : nullptr;
    return sight != nullptr ? sight->CameraFollowCtrl() : nullptr;
}

// What the death replay needs of a killing object: its row's item type, the follow camera's
// trace of it, and for a mine its owner's creation from the record.
battle::ReplayManager::SummonedHooks ReplaySummonedHooks(
    std::shared_ptr<const battle::IPlayerTables> tables,
    std::shared_ptr<std::weak_ptr<battle::BattleSceneProxy>> world) {
    // These hooks are stored in the replay, so they capture the slot and not the world: they
    // neither keep the world alive nor reach a world that is gone. Each one locks the slot for the
    // length of its own call.
    battle::ReplayManager::SummonedHooks hooks;
    hooks.trace = [world](int uid, const engine::Vector3& position) {
        auto live = world->lock();
        if (battle::PlayerCameraFollowCtrl* follow = live != nullptr ? LocalFollowCamera(*live) : nullptr) {
            follow->SetTraceSummonedItem(position, uid);
        }
    };
    hooks.itemType = [tables](int summonedID) {
        const auto row = tables ? tables->Summoned(summonedID) : std::nullopt;
        // Zero is the answer both for missing tables and for an id without a row.
        return row ? static_cast<int>(row->itemType) : 0;
    };
    hooks.remake = [world](const data::battle::ReplaySummonedItemCreate& record) {
        auto live = world->lock();
        auto* owner =
            live != nullptr ? battle::AsBattlePlayer(live->GetPlayer(record.owerPlayerID)) : nullptr;
        // The object is made through its owner, so without the owner in the world nothing can be
        // made again, and false reports that.
        if (owner == nullptr) {
            return false;
        }
        battle::SummonedPlacement placement;
        placement.startRotation = record.fireRotation;
        placement.startPosition = record.firePos;
        placement.velocity = record.velocity;
        placement.installPosition = record.installPos;
        placement.installRotation = record.installRotation;
        placement.motionType = record.motionType;
        // Creation time, life time, uuID, hit points and state are taken from the record, so the
        // object continues as it was recorded instead of starting fresh.
        owner->summonedItems().InstantiateSummonedItem(
            record.createdTime, record.lifeTime, record.isLifeTimeCosting, record.summonedID, record.uuID,
            record.currentHp, placement, record.skillID, -1, record.state, false);
        return true;
    };
    return hooks;
}

// The crosshair's ray from the main camera: the screen's centre.
std::optional<engine::Ray> BattleCrosshairRay() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    // Half of each pixel dimension is the centre: a camera of 1920 by 1080 pixels gives the point
    // (960, 540).
    return camera->ScreenPointToRay(engine::Vector3(static_cast<float>(camera->pixelWidth()) * 0.5f,
                                                    static_cast<float>(camera->pixelHeight()) * 0.5f, 0.0f));
}

// The summoned objects the players make: records in the world, creations in the replay, models
// from its pools or the loader, the behaviours of the factory's kinds.
std::shared_ptr<battle::ISummonedWorld> MakeSummonedWorld(
    std::shared_ptr<const battle::SummonedServices> services, std::shared_ptr<battle::IBattleAssets> assets,
    std::shared_ptr<std::weak_ptr<battle::BattleSceneProxy>> world,
    std::weak_ptr<battle::ReplayManager> replay) {
    // Materials (the turrets' aim lines) come as the first renderer's material of their template.
    auto withMaterials = std::make_shared<battle::SummonedServices>(*services);
    withMaterials->loadMaterial =
        [weak = std::weak_ptr<battle::IBattleAssets>(assets)](
            const std::string& path, std::function<void(std::shared_ptr<engine::rendering::Material>)> done) {
            // The assets are held weakly here, so this function does not prolong their life; when
            // they are gone the answer is a null material. The weak pointer is taken before the
            // assets are moved into the summoned world below, and it would be empty if it were
            // taken after.
            auto live = weak.lock();
            if (!live) {
                done(nullptr);
                return;
            }
            live->LoadTemplate(path, [done = std::move(done)](engine::Handle<engine::GameObject> templ) {
                const auto* renderer =
                    templ ? templ->GetComponentInChildren<engine::rendering::Renderer>(true) : nullptr;
                done(renderer != nullptr ? renderer->sharedMaterial() : nullptr);
            });
        };
    services = std::move(withMaterials);
    return std::make_shared<battle::SummonedWorld>(
        [world = std::move(world)]() -> battle::BattleSceneProxy* {
            // The lock ends with this function, so the bare pointer is good only while another
            // owner keeps the world. Use it within the call at hand and do not store it.
            auto live = world->lock();
            // The registry holds the world for the battle's life.
            return live.get();
        },
        std::move(assets), std::move(services),
        [replay = std::move(replay)]() -> battle::ReplayManager* {
            // The battle session holds the replay for the battle's life.
            return replay.lock().get();
        });
}

// The players the ping service asks after: the local player's data and the world's main player.
class WorldPingPlayers final : public IBattlePingPlayers {
public:
    explicit WorldPingPlayers(framework::Context client) : m_client(std::move(client)) {}

    std::optional<std::int64_t> LocalPlayerId() const override {
        const auto* players = m_client.get<data::GameDataManager>();
        // The id is handed out only once the main player's data exists; before that the answer is
        // nullopt, so a stale or unset id is not passed on.
        if (players == nullptr || !players->mainPlayer()) {
            return std::nullopt;
        }
        return players->mainPlayerBattleUID;
    }
    // Three answers: true or false once the main player has its data, nullopt while there is no
    // world, no main player or no data. Not known yet is thus kept apart from dead.
    std::optional<bool> MainPlayerAlive() const override {
        const auto* world = m_client.proxy<battle::BattleSceneProxy>();
        const battle::PlayerEntity* main = world != nullptr ? world->mainPlayer() : nullptr;
        if (main == nullptr || !main->data) {
            return std::nullopt;
        }
        return main->data->isAlive();
    }

private:
    framework::Context m_client;
};

// The players of the world the look-up gives (none before it is made) and the battle's frame queue.
class WorldPlayers final : public battle::IPlayerWorld {
public:
    WorldPlayers(std::function<battle::BattleSceneProxy*()> world, std::weak_ptr<battle::RoomFrameMgr> queue)
        : m_world(std::move(world)), m_queue(std::move(queue)) {}
    const battle::IBattlePlayer* Player(int playerID) const override {
        battle::BattleSceneProxy* live = m_world ? m_world() : nullptr;
        return live != nullptr ? battle::AsBattlePlayer(live->GetPlayer(playerID)) : nullptr;
    }
    std::optional<engine::Vector3> MainPlayerPosition() const override {
        battle::BattleSceneProxy* live = m_world ? m_world() : nullptr;
        const battle::PlayerEntity* main = live != nullptr ? live->mainPlayer() : nullptr;
        return main != nullptr ? std::optional(main->GetPosition()) : std::nullopt;
    }
    void PlayBufferedFire(int playerID) const override {
        // After the battle's queue is gone there is nothing buffered to play, and the call does
        // nothing.
        if (auto live = m_queue.lock()) {
            live->PlayAllBufferedFireMessage(playerID);
        }
    }

private:
    std::function<battle::BattleSceneProxy*()> m_world;
    std::weak_ptr<battle::RoomFrameMgr> m_queue;
};

// A player's effects from the client's effect pools and bullet trails; keep times from the tables.
class ClientPlayerEffects final : public battle::IPlayerEffects {
public:
    ClientPlayerEffects(framework::Context client, std::shared_ptr<const battle::IPlayerTables> tables)
        : m_client(std::move(client)), m_tables(std::move(tables)) {}
    // Without a particles manager the request is dropped and its onPlayed is not called. The same
    // goes for Get and its delivered callback, so a caller must not wait for either.
    void Play(const battle::PlayerEffectRequest& effect) const override {
        auto* particles = m_client.get<presentation::ParticlesManager>();
        if (particles == nullptr) {
            return;
        }
        // A negative keep time asks for the table's time, while zero is a real value and is kept:
        // -1 reads the table by effect id, 0 stays 0. The tables are used without a test, so this
        // class has to be made with tables that exist.
        const float keep = effect.keepTime >= 0 ? effect.keepTime : m_tables->EffectKeepTime(effect.id);
        particles->PlayParticlesInPool(effect.id, effect.root, effect.forward, effect.position, keep,
                                       effect.onPlayed, true);
    }
    void Get(int effectID, std::function<void(engine::GameObject*)> delivered) const override {
        if (auto* particles = m_client.get<presentation::ParticlesManager>()) {
            particles->GetParticles(effectID, std::move(delivered));
        }
    }
    void Preload(int effectID) const override {
        if (auto* particles = m_client.get<presentation::ParticlesManager>()) {
            particles->PreloadParticle(effectID);
        }
    }
    void BulletTrail(const engine::Vector3& start, const engine::Vector3& end, bool friendly) const override {
        if (auto* trails = m_client.get<battle::BulletTrailSpawner>()) {
            trails->ShowOneBulletTrail(-1.0f, start, end, friendly);
        }
    }
    void InitSniperWarning(engine::GameObject& effect, const engine::Vector3& start,
                           const engine::Vector3& end, float duration, bool enemy) const override {
        using Colors = presentation::EffectConfig;
        battle::SniperWarning::Attach(effect, start, end, duration,
                                      enemy ? Colors::enemyStartColor : Colors::friendStartColor,
                                      enemy ? Colors::enemyEndColor : Colors::friendEndColor);
    }

private:
    framework::Context m_client;
    std::shared_ptr<const battle::IPlayerTables> m_tables;
};

// The engine's main camera, looked up at each read: a scene change replaces it.
class MainPlayerCamera final : public battle::IPlayerCamera {
public:
    std::optional<engine::Vector3> Position() const override {
        const engine::Camera* camera = engine::Camera::main();
        return camera != nullptr ? std::optional(camera->transform().position()) : std::nullopt;
    }
    // Without a camera the world point comes back unchanged, which cannot be told from a screen
    // point. Position is the call that shows whether there is a camera.
    engine::Vector3 WorldToScreen(const engine::Vector3& point) const override {
        const engine::Camera* camera = engine::Camera::main();
        return camera != nullptr ? camera->WorldToScreenPoint(point) : point;
    }
};

// The client's battle clock: its game timer (the one handed in, else its registry's), and the
// battle ping registered for the battle; both are read where they are when asked (the ping is
// registered after the battle's first objects are made).
class ClientBattleClock final : public battle::IBattleClock {
public:
    // Which timer is used is settled here, once. A timer alive at this moment stays the source for
    // the clock's whole life, and if it dies later the times read 0 rather than changing over to
    // the registry's timer. An expired or empty one selects the registry's timer, looked up at
    // each read.
    ClientBattleClock(framework::Context client, std::weak_ptr<const net::GameTimer> timer)
        : m_client(std::move(client)), m_timer(std::move(timer)), m_ownTimer(m_timer.expired()) {}

    float ServerTime() const override {
        auto timer = Timer();
        return timer != nullptr ? timer->ServerTime() : 0.0f;
    }
    float DelayTime() const override {
        auto timer = Timer();
        return timer != nullptr ? timer->DelayTime() : 0.0f;
    }
    // Without a ping service the main player's delay is 0, whereas PlayerDelay below falls back to
    // the timer's general delay.
    float MainPlayerDelay() const override {
        const auto* ping = m_client.proxy<BattlePingProxy>();
        return ping != nullptr ? ping->getMainPlayerPing(true) : 0.0f;
    }
    // Each remote player is drawn its own delay behind the clock, as its ping gives it.
    float PlayerDelay(int playerID) const override {
        const auto* ping = m_client.proxy<BattlePingProxy>();
        return ping != nullptr ? ping->GetPlayerDynamicDelayTime(playerID) : DelayTime();
    }

private:
    // Returns an owning pointer so the timer lives through the caller's read. It may be null, and
    // the readers above answer 0 then.
    std::shared_ptr<const net::GameTimer> Timer() const {
        return m_ownTimer ? m_client.managerHandle<net::GameTimer>().lock() : m_timer.lock();
    }

    framework::Context m_client;
    std::weak_ptr<const net::GameTimer> m_timer;
    // Computed from m_timer, the constructor's argument having been moved away by then. Members
    // are initialised in the order they are declared, so this must stay below m_timer.
    bool m_ownTimer;
};

// The client's game timer is made on first use, as its own accessor makes it: in the client's
// registry, on that client's engine clock.
void EnsureClientTimer(const framework::Context& client) {
    // An existing timer is left as it is; one is made only when the registry has none alive.
    if (client.valid() && client.managerHandle<net::GameTimer>().expired()) {
        net::GameTimer::Of(client.registry());
    }
}

}  // namespace

std::shared_ptr<IBattlePingPlayers> MakeBattlePingPlayers(const framework::Context& client) {
    return std::make_shared<WorldPingPlayers>(client);
}

std::shared_ptr<const battle::IBattleClock> MakeClientBattleClock(const framework::Context& client,
                                                                  std::weak_ptr<const net::GameTimer> timer) {
    // This test matches the one in ClientBattleClock's constructor: whenever the clock will read
    // the registry's timer, that timer is made first, so the first reading does not find it
    // missing. A live timer that was handed in needs nothing from the registry.
    if (timer.expired()) {
        EnsureClientTimer(client);
    }
    return std::make_shared<ClientBattleClock>(client, std::move(timer));
}

std::unique_ptr<battle::BattleContext> MakeBattleContext(const framework::Context& client,
                                                         std::shared_ptr<const battle::IBattleClock> clock) {
    // A clock given by the caller is used as it is; a null one is replaced by a clock on the
    // client's own timer.
    return std::make_unique<battle::BattleContext>(battle::BattleContext::Edges{
        .client = client, .clock = clock ? std::move(clock) : MakeClientBattleClock(client)});
}

std::shared_ptr<const battle::SummonedServices> MakeSummonedServices(const framework::Context& client,
                                                                     const LocalPlayerLinks& links) {
    auto services = std::make_shared<battle::SummonedServices>();
    services->client = client;
    // The tables turn model paths into those for the current quality. The second argument of
    // GetPath is the main player flag, as MotionModelPaths uses it, and is false here. Without a
    // quality manager the path is returned unchanged, as a string of its own since the view does
    // not own its text.
    services->tables =
        std::make_shared<battle::PlayerTables>([client](std::string_view path, bool isWeapon, bool isFemale) {
            const auto* quality = client.get<presentation::QualityManager>();
            return quality != nullptr ? quality->GetPath(path, false, isWeapon, isFemale) : std::string(path);
        });
    services->battle = links.battle;
    // The helper starts without a mesh; BuildBattleNavigation puts one in. Whoever needs the mesh
    // must hold this same helper, not make another.
    services->navigation = std::make_shared<battle::NavMeshHelper>();
    // The crosshair sits at the screen's centre.
    services->crosshairRay = []() -> std::optional<engine::Ray> {
        const engine::Camera* camera = engine::Camera::main();
        if (camera == nullptr) {
            return std::nullopt;
        }
        return camera->ScreenPointToRay(engine::Vector3(static_cast<float>(camera->pixelWidth()) * 0.5f,
                                                        static_cast<float>(camera->pixelHeight()) * 0.5f,
                                                        0.0f));
    };
    // The effect and sound functions look up their manager at each call, so it may be registered
    // after these services are made. Without a particles manager no effect plays and delivered is
    // not called.
    services->playEffect = [client](int effectID, engine::Transform& parent,
                                    std::function<void(engine::GameObject*)> delivered) {
        if (auto* particles = client.get<presentation::ParticlesManager>()) {
            particles->PlayParticles(effectID, parent, engine::Vector3::forward(), std::move(delivered));
        }
    };
    services->releaseEffect = [client](int effectID, engine::GameObject& effect) {
        if (auto* particles = client.get<presentation::ParticlesManager>()) {
            particles->ReleaseParticle(effectID, &effect);
        }
    };
    services->playEffectAt = [client](int effectID, const engine::Vector3& position,
                                      const engine::Vector3& forward,
                                      std::function<void(engine::GameObject*)> delivered) {
        if (auto* particles = client.get<presentation::ParticlesManager>()) {
            particles->PlayParticles(effectID, position, forward, std::move(delivered), true);
        }
    };
    services->playSound = [client](int soundID, const engine::Vector3& position) {
        if (auto* audio = client.get<presentation::AudioManager>()) {
            audio->PlayAudio(soundID, position);
        }
    };
    return services;
}

// Builds the walkable mesh and puts it into the helper that the given services share. Pass the
// same services that go to MakeBattleWorld in its links: given none, MakeBattleWorld makes a set
// with a helper of its own, and a mesh built into another helper does not reach it.
void BuildBattleNavigation(const battle::SummonedServices& summoned, engine::Engine& engine) {
    if (!summoned.navigation) {
        return;
    }
    // The player's body on the map's environment layers (default, water, terrain). Half-metre cells
    // are fine enough for the seeker mines and drones (0.3 m radius) and keep the build, which runs
    // inside the loading, to a quarter of quarter-metre cells.
    engine::navigation::NavMeshBuildSettings settings;
    // In numbers: a square of 10 by 10 metres is 20 by 20, or 400 cells at this size, against 1600
    // at a quarter metre.
    settings.cellSize = 0.5f;
    settings.agentRadius = 0.3f;
    settings.agentHeight = 1.8f;
    settings.stepHeight = 0.4f;
    settings.maxSlope = 45.0f;
    // 273 is 1 + 16 + 256, so bits 0, 4 and 8 are set, one for each of the three layers named
    // above.
    settings.layerMask = 273;
    // The mesh comes from what the engine's physics holds at this moment, so the map's colliders
    // have to be in place before the call.
    auto mesh = engine::navigation::NavMesh::Build(engine.physics(), settings);
    // The summary is read before the mesh is moved into the helper; afterwards this pointer no
    // longer has it.
    engine::LogInfo(mesh->Summary());
    summoned.navigation->SetNavMesh(std::move(mesh));
}

// Collects the model paths of the motion table for loading ahead, without repeats and in the order
// the rows are walked. Rows without a prefab are left out, and a missing table gives an empty
// list.
std::vector<std::string> MotionModelPaths(const framework::Context& client) {
    std::vector<std::string> paths;
    const auto* quality = client.get<presentation::QualityManager>();
    const auto* rows = config::TableMotion::GetIntAll();
    if (rows == nullptr) {
        return paths;
    }
    for (const auto& [id, row] : *rows) {
        if (row->prefabPath.empty()) {
            continue;
        }
        // The main player's model and the others' may differ in quality, so both paths are taken.
        // Where they are equal, as they always are without a quality manager, the search below
        // keeps one.
        for (const bool mainPlayer : {true, false}) {
            std::string path = quality != nullptr
                                   ? quality->GetPath(row->prefabPath, mainPlayer, false, false)
                                   : row->prefabPath;
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
                paths.push_back(std::move(path));
            }
        }
    }
    return paths;
}

std::shared_ptr<battle::BattlePlayerProxy> MakeBattlePlayerProxy(const framework::Context& client,
                                                                 const LocalPlayerLinks& links,
                                                                 GameStatesHandle states) {
    battle::BattlePlayerProxy::Services players;
    // The proxy shares ownership of the player data through shared_from_this, which works only
    // because a shared pointer already owns the manager. Without a manager the field stays null.
    if (auto* registry = client.get<data::GameDataManager>()) {
        players.players = registry->shared_from_this();
    }
    players.replay = links.replay;
    players.battle = links.battle;
    players.frames = battle::PlayerMoveFramePool::Make();
    players.gameStates = std::move(states);
    // Fire reports say whether the local player aimed down the sight.
    players.mainPlayerAimMode = [client] {
        // Read when a report asks, as the main player and its aim mode change during the battle.
        // No data or no main player counts as not aiming.
        const auto* data = client.get<data::GameDataManager>();
        const auto* own = data != nullptr ? data->mainPlayer().get() : nullptr;
        return own != nullptr && own->aimMode == data::EAimMode::SightMode;
    };
    // A reconnect's snapshot puts a riot shield its row names back in the local player's hand.
    if (links.summoned) {
        players.summonedItemType = [tables = links.summoned->tables](int summonedId) {
            const auto row = tables ? tables->Summoned(summonedId) : std::nullopt;
            return row ? static_cast<int>(row->itemType) : 0;
        };
    }
    // A joining player's buffs run through a buff packet operator of their own, queued as the
    // server's buff packets are.
    players.queueBuff = [client, buffs = std::make_shared<battle::SC_SkillSynchronization>(
                                     client, links.replay)](const message::SCP_SkillSynchronization& buff) {
        // The operator is made once and used again for each buff, so its network, protocol id and
        // message are set anew before ProcessMsg runs. The message is copied because the caller's
        // reference need not outlive this call, while the copy can wait in a queue.
        buffs->SetNetwork(client.managerHandle<net::NetworkManager>());
        buffs->setProto(protocol::ids::SCP_SkillSynchronization);
        buffs->SetMessage(std::make_shared<message::SCP_SkillSynchronization>(buff), 0);
        buffs->ProcessMsg();
    };
    return std::make_shared<battle::BattlePlayerProxy>(std::move(players));
}

std::shared_ptr<battle::ILocalPlayerMachines> MakeLocalPlayerMachines(
    const framework::Context& client, const LocalPlayerLinks& links,
    std::shared_ptr<battle::IAssistShadowMaker> assistShadows) {
    battle::LocalPlayerMachines::Services machines;
    machines.assistShadows = std::move(assistShadows);
    machines.client = client;
    machines.senders = links.senders;
    machines.serverSync = links.serverSync;
    machines.battle = links.battle;
    // Without a draw function in the links, this and MakePlayerServices each make a generator of
    // their own, so their draws do not share a sequence. Pass one in the links to have both draw
    // from the same function.
    machines.randomRange = links.randomRange ? links.randomRange : DrawRange(client);
    machines.addInputHandlers = [client, senders = links.senders,
                                 battle = links.battle](battle::MainPlayerInputHandlerController& c) {
        battle::AddSkillInputHandlers(c, {client, senders, battle});
        // The assist is looked up when auto fire is asked for and not captured here:
        // MakeBattleWorld makes these machines before it calls MakeBattleAim, which makes the
        // assist. Until then the answer is false.
        battle::AddWeaponControlHandlers(c, {client, [client] {
                                                 const auto* assist = client.get<battle::Assist>();
                                                 return assist != nullptr && assist->isAutoFire();
                                             }});
    };
    return std::make_shared<battle::LocalPlayerMachines>(std::move(machines));
}

std::shared_ptr<battle::LocalPlayerServices> MakeLocalPlayerServices(
    const framework::Context& client, const LocalPlayerLinks& links,
    std::function<battle::BattleSceneProxy*()> world,
    std::shared_ptr<battle::IAssistShadowMaker> assistShadows) {
    auto local = std::make_shared<battle::LocalPlayerServices>();
    local->senders = links.senders;
    local->ping = links.ping;
    // The world look-up is copied here and moved into the replay on the next line, so these two
    // must keep this order; the other way round, the local world would receive an empty function
    // and find no world.
    local->world = std::make_shared<BattleLocalWorld>(world);
    local->replay = std::make_shared<BattleWorldReplay>(std::move(world), links.replay);
    // Without a client there is no input, configuration or battle to read.
    if (client.valid()) {
        // With an invalid client the options and the machines stay null and the shadow maker is
        // dropped unused; the senders, ping, world and replay above are set in either case.
        local->client = client;
        local->options = std::make_shared<BattleWorldOptions>(client);
        local->machines = MakeLocalPlayerMachines(client, links, std::move(assistShadows));
    }
    return local;
}

std::shared_ptr<battle::IBattleAssets> MakeBattleAssets(std::weak_ptr<ResourceManager> loader) {
    return std::make_shared<LoaderBattleAssets>(std::move(loader));
}

// Fills what the players need from the client. Three fields are left for MakeBattleWorld, which
// sets resources, summoned and makeDisplay before the factory receives these services; a caller
// that uses this function alone has to set them itself.
std::shared_ptr<battle::PlayerServices> MakePlayerServices(const framework::Context& client,
                                                           const LocalPlayerLinks& links,
                                                           std::function<battle::BattleSceneProxy*()> world) {
    auto players = std::make_shared<battle::PlayerServices>();
    players->battle = links.battle;
    // The players' own draws (the end screen's animation speeds) from the client's draw seed.
    players->randomRange = links.randomRange ? links.randomRange : DrawRange(client);
    if (auto* registry = client.get<data::GameDataManager>()) {
        players->playerData = registry->shared_from_this();
    }
    players->tables =
        std::make_shared<battle::PlayerTables>([client](std::string_view path, bool isWeapon, bool isFemale) {
            const auto* quality = client.get<presentation::QualityManager>();
            return quality != nullptr ? quality->GetPath(path, false, isWeapon, isFemale) : std::string(path);
        });
    // Shots end on the player they hit and skills aim at players of the world: each is looked up
    // there by its id when asked.
    players->world = std::make_shared<WorldPlayers>(std::move(world), links.queue);
    players->camera = std::make_shared<MainPlayerCamera>();
    // Remote shots' impacts, sniper warning lines and cast effects come from the effect pools.
    players->effects = std::make_shared<ClientPlayerEffects>(client, players->tables);
    // In a running teaching battle a dead body goes after the tutorial's time.
    players->tutorialBodyVanishTime = config::TutorialConfig::tutorialBodyVanishTime();
    // Without a configuration enableShield keeps the default that PlayerServices gives it.
    if (const auto* settings = client.get<config::GameConfig>()) {
        players->enableShield = settings->enableShield;
    }
    // A body hit's effect stands off the body along the hit normal by the constant table's distance.
    players->hurtEffectOffset = presentation::CameraConfigExt::hurtEffectOffset();
    // Outlines in the constant table's friend and enemy colours (r, g, b, a).
    const auto tableColor = [](const std::vector<float>& rgba, engine::Color fallback) {
        // A colour with fewer than four numbers is not used in part: three values give the
        // fallback whole, and numbers past the fourth are ignored.
        return rgba.size() >= 4 ? engine::Color(rgba[0], rgba[1], rgba[2], rgba[3]) : fallback;
    };
    // The fallback is the field's own default, read before the result is written over it.
    players->highlightFriendColor =
        tableColor(config::CommonConfig::highlightFriendColor(), players->highlightFriendColor);
    players->highlightEnemyColor =
        tableColor(config::CommonConfig::highlightEnemyColor(), players->highlightEnemyColor);
    battle::PlayerBuffBehaviour::Services buffs;
    buffs.battle = links.battle;
    buffs.client = client;
    players->makeBuffs = battle::PlayerBuffBehaviour::Maker(std::move(buffs));
    return players;
}

std::shared_ptr<battle::BattleSceneProxy> MakeBattleWorld(const framework::Context& client,
                                                          std::weak_ptr<ResourceManager> loader,
                                                          LocalPlayerLinks links) {
    // The one set of assets is shared by the players' resources, the summoned world, the displays,
    // the shadows, the grenade track lines and the scene, so a template is built once for all of
    // them.
    auto assets = MakeBattleAssets(std::move(loader));
    auto* registry = client.get<data::GameDataManager>();
    // The world is made after its factory: the replay copy is looked up through a slot filled
    // once it exists.
    auto worldSlot = std::make_shared<std::weak_ptr<battle::BattleSceneProxy>>();
    auto players = MakePlayerServices(client, links, [worldSlot]() -> battle::BattleSceneProxy* {
        // The registry holds the world for the battle's life.
        return worldSlot->lock().get();
    });
    // One loader serves both the player services and the display maker.
    auto playerResources = std::make_shared<LoaderPlayerResources>(assets);
    players->resources = playerResources;
    // Services made by the caller are preferred, because their navigation helper may already have
    // its mesh. The same helper goes on to the assist shadows and the grenade track lines below.
    auto summoned = links.summoned ? links.summoned : MakeSummonedServices(client, links);
    players->summoned = MakeSummonedWorld(summoned, assets, worldSlot, links.replay);
    players->makeDisplay = MakeDisplayMaker(client, assets, playerResources, links, worldSlot);
    const auto findWorld = [worldSlot]() -> battle::BattleSceneProxy* {
        // The registry holds the world for the battle's life.
        return worldSlot->lock().get();
    };
    auto local =
        MakeLocalPlayerServices(client, links, findWorld,
                                battle::MakeSceneAssistShadows({.world = findWorld,
                                                                .assets = assets,
                                                                .navigation = summoned->navigation,
                                                                .crosshairRay = BattleCrosshairRay}));
    // The hooks are set only when a replay is alive now; a replay put in place later does not get
    // them from here.
    if (auto replay = links.replay.lock()) {
        replay->SetSummonedHooks(ReplaySummonedHooks(summoned->tables, worldSlot));
    }
    battle::BattleSceneServices services;
    // The factory comes after resources, summoned and makeDisplay have been assigned, so it starts
    // with complete player services.
    services.playerFactory = std::make_unique<battle::PlayerFactory>(assets, players, std::move(local));
    if (registry != nullptr) {
        services.playerData = registry->shared_from_this();
    }
    services.assets = assets;
    services.battle = links.battle;
    services.qualityPath = [client](std::string_view path) {
        const auto* quality = client.get<presentation::QualityManager>();
        return quality != nullptr ? quality->GetPath(path, false, false, false) : std::string(path);
    };
    // While the constructor runs the slot is still empty, so nothing it calls can reach the world
    // through the look-ups. The slot is filled on the next line, before the aim is made.
    auto world = std::make_shared<battle::BattleSceneProxy>(std::move(services));
    *worldSlot = world;
    // Without a registry no aim helpers are made and the world is returned without them. Whoever
    // made a world with a registry takes the helpers down again with RemoveBattleAim.
    if (auto* facade = client.registryOrNull()) {
        MakeBattleAim(
            *facade, battle::MakeSceneGrenadeTrackLines({.world = [worldSlot]() -> battle::BattleSceneProxy* {
                                                             return worldSlot->lock().get();
                                                         },
                                                         .assets = assets,
                                                         .navigation = summoned->navigation,
                                                         .crosshairRay = BattleCrosshairRay}));
    }
    // This is the one owning pointer made here, since the slot is weak. If the caller lets it go,
    // the world ends and the look-ups find nothing.
    return world;
}

namespace {

// The player's touch-pad settings from the options.
class BattleTouchPadOptions final : public battle::ITouchPadOptions {
public:
    // Nothing is cached: each getter asks the client's options anew, so no second copy of a
    // setting has to be kept in step.
    explicit BattleTouchPadOptions(framework::Context client) : m_client(std::move(client)) {}
    float moveSensitivityValue() const override { return hall::Option(m_client).moveSensitivityValue(); }
    float aimSensitivityValue() const override { return hall::Option(m_client).aimSensitivityValue(); }
    float sniperSensitivityValue() const override { return hall::Option(m_client).sniperSensitivityValue(); }
    bool quickAim() const override { return hall::Option(m_client).quickAim(); }

private:
    framework::Context m_client;
};

// The player's assist settings from the options; auto fire stays off as for the local player.
class BattleAssistOptions final : public battle::IAssistOptions {
public:
    explicit BattleAssistOptions(framework::Context client) : m_client(std::move(client)) {}
    bool assist() const override { return hall::Option(m_client).assist(); }
    bool autoFire() const override { return hall::Option(m_client).autoFire(); }
    // This is const although it sets a value, because the change goes to the client's options and
    // not to this object.
    void SetAutoFire(bool value) const override { hall::Option(m_client).SetAutoFire(value); }
    float assistSensitivityValue() const override { return hall::Option(m_client).assistSensitivityValue(); }

private:
    framework::Context m_client;
};

}  // namespace

// Makes the aiming helpers in the registry, the assist first: the touch pad is handed to it, and
// the aim registers on its observer. The order here and the one in RemoveBattleAim depend on each
// other, so change them together.
void MakeBattleAim(framework::GameFacade& registry,
                   std::shared_ptr<battle::IGrenadeTrackLineMaker> grenadeTracks) {
    battle::AssistServices services;
    services.grenadeTracks = std::move(grenadeTracks);
    services.options = std::make_shared<BattleAssistOptions>(registry.context());
    battle::Assist& assist = battle::Assist::MakeIn(registry, std::move(services));
    battle::TouchPadServices padServices;
    padServices.options = std::make_shared<BattleTouchPadOptions>(registry.context());
    // The assist goes on using this pad, so the pad has to outlive it; RemoveBattleAim removes the
    // pad last for that reason.
    assist.SetTouchPad(battle::TouchPad::MakeIn(registry, registry.context(), std::move(padServices)));
    battle::SkillLockAssist::MakeIn(registry);
    battle::Aim::MakeIn(registry);
    battle::Perception::MakeIn(registry, battle::MakeBattlePerceptionFacts(registry.context()));
    // The markers project through the battle's camera; the helpers hold it weakly.
    auto uiCamera = std::make_shared<battle::BattleUICamera>(registry.context());
    // The registry's reference is what keeps the camera alive once this function returns, since
    // the local pointer ends here and the users hold it weakly. Without this line the markers
    // would lose their camera at once.
    registry.SetService(typeid(battle::BattleUICamera), uiCamera);
    app::UIScreenSpace::SetBattleCamera(uiCamera);
}

void RemoveBattleAim(framework::RegistryBase& registry) {
    // The aim's registrations live on the assist's observer: the aim goes first.
    registry.TakeService(typeid(battle::BattleUICamera)).reset();
    // The camera's owning reference has been given up just above, and with it the weak ones held
    // elsewhere run out, so they need no clearing of their own. The rest goes in the reverse of
    // the order in which it was made, except for the assist and its pad.
    battle::Perception::RemoveFrom(registry);
    battle::Aim::RemoveFrom(registry);
    battle::SkillLockAssist::RemoveFrom(registry);
    // The assist goes before the touch pad it was given, although the pad was made after it.
    battle::Assist::RemoveFrom(registry);
    battle::TouchPad::RemoveFrom(registry);
}

}  // namespace kestrow::app
