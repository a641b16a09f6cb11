/*
 * Lets a test decide what the battle world receives and see which calls it made. FakePlayerFactory
 * holds its callbacks back until the test answers them, and AnswerAll then creates players through
 * MakePlayer with data from the shared registry. FakeAssets instead answers inside the request
 * itself from its maps, so a test fills those first.
 */
#pragma once

// Doubles of what the battle world is handed: players, their factory, the asset loader.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/session/BattleAssets.h"
#include "battle/session/PlayerEntity.h"
#include "engine/GameObject.h"
#include "tests/data/battle/BattleDataFakes.h"

namespace kestrow::battle::testing {

using data::testing::FakePlayerRegistry;

class FakePlayer final : public PlayerEntity {
public:
    void InitData() override { ++inits; }
    void ResetForBattleEnd() override { ++resets; }
    void OnUpdate() override {
        ++updates;
        // The call is counted before the throw, so a failing player still shows that it was
        // updated.
        if (throwOnUpdate) {
            throw std::runtime_error("broken player");
        }
    }
    void OnFixedUpdate() override { ++fixedUpdates; }
    void OnLateUpdate() override { ++lateUpdates; }
    void UpdateNetMove(float) override { ++netMoves; }
    // Keeps the latest state rather than a count, so repeated freezes look like one.
    void FreezeMotion(bool isFreezed) override { frozen = isFreezed; }
    void DisplayInBattleEndView() override { ++endViews; }

    int inits = 0;
    int resets = 0;
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    int netMoves = 0;
    bool throwOnUpdate = false;
    bool frozen = false;
    int endViews = 0;
};

// A player entity on a new object, with the registry's data for its id.
inline FakePlayer& MakePlayer(FakePlayerRegistry& players, int id) {
    auto& player = engine::GameObject::Create("Player" + std::to_string(id)).AddComponent<FakePlayer>();
    // Set after AddComponent returns, so the data isn't there yet while the component is being
    // added.
    player.data = players.Shared(id);
    return player;
}

// Template loads and builds wait until the test answers them.
class FakePlayerFactory final : public IPlayerFactory {
public:
    explicit FakePlayerFactory(std::shared_ptr<FakePlayerRegistry> players) : m_players(std::move(players)) {}

    void LoadTemplate(std::function<void(bool)> loaded) override {
        templateLoads.push_back(std::move(loaded));
    }
    void Build(const data::PlayerDataFace& data,
               std::function<void(engine::Handle<PlayerEntity>)> done) override {
        // Keeps the id alone, so the queue doesn't depend on data living until the answer; the
        // registry is asked again then.
        builds.emplace_back(data.id, std::move(done));
    }

    // Answers every pending template load, then every build.
    void AnswerAll(bool templateArrives = true) {
        // The queue is emptied before any callback runs, because a callback may ask for another
        // load and grow the vector being walked. Such a load waits for the next AnswerAll.
        auto loads = std::move(templateLoads);
        templateLoads.clear();
        for (auto& load : loads) {
            load(templateArrives);
        }
        // Taken only after the loads are answered, so a build requested by a template callback is
        // answered in this same call.
        auto pending = std::move(builds);
        builds.clear();
        for (auto& [id, done] : pending) {
            done(engine::Handle<PlayerEntity>(&MakePlayer(*m_players, id)));
        }
    }

    std::vector<std::function<void(bool)>> templateLoads;
    std::vector<std::pair<int, std::function<void(engine::Handle<PlayerEntity>)>>> builds;

private:
    std::shared_ptr<FakePlayerRegistry> m_players;
};

// Texts and templates by path, answered at once; every unload is recorded.
class FakeAssets final : public IBattleAssets {
public:
    void LoadText(std::string_view path, std::function<void(std::optional<std::string_view>)> done) override {
        auto it = texts.find(std::string(path));
        // The view points into the map's own string, so it holds only while that entry stays
        // unchanged.
        done(it != texts.end() ? std::optional<std::string_view>(it->second) : std::nullopt);
    }
    void Unload(std::string_view path) override { unloaded.emplace_back(path); }
    void LoadTemplate(std::string_view path,
                      std::function<void(engine::Handle<engine::GameObject>)> done) override {
        ++templateRequests;
        auto it = templates.find(std::string(path));
        // An unknown path still gets its answer, with an empty handle.
        done(it != templates.end() ? it->second : engine::Handle<engine::GameObject>());
    }
    void LoadTemplates(const std::vector<std::string>& paths,
                       std::function<void(const Templates&)> done) override {
        // Paths without a template are left out of the result rather than given empty handles, and
        // these batches don't add to templateRequests.
        Templates found;
        for (const auto& path : paths) {
            if (auto it = templates.find(path); it != templates.end()) {
                found.emplace(path, it->second);
            }
        }
        done(found);
    }
    // A template object (outside every scene) under the path.
    engine::GameObject& AddTemplate(const std::string& path) {
        engine::GameObject& object = engine::GameObject::CreateTemplate(path);
        // Adding the same path again redirects it to the new object.
        templates[path] = object.GetHandle();
        return object;
    }

    std::map<std::string, std::string> texts;
    std::map<std::string, engine::Handle<engine::GameObject>> templates;
    // In call order, repeats included. Unloading leaves the maps alone, so a later load of the
    // path still succeeds.
    std::vector<std::string> unloaded;
    int templateRequests = 0;
};

}  // namespace kestrow::battle::testing
