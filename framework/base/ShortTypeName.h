#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/TypeName.h"

namespace kestrow::framework {

using engine::FullTypeName;
// The name without its namespaces ("LoginMediator"); template arguments are kept.
std::string ShortTypeName(std::string_view fullName);

}  // namespace kestrow::framework
