#pragma once
// The server's removal of one buff from a player, queued at its server time under that player; the
// player's buff engine removes the instance and recomputes what it touched. A player not in the
// world, or an instance the player does not carry, changes nothing (a line).

#include <memory>

#include "SCP_BuffRemove.pb.h"
#include "framework/registry/Context.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_BuffRemove final : public net::PacketOp<message::SCP_BuffRemove> {
public:
    // The players are those of `client`'s world.
    explicit SC_BuffRemove(framework::Context client);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_BuffRemove>& msg) override;

private:
    framework::Context m_client;
};

}  // namespace kestrow::battle
