/*
 * Keeps the owned avatars with their table rows, and the profile of a looked-up player. A fill
 * replaces the whole avatar list, while the selection is a separate id that survives it, so the
 * selection may name an avatar that is not in the list. The profile copies a server reply into
 * plain fields and asks the own account only to tell whether it shows that same player.
 */
#include "data/account/AvatarData.h"

#include <algorithm>

#include "Friend.pb.h"
#include "app/ui/UIQualityTables.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {

void AvatarItemData::SetData(std::int32_t id) {
    // The id is kept even when the table has no row, so the item can still be found and sorted;
    // only its icon is then empty.
    m_id = id;
    m_table = app::TableAvatar::Get(id);
    if (!m_table) {
        framework::LogComponent::LogException(nullptr, "TableAvatar is NULL with id: {0}", id);
    }
}

void AvatarData::SetData(std::span<const std::int32_t> ids) {
    m_items.clear();
    m_items.reserve(ids.size());
    for (const std::int32_t id : ids) {
        m_items.emplace_back().SetData(id);
    }
}

const AvatarItemData* AvatarData::GetAvatar(std::int32_t id) const {
    const auto it = std::ranges::find(m_items, id, &AvatarItemData::id);
    return it != m_items.end() ? &*it : nullptr;
}

std::vector<const AvatarItemData*> AvatarData::sortedItems() const {
    std::vector<const AvatarItemData*> sorted;
    sorted.reserve(m_items.size());
    for (const AvatarItemData& item : m_items) {
        sorted.push_back(&item);
    }
    const std::int32_t selected = m_selectedID;
    // The selected item sorts before all others, then ids ascend: ids 5, 2, 9 with 9 selected give
    // 9, 2, 5. If the selected id is not in the list, the order is by id alone. Items with equal
    // ids keep their list order.
    std::ranges::stable_sort(sorted, [selected](const AvatarItemData* a, const AvatarItemData* b) {
        const bool aSelected = a->id() == selected;
        const bool bSelected = b->id() == selected;
        if (aSelected != bSelected) {
            return aSelected;
        }
        return a->id() < b->id();
    });
    return sorted;
}

void LookUpPlayerData::SetData(const message::LookUpPlayerInfoReply& msg, std::string gsAddress) {
    playerUID = msg.playeruid();
    name = msg.name();
    gameServerAddress = std::move(gsAddress);
    avatarID = msg.avatarid();
    rank = msg.rank();
    winRate = msg.winrate();
    winNum = msg.winnum();
    killNum = msg.killnum();
    totalBattleNum = msg.totalbattlenum();
    mvpNum = msg.mvpnum();
    tripleKillNum = msg.triplekillnum();
    quadraKillNum = msg.quadrakillnum();
    pentaKillNum = msg.pantakillnum();
    godLikeNum = msg.godlikenum();
    level = msg.level();
    playerCups = msg.playercups();
    // Reads the playerCups member, so it has to follow that assignment; earlier it would use the
    // cups of the previous profile.
    levelData.SetData(playerCups);
}

std::string LookUpPlayerData::avatarIcon() const {
    return app::UIQualityTables::GetAvatarIcon(avatarID);
}

bool LookUpPlayerData::isMainPlayer() const {
    const IOwnAccount* account = OwnAccount();
    return account != nullptr && account->data().id() == playerUID;
}

}  // namespace kestrow::data
