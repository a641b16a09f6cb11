/*
 * Keeps the hit points of the standing destructible objects in m_hp and the IDs of the destroyed
 * ones in m_destroyed. A room snapshot rebuilds both, damage lowers an entry, and a destruction
 * moves the ID from one to the other and sends the event. Both packet handlers first ask Known,
 * which can add an object from its table row, so the code after that call may rely on an entry in
 * m_hp.
 */
#include "battle/session/DestructibleItemProxy.h"

#include <algorithm>
#include <string>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "config/rows/BattleRows.h"
#include "engine/Log.h"

namespace kestrow::battle {

namespace ids = protocol::ids;

void DestructibleItemProxy::OnInit() {
    KESTROW_PATCHABLE(DestructibleItemProxy, OnInit);
    Proxy::OnInit();
    using Row = app::HandlerRow<DestructibleItemProxy>;
    static const Row kHandlers[] = {
        {ids::SCP_PlayerJoinLoadEnd, &DestructibleItemProxy::OnInitItems},
        {ids::SCP_ReconnectBattle, &DestructibleItemProxy::OnReconnectItems},
        {ids::SCP_DestructibleItemStatusUpdate, &DestructibleItemProxy::OnStatusUpdate, app::kAtServerTime},
        {ids::SCP_DestructibleItemDead, &DestructibleItemProxy::OnItemDead, app::kAtServerTime},
    };
    RegisterHandlers(*this, kHandlers);
}

void DestructibleItemProxy::OnInitItems(const message::SCP_PlayerJoinLoadEnd& end) {
    KESTROW_PATCHABLE(DestructibleItemProxy, OnInitItems, end);
    // A snapshot replaces the old state whole. m_reportedUnknown is kept, so an ID logged before a
    // reconnect is not logged again after it.
    m_hp.clear();
    m_destroyed.clear();
    for (const auto& item : end.destructibleiteminfolist()) {
        if (item.hp() > 0) {
            m_hp[item.id()] = item.hp();
        } else {
            m_destroyed.insert(item.id());
        }
    }
}

void DestructibleItemProxy::OnReconnectItems(const message::SCP_ReconnectBattle& reconnect) {
    KESTROW_PATCHABLE(DestructibleItemProxy, OnReconnectItems, reconnect);
    if (reconnect.responsecode() != 1 || !reconnect.has_battleinfo()) {
        return;
    }
    OnInitItems(reconnect.battleinfo());
}

bool DestructibleItemProxy::Known(std::int32_t id, const char* packet) {
    if (m_hp.contains(id)) {
        return true;
    }
    // A snapshot that left an object out still has it standing whole when the table knows it;
    // one it reported destroyed is not brought back.
    if (const auto row = config::TableDestructibleItem::Get(id);
        row != nullptr && !m_destroyed.contains(id)) {
        // From here on the object is tracked like a listed one. A negative maxHp is stored as 0,
        // which still counts as standing.
        m_hp[id] = std::max<std::int32_t>(0, row->maxHp);
        return true;
    }
    if (m_reportedUnknown.insert(id).second) {
        engine::LogWarning("Destructible objects: " + std::string(packet) + " names object " +
                           std::to_string(id) + ", which is not standing; ignored");
    }
    return false;
}

void DestructibleItemProxy::OnStatusUpdate(const message::SCP_DestructibleItemStatusUpdate& update) {
    KESTROW_PATCHABLE(DestructibleItemProxy, OnStatusUpdate, update);
    if (!Known(update.id(), "a damage report")) {
        return;
    }
    // A negative damage would heal: the server reports damage only.
    std::int32_t& hp = m_hp[update.id()];
    // With 300 left, a damage of 500 gives 0 and a damage of -50 leaves 300. An entry at 0 stays
    // in m_hp, and so in standingCount, until the destruction packet or a new snapshot comes.
    hp = std::max<std::int32_t>(0, hp - std::max<std::int32_t>(0, update.damage()));
}

void DestructibleItemProxy::OnItemDead(const message::SCP_DestructibleItemDead& dead) {
    KESTROW_PATCHABLE(DestructibleItemProxy, OnItemDead, dead);
    const std::int32_t id = dead.destructibleitemid();
    if (!Known(id, "a destruction")) {
        return;
    }
    // With the ID out of m_hp and in m_destroyed, a repeated destruction fails in Known, so the
    // event is not sent twice for one snapshot.
    m_hp.erase(id);
    m_destroyed.insert(id);
    DestructibleItemDeadInfo info{id, dead.damageplayeruid(), {}};
    if (const auto row = config::TableDestructibleItem::Get(id)) {
        info.nameID = row->nameID;
    }
    if (auto* registry = context().registryOrNull()) {
        registry->SendEventT(kDeadEvent, info);
    }
}

std::optional<std::int32_t> DestructibleItemProxy::hp(std::int32_t id) const {
    KESTROW_PATCHABLE(DestructibleItemProxy, hp, id);
    const auto it = m_hp.find(id);
    return it != m_hp.end() ? std::optional<std::int32_t>(it->second) : std::nullopt;
}

std::size_t DestructibleItemProxy::standingCount() const {
    KESTROW_PATCHABLE(DestructibleItemProxy, standingCount);
    return m_hp.size();
}

}  // namespace kestrow::battle
