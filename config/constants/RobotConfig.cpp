/*
 * Defines the RobotConfig constants by expanding their list with a defining macro.
 */
#include "config/constants/RobotConfig.h"

namespace kestrow::config {

#define KESTROW_DEFINE_ROBOTCONFIG(Type, name, id) KESTROW_DEFINE_CONSTANT(RobotConfig, Type, name, id)
KESTROW_ROBOT_CONFIG(KESTROW_DEFINE_ROBOTCONFIG)
#undef KESTROW_DEFINE_ROBOTCONFIG

}  // namespace kestrow::config
