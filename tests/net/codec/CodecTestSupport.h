#pragma once

#include "TestMsgType.pb.h"
#include "tests/support/Hex.h"
#include "tests/support/TestRegistry.h"

namespace kestrow::net::testing {

using kestrow::testing::AsBytes;
using kestrow::testing::FromHex;
using kestrow::testing::TestRegistry;
using kestrow::testing::ToHex;

}  // namespace kestrow::net::testing
