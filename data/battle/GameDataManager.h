#pragma once
// Every player's battle data by player id, with the local player's data and its two ids (the
// hall uid and the battle room id). One per registry, for the whole run; the local player's data
// survives battles.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/battle/BattleServices.h"
#include "data/battle/PlayerData.h"
#include "data/battle/PlayerDataFace.h"
#include "framework/registry/Context.h"
#include "framework/util/Singleton.h"

namespace kestrow::data {

class GameDataManager final : public framework::Singleton<GameDataManager>,
                              public IPlayerDataRegistry,
                              public IBattlePlayerRegistry,
                              public std::enable_shared_from_this<GameDataManager> {
public:
    // Makes `registry`'s instance and sets it as that registry's battle player-data faces.
    static GameDataManager& Start(framework::RegistryBase& registry);

    void Init() {}
    // Keeps its registry's context, which the player data it makes read and announce to.
    void OnAdded(framework::RegistryBase& registry);
    // An id already present keeps its stored object, which copies the new values.
    void AddPlayerData(std::int64_t guid, std::shared_ptr<PlayerData> playerData);
    void RemovePlayerData(std::int64_t guid);
    // A new data's id stays 0 until the caller sets it.
    PlayerData& CreateAndGetPlayerData(std::int64_t guid);
    PlayerData* GetPlayerData(std::int64_t guid) const;
    // For the entities, which share their data.
    std::shared_ptr<PlayerData> SharedPlayerData(std::int64_t guid) const;
    std::size_t GetPlayerCount() const { return m_playerDataDict.size(); }
    std::vector<PlayerData*> GetAllPlayerData() const;
    void ClearAllPlayerData(bool clearMainPlayerData);

    // The hall snapshot made the account known: a new local data under id 0, invincible, replaces
    // the previous one.
    void SetMainPlayerFromHall(std::int64_t hallUID, std::string name);
    // The room join gave the local player its room id: its entry moves there.
    void MoveMainPlayerTo(std::int32_t battleId);

    std::int64_t mainPlayerBattleUID = 0;
    std::int64_t mainPlayerHallUIDValue = 0;
    const std::shared_ptr<PlayerData>& mainPlayer() const { return m_mainPlayerData; }

    // --- the faces ---
    PlayerData* GetPlayerData(int id) const override { return GetPlayerData(static_cast<std::int64_t>(id)); }
    std::shared_ptr<PlayerDataFace> SharePlayerData(int id) const override {
        return SharedPlayerData(static_cast<std::int64_t>(id));
    }
    PlayerData* mainPlayerData() const override { return m_mainPlayerData.get(); }
    void RemovePlayerData(int id) override { RemovePlayerData(static_cast<std::int64_t>(id)); }
    void ClearAllButMain() override { ClearAllPlayerData(false); }
    std::int64_t mainPlayerHallUID() const override { return mainPlayerHallUIDValue; }

private:
    framework::Context m_context;
    std::shared_ptr<PlayerData> m_mainPlayerData;
    std::map<std::int64_t, std::shared_ptr<PlayerData>> m_playerDataDict;
};

}  // namespace kestrow::data
