/*
 * Gives the log name of a connection kind; a value the table does not list, such as one cast from
 * a router's number, reads "Unknown".
 */
#include "net/manager/EConnection.h"

#include "engine/EnumText.h"

namespace kestrow::net {

namespace {
constexpr engine::EnumText<EConnection> kNames[] = {
    {EConnection::Account, "Account"}, {EConnection::Gateway, "Gateway"}, {EConnection::Gameplay, "Gameplay"},
    {EConnection::HTTP, "HTTP"},       {EConnection::IAP, "IAP"},         {EConnection::Count, "Count"},
};
}  // namespace

const char* ToString(EConnection kind) {
    return engine::TextOf(kNames, kind, "Unknown");
}

}  // namespace kestrow::net
