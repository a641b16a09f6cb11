/*
 * Reads the server's UTC time from a given timer or from the stepping client's registry. A missing
 * registry and a missing timer both reach the first overload as null, so the zero time is chosen
 * in one place.
 */
#include "data/base/ServerClock.h"

#include <typeinfo>

#include "data/base/MissingService.h"
#include "framework/base/RegistryBase.h"
#include "net/clock/GameTimer.h"

namespace kestrow::data {

framework::DateTime ServerNowUtc(const net::GameTimer* timer) {
    if (timer == nullptr) {
        NoteMissingService("server clock");
        return framework::DateTime();
    }
    return timer->ServerTimeUTC();
}

framework::DateTime ServerNowUtc() {
    const framework::RegistryBase* registry = SteppingRegistry();
    const auto* timer = registry != nullptr ? registry->FindManager(typeid(net::GameTimer)) : nullptr;
    return ServerNowUtc(static_cast<const net::GameTimer*>(timer));
}

}  // namespace kestrow::data
