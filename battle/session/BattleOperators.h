#pragma once
// The small packet operators of the battle session: a player taken over by the server's robot
// or given back, the battle clock's synchronisation replies, and the packets with no effect.

#include <memory>

#include "SCP_BattleHeartbeat.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_ChangeState.pb.h"
#include "SCP_FrameSync.pb.h"
#include "SCP_GatewayHeartbeat.pb.h"
#include "SCP_RoomOver.pb.h"
#include "SCP_SyncTime.pb.h"
#include "framework/registry/ProxyBase.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class BattleSceneProxy;

// At once: state 1 marks a human player as played by the robot ("(robot)" after the name),
// state 0 gives a robot's player back (the name cut before its last "(robot)"). The players are
// those of the registering proxy's world.
class SC_ChangeState final : public net::PacketOp<message::SCP_ChangeState> {
public:
    static constexpr const char* kRobotSuffix = "(robot)";
    explicit SC_ChangeState(const framework::ProxyBase& owner) : m_context(owner.context()) {}
    void ProcessMsg() override;

private:
    framework::Context m_context;
};

// At once: the battle clock of the registering proxy's client takes the reply.
class SC_SyncTime final : public net::PacketOp<message::SCP_SyncTime> {
public:
    explicit SC_SyncTime(const framework::ProxyBase& owner) : m_context(owner.context()) {}
    void ProcessMsg() override;

private:
    framework::Context m_context;
};

// At once, handed to the registering proxy's desk (`GamePlayProxy`): the room's end and the battle's
// result. Nothing once the desk is gone.
class SC_RoomOver final : public net::PacketOp<message::SCP_RoomOver> {
public:
    explicit SC_RoomOver(const framework::ProxyBase& owner) : m_context(owner.context()) {}
    void ProcessMsg() override;

private:
    framework::Context m_context;
};

class SC_BattleResult final : public net::PacketOp<message::SCP_BattleResult> {
public:
    explicit SC_BattleResult(const framework::ProxyBase& owner) : m_context(owner.context()) {}
    void ProcessMsg() override;

private:
    framework::Context m_context;
};

class SC_BattleHeartbeat final : public net::PacketOp<message::SCP_BattleHeartbeat> {};
class SC_FrameSync final : public net::PacketOp<message::SCP_FrameSync> {};
// Registered by no proxy.
class SC_GatewayHeartbeat final : public net::PacketOp<message::SCP_GatewayHeartbeat> {};

}  // namespace kestrow::battle
