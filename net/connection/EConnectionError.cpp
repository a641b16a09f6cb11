/*
 * Turns a connection error into a fixed text through a table lookup, with "Unknown" as the
 * fallback.
 */
#include "net/connection/EConnectionError.h"

#include "engine/EnumText.h"

namespace kestrow::net {

namespace {
// Each enumerator has its row here; a new one needs a row too, or the lookup has no text for it.
constexpr engine::EnumText<EConnectionError> kNames[] = {
    {EConnectionError::None, "None"},
    {EConnectionError::ConnectionException, "ConnectionException"},
    {EConnectionError::ConnectionTimeout, "ConnectionTimeout"},
    {EConnectionError::ReceiveException, "ReceiveException"},
    {EConnectionError::ReceiveFailed, "ReceiveFailed"},
    {EConnectionError::SendException, "SendException"},
    {EConnectionError::SendFailed, "SendFailed"},
    {EConnectionError::ProtocolError, "ProtocolError"},
};
}  // namespace

const char* ToString(EConnectionError error) {
    return engine::TextOf(kNames, error, "Unknown");
}

}  // namespace kestrow::net
