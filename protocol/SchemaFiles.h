#pragma once

#include <string_view>
#include <vector>

namespace kestrow::protocol {

// Names of the schema files compiled into kestrow_protocol, as their descriptors know them
// (relative to their import root). Written by the build from the schema folders.
const std::vector<std::string_view>& GeneratedSchemaFiles();

// The same for the test-only schemas of kestrow_protocol_testing.
const std::vector<std::string_view>& TestingSchemaFiles();

}  // namespace kestrow::protocol
