#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace kestrow::framework {

// The readable, namespace-qualified name of a type ("kestrow::app::LoginMediator").
std::string FullTypeName(const std::type_info& type);
// The name without its namespaces ("LoginMediator"); template arguments are kept.
std::string ShortTypeName(std::string_view fullName);

}  // namespace kestrow::framework
