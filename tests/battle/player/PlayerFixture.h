#pragma once

// Players on a manual-clock engine with the client's own player services: a registry of their
// battle values, a world they are put in, a display object that records what it was asked, tables
// and a resource loader the test answers, and the battle's context and session on a battle clock
// the test sets (remote players drawn on it without delay).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/BattleSession.h"
#include "config/rows/SharedRows.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleWorld.h"
#include "tests/battle/BattleClock.h"
#include "tests/battle/player/RecordingDisplay.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle::testing {

// Gun g has the model "gun/<g>" with the clips "gun/<g>/reload" and "gun/<g>/fire".
class FakePlayerTables final : public IPlayerTables {
public:
    std::optional<GunModelPaths> GunModel(int gunID, int, bool, bool) const override {
        const std::string base = "gun/" + std::to_string(gunID);
        return GunModelPaths{gunID * 10, base, base + "/reload", base + "/fire", "", ""};
    }
    std::string HeroModelPath(int professionID, int) const override {
        return "hero/" + std::to_string(professionID);
    }
    float EffectKeepTime(int) const override { return 3.0f; }
    int PickWeaponBuffParticleID() const override { return 117; }
    std::optional<SkillLook> Skill(int skillID) const override {
        auto it = skills.find(skillID);
        return it != skills.end() ? std::optional<SkillLook>(it->second) : std::nullopt;
    }
    std::optional<SummonedRow> Summoned(int summonedID) const override {
        auto it = summoned.find(summonedID);
        return it != summoned.end() ? std::optional<SummonedRow>(it->second) : std::nullopt;
    }
    int WeaponType(int gunID) const override {
        return weaponTypes.contains(gunID) ? weaponTypes.at(gunID) : 0;
    }
    int GunSummonedID(int gunID) const override {
        return gunSummoned.contains(gunID) ? gunSummoned.at(gunID) : 0;
    }
    // Gun g fires effect g·10 + 1 and throws shell g·10 + 2; it leaves no decal.
    std::vector<int> GunFireEffects(int gunID) const override { return {gunID * 10 + 1, gunID * 10 + 2, 0}; }

    // Skill s shows "skill/<s>" unless listed otherwise.
    std::map<int, SkillLook> skills;
    std::map<int, SummonedRow> summoned;
    std::map<int, int> weaponTypes;
    std::map<int, int> gunSummoned;
};

// Groups wait until the test answers them; an answer gives every asked path that `assets` has.
class FakePlayerResources final : public IPlayerResourceLoader {
public:
    void LoadGroup(std::vector<std::string> paths, std::function<void(PlayerResources)> done) override {
        pending.emplace_back(std::move(paths), std::move(done));
    }
    void AnswerAll() {
        auto answers = std::move(pending);
        pending.clear();
        for (auto& [paths, done] : answers) {
            PlayerResources found;
            for (const auto& path : paths) {
                if (auto it = assets.find(path); it != assets.end()) {
                    found[path] = it->second;
                }
            }
            done(found);
        }
    }
    // A template with a legacy clip animation, as gun models come.
    void AddGun(int gunID) {
        const std::string base = "gun/" + std::to_string(gunID);
        engine::GameObject& model = engine::GameObject::CreateTemplate(base);
        model.AddComponent<engine::animation::Animation>();
        assets[base].prefab = model.GetHandle();
        auto clip = std::make_shared<engine::animation::AnimationClip>();
        assets[base + "/reload"].clip = clip;
        assets[base + "/fire"].clip = clip;
    }

    std::map<std::string, PlayerAsset> assets;
    std::vector<std::pair<std::vector<std::string>, std::function<void(PlayerResources)>>> pending;
};

class PlayerValuesRegistry final : public data::IPlayerDataRegistry {
public:
    std::shared_ptr<PlayerData> Add(int id, data::ECamp camp, bool main = false) {
        auto values = std::make_shared<PlayerData>(kestrow::testing::CurrentContext(), id, camp, main, 0);
        values->SetIsAlive(true);
        values->SetMaxHP(1000);
        values->SetHp(1000);
        players[id] = values;
        if (main) {
            mainId = id;
        }
        return values;
    }
    data::PlayerDataFace* GetPlayerData(int id) const override {
        auto it = players.find(id);
        return it != players.end() ? it->second.get() : nullptr;
    }
    std::shared_ptr<data::PlayerDataFace> SharePlayerData(int id) const override {
        auto it = players.find(id);
        return it != players.end() ? it->second : nullptr;
    }
    data::PlayerDataFace* mainPlayerData() const override {
        return mainId ? GetPlayerData(*mainId) : nullptr;
    }
    void RemovePlayerData(int id) override { players.erase(id); }
    void ClearAllButMain() override {}

    std::map<int, std::shared_ptr<PlayerData>> players;
    std::optional<int> mainId;
};

// A carried gun's record (the gun needs a gun row: PlayerFixture has 101-103, 205 and 300).
inline TGunInfo Gun(int id, int magazine = 0, int bag = 0, int promote = 1) {
    TGunInfo info;
    info.gunID = id;
    info.bulletNumInMagazine = magazine;
    info.bulletNumInBag = bag;
    info.promote = promote;
    info.magazineCapacity = 30;
    info.fireRate = 10;
    return info;
}

// Builds nobody: the fixture makes its players itself and puts them in its world.
class NoPlayerFactory final : public IPlayerFactory {
public:
    void LoadTemplate(std::function<void(bool)> loaded) override { loaded(false); }
    void Build(const data::PlayerDataFace&, std::function<void(engine::Handle<PlayerEntity>)>) override {}
};

class PlayerFixture {
public:
    // Screen points are world points.
    class FlatCamera final : public IPlayerCamera {
    public:
        std::optional<engine::Vector3> Position() const override { return std::nullopt; }
        engine::Vector3 WorldToScreen(const engine::Vector3& point) const override { return point; }
    };
    // Records what is played, preloaded and drawn; the effects of `particles` are copied out.
    class RecordingEffects final : public IPlayerEffects {
    public:
        explicit RecordingEffects(PlayerFixture& f) : m_f(f) {}
        void Play(const PlayerEffectRequest& effect) const override {
            m_f.effects.push_back(effect.id);
            m_f.played.push_back(effect);
            if (auto it = m_f.particles.find(effect.id); it != m_f.particles.end() && effect.onPlayed) {
                effect.onPlayed(&engine::Object::Instantiate(*it->second));
            }
        }
        void Get(int id, std::function<void(engine::GameObject*)> done) const override {
            ++m_f.particleRequests;
            if (auto it = m_f.particles.find(id); it != m_f.particles.end()) {
                done(&engine::Object::Instantiate(*it->second));
            }
        }
        void Preload(int effectID) const override { m_f.preloaded.push_back(effectID); }
        void BulletTrail(const engine::Vector3& from, const engine::Vector3& to, bool) const override {
            m_f.trails.emplace_back(from, to);
        }
        void InitSniperWarning(engine::GameObject&, const engine::Vector3& from, const engine::Vector3& to,
                               float, bool enemy) const override {
            m_f.warnings.emplace_back(from, to);
            m_f.enemyWarnings.push_back(enemy);
        }

    private:
        PlayerFixture& m_f;
    };

    // `constants`: rows of the constant table the client's player services read when made.
    explicit PlayerFixture(std::string_view constants = {}) {
        if (!constants.empty()) {
            data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst,
                                                                 constants);
        }
        data::testing::DataFixture::LoadBattleGuns(
            R"({"id": 101, "maxBulletsCount": 120}, {"id": 102}, {"id": 103}, {"id": 205}, {"id": 300})");
        BattleSceneServices scene;
        scene.playerFactory = std::make_unique<NoPlayerFactory>();
        scene.playerData = registry;
        ownWorld = std::make_shared<BattleSceneProxy>(std::move(scene));
        world = ownWorld.get();
        // The client's own player services over the fixture's values, content, display, effects
        // and battle; players find one another in `world`.
        auto made = app::MakePlayerServices(kestrow::testing::CurrentContext(), {.battle = battle->Handle()},
                                            [this]() -> BattleSceneProxy* { return world; });
        made->playerData = registry;
        made->resources = resources;
        made->tables = tables;
        made->makeDisplay = [this](IBattlePlayer& player, const PlayerResources&) {
            auto display = std::make_unique<RecordingDisplay>();
            displays[player.data ? player.data->id : -1] = display.get();
            return display;
        };
        made->camera = std::make_shared<FlatCamera>();
        made->effects = std::make_shared<RecordingEffects>(*this);
        made->highlightFriendColor = engine::Color(0, 1, 0, 1);
        made->highlightEnemyColor = engine::Color(1, 0, 0, 1);
        services = made;
        setup = made;
    }

    // A remote player (the local player's entity is the base one) made to the end of its creation.
    template <class T = NetPlayerCtrl>
    T& Make(int id, data::ECamp camp, bool main = false) {
        if (registry->players.find(id) == registry->players.end()) {
            registry->Add(id, camp, main);
        }
        auto& player = engine::GameObject::Create("Player" + std::to_string(id)).AddComponent<T>(services);
        player.Instantiate(id, nullptr);
        resources->AnswerAll();
        entities[id] = engine::Handle<PlayerCtrlBase>(&player);
        world->AddPlayer(id, &player);
        return player;
    }
    PlayerData& values(int id) { return *registry->players.at(id); }
    RecordingDisplay& display(int id) { return *displays.at(id); }

    data::testing::DataFixture fixture;
    std::shared_ptr<PlayerValuesRegistry> registry = std::make_shared<PlayerValuesRegistry>();
    std::shared_ptr<FakePlayerResources> resources = std::make_shared<FakePlayerResources>();
    std::shared_ptr<FakePlayerTables> tables = std::make_shared<FakePlayerTables>();
    // The world the fixture's players are put in; a test with a world of its own may point this
    // at it before it makes its players.
    std::shared_ptr<BattleSceneProxy> ownWorld;
    BattleSceneProxy* world = nullptr;
    std::shared_ptr<const PlayerServices> services;
    // The same services, for a test to change before it makes its players.
    std::shared_ptr<PlayerServices> setup;
    std::map<int, engine::Handle<PlayerCtrlBase>> entities;
    std::vector<int> effects;
    // The same effects with where they were asked to play.
    std::vector<PlayerEffectRequest> played;
    std::vector<int> preloaded;
    std::vector<std::pair<engine::Vector3, engine::Vector3>> trails;
    std::vector<std::pair<engine::Vector3, engine::Vector3>> warnings;
    // Per warning line: drawn in the enemy colours.
    std::vector<bool> enemyWarnings;
    std::map<int, RecordingDisplay*> displays;
    // Effect templates by id: an id without one is not loaded.
    std::map<int, engine::GameObject*> particles;
    int particleRequests = 0;
    float serverTime = 0;
    std::shared_ptr<TestBattleClock> clockEdge = [this] {
        auto made = std::make_shared<TestBattleClock>(
            serverTime, app::MakeClientBattleClock(kestrow::testing::CurrentContext()));
        made->playerDelay = 0.0f;
        return made;
    }();
    std::unique_ptr<BattleContext> battle =
        app::MakeBattleContext(kestrow::testing::CurrentContext(), clockEdge);
    // Its replay plays as the test says (Play, Stop).
    BattleSession session{*battle};
};

}  // namespace kestrow::battle::testing
