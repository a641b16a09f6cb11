/*
 * Demangles a type's name through the C++ ABI library and rewrites each "::" as a dot.
 */
#include "framework/util/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace kestrow::framework {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // When demangling fails the raw name is used. The text is copied into a string before the
    // buffer is freed.
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(name[i]);
        }
    }
    return dotted;
}

}  // namespace kestrow::framework
