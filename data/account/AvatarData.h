#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/ui/UITables.h"
#include "data/season/SeasonLevelData.h"
#include "protocol/MessageNamespace.h"

namespace com::vantrell::kestrow::protocol::gameserver {
class LookUpPlayerInfoReply;
}

namespace kestrow::data {

// One avatar the account owns.
class AvatarItemData {
public:
    void SetData(std::int32_t id);

    std::int32_t id() const { return m_id; }
    const app::TableAvatar::RowPtr& table() const { return m_table; }
    // The row's image, empty without a row.
    std::string icon() const { return m_table ? m_table->image : std::string(); }

private:
    std::int32_t m_id = 0;
    app::TableAvatar::RowPtr m_table;
};

// The avatars the account owns and the one it shows.
class AvatarData {
public:
    void SetData(std::span<const std::int32_t> ids);
    // No check that the id is owned.
    void SetSelectAvatar(std::int32_t id) { m_selectedID = id; }

    const std::vector<AvatarItemData>& items() const { return m_items; }
    std::int32_t selectedID() const { return m_selectedID; }
    void selectedID(std::int32_t id) { m_selectedID = id; }

    // The first item of that id, or null. Valid until the next SetData.
    const AvatarItemData* GetAvatar(std::int32_t id) const;
    const AvatarItemData* selectedAvatar() const { return GetAvatar(m_selectedID); }
    // Every item, the selected one first and the rest by id. Valid until the next SetData.
    std::vector<const AvatarItemData*> sortedItems() const;

private:
    std::vector<AvatarItemData> m_items;
    std::int32_t m_selectedID = 0;
};

// The profile of a looked-up player (another one, or the account itself).
class LookUpPlayerData {
public:
    void SetData(const message::LookUpPlayerInfoReply& msg, std::string gsAddress);

    std::string avatarIcon() const;
    bool isMainPlayer() const;

    std::int64_t playerUID = 0;
    std::string name;
    std::string gameServerAddress;
    std::int32_t avatarID = 0;
    std::int32_t rank = 0;
    float winRate = 0.0f;
    std::int32_t winNum = 0;
    std::int32_t killNum = 0;
    std::int32_t totalBattleNum = 0;
    std::int32_t mvpNum = 0;
    std::int32_t tripleKillNum = 0;
    std::int32_t quadraKillNum = 0;
    std::int32_t pentaKillNum = 0;
    std::int32_t godLikeNum = 0;
    std::int32_t level = 0;
    std::int32_t playerCups = 0;
    // The dan of playerCups.
    SeasonLevelData levelData;
};

}  // namespace kestrow::data
