/*
 * Generates the bodies of the CommonConfig getters from the list in the header.
 */
#include "config/constants/CommonConfig.h"

namespace kestrow::config {

// The class name is fixed here because list entries carry only type, name and id.
#define KESTROW_DEFINE_COMMONCONFIG(Type, name, id) KESTROW_DEFINE_CONSTANT(CommonConfig, Type, name, id)
KESTROW_COMMON_CONFIG(KESTROW_DEFINE_COMMONCONFIG)
#undef KESTROW_DEFINE_COMMONCONFIG

}  // namespace kestrow::config
