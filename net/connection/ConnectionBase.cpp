#include "net/connection/ConnectionBase.h"

#include "net/router/NetMsgRouter.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {

const char* ToString(EConnectionError error) {
    switch (error) {
        case EConnectionError::None:
            return "None";
        case EConnectionError::ConnectionException:
            return "ConnectionException";
        case EConnectionError::ConnectionTimeout:
            return "ConnectionTimeout";
        case EConnectionError::ReceiveException:
            return "ReceiveException";
        case EConnectionError::ReceiveFailed:
            return "ReceiveFailed";
        case EConnectionError::SendException:
            return "SendException";
        case EConnectionError::SendFailed:
            return "SendFailed";
        case EConnectionError::ProtocolError:
            return "ProtocolError";
    }
    return "Unknown";
}

ConnectionBase::ConnectionBase() : m_handlers(std::make_shared<const ConnectionHandlers>()) {}

ConnectionBase::~ConnectionBase() {
    if (m_router) {
        m_router->ReleaseOwner(weak_from_this());
    }
    ReleaseNetStream(std::move(m_stream), true);
}

bool ConnectionBase::DoConnect(const std::string& /*ip*/, int /*port*/) {
    return true;
}

ConnectionBase& ConnectionBase::SetAttribute(std::string_view /*name*/, int /*value*/) {
    return *this;
}

ConnectionBase& ConnectionBase::SetAttribute(std::string_view /*name*/, float /*value*/) {
    return *this;
}

void ConnectionBase::HandleException(const std::exception& exception) {
    auto handlers = Handlers();
    if (handlers->onException) {
        handlers->onException(exception);
    }
}

void ConnectionBase::DoClose() {
    ReleaseReceiveStream();
}

void ConnectionBase::ReleaseReceiveStream() {
    std::unique_ptr<NetStream> stream;
    {
        std::lock_guard lock(m_recvLock);
        stream = std::move(m_stream);
    }
    ReleaseNetStream(std::move(stream), true);
}

void ConnectionBase::SendPendingMessage(bool /*onLastSent*/) {
    if (!m_router) {
        return;
    }
    // Checked under the lock: the main thread and a send completion may pump at once, and
    // without several sends in flight only one of them may start a send.
    std::lock_guard lock(m_releaseLock);
    if (!CanSendMessage()) {
        return;
    }
    if (auto message = m_router->GetPendingSend()) {
        SendMessage(std::move(*message));
    }
}

void ConnectionBase::Connect(std::uint32_t kind, const std::string& ip, int port) {
    {
        std::lock_guard lock(m_stateLock);
        m_ip = ip;
        m_port = port;
        m_connectionType.store(kind, std::memory_order_release);
        m_epoch.fetch_add(1, std::memory_order_acq_rel);
        auto fresh = GetNetStreamFromPool(true);
        std::unique_ptr<NetStream> old;
        {
            std::lock_guard recv(m_recvLock);
            old = std::move(m_stream);
            m_stream = std::move(fresh);
        }
        ReleaseNetStream(std::move(old), true);
        if (DoConnect(ip, port)) {
            m_closed.store(false, std::memory_order_release);
        }
    }
    NotifyStartConnect();
}

void ConnectionBase::ReConnect() {
    std::string ip;
    int port = 0;
    {
        std::lock_guard lock(m_stateLock);
        DoClose();
        ip = m_ip.empty() ? m_lastIP : m_ip;
        port = m_ip.empty() ? m_lastPort : m_port;
    }
    Connect(ConnectionType(), ip, port);
}

void ConnectionBase::Close(bool lost, EConnectionError error) {
    std::lock_guard lock(m_stateLock);
    m_epoch.fetch_add(1, std::memory_order_acq_rel);
    m_closed.store(true, std::memory_order_release);
    if (!lost) {
        if (!m_ip.empty()) {
            m_lastIP = m_ip;
            m_lastPort = m_port;
        }
        m_port = 0;
        m_ip.clear();
    } else if (!m_ip.empty() && m_port > 0) {
        NotifyConnectionLost(error);
    }
    // No more decoding into the receive stream from here on.
    ReleaseReceiveStream();
    if (m_router) {
        m_router->Shutdown();
    }
    DoClose();
    NotifyConnectionClosed();
}

bool ConnectionBase::CloseIfCurrent(std::uint64_t epoch, bool lost, EConnectionError error) {
    std::lock_guard lock(m_stateLock);
    if (Epoch() != epoch) {
        return false;
    }
    Close(lost, error);
    return true;
}

void ConnectionBase::ChangeType(std::uint32_t destType, std::uint32_t configure) {
    m_connectionType.store(destType, std::memory_order_release);
    SetConfigure(configure);
    NotifyStartConnect();
    if (Connected()) {
        NotifyConnected();
    }
}

void ConnectionBase::Update() {
    if (m_router) {
        m_router->Dispatch();
    }
    OnUpdate();
}

std::string ConnectionBase::IP() const {
    std::lock_guard lock(m_stateLock);
    return m_ip;
}

int ConnectionBase::Port() const {
    std::lock_guard lock(m_stateLock);
    return m_port;
}

std::string ConnectionBase::LastIP() const {
    std::lock_guard lock(m_stateLock);
    return m_lastIP;
}

int ConnectionBase::LastPort() const {
    std::lock_guard lock(m_stateLock);
    return m_lastPort;
}

void ConnectionBase::SetRouter(std::shared_ptr<NetMsgRouter> router) {
    if (m_router) {
        m_router->ReleaseOwner(weak_from_this());
    }
    m_router = std::move(router);
    if (m_router) {
        m_router->SetOwner(weak_from_this());
    }
}

void ConnectionBase::SetHandlers(ConnectionHandlers handlers) {
    m_handlers.store(std::make_shared<const ConnectionHandlers>(std::move(handlers)));
}

std::unique_ptr<NetStream> ConnectionBase::GetNetStreamFromPool(bool isInput) const {
    auto stream = NetMsgStreamPoolProvider::GetStream(isInput);
    stream->SetBigEndian(HasConfigure(Config::BIG_ENDIAN_STREAMS));
    return stream;
}

void ConnectionBase::ReleaseNetStream(std::unique_ptr<NetStream> stream, bool isInput) {
    if (stream) {
        NetMsgStreamPoolProvider::ReleaseStream(std::move(stream), isInput);
    }
}

void ConnectionBase::NotifyConnected() {
    auto handlers = Handlers();
    if (handlers->onConnected) {
        handlers->onConnected(ConnectionType());
    }
}

void ConnectionBase::NotifyStartConnect() {
    auto handlers = Handlers();
    if (handlers->onStartConnect) {
        handlers->onStartConnect(ConnectionType());
    }
}

void ConnectionBase::NotifySent() {
    auto handlers = Handlers();
    if (handlers->onSent) {
        handlers->onSent(ConnectionType());
    }
}

void ConnectionBase::NotifyReceived() {
    auto handlers = Handlers();
    if (handlers->onReceived) {
        handlers->onReceived(ConnectionType());
    }
}

void ConnectionBase::NotifyConnectionClosed() {
    auto handlers = Handlers();
    if (handlers->onConnectionClosed) {
        handlers->onConnectionClosed(ConnectionType());
    }
}

void ConnectionBase::NotifyConnectionLost(EConnectionError error) {
    auto handlers = Handlers();
    if (handlers->onConnectionLost) {
        handlers->onConnectionLost(ConnectionType(), error);
    }
}

bool ConnectionBase::ReceiveBacklogged() const {
    return m_router && m_router->PendingReceived() >= NetMsgRouter::MaxPendingReceived();
}

bool ConnectionBase::ReceiveMessages(std::uint64_t epoch, const std::uint8_t* buffer, std::size_t count) {
    bool framed = true;
    {
        std::lock_guard lock(m_recvLock);
        // A connect swaps the stream under this lock after moving the epoch on.
        if (!m_stream || !m_router || Epoch() != epoch) {
            return false;
        }
        m_stream->Add(buffer, count);
        m_stream->ReadSeek(0);
        framed = m_router->RecvData(*m_stream, Configure());
        if (framed) {
            m_stream->Trim();
        }
    }
    if (!framed) {
        // The bytes after a bad frame cannot be framed again: the connection is lost.
        CloseIfCurrent(epoch, true, EConnectionError::ProtocolError);
        return false;
    }
    return true;
}

}  // namespace kestrow::net
