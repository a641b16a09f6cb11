#pragma once
// The map's destructible objects as the battle server reports them: their hit points from the room
// snapshot (load end, reconnect), damage as it lands (87) and their destruction (88), both at the
// packet's server time. A destruction is announced as "destructibleItemDead" (the hint layer names
// it when the local player destroyed it). An object the snapshot did not list stands whole when
// its table row exists; a packet naming any other object, or one already destroyed, changes
// nothing and is logged once per id.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "SCP_DestructibleItemDead.pb.h"
#include "SCP_DestructibleItemStatusUpdate.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "app/base/Proxy.h"
#include "app/events/EventNames.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

// The body of "destructibleItemDead".
struct DestructibleItemDeadInfo {
    std::int32_t id = 0;
    std::int32_t damagePlayerUID = 0;
    // The object's name key from its table row; empty without a row.
    std::string nameID;
};

class DestructibleItemProxy : public app::Proxy {
public:
    static constexpr auto kDeadEvent = app::event::names::Battle::Message::destructibleItemDead;

    DestructibleItemProxy() { KESTROW_PATCHABLE_CONSTRUCTOR(DestructibleItemProxy); }

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)

    void OnInitItems(const message::SCP_PlayerJoinLoadEnd& end);
    void OnReconnectItems(const message::SCP_ReconnectBattle& reconnect);
    void OnStatusUpdate(const message::SCP_DestructibleItemStatusUpdate& update);
    void OnItemDead(const message::SCP_DestructibleItemDead& dead);

    // Hit points left in thousandths, as the server counts them; none for an object not standing.
    std::optional<std::int32_t> hp(std::int32_t id) const;
    std::size_t standingCount() const;

private:
    // False, with one line per id, for an object the snapshot did not list.
    bool Known(std::int32_t id, const char* packet);

    std::unordered_map<std::int32_t, std::int32_t> m_hp;
    std::set<std::int32_t> m_destroyed;
    std::set<std::int32_t> m_reportedUnknown;
};

}  // namespace kestrow::battle
