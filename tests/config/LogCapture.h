#pragma once

#include "tests/support/LogCapture.h"

namespace kestrow::config::testing {
using kestrow::testing::LogCapture;
}  // namespace kestrow::config::testing
