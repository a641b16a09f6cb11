#include "data/base/ServerClock.h"

#include "data/base/MissingService.h"
#include "net/clock/GameTimer.h"

namespace kestrow::data {

framework::DateTime ServerNowUtc() {
    const net::GameTimer* timer = net::GameTimer::instance();
    if (timer == nullptr) {
        NoteMissingService("server clock");
        return framework::DateTime();
    }
    return timer->ServerTimeUTC();
}

}  // namespace kestrow::data
