#pragma once
// The server's change of a player's weapon set, for the local player and every other player
// alike, applied at once: switch, add, delete, the riot shield's switches, and the adds whose
// switch waits until the added gun's model is built.

#include <cstdint>
#include <memory>

#include "SCP_ChangeWeapon.pb.h"
#include "framework/registry/Context.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class IBattlePlayer;
class ReplayManager;

class SC_ChangeWeapon final : public net::PacketOp<message::SCP_ChangeWeapon> {
public:
    // The players are those of `client`'s world; while `replay` plays, a change of the local
    // player goes to its replay copy.
    SC_ChangeWeapon(framework::Context client, std::weak_ptr<ReplayManager> replay);

    void ProcessMsg() override;

private:
    IBattlePlayer* FindPlayer(std::int32_t playerId, bool& isMain) const;
    IBattlePlayer* ReplayCopy() const;
    // `report`: whether a change the player cannot take leaves a line.
    void Apply(IBattlePlayer& player, bool isMain, bool report);
    bool PickWeaponMode() const;
    // Adds the message's gun; `then` runs once its model is built, only while the player lives
    // and still carries it.
    void AddGun(IBattlePlayer& player, bool isMain, bool report, bool remembersPick,
                void (*then)(IBattlePlayer&, int, int, bool));
    static void ChangeByRiotShield(IBattlePlayer& player, bool isMain, std::int32_t useKey, bool report);

    framework::Context m_client;
    std::weak_ptr<ReplayManager> m_replay;
};

}  // namespace kestrow::battle
