/*
 * Expands the list in FormulaConfig.h a second time to define each constant the class declares.
 */
#include "config/constants/FormulaConfig.h"

namespace kestrow::config {

#define KESTROW_DEFINE_FORMULACONFIG(Type, name, id) KESTROW_DEFINE_CONSTANT(FormulaConfig, Type, name, id)
KESTROW_FORMULA_CONFIG(KESTROW_DEFINE_FORMULACONFIG)
#undef KESTROW_DEFINE_FORMULACONFIG

}  // namespace kestrow::config
