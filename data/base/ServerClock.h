#pragma once

#include "framework/util/DateTime.h"

namespace kestrow::net {
class GameTimer;
}

namespace kestrow::data {

// `timer`'s UTC now; the zero time (so nothing counts as begun or new) without a server clock,
// which is reported once.
framework::DateTime ServerNowUtc(const net::GameTimer* timer);
// The same on the server clock of the client that steps (data/base's SteppingRegistry), for the
// plain records that hold no context.
framework::DateTime ServerNowUtc();

}  // namespace kestrow::data
