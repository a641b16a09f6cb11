/*
 * Defines the battle interface constants by expanding the list the class is declared from.
 */
#include "config/constants/UIConfigExt.h"

namespace kestrow::config {

#define KESTROW_DEFINE_UICONFIGEXT(Type, name, id) KESTROW_DEFINE_CONSTANT(UIConfigExt, Type, name, id)
KESTROW_UI_CONFIG_EXT(KESTROW_DEFINE_UICONFIGEXT)
#undef KESTROW_DEFINE_UICONFIGEXT

}  // namespace kestrow::config
