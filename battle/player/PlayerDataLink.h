#pragma once
// The player data types the player entity works with, taken from the data model.

#include "battle/player/PlayerMoveFrame.h"
#include "data/battle/PlayerData.h"
#include "data/battle/PlayerRecords.h"
#include "data/battle/TGunInfo.h"

namespace kestrow::battle {

using data::EHitPart;
using data::EHitType;
using data::EPlayerState;
using data::HitTypeEnum;
using data::KillType;
using data::KillWay;
using data::PlayerData;
using data::PlayerDeadInfo;
using data::PlayerHurtInfo;
using data::TGunInfo;

inline int ProfessionIDOf(const PlayerData& data) {
    return data.professionData() != nullptr ? data.professionData()->professionID : 0;
}

}  // namespace kestrow::battle
