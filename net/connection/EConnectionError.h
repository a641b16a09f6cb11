#pragma once

#include <cstdint>

namespace kestrow::net {

// Why a connection was lost.
enum class EConnectionError : std::int32_t {
    None = 0,                 // a requested close
    ConnectionException = 1,  // starting the connect failed
    ConnectionTimeout = 2,    // the connect completed without a connection
    ReceiveException = 3,     // handling a receipt raised
    ReceiveFailed = 4,        // a receive failed, or the peer closed its side
    SendException = 5,        // (no transport raises it)
    SendFailed = 6,           // a send failed or completed incompletely
    ProtocolError = 7,        // the peer sent bytes that are not a valid frame
};

const char* ToString(EConnectionError error);

}  // namespace kestrow::net
