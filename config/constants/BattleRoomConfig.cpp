/*
 * Expands the header's list into the getter definitions, one function per entry, such as
 * BattleRoomConfig::reviveTime() for id 5014.
 */
#include "config/constants/BattleRoomConfig.h"

namespace kestrow::config {

// Puts the class name in front of each entry; it also prefixes the constant's name in failure
// logs.
#define KESTROW_DEFINE_BATTLEROOMCONFIG(Type, name, id) \
    KESTROW_DEFINE_CONSTANT(BattleRoomConfig, Type, name, id)
KESTROW_BATTLE_ROOM_CONFIG(KESTROW_DEFINE_BATTLEROOMCONFIG)
#undef KESTROW_DEFINE_BATTLEROOMCONFIG

}  // namespace kestrow::config
