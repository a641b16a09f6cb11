#pragma once
// The values of the gun in hand that the action states read, in one place: its timings, its kind
// and the effects of its hits. Without gun data every timing is 0 and every kind test false.

#include <cstdint>

#include "data/battle/BattleGunData.h"

namespace kestrow::battle::action_gun {

inline constexpr std::int32_t kShotgun = static_cast<std::int32_t>(data::battle::EWeaponType::Shotgun);
inline constexpr std::int32_t kSniper = static_cast<std::int32_t>(data::battle::EWeaponType::Sniper);
inline constexpr std::int32_t kAutoSniper = static_cast<std::int32_t>(data::battle::EWeaponType::AutoSniper);

std::int32_t WeaponType(const data::battle::GunData* gun);
// Seconds between shots.
float FireCdTime(const data::battle::GunData* gun);
float RechargeCd(const data::battle::GunData* gun);
float FireDelayTime(const data::battle::GunData* gun);
float FireReduceSpeedKeepTime(const data::battle::GunData* gun);
float FireReduceSpeedKeepTime2(const data::battle::GunData* gun);
bool HasChambering(const data::battle::GunData* gun);
// Below 0: the gun reloads in one piece.
std::int32_t LoadBulletNumOnce(const data::battle::GunData* gun);
std::int32_t ShellDecalParticle(const data::battle::GunData* gun);
float ReduceSpeed(const data::battle::GunData* gun);
float PoundSpeed(const data::battle::GunData* gun);
float ReduceAccuracy(const data::battle::GunData* gun);
bool IsSkillGun(const data::battle::GunData* gun);

bool IsSpiner(const data::battle::GunData* gun);
bool IsShotgun(const data::battle::GunData* gun);
bool IsRpg(const data::battle::GunData* gun);
// One shot per press: a sniper or a rocket launcher.
bool IsFireOneShot(const data::battle::GunData* gun);
// Fires on release: a rocket launcher, or a sniper of either kind while the player's
// auto-enter-sight option is on.
bool NeedPressHoldRelaseFire(const data::battle::GunData* gun, bool spinerAutoEnterSight);

}  // namespace kestrow::battle::action_gun
