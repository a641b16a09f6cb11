/*
 * Defines the tutorial constants, of several value types, from the list that declares them.
 */
#include "config/constants/TutorialConfig.h"

namespace kestrow::config {

#define KESTROW_DEFINE_TUTORIALCONFIG(Type, name, id) KESTROW_DEFINE_CONSTANT(TutorialConfig, Type, name, id)
KESTROW_TUTORIAL_CONFIG(KESTROW_DEFINE_TUTORIALCONFIG)
#undef KESTROW_DEFINE_TUTORIALCONFIG

}  // namespace kestrow::config
