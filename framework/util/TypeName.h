#pragma once

#include <string>
#include <typeinfo>

namespace kestrow::framework {

// The full name of a type with its namespaces joined by '.', e.g. "kestrow.app.GameManager",
// as the fixed error texts of the framework show it.
std::string FullTypeName(const std::type_info& type);

template <class T>
const std::string& FullTypeName() {
    static const std::string s_name = FullTypeName(typeid(T));
    return s_name;
}

}  // namespace kestrow::framework
