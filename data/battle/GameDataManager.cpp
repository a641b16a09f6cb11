/*
 * Maps ids to shared player data and holds the local player's object through a second pointer,
 * which lets it outlive a clearing of the map. SetMainPlayerFromHall files that object under id 0,
 * and MoveMainPlayerTo files the same object under its room id later. Player data made here takes
 * the context stored by OnAdded, so the manager has to be added to its registry first.
 */
#include "data/battle/GameDataManager.h"

#include "app/base/FaceSlot.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::data {

void GameDataManager::OnAdded(framework::RegistryBase& registry) {
    // A registry that is not a GameFacade leaves the context as default constructed.
    if (auto* facade = dynamic_cast<framework::GameFacade*>(&registry)) {
        m_context = facade->context();
    }
}

GameDataManager& GameDataManager::Start(framework::RegistryBase& registry) {
    GameDataManager& manager = CreateIn(registry);
    app::SetFace<const IBattlePlayerRegistry>(&registry, manager.shared_from_this());
    return manager;
}

void GameDataManager::AddPlayerData(std::int64_t guid, std::shared_ptr<PlayerData> playerData) {
    if (!playerData) {
        return;
    }
    auto it = m_playerDataDict.find(guid);
    if (it != m_playerDataDict.end()) {
        // Copying into the stored object keeps pointers handed out earlier on the current values;
        // the object passed in is not kept.
        it->second->CopyDataForm(*playerData);
        return;
    }
    m_playerDataDict.emplace(guid, std::move(playerData));
}

void GameDataManager::RemovePlayerData(std::int64_t guid) {
    m_playerDataDict.erase(guid);
}

PlayerData& GameDataManager::CreateAndGetPlayerData(std::int64_t guid) {
    // Indexing inserts a null entry for a new id, which is filled at once so that readers of the
    // map find no null.
    auto& slot = m_playerDataDict[guid];
    if (!slot) {
        slot = std::make_shared<PlayerData>(m_context);
    }
    return *slot;
}

// The raw pointer lasts only while some owner keeps the data; SharedPlayerData is for holding it
// longer.
PlayerData* GameDataManager::GetPlayerData(std::int64_t guid) const {
    auto it = m_playerDataDict.find(guid);
    return it != m_playerDataDict.end() ? it->second.get() : nullptr;
}

std::shared_ptr<PlayerData> GameDataManager::SharedPlayerData(std::int64_t guid) const {
    auto it = m_playerDataDict.find(guid);
    return it != m_playerDataDict.end() ? it->second : nullptr;
}

std::vector<PlayerData*> GameDataManager::GetAllPlayerData() const {
    std::vector<PlayerData*> all;
    all.reserve(m_playerDataDict.size());
    for (const auto& [guid, data] : m_playerDataDict) {
        all.push_back(data.get());
    }
    return all;
}

void GameDataManager::ClearAllPlayerData(bool clearMainPlayerData) {
    // The local player's entry goes too, even when its object is kept, so lookups by id miss it
    // until MoveMainPlayerTo enters it again.
    m_playerDataDict.clear();
    if (clearMainPlayerData) {
        m_mainPlayerData.reset();
    }
}

void GameDataManager::SetMainPlayerFromHall(std::int64_t hallUID, std::string name) {
    mainPlayerHallUIDValue = hallUID;
    auto data = std::make_shared<PlayerData>(m_context, 0, ECamp::NoTeam, true, 0);
    data->SetName(std::move(name));
    data->playerState = EPlayerState::invincible;
    if (m_mainPlayerData) {
        // The old object may sit under a room id by now, so its own id is the key to remove, not
        // 0.
        RemovePlayerData(static_cast<std::int64_t>(m_mainPlayerData->id));
    }
    m_playerDataDict[0] = data;
    m_mainPlayerData = std::move(data);
}

void GameDataManager::MoveMainPlayerTo(std::int32_t battleId) {
    if (!m_mainPlayerData) {
        return;
    }
    // Taken before the id is overwritten, since it is the key of the old entry. Moving from 0 to 7
    // erases entry 0 and fills entry 7, replacing whatever was stored there.
    const std::int64_t previous = m_mainPlayerData->id;
    m_mainPlayerData->id = battleId;
    mainPlayerBattleUID = battleId;
    // Only the local data's own entry moves; a different object under the old id stays.
    if (auto it = m_playerDataDict.find(previous);
        it != m_playerDataDict.end() && it->second == m_mainPlayerData) {
        m_playerDataDict.erase(it);
    }
    m_playerDataDict[battleId] = m_mainPlayerData;
}

}  // namespace kestrow::data
