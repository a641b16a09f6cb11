/*
 * Defines each LockConfig constant from the row that also declares it in the class.
 */
#include "config/constants/LockConfig.h"

namespace kestrow::config {

#define KESTROW_DEFINE_LOCKCONFIG(Type, name, id) KESTROW_DEFINE_CONSTANT(LockConfig, Type, name, id)
KESTROW_LOCK_CONFIG(KESTROW_DEFINE_LOCKCONFIG)
#undef KESTROW_DEFINE_LOCKCONFIG

}  // namespace kestrow::config
