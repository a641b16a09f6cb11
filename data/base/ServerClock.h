#pragma once

#include "framework/util/DateTime.h"

namespace kestrow::data {

// The server clock's UTC now; the zero time (so nothing counts as begun or new) without a server
// clock, which is reported once.
framework::DateTime ServerNowUtc();

}  // namespace kestrow::data
