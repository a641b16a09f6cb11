/*
 * Maps the action name of a buff effect row to a pair of functions, one that applies the effect
 * and one that restores the values it touched. ApplyEffect checks the row, finds the action in a
 * constant table and calls its apply function; the reset methods take the same way to the restore
 * function. Apply functions mostly build on the current value, so effects of one action stack in
 * call order, and a recompute has to restore first or the old bonus is counted again. The state
 * lives in the player, its slots and its guns; nothing is kept here.
 */
#include "battle/combat/BuffEffectActions.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "config/constants/FormulaConfig.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SkillBuffData.h"
#include "data/battle/SkillConstString.h"
#include "engine/Log.h"

namespace kestrow::battle {

namespace {

using data::PlayerData;
using data::battle::GunAttribute;
using data::battle::GunData;
using data::battle::SkillBuffData;
using BuffEffectRow = config::TableSkillEffect;
using BuffActionText = data::battle::SkillConstString;

// An effect line without allocating: the buff engine recomputes inside the frame.
template <class... A>
void LogBuffEffectLine(bool warning, fmt::format_string<A...> format, A&&... args) {
    // The buffer sits on the stack, and a line longer than 160 characters is cut, not grown.
    std::array<char, 160> line{};
    const auto written = fmt::format_to_n(line.data(), line.size(), format, std::forward<A>(args)...);
    // `written.size` is the length the whole text would have had, not what was stored. For a
    // 200-character line it says 200, so without the minimum the view would read 40 characters
    // past the buffer.
    const std::string_view text(line.data(), std::min(written.size, line.size()));
    if (warning) {
        engine::LogWarning(text);
    } else {
        engine::LogInfo(text);
    }
}

// Empty entries of the carried list are skipped, so the callbacks below can take a gun by
// reference without a check of their own.
template <class Fn>
void ForEachBuffedGun(PlayerData& player, Fn&& fn) {
    for (const auto& gun : player.carriedGunDatas()) {
        if (gun) {
            fn(*gun);
        }
    }
}

// `R(raw, cur)` of the action tables: the effect over the raw value, on top of the value so far.
float BuffOverRaw(float raw, float current, const BuffEffectRow& effect, std::int32_t scale) {
    return SkillBuffData::GetResult(raw, current, effect, scale);
}

// For values that make no sense below zero, such as times and speeds: a result of -0.3 becomes 0.
float BuffFlooredOverRaw(float raw, float current, const BuffEffectRow& effect, std::int32_t scale) {
    return std::max(0.0f, BuffOverRaw(raw, current, effect, scale));
}

// --- player and slot actions ---

void ApplyBuffedSkillCd(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    // A slot without a skill, or whose skill has no table row, keeps its cooldown, because there
    // is no raw value to work from.
    for (const auto& slot : player.slotsData()) {
        if (!slot) {
            continue;
        }
        const auto row = config::TableSkill::Get(slot->currentSkillID());
        if (!row) {
            continue;
        }
        // The pair in use is read; the normal cooldown is written.
        const float milliseconds = SkillBuffData::GetResult(static_cast<float>(row->coolDown),
                                                            slot->cdSkillCoolDown() * 1000.0f, effect, scale);
        // The table's cooldown is in milliseconds and the slot's in seconds, so the sum is done in
        // milliseconds and turned back here. A slot at 8 s goes in as 8000; a result of 6000 is
        // stored as 6 s, and a negative one as 0.
        slot->SetCoolDown(std::max(0.0f, milliseconds) * 0.001f);
    }
}

// Needs no skill row, so it also resets slots that the apply function passed over.
void ResetBuffedSkillCd(PlayerData& player) {
    for (const auto& slot : player.slotsData()) {
        if (slot) {
            slot->ResetCoolDown();
        }
    }
}

void ApplyBuffedDefence(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    if (auto* profession = player.professionData()) {
        // The raw value is passed as 0, so the row's effect has only the current defence to build
        // on. The result is not floored and may go below zero.
        profession->defense = SkillBuffData::GetResult(0, profession->defense, effect, scale);
    }
}

void ResetBuffedDefence(PlayerData& player) {
    if (auto* profession = player.professionData()) {
        profession->ResetDefense();
    }
}

// --- gun actions, each over every carried gun ---

template <auto Field>
void ApplyFlooredBuffedGunValue(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    // The field is a template argument, which lets one body serve many attributes and still fit
    // the table's plain function pointers. The raw attribute stays untouched; only the current
    // copy is written, so the next effect finds this one's result as its `current`.
    ForEachBuffedGun(player, [&](GunData& gun) {
        auto& current = gun.mutableCurrentGunAttribute();
        current.*Field = BuffFlooredOverRaw(gun.rawGunAttribute().*Field, current.*Field, effect, scale);
    });
}

// The same without the floor, for values such as recoil or attack where a result below zero is
// kept.
template <auto Field>
void ApplyBuffedGunValue(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    ForEachBuffedGun(player, [&](GunData& gun) {
        auto& current = gun.mutableCurrentGunAttribute();
        current.*Field = BuffOverRaw(gun.rawGunAttribute().*Field, current.*Field, effect, scale);
    });
}

template <void (GunData::*... Resets)()>
void ResetBuffedGunValues(PlayerData& player) {
    // The fold runs the resets in the order they are listed, all of them on one gun before the
    // next. The list must cover every field the matching apply function writes; a field left out
    // would keep its buffed value after the buff ends.
    ForEachBuffedGun(player, [](GunData& gun) { (..., (gun.*Resets)()); });
}

void ApplyBuffedClip(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    ForEachBuffedGun(player, [&](GunData& gun) {
        const float result =
            SkillBuffData::GetResult(0, static_cast<float>(gun.magazineCapacity()), effect, scale);
        // Truncated toward zero; a result beyond the integers is held below their largest.
        constexpr float kLargestCapacity = 2147483520.0f;  // the largest float under 2^31
        // Converting a float outside the integer range is undefined, so the clamp has to come
        // before the cast. A float cannot hold 2^31 - 1 and would round it up to 2^31, hence the
        // lower limit. A result of 37.5 gives 37 rounds, and -4 gives 0.
        const float held = std::clamp(result, 0.0f, kLargestCapacity);
        gun.SetMagazineCapacity(static_cast<std::int32_t>(std::trunc(held)));
    });
}

void ApplyBuffedFireRate(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    ForEachBuffedGun(player, [&](GunData& gun) {
        auto& current = gun.mutableCurrentGunAttribute();
        current.fireRate =
            BuffFlooredOverRaw(gun.rawGunAttribute().fireRate, current.fireRate, effect, scale);
        // The refresh comes after the write so that it works from the new fire rate. The restore
        // below follows the same order.
        gun.RefreshFireCd();
    });
}

// Not built from ResetBuffedGunValues alone in the table, but written out to keep the reset and
// the refresh visibly paired for each gun.
void ResetBuffedFireRate(PlayerData& player) {
    ForEachBuffedGun(player, [](GunData& gun) {
        gun.ResetFireRate();
        gun.RefreshFireCd();
    });
}

void ApplyBuffedHitRate(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    ForEachBuffedGun(player, [&](GunData& gun) {
        // From the ratio of the current hit value, not the current ratio: the last effect decides.
        const float ratio =
            SkillBuffData::GetResult(gun.rawGunAttribute().hitRatio, gun.CalculateHitRatio(), effect, scale);
        // The clamp keeps the stored ratio within the configured limits however strong the effect
        // is.
        gun.mutableCurrentGunAttribute().hitRatio =
            std::clamp(ratio, config::FormulaConfig::hitMin(), config::FormulaConfig::hitMax());
    });
}

void ApplyBuffedCritDamageRate(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    ForEachBuffedGun(player, [&](GunData& gun) {
        // Starts from the calculated ratio, not from the stored critDamageRate, with 0 as the raw
        // value. The result is then held within the configured critical damage limits.
        const float rate = SkillBuffData::GetResult(0, gun.CalculateCritDamageRatio(), effect, scale);
        gun.mutableCurrentGunAttribute().critDamageRate =
            std::clamp(rate, config::FormulaConfig::critDamageMin(), config::FormulaConfig::critDamageMax());
    });
}

// Each speed is worked out from its own raw value, so aiming, firing and sprinting keep their
// separate speeds. The sprint speed is written here too, which is why this action's restore also
// resets the rush speed.
void ApplyBuffedSpeed(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    ApplyFlooredBuffedGunValue<&GunAttribute::maxMoveSpeed>(effect, player, scale);
    ApplyFlooredBuffedGunValue<&GunAttribute::sightMaxMoveSpeed>(effect, player, scale);
    ApplyFlooredBuffedGunValue<&GunAttribute::fireMaxMoveSpeed>(effect, player, scale);
    ApplyFlooredBuffedGunValue<&GunAttribute::fireMaxMoveSpeed2>(effect, player, scale);
    ApplyFlooredBuffedGunValue<&GunAttribute::rushMaxMoveSpeed>(effect, player, scale);
}

void ApplyBuffedFireSpeed(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    ApplyFlooredBuffedGunValue<&GunAttribute::fireMaxMoveSpeed2>(effect, player, scale);
    ApplyFlooredBuffedGunValue<&GunAttribute::fireMaxMoveSpeed>(effect, player, scale);
}

// Sets the row's value as it stands: no raw value, no scale, no floor. It overwrites whatever
// earlier speed effects left, so the order of calls matters: a bonus applied before it is lost,
// one applied after it builds on it. The rush speed stays as it was.
void ApplyBuffedSpeedTo(const BuffEffectRow& effect, PlayerData& player, std::int32_t) {
    const auto value = static_cast<float>(effect.effectValue);
    ForEachBuffedGun(player, [value](GunData& gun) {
        auto& current = gun.mutableCurrentGunAttribute();
        current.maxMoveSpeed = value;
        current.sightMaxMoveSpeed = value;
        current.fireMaxMoveSpeed = value;
        current.fireMaxMoveSpeed2 = value;
    });
}

// As the set-to action above, but only for the two firing speeds; walking and aiming speeds are
// kept.
void ApplyBuffedFireSpeedTo(const BuffEffectRow& effect, PlayerData& player, std::int32_t) {
    const auto value = static_cast<float>(effect.effectValue);
    ForEachBuffedGun(player, [value](GunData& gun) {
        auto& current = gun.mutableCurrentGunAttribute();
        current.fireMaxMoveSpeed = value;
        current.fireMaxMoveSpeed2 = value;
    });
}

// All six recoil values go through the unfloored variant, each against its own raw value.
void ApplyBuffedRecoil(const BuffEffectRow& effect, PlayerData& player, std::int32_t scale) {
    ApplyBuffedGunValue<&GunAttribute::recoilUp>(effect, player, scale);
    ApplyBuffedGunValue<&GunAttribute::recoilLeft>(effect, player, scale);
    ApplyBuffedGunValue<&GunAttribute::recoilRight>(effect, player, scale);
    ApplyBuffedGunValue<&GunAttribute::recoilUpSecond>(effect, player, scale);
    ApplyBuffedGunValue<&GunAttribute::recoilRightSecond>(effect, player, scale);
    ApplyBuffedGunValue<&GunAttribute::recoilLeftSecond>(effect, player, scale);
}

void ApplyBuffedNoDelBullet(const BuffEffectRow&, PlayerData& player, std::int32_t) {
    ForEachBuffedGun(player, [](GunData& gun) { gun.fireReduceBullet = false; });
}

// These two fill a table column where there is nothing to do. The callers invoke the pointers
// without a null check, so a row must not leave one empty.
void ApplyNoBuffValue(const BuffEffectRow&, PlayerData&, std::int32_t) {}
void RestoreNoBuffValue(PlayerData&) {}

// --- flag actions ---

template <bool PlayerData::*Flag, bool Applied>
void ApplyBuffFlag(const BuffEffectRow&, PlayerData& player, std::int32_t) {
    // A flag holds no count: applying it twice is the same as once, and a single restore clears
    // it. With two effects of the same action working, the one that remains must be applied again
    // after the restore.
    player.*Flag = Applied;
}

template <bool PlayerData::*Flag, bool Restored>
void RestoreBuffFlag(PlayerData& player) {
    player.*Flag = Restored;
}

void ApplyBuffedFullStamina(const BuffEffectRow&, PlayerData& player, std::int32_t) {
    // A one-time refill to the player's maximum. Its row restores nothing, so the stamina gained
    // stays when the buff ends.
    player.SetCurrentRushPower(player.maxRushPower);
}

// One action with its two functions. They are plain function pointers, so the whole table can be a
// compile-time constant and needs no set-up before the first lookup.
struct BuffActionRow {
    std::string_view action;
    void (*apply)(const BuffEffectRow&, PlayerData&, std::int32_t);
    void (*restore)(PlayerData&);
};

// For flags that are false at rest and true under the buff. Flags that work the other way round,
// like `canBeLocked`, are spelled out in the table with both values swapped.
template <bool PlayerData::*Flag>
constexpr BuffActionRow BuffFlagRow(std::string_view action) {
    return {action, &ApplyBuffFlag<Flag, true>, &RestoreBuffFlag<Flag, false>};
}

// Every action the client gives behaviour to, written once.
constexpr BuffActionRow kBuffActionRows[] = {
    // Player and slot actions: once per effect, whatever guns the player carries.
    {BuffActionText::Active_Skill_CurrentCD, &ApplyBuffedSkillCd, &ResetBuffedSkillCd},
    BuffFlagRow<&PlayerData::stagger>(BuffActionText::Stagger),
    {BuffActionText::Cannot_be_locked, &ApplyBuffFlag<&PlayerData::canBeLocked, false>,
     &RestoreBuffFlag<&PlayerData::canBeLocked, true>},
    {BuffActionText::Full_stamina, &ApplyBuffedFullStamina, &RestoreNoBuffValue},
    BuffFlagRow<&PlayerData::autoRush>(BuffActionText::Auto_sprint),
    {BuffActionText::Sniper_Change_Shooting, &ApplyBuffFlag<&PlayerData::spinerAutoEnterSight, false>,
     &RestoreBuffFlag<&PlayerData::spinerAutoEnterSight, true>},
    BuffFlagRow<&PlayerData::isSilent>(BuffActionText::Silent),
    BuffFlagRow<&PlayerData::isHunt>(BuffActionText::Hunt),
    BuffFlagRow<&PlayerData::usingPreciseStrike>(BuffActionText::Precise_Strike),
    BuffFlagRow<&PlayerData::isMark>(BuffActionText::Mark),
    BuffFlagRow<&PlayerData::isStun>(BuffActionText::Stun),
    BuffFlagRow<&PlayerData::isInvisible>(BuffActionText::Invisible),
    BuffFlagRow<&PlayerData::isUsingGasBullet>(BuffActionText::Gas_Bullet),
    BuffFlagRow<&PlayerData::isRebeling>(BuffActionText::Rebel),
    BuffFlagRow<&PlayerData::dodgeHit>(BuffActionText::Dodge_Hit),
    BuffFlagRow<&PlayerData::dodgeCrit>(BuffActionText::Dodge_Crit),
    BuffFlagRow<&PlayerData::spyMarkAll>(BuffActionText::Spy_Mark_All),
    BuffFlagRow<&PlayerData::spyMarkMine>(BuffActionText::Spy_Mark_Mine),
    {BuffActionText::Defence, &ApplyBuffedDefence, &ResetBuffedDefence},
    // Once per player, not per carried gun: a player without a gun wears the visor too.
    BuffFlagRow<&PlayerData::usingTacticalVisor>(BuffActionText::Tactical_Visor),

    // Gun actions: over each carried gun, in list order.
    {BuffActionText::Reload_Speed, &ApplyFlooredBuffedGunValue<&GunAttribute::rechargeCd>,
     &ResetBuffedGunValues<&GunData::ResetRechargeCd>},
    {BuffActionText::Clip, &ApplyBuffedClip, &ResetBuffedGunValues<&GunData::ResetMagazineCapacity>},
    {BuffActionText::Fire_Rate, &ApplyBuffedFireRate, &ResetBuffedFireRate},
    {BuffActionText::Hit_Rate, &ApplyBuffedHitRate, &ResetBuffedGunValues<&GunData::ResetHitRatio>},
    {BuffActionText::Hit, &ApplyBuffedGunValue<&GunAttribute::hitValue>,
     &ResetBuffedGunValues<&GunData::ResetHitValue>},
    {BuffActionText::Speed, &ApplyBuffedSpeed,
     &ResetBuffedGunValues<&GunData::ResetMaxMoveSpeed, &GunData::ResetFireMaxMoveSpeed,
                           &GunData::ResetRushSpeed>},
    {BuffActionText::Fire_Speed, &ApplyBuffedFireSpeed,
     &ResetBuffedGunValues<&GunData::ResetFireMaxMoveSpeed>},
    // The set-to speeds are restored like the speeds they set; the engine recomputes the four speed
    // actions together, so a removal brings back the values of the additive ones.
    {BuffActionText::Speed_to, &ApplyBuffedSpeedTo,
     &ResetBuffedGunValues<&GunData::ResetMaxMoveSpeed, &GunData::ResetFireMaxMoveSpeed>},
    {BuffActionText::Fire_Speed_to, &ApplyBuffedFireSpeedTo,
     &ResetBuffedGunValues<&GunData::ResetFireMaxMoveSpeed>},
    {BuffActionText::Recoil, &ApplyBuffedRecoil,
     &ResetBuffedGunValues<&GunData::ResetRecoilUp, &GunData::ResetRecoilLeft, &GunData::ResetRecoilRight,
                           &GunData::ResetRecoilRightSecond, &GunData::ResetRecoilLeftSecond,
                           &GunData::ResetRecoilUpSecond>},
    {BuffActionText::Range, &ApplyBuffedGunValue<&GunAttribute::maxAimLength>,
     &ResetBuffedGunValues<&GunData::ResetMaxAimLength>},
    {BuffActionText::Lock_Distance, &ApplyBuffedGunValue<&GunAttribute::maxAimLength>,
     &ResetBuffedGunValues<&GunData::ResetMaxAimLength>},
    {BuffActionText::noDelBullet, &ApplyBuffedNoDelBullet,
     &ResetBuffedGunValues<&GunData::ResetFireReduceBullet>},
    {BuffActionText::Att, &ApplyBuffedGunValue<&GunAttribute::attack>,
     &ResetBuffedGunValues<&GunData::ResetAttack>},
    {BuffActionText::Critical_Damage_Rate, &ApplyBuffedCritDamageRate,
     &ResetBuffedGunValues<&GunData::ResetCritDamageRate>},
    {BuffActionText::Critical_Damage, &ApplyBuffedGunValue<&GunAttribute::critDamageValue>,
     &ResetBuffedGunValues<&GunData::ResetCritDamageValue>},
    {BuffActionText::Crit_Rate, &ApplyBuffedGunValue<&GunAttribute::critRate>,
     &ResetBuffedGunValues<&GunData::ResetCritRate>},
    {BuffActionText::Fire_Decelerate, &ApplyNoBuffValue,
     &ResetBuffedGunValues<&GunData::ResetFireReduceSpeedKeepTime>},
};

// A linear search for an exact match of the name, where the first matching row wins. The pointer
// refers to the constant table and so stays valid; null means the action has no behaviour here.
const BuffActionRow* FindBuffAction(std::string_view action) {
    for (const BuffActionRow& row : kBuffActionRows) {
        if (row.action == action) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

bool BuffEffectActions::Known(std::string_view action) {
    return FindBuffAction(action) != nullptr;
}

void BuffEffectActions::ApplyEffect(std::int32_t effectID, data::PlayerData& playerData, std::int32_t scale) {
    const auto effect = BuffEffectRow::Get(effectID);
    if (!effect) {
        LogBuffEffectLine(true, "Battle: buff effect {} has no row; nothing applied on player {}", effectID,
                          playerData.id);
        return;
    }
    // A clamp id of 0 means the row uses no clamp. Any other id must exist, and this is checked
    // before the action runs, so a broken row leaves the player wholly unchanged instead of partly
    // buffed.
    if (effect->clampValueID != 0 && !config::TableSkillEffectClampValue::Get(effect->clampValueID)) {
        LogBuffEffectLine(true,
                          "Battle: buff effect {} names clamp row {}, which is missing; nothing applied",
                          effectID, effect->clampValueID);
        return;
    }
    // An action outside the table is passed over without a warning, unlike a missing row.
    if (const BuffActionRow* row = FindBuffAction(effect->upAction)) {
        row->apply(*effect, playerData, scale);
        LogBuffEffectLine(false, "Battle: buff effect {} ({}) applied on player {}", effectID, row->action,
                          playerData.id);
    }
}

// Works from the name alone, so an action can be restored without knowing which effect set it. It
// restores the action as a whole, including what other effects of the same action added.
void BuffEffectActions::ResetDataByEffectType(std::string_view action, data::PlayerData& playerData) {
    if (const BuffActionRow* row = FindBuffAction(action)) {
        row->restore(playerData);
        LogBuffEffectLine(false, "Battle: buff action {} restored on player {}", row->action, playerData.id);
    }
}

void BuffEffectActions::ResetData(std::int32_t effectID, data::PlayerData& playerData) {
    // A missing row is not reported here, while ApplyEffect warns about it.
    if (const auto effect = BuffEffectRow::Get(effectID)) {
        ResetDataByEffectType(effect->upAction, playerData);
    }
}

}  // namespace kestrow::battle
