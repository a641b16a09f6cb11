#pragma once

#include <any>

namespace kestrow::framework {

// The untyped body of events and the data modules are opened with. Reference-like
// bodies travel as pointers or shared pointers inside it; a raw pointer fits without
// allocating.
using Body = std::any;

}  // namespace kestrow::framework
