/*
 * Defines the constants that GameParamConfig declares, by expanding the same list with a defining
 * macro.
 */
#include "config/constants/GameParamConfig.h"

namespace kestrow::config {

#define KESTROW_DEFINE_GAMEPARAMCONFIG(Type, name, id) \
    KESTROW_DEFINE_CONSTANT(GameParamConfig, Type, name, id)
KESTROW_GAME_PARAM_CONFIG(KESTROW_DEFINE_GAMEPARAMCONFIG)
#undef KESTROW_DEFINE_GAMEPARAMCONFIG

}  // namespace kestrow::config
