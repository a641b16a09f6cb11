/*
 * Implements three battle data interfaces in plain memory, so code under test runs against state
 * that a test sets and reads directly. Time stands still until the test writes `now`. The registry
 * owns its players through shared pointers but answers its interface with raw ones, and `mainId`
 * is its only record of which player is the main one.
 */
#pragma once

// Doubles of the battle clock, the battle selection and the players' data registry.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/battle/BattleRoomFaces.h"
#include "data/battle/PlayerDataFace.h"

namespace kestrow::data::testing {

// Elapsed and remaining time follow the `now` it is given.
class FakeTimeData final : public BattleTimeData {
public:
    // Leaves `now` and `ended` as they were, so a second Init does not reopen an ended battle.
    void Init(float beginTime, float endTime, bool isGameStarted) override {
        begin = beginTime;
        end = endTime;
        started = isGameStarted;
        ++inits;
    }
    bool isBattleEnd() const override { return ended; }
    void SetIsBattleEnd(bool value) override { ended = value; }
    float elapse() const override { return now - begin; }
    // Stops at zero, while elapse has no limit: with begin 10 and end 70, a `now` of 80 gives 70
    // elapsed and 0 remaining.
    float remain() const override { return end > now ? end - now : 0.0f; }

    float now = 0;
    float begin = 0;
    float end = 0;
    bool started = false;
    bool ended = false;
    int inits = 0;
};

class FakeSelection final : public IBattleSelection {
public:
    EGameMode gameMode() const override { return mode; }
    std::shared_ptr<const TableRoomRule> tableRoomRule() const override { return rule; }
    // Resets the mode alone; the rule stays readable after a Clear.
    void Clear() override { mode = EGameMode::None; }

    EGameMode mode = EGameMode::None;
    std::shared_ptr<TableRoomRule> rule = std::make_shared<TableRoomRule>();
};

class FakePlayerData final : public PlayerDataFace {
public:
    FakePlayerData(int playerId, ECamp side, bool main = false) : m_camp(side), m_main(main) {
        id = playerId;
    }
    ECamp camp() const override { return m_camp; }
    void SetCamp(ECamp value) override { m_camp = value; }
    bool isMain() const override { return m_main; }
    bool isRobot() const override { return m_robot; }
    void SetIsRobot(bool value) override { m_robot = value; }
    const std::string& name() const override { return m_name; }
    void SetName(std::string value) override { m_name = std::move(value); }

private:
    ECamp m_camp;
    bool m_main;
    bool m_robot = false;
    std::string m_name;
};

class FakePlayerRegistry final : public IPlayerDataRegistry {
public:
    // Adding an id again replaces its entry, while a pointer returned earlier keeps the old object
    // alive outside the registry.
    std::shared_ptr<FakePlayerData> Add(int id, ECamp camp, bool main = false) {
        auto data = std::make_shared<FakePlayerData>(id, camp, main);
        players[id] = data;
        if (main) {
            mainId = id;
        }
        return data;
    }
    PlayerDataFace* GetPlayerData(int id) const override {
        auto it = players.find(id);
        return it != players.end() ? it->second.get() : nullptr;
    }
    // Null before a main player is added and also after its removal, because RemovePlayerData
    // keeps `mainId`.
    PlayerDataFace* mainPlayerData() const override { return mainId ? GetPlayerData(*mainId) : nullptr; }
    void RemovePlayerData(int id) override { players.erase(id); }
    void ClearAllButMain() override {
        // Without a main id every entry goes.
        std::erase_if(players, [this](const auto& entry) { return !mainId || entry.first != *mainId; });
    }
    std::shared_ptr<FakePlayerData> Shared(int id) const {
        auto it = players.find(id);
        return it != players.end() ? it->second : nullptr;
    }

    std::map<int, std::shared_ptr<FakePlayerData>> players;
    std::optional<int> mainId;
};

}  // namespace kestrow::data::testing
