#include "net/manager/NetworkOPManager.h"

#include <stdexcept>
#include <string>

namespace kestrow::net {

namespace {
const char kHandleMessageTag = 0;
}

NetworkManager::MsgHandler NetworkOPManager::Handler() {
    return NetworkManager::MsgHandler::WithIdentity(
        this, reinterpret_cast<std::uintptr_t>(&kHandleMessageTag),
        [self = this, alive = m_lifetime.Watch()](NetMsgRouter& router, NetworkMessage& msg) {
            if (alive) {
                self->HandleMessage(router, msg);
            }
        });
}

NetworkOPManager::~NetworkOPManager() {
    m_lifetime.Expire();
    Clear();
}

void NetworkOPManager::RegisterNetOp(EConnection connection, int proto, std::shared_ptr<IPacketOP> op) {
    if (!op) {
        return;
    }
    const NetProtoKey key{proto, connection};
    if (m_netOp.count(key) != 0) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    std::string(ToString(connection)) + "/" + std::to_string(proto));
    }
    op->setProto(proto);
    op->SetNetwork(m_network);
    m_netOp.emplace(key, std::move(op));
    if (auto network = Network()) {
        network->RegisterHandler(connection, proto, Handler());
    }
}

void NetworkOPManager::HandleMessage(NetMsgRouter& router, NetworkMessage& msg) {
    auto it = m_netOp.find(NetProtoKey{msg.msgType, static_cast<EConnection>(router.Kind())});
    if (it == m_netOp.end()) {
        return;
    }
    // Kept alive through its own run, even if it clears this table.
    std::shared_ptr<IPacketOP> op = it->second;
    const MessagePtr* body = msg.Body();
    op->SetMessage(body != nullptr ? *body : MessagePtr(), msg.requestId);
    op->ProcessMsg();
}

void NetworkOPManager::Clear() {
    if (auto network = Network()) {
        const auto handler = Handler();
        for (const auto& [key, op] : m_netOp) {
            network->UnRegisterHandler(key.connection, key.proto, handler);
        }
    }
    m_netOp.clear();
}

}  // namespace kestrow::net
