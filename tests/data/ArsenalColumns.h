/*
 * Gives the table fixtures the schemas of guns, gun parts, skills and professions as constant
 * text. Every constant is a JSON array of name and type pairs, split over lines only for width.
 * Order is part of the schema, and neighbouring columns often share a type, so a swapped pair
 * would not show up as a type mismatch. Names vary in spelling and capitals from table to table,
 * so copy them from the table concerned and not from a similar one.
 */
#pragma once

// Column lists of the arsenal tables, in reading order, for table fixtures.

#include <string_view>

namespace kestrow::data::testing::columns {

// aimPoseUpModify is the only list here; the other columns are single values. Variants such as
// recoilUp and recoilUpSecond are separate columns and do not stand next to each other, so adding
// one means finding its own group.
inline constexpr std::string_view kTableGun =
    R"(["id:int", "name:string", "gunAudioID:int", "animationID:int", "animationIDFemale:int",
      "aimPoseUpModify:float[]", "fireParticle:int", "shellCaseParticle:int",
      "shellDecalParticle:int", "hasChambering:bool", "hasAimMode:bool", "maxBulletsCount:int",
      "infiniteBullets:bool", "accuracyMinNormal:float", "accuracyMaxNormal:float",
      "accuracyMinSight:float", "accuracyMaxSight:float", "recoilForceNormal:float",
      "recoilDampingNormal:float", "recoilForceSight:float", "recoilDampingSight:float",
      "aimFovFactor:float", "aimFovFactor2:float", "fireDelayTime:float", "sightInTime:float",
      "sightInTime2:float", "sightOutTime:float", "sightOutTime2:float", "sightKeepTime:float",
      "fireReduceSpeedKeepTime:float", "fireReduceSpeedKeepTime2:float", "reduceSpeed:float",
      "reduceAccuracy:float", "poundSpeed:float", "damageBodyFactor:float", "damageLegFactor:float",
      "damageDistanceReducePercent:float", "rushMaxMoveSpeed:float", "maxMoveSpeed:float",
      "fireMaxMoveSpeed:float", "fireMaxMoveSpeed2:float", "sightMaxMoveSpeed:float",
      "lockDisablePlayerBoxScale:float", "normalLockRotSpeedMax:float", "normalLockRotSpeed:float",
      "aimLockRotSpeedMax:float", "aimLockRotSpeed:float", "recoilUp:float", "recoilLeft:float",
      "recoilRight:float", "recoilDec:float", "recoilChangeBullet:int", "recoilUpSecond:float",
      "recoilLeftSecond:float", "recoilRightSecond:float", "recoilDecSecond:float",
      "shotDistanceBase:float", "aimDistanceBase:float", "recoilAnimationType:int"])";
// The spelling is mixed within this one list: nameId stands beside descriptionID, and skilID has a
// single l. The two profession lists hold ints, while the hit and damage ratios by distance are
// float lists.
inline constexpr std::string_view kTableGunData =
    R"(["id:int", "name:string", "nameId:string", "descriptionID:string", "gunTypeID:int",
      "crosshairType:int", "gunLevelGroupId:int", "image:string", "icon:string",
      "forProfessionAsPrimary:int[]", "forProfessionAsSecond:int[]", "initialPromote:int",
      "unlockItemID:int", "unlockItemCount:int", "showOrder:int", "energyIncreasePerHit:float",
      "fireRate:float", "oneShotBulletNumber:int", "magazineCapacity:int", "rechargeCd:float",
      "loadBulletNumOnce:int", "gunPowerRatio:float", "summonedId:int", "maxAimLength:float",
      "hitRatioByDistNormal:float[]", "hitRatioByDistSight:float[]",
      "damageRatioReduceByDist:float[]", "displayProperties:int[]", "skilID:int",
      "needFrontSight:bool"])";
// Both model paths are strings and both bone scales are floats, so neither pair is protected by
// its types if the order is changed.
inline constexpr std::string_view kTableGunModel =
    R"(["id:int", "gunName:string", "gunID:int", "promote:int", "battleModelPath:string",
      "modelPath:string", "boneScale:float", "boneScaleMale:float"])";
// nameID is text, whereas gunTypeID in kTableGunData is an int: an ID suffix does not tell the
// column type.
inline constexpr std::string_view kTableGunType =
    R"(["id:int", "name:string", "icon:string", "nameID:string"])";
// The upgrade cost is spread over three int lists. Their names start with a capital U, unlike the
// matching lists of kTableGunPartLevel.
inline constexpr std::string_view kTableGunLevel =
    R"(["id:int", "gunLevelGroupId:int", "gunLevel:int", "displayLevel:int", "gunStage:int",
      "carryingLevel:int", "upgradeExp:int", "UpgradeCostType:int[]", "UpgradeCostId:int[]",
      "UpgradeCost:int[]", "attack:float", "hit:float", "crit:float", "critDamage:float",
      "upgradeProb:float"])";
// skillGroup is a list in this table but a single int in kTableSkill, so a cell cannot be carried
// over unchanged.
inline constexpr std::string_view kTableGunOutput =
    R"(["id:int", "name:string", "gunDataId:int", "initStage:int", "initPromote:int", "initLevel:int",
      "gunDurabilityType:int", "gunDurabilityValue:int", "decomposeCondition:int",
      "skillGroup:int[]", "gunPartNumber:int"])";
// The upgrade takes one item id and one count per row, not lists. The four multipliers follow the
// order of attack, hit, crit and critDamage in kTableGunLevel.
inline constexpr std::string_view kTableGunPromote =
    R"(["id:int", "gunDataId:int", "promote:int", "upgradeItemID:int", "upgradeItemCount:int",
      "mulAttack:float", "mulHit:float", "mulCrit:float", "mulCritDamage:float"])";
// The gains are three int lists of type, sub type and amount. The gun type column is named gunType
// here and gunTypeID in kTableGunData.
inline constexpr std::string_view kTableGunDecompose =
    R"(["id:int", "gunType:int", "promote:int", "level:int", "gainsType:int[]", "gainsSubType:int[]",
      "gainsAmount:int[]"])";
// Two kinds of cost stand side by side: a single fragment id with its number, and a compose cost
// made of three int lists.
inline constexpr std::string_view kTableGunPart =
    R"(["id:int", "name:string", "nameID:string", "descriptionID:string", "icon:string",
      "image:string", "type:int", "costFragmentID:int", "costFragmentNumber:int",
      "composeCostBigType:int[]", "composeCostSubType:int[]", "composeCostAmount:int[]",
      "gainsPartNumber:int"])";
// Three groups of three int lists, for upgrade cost, decompose gains and decompose cost, surround
// the property pair. In that pair the ids are ints and the values are floats, so the two cannot be
// swapped unnoticed.
inline constexpr std::string_view kTableGunPartLevel =
    R"(["id:int", "partId:int", "level:int", "upgradeExp:int", "upgradeCostType:int[]",
      "upgradeCostId:int[]", "upgradeCost:int[]", "propertyId:int[]", "property:float[]",
      "decomposeGainsBigType:int[]", "decomposeGainsSubType:int[]", "decomposeGainsNumber:int[]",
      "decomposeCostBigType:int[]", "decomposeCostSubType:int[]", "decomposeCostNumber:int[]"])";
// Unlike kTableGunType there is no plain name column, and the icon comes last instead of third.
inline constexpr std::string_view kTableGunPartType =
    R"(["id:int", "nameID:string", "descriptionID:string", "icon:string"])";
// Flags are not uniform: castCanMove is an int, but isPromotion and canRoll are bools. Times
// differ too, with the animation times as floats and coolDown and secondSkillCDMills as ints.
// bulleteffect has a small e, although castEffect next to it does not.
inline constexpr std::string_view kTableSkill =
    R"(["id:int", "icon:string", "buttonIcon:string", "nameId:string", "descriptionId:string",
      "dynamicProperties:string", "staticProperties:string", "bulleteffect:int", "castEffect:int",
      "sound:int", "lvLimit:int", "powerType:int", "powerCos:float", "powerPer:int", "coolDown:int",
      "target:int", "targetRange:int", "targetNum:int", "buffID:int[]", "functionType:int",
      "skillType:int", "skillSlot:int", "skillGroup:int", "skillGroupPriority:int", "summonedId:int",
      "buttonType:int", "twiceClickAction:int", "animationModelPath:string",
      "preCastAnimation:string", "preCastAnimationTime:float", "preCastAnimationTimeEvent:float",
      "holdAnimation:string", "holdAnimationTime:float", "castAnimation:string",
      "castAnimationTime:float", "castAnimationTimeEvent:float", "castCanMove:int",
      "uiButtonImageID:int", "weaponLimit:int", "costBigType:int[]", "costSubType:int[]",
      "costAmount:int[]", "isPromotion:bool", "canRoll:bool", "secondTriggerSkillId:int",
      "limitDistance:float", "continueSkillMaxTimeSecond:int", "precondition:string",
      "secondSkillCDMills:int", "cameraMaxVerticalAngle:int", "cameraMinVerticalAngle:int",
      "crosshairType:int"])";
// The guns are given as two int lists followed by one default id for each. radarAttributesNow is
// the only float list. The near-death columns mix floats with ints, so check the type of each one
// when filling a row, and keep the spelling of moveAccleration and moveFrictionAccleration.
inline constexpr std::string_view kTableProfessionData =
    R"(["id:int", "nameID:string", "competenceImage:string", "unlockDescriptionID:string",
      "descriptionID:string", "image:string", "icon:string", "imageSmall:string", "tierMax:int",
      "slots:int", "unlockPlayerDan:int", "unlockPlayerLevel:int", "unlockProfessionMedal:int",
      "unlockNeedDiamond:int", "showOrder:int", "energyIncreasePerKill:float",
      "energyIncreasePerSecond:float", "energyMax:float", "rushPowerIncrease:float",
      "rushPowerDecrease:float", "rushPowerMax:float", "rushPowerRecoverDelay:int",
      "primaryGunID:int[]", "secondaryGunID:int[]", "defaultPrimaryGun:int",
      "defaultSecondaryGun:int", "rootSkillTreeNodeId:int", "cdSkillGroupID:int",
      "chargeableSkillGroupID:int", "passiveSkillGroupID:int[]", "perceptionRadius:float",
      "playerRotateAngleSpeed:float", "playerSightRotateAngleSpeed:float",
      "moveFrictionAccleration:float", "moveAccleration:float", "radarAttributesNow:float[]",
      "nearDeadBlood:float", "nearDeadBloodPassSpeed:float", "nearDeadBloodPassInterval:int",
      "savingSpeed:float", "savingInterval:int", "savingRadius:float", "nearDeadReviveHpPer:int",
      "nearDeadDamageHpPer:int", "savingHeightOffset:float", "skillCostBigType:int[]",
      "skillCostSubType:int[]", "skillCostAmount:int[]", "skillPoint:int", "pickWeaponRadius:float",
      "pickWeaponHeightOffset:float", "displayProperties:int[]", "baseHPunit:int",
      "defaultUnlockSkillId:int"])";
// The two recover delays are ints in the middle of floats. The cost lists use a lower-case u, as
// in kTableGunPartLevel.
inline constexpr std::string_view kTableProfessionLevel =
    R"(["id:int", "profession:int", "level:int", "needPlayerLevel:int", "nextExp:int", "hp:float",
      "defense:float", "shield:float", "shieldRecover:float", "shieldRecoverDelay:int",
      "hpRecover:float", "hpRecoverDelay:int", "upgradeCostType:int[]", "upgradeCostId:int[]",
      "upgradeCost:int[]"])";
// The only table in this header with vectors: eight vector3 columns in four pairs of position and
// rotation. audioPath is an int although the other Path columns hold strings, and imageID is an
// int as well.
inline constexpr std::string_view kTableProfessionModel =
    R"(["id:int", "professionID:int", "skinID:int", "name:string", "nameId:string",
      "descriptionId:string", "uiModelPath:string", "uiModelIdleAnimationPath:string",
      "uiModelSpecialIdleAnimationPath:string", "uiModelUpgradeAnimationPath:string",
      "battleModelPath1P:string", "battleModelPath3P:string", "imageID:int", "audioPath:int",
      "homeModelShowPos:vector3", "homeModelShowRot:vector3", "matchModelShowPos:vector3",
      "matchModelShowRot:vector3", "heroSelectModelShowPos:vector3",
      "heroSelectModelShowRot:vector3", "chooseProfessionShowPos:vector3",
      "chooseProfessionShowRot:vector3", "walk:string", "walkLeanLeft:string",
      "walkLeanRight:string", "run:string", "runLeanLeft:string", "runLeanRight:string"])";
// The multipliers keep the order of the float columns in kTableProfessionLevel, from hp to
// hpRecover, and there is none for the two delays. icon is an int here, unlike the string icon of
// kTableProfessionData.
inline constexpr std::string_view kTableProfessionPromote =
    R"(["id:int", "professionId:int", "promote:int", "nameID:string", "icon:int",
      "promoteCostType:int[]", "promoteCostSubType:int[]", "promoteCostAmount:int[]", "mulHp:float",
      "mulDefense:float", "mulShield:float", "mulShieldRecover:float", "mulHpRecover:float",
      "detailInfo:string"])";
// The reset gains are three int lists in the order big type, sub type and amount. autoUnlock is a
// real bool.
inline constexpr std::string_view kTableProfessionSkill =
    R"(["id:int", "professionId:int", "needProfessionLevel:int", "needDanId:int",
      "canUnlockSkillIds:int[]", "resetGainBigType:int[]", "resetGainSubType:int[]",
      "resetGainAmount:int[]", "autoUnlock:bool"])";
// propertyId is a single int here and a list in kTableProfessionAccessoryLevel. The levels with a
// random property and the random property ids are lists.
inline constexpr std::string_view kTableProfessionAccessory =
    R"(["id:int", "nameID:string", "image:string", "slotId:int", "description:string",
      "descriptionID:string", "suitId:int", "suitNameId:string", "suitSkillId:int",
      "professionLevel:int", "propertyId:int", "promote:int", "stage:int",
      "levelWithRandomProperty:int[]", "randomPropertyId:int[]"])";
// A row names a profession level, a promote value and a level, but no accessory. Upgrade cost,
// combine cost and sell gain each take three int lists, whose middle one is called SmallType here
// and not SubType.
inline constexpr std::string_view kTableProfessionAccessoryLevel =
    R"(["id:int", "professionLevel:int", "promote:int", "level:int", "propertyId:int[]",
      "property:float[]", "prob4Upgrade:float", "probIncr4Fail:float", "upgradeCostBigType:int[]",
      "upgradeCostSmallType:int[]", "upgradeCostAmount:int[]", "prob4Combine:float",
      "combineCostBigType:int[]", "combineCostSmallType:int[]", "combineCostAmount:int[]",
      "sellGainBigType:int[]", "sellGainSmallType:int[]", "sellGainAmount:int[]"])";

}  // namespace kestrow::data::testing::columns
