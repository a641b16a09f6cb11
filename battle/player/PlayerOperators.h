#pragma once
// The battle packets of a player's death, revival and departure, the local player's own exit
// reply and the server's update of the local player's gun.

#include <memory>

#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerExitOther.pb.h"
#include "SCP_PlayerExitReply.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerWeaponInfo.pb.h"
#include "SCP_ReviveNow.pb.h"
#include "app/base/GameStates.h"
#include "framework/registry/Context.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class ReplayManager;

// What the operators read: the client they serve (its world, players, battle info and
// connections, found when a packet runs), the replay and the game's states.
struct PlayerOperatorServices {
    std::weak_ptr<ReplayManager> replay;
    app::GameStatesHandle gameStates;
    framework::Context context;
};

// At once when the local player killed, else at its server time under the victim. Only the
// victim has to be known: a killer who has left still lets the death play.
class SC_PlayerDead final : public net::PacketOp<message::SCP_PlayerDead> {
public:
    explicit SC_PlayerDead(PlayerOperatorServices services) : m_services(std::move(services)) {}
    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_PlayerDead>& obj) override;

private:
    PlayerOperatorServices m_services;
};

// At once before the battle's ready phase, else at its server time under the revived player.
class SC_PlayerRevive final : public net::PacketOp<message::SCP_PlayerRevive> {
public:
    explicit SC_PlayerRevive(PlayerOperatorServices services) : m_services(std::move(services)) {}
    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_PlayerRevive>& obj) override;

private:
    PlayerOperatorServices m_services;
};

// At once: the player and its data go ("playerExit" carries its id and name), or, while the
// death replay plays or keeps its records, the departure is recorded for the replay.
class SC_PlayerExitOther final : public net::PacketOp<message::SCP_PlayerExitOther> {
public:
    explicit SC_PlayerExitOther(PlayerOperatorServices services) : m_services(std::move(services)) {}
    void ProcessMsg() override;

private:
    PlayerOperatorServices m_services;
};

// The answer to the local player's exit: the battle connection closes and the hall loads.
class SC_PlayerExitReply final : public net::PacketOp<message::SCP_PlayerExitReply> {
public:
    explicit SC_PlayerExitReply(PlayerOperatorServices services) : m_services(std::move(services)) {}
    void ProcessMsg() override;

private:
    PlayerOperatorServices m_services;
};

// Always at its server time under player 0: the local player's gun takes the server's values.
class SC_PlayerGunUpdate final : public net::PacketOp<message::SCP_PlayerWeaponInfo> {
public:
    explicit SC_PlayerGunUpdate(PlayerOperatorServices services) : m_services(std::move(services)) {}
    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_PlayerWeaponInfo>& obj) override;

private:
    PlayerOperatorServices m_services;
};

// At once: a granted immediate revival of the local player raises "playerReviveNow", a refused one
// "playerReviveNowRefused" (the death screen gives its diamond back). Ignored while the death replay
// flushes its held packets, and a grant (with a line) when the local player is not dead, since
// nothing was asked then.
class SC_ReviveNow final : public net::PacketOp<message::SCP_ReviveNow> {
public:
    explicit SC_ReviveNow(PlayerOperatorServices services) : m_services(std::move(services)) {}
    void ProcessMsg() override;

private:
    PlayerOperatorServices m_services;
};

}  // namespace kestrow::battle
