#pragma once

#include <string_view>

namespace kestrow::data {

// Reports, once per live registry, that a service the data model reads is not there; the caller
// then answers its neutral value.
void NoteMissingService(std::string_view service);

}  // namespace kestrow::data
