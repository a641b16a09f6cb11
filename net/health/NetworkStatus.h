#pragma once

#include "net/connection/EConnectionError.h"
#include "net/manager/EConnection.h"

namespace kestrow::net {

// The body of the connection status events, sent as the event's object body.
struct Network {
    EConnection connectionType = EConnection::Account;
    EConnectionError error = EConnectionError::None;
    bool forceFail = false;  // give up at once instead of reconnecting
};

// The status event names.
struct NetworkEvents {
    static constexpr const char* CONNECTION_CONNECTED = "Event.Network.ConnectionConnected";
    static constexpr const char* CONNECTION_CLOSED = "Event.Network.ConnectionClose";
    static constexpr const char* CONNECTION_LOST = "Event.Network.ConnectionLost";
    static constexpr const char* HEARTBEAT_TIMEOUT = "Event.Network.Timeout";
};

}  // namespace kestrow::net
