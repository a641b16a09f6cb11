#pragma once

#include <string>
#include <typeinfo>

namespace kestrow::engine {

// The readable, namespace-qualified name of a type ("kestrow::app::LoginMediator"); the
// compiler's name when it cannot be demangled.
std::string FullTypeName(const std::type_info& type);

}  // namespace kestrow::engine
