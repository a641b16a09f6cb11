/*
 * Empty defaults let an implementer override only the overload it needs.
 */
#include "app/base/ServerAddresses.h"

namespace kestrow::app {

void IServerAddresses::SetIp(std::string_view) {}
void IServerAddresses::SetIp(std::string_view, bool) {}

}  // namespace kestrow::app
