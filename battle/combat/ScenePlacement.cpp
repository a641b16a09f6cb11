/*
 * Connects the placement previews and the grenade throw line to a battle. The world comes as a
 * function that is called again whenever a player is needed, so a missing world gives an empty
 * answer and a later one is picked up without rebuilding anything. SceneTrackLineMaker shares one
 * SceneTrackLineWorld among its lines, while MakeSceneAssistShadows packs the same links into
 * callbacks. Both get their models through InstantiateBattleTemplate.
 */
#include "battle/combat/ScenePlacement.h"

#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerLooks.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace kestrow::battle {

namespace {

// The function may be empty, and so may its answer; both give null.
IBattlePlayer* ScenePlacementMainPlayer(const std::function<BattleSceneProxy*()>& world) {
    BattleSceneProxy* live = world ? world() : nullptr;
    return live != nullptr ? AsBattlePlayer(live->mainPlayer()) : nullptr;
}

// What a throw line can ask of the battle. It keeps the links and no world pointer, so nothing
// here goes stale when the world changes.
class SceneTrackLineWorld final : public ITrackLineWorld {
public:
    explicit SceneTrackLineWorld(ScenePlacementLinks links) : m_links(std::move(links)) {}

    // A player without a display object counts as having no body. In that case squat is not
    // written and keeps the caller's value.
    const engine::Transform* LocalPlayerBody(bool& squat) const override {
        IBattlePlayer* player = ScenePlacementMainPlayer(m_links.world);
        if (player == nullptr || player->playerDisplayObject() == nullptr) {
            return nullptr;
        }
        squat = player->isSquat();
        return &player->transform();
    }
    engine::Camera* MainCamera() const override { return engine::Camera::main(); }
    // Visits living players whose camp differs from the local player's. That comparison needs the
    // local player's data, so until it exists nobody is visited.
    void ForEachEnemy(const std::function<void(int, const engine::Vector3&)>& visit) const override {
        BattleSceneProxy* world = m_links.world ? m_links.world() : nullptr;
        IBattlePlayer* self = ScenePlacementMainPlayer(m_links.world);
        if (world == nullptr || self == nullptr || !self->data) {
            return;
        }
        // A handle whose entity is gone gives null and is skipped, as is a player without data.
        for (const auto& handle : world->GetOthers()) {
            const PlayerEntity* player = handle.Get();
            if (player != nullptr && player->data && player->data->isAlive() &&
                player->data->camp() != self->data->camp()) {
                visit(player->data->id, player->GetPosition());
            }
        }
    }
    bool HasPlayer(int playerID) const override {
        BattleSceneProxy* world = m_links.world ? m_links.world() : nullptr;
        return world != nullptr && world->GetPlayer(playerID) != nullptr;
    }
    // The player may have left the battle since the id was noted; the call then does nothing.
    void ShowCaution(int playerID, bool show) override {
        BattleSceneProxy* world = m_links.world ? m_links.world() : nullptr;
        if (auto* player = world != nullptr ? AsBattlePlayer(world->GetPlayer(playerID)) : nullptr) {
            player->looks().ShowGrenadeCautionEffect(show);
        }
    }
    // Without assets the caller still gets its answer, a null object, before this returns.
    void LoadTemplate(const std::string& path, std::function<void(engine::GameObject*)> done) override {
        if (m_links.assets == nullptr) {
            done(nullptr);
            return;
        }
        InstantiateBattleTemplate(*m_links.assets, path, std::move(done));
    }

private:
    ScenePlacementLinks m_links;
};

// The line's object for as long as the machine that asked for it keeps it.
class OwnedTrackLine final : public IGrenadeTrackLine {
public:
    // Line and object are held by handle because the scene may destroy them first. After that the
    // commands do nothing, and the queries answer false or the zero position.
    explicit OwnedTrackLine(GrenadeTrackLine& line) : m_line(&line), m_object(&line.gameObject()) {}
    // Destroys the whole game object and not just the line component, unless it is already gone.
    ~OwnedTrackLine() override {
        if (engine::GameObject* object = m_object.Get()) {
            engine::Object::Destroy(object);
        }
    }
    void SetTableData(const SummonedRow& row) override {
        if (auto* line = m_line.Get()) {
            line->SetTableData(row);
        }
    }
    void SetStart(bool start) override {
        if (auto* line = m_line.Get()) {
            line->SetStart(start);
        }
    }
    void HideTrackLine(float delay) override {
        if (auto* line = m_line.Get()) {
            line->HideTrackLine(delay);
        }
    }
    bool isStart() const override { return m_line.Get() != nullptr && m_line.Get()->isStart(); }
    bool isInited() const override { return m_line.Get() != nullptr && m_line.Get()->isInited(); }
    engine::Vector3 landPosition() const override {
        return m_line.Get() != nullptr ? m_line.Get()->landPosition() : engine::Vector3::zero();
    }

private:
    engine::Handle<GrenadeTrackLine> m_line;
    engine::Handle<engine::GameObject> m_object;
};

class SceneTrackLineMaker final : public IGrenadeTrackLineMaker {
public:
    explicit SceneTrackLineMaker(ScenePlacementLinks links)
        : m_world(std::make_shared<SceneTrackLineWorld>(std::move(links))) {}
    std::unique_ptr<IGrenadeTrackLine> Make() override {
        // Each call makes a new scene object. The returned wrapper owns it, so dropping the
        // pointer destroys the line.
        auto& line = engine::GameObject::Create("TrackLine").AddComponent<GrenadeTrackLine>();
        line.SetWorld(m_world);
        return std::make_unique<OwnedTrackLine>(line);
    }

private:
    std::shared_ptr<SceneTrackLineWorld> m_world;
};

}  // namespace

void InstantiateBattleTemplate(IBattleAssets& assets, const std::string& path,
                               std::function<void(engine::GameObject*)> done) {
    // The callback takes done with it, since the load may finish after this function has returned.
    assets.LoadTemplate(path, [done = std::move(done)](engine::Handle<engine::GameObject> templ) {
        // A template destroyed in the meantime reads as null and is answered like a failed load.
        engine::GameObject* original = templ.Get();
        if (original == nullptr) {
            done(nullptr);
            return;
        }
        // The caller gets a copy, so moving or changing it leaves the loaded template as it was.
        // The copy is switched on before done sees it.
        engine::GameObject& made = engine::Object::Instantiate(*original);
        made.SetActive(true);
        done(&made);
    });
}

std::shared_ptr<IAssistShadowMaker> MakeSceneAssistShadows(const ScenePlacementLinks& links) {
    auto services = std::make_shared<AssistShadowServices>();
    // Captures the world function by value, because links is a reference that may be gone when the
    // callback runs.
    services->localPlayer = [world = links.world]() -> std::optional<PlacementPlayer> {
        IBattlePlayer* player = ScenePlacementMainPlayer(world);
        if (player == nullptr) {
            return std::nullopt;
        }
        PlacementPlayer placement;
        placement.body = &player->transform();
        placement.squat = player->isSquat();
        // A player without data counts as not dead.
        placement.dead = player->data && !player->data->isAlive();
        placement.headPosition = player->GetHeadPosition();
        const IPlayerDisplayObject* display = player->playerDisplayObject();
        // Without a display object or a hand node the head position is used: a head at height 1.7
        // puts the hand at 1.7 too.
        const engine::Transform* hand = display != nullptr ? display->rig().RightHandNode() : nullptr;
        placement.rightHandPosition = hand != nullptr ? hand->position() : placement.headPosition;
        return placement;
    };
    services->crosshairRay = links.crosshairRay;
    services->navigation = links.navigation;
    services->friendRobotColor = links.friendRobotColor;
    // The captured shared pointer keeps the assets alive for as long as the callback exists.
    services->loadTemplate = [assets = links.assets](const std::string& path,
                                                     std::function<void(engine::GameObject*)> done) {
        if (assets == nullptr) {
            done(nullptr);
            return;
        }
        InstantiateBattleTemplate(*assets, path, std::move(done));
    };
    return std::make_shared<AssistShadowMaker>(std::move(services));
}

std::shared_ptr<IGrenadeTrackLineMaker> MakeSceneGrenadeTrackLines(const ScenePlacementLinks& links) {
    return std::make_shared<SceneTrackLineMaker>(links);
}

}  // namespace kestrow::battle
