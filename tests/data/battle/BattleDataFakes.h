/*
 * Lets battle data tests run on a time they set by hand, a rule table of one row and players held
 * in a plain map. The clock feeds the game timer and the timer feeds the battle time, so setting
 * the clock moves the battle time too. The registry shares ownership of its players with the test
 * and remembers the main one by id. Its look-ups return null for an id it does not hold.
 */
#pragma once

// A manual battle clock, a room rule choice and doubles of the players' data registry.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/battle/BattleModes.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/PlayerDataFace.h"
#include "engine/Clock.h"
#include "net/clock/GameTimer.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data::testing {

// A battle clock on a manual clock the test sets; before a sync the server time is the clock's.
struct ManualBattleClock {
    // The initialisers run in declaration order and each later one uses the member above it, so
    // the order of these three must stay.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<net::GameTimer> timer = std::make_shared<net::GameTimer>(clock);
    std::shared_ptr<BattleTimeData> time = std::make_shared<BattleTimeData>(timer);
};

// Chooses `mode` on map 1 in `selection`, whose room rule becomes the only row of the table: that
// mode's, with the JSON members `fields`.
inline void SelectRoomRule(BattleSelection& selection, EGameMode mode, std::string_view fields = {}) {
    const std::string modeId = std::to_string(static_cast<int>(mode));
    // The table has to be loaded before the selection looks for its rule. `fields` is written
    // without braces or a leading comma, as in "nameID": "X"; the comma is added here when there
    // is something to separate.
    DataFixture::Load<config::TableRoomRule>(columns::kTableRoomRule,
                                             std::string(R"({"id": 1, "mapID": 1, "modeID": )") + modeId +
                                                 (fields.empty() ? "" : ", ") + std::string(fields) + "}");
    selection.SetData(ECompetition::Normal, mode, 1);
    selection.Refresh();
}

class FakePlayerData final : public PlayerDataFace {
public:
    FakePlayerData(int playerId, ECamp side, bool main = false) : m_camp(side), m_main(main) {
        // id belongs to the base class, so it cannot be set in the initialiser list.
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
    std::shared_ptr<FakePlayerData> Add(int id, ECamp camp, bool main = false) {
        auto data = std::make_shared<FakePlayerData>(id, camp, main);
        // Adding an id a second time replaces its player. The last player added as main is the
        // main one.
        players[id] = data;
        if (main) {
            mainId = id;
        }
        return data;
    }
    // The pointer is borrowed: it stays valid while the registry or another holder of the shared
    // pointer keeps the player.
    PlayerDataFace* GetPlayerData(int id) const override {
        auto it = players.find(id);
        return it != players.end() ? it->second.get() : nullptr;
    }
    std::shared_ptr<PlayerDataFace> SharePlayerData(int id) const override { return Shared(id); }
    // mainId outlives the removal of the main player; the look-up then finds nothing and returns
    // null.
    PlayerDataFace* mainPlayerData() const override { return mainId ? GetPlayerData(*mainId) : nullptr; }
    void RemovePlayerData(int id) override { players.erase(id); }
    void ClearAllButMain() override {
        // Without a main id this removes every player.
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
