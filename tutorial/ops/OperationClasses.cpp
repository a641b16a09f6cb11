#include "tutorial/graph/GraphObject.h"

namespace kestrow::tutorial {

// One row per operation class (and per record class an operation reads), e.g.
// makers[static_cast<std::size_t>(GraphClass::EmptyOperation)] = &MakeGraphObject<EmptyOperation>;
// a class without a row fails a file that holds it with "Can't find Class id".
void AddOperationClasses(GraphClassMakers& /*makers*/) {}

}  // namespace kestrow::tutorial
