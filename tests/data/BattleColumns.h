/*
 * Supplies table fixtures with the schemas of rooms, maps, missions, seasons, buffs, summoned
 * objects and motions. The constants are views of string literals, so they can be passed around
 * freely for the life of the program. Besides ints, floats, bools and strings, the types include
 * vectors, lists of vectors and dates. The notes below point out where tables that look alike
 * differ in name or type.
 */
#pragma once

// Column lists of the battle room, mission and season tables, in reading order, for table
// fixtures.

#include <string_view>

namespace kestrow::data::testing::columns {

// Vectors appear here singly and as lists, and battleMapMarkerPosition alone is a list of vector2.
// As text, FormatHelper::ToArrayVector3 parts vectors at a bar, so "1,2,3|4,5,6" is two positions.
// The born position lists hold ints and not vectors. AreaZoneInfo, TimeKillRatio and a few others
// start with a capital.
inline constexpr std::string_view kTableRoomRule =
    R"(["id:int", "name:string", "battleMode:int", "mapID:int", "modeID:int", "nameID:string", "teamNum:int",
      "teamSize:int", "cost:int", "maxKills:int", "time:int", "unlockConflictTime:int[]",
      "overtimeConflict:int", "captureSpeed:float[]", "decaptureSpeed:float[]",
      "defenseReduceSpeedPer:int[]", "reduceSpeed:int", "scoreSpeed:int", "scoreSpeedAfterRemainTime:int",
      "remainTime:int", "scoreTimeForLastPoint:int", "supplyPos:vector3[]", "supplyNum:int",
      "teamABornPosList:int[]", "teamBBornPosList:int[]", "teamABornPosSecList:int[]",
      "teamBBornPosSecList:int[]", "superDropId:int[]", "superDropStartTime:int[]", "superDropCDTime:int",
      "resourceDropCDTime:int", "superDropPos:vector3[]", "conflictSkillIds:int[]", "AreaZoneInfo:vector3[]",
      "resourceModeTime:int[]", "largeRecoveryInterval:int", "largeRecoveryUpgradeProbability:int",
      "recoveryEndNotify:int", "recoveryTime:int", "recoveryHitReduceTime:int", "resourceItemId:int[]",
      "resourceItemDropPos:vector3[]", "resourceItemMaxNum:int", "atkDefConflictProgressBar:int[]",
      "fixedDropId:int[]", "fixedDropCDTime:int[]", "fixedDropPos:vector3[]", "conquerPoint:int",
      "conquerPointKillReduce:int[]", "conquerTimeSpeedUp:int", "conquerPointKillReduceRatio:int",
      "audio:int", "TimeKillRatioTime:int[]", "TimeKillRatio:float[]", "BattleTeachZoneInfo:vector3",
      "battleModeIcon:string", "battleModeTips:int[]", "battleMapImage:string",
      "battleMapMarkerIcon:string[]", "battleMapMarkerPosition:vector2[]",
      "tempConquerPointPosition:vector3[]", "conquerAddScore:int", "battleResultPlayerPosition:vector3[]",
      "battleResultPlayerDirection:vector3[]", "battleResultCameraPosition:vector3",
      "battleResultCameraDirection:vector3", "joinMinPlayerLevel:int"])";
inline constexpr std::string_view kTableBattleModeTips = R"(["id:int", "nameID:string", "icon:string"])";
// score is a list, so a row can carry more than one value, and isPlural is an int and not a bool.
inline constexpr std::string_view kTableBattleScore =
    R"(["id:int", "name:string", "score:int[]", "target:int", "isPlural:int", "professionID:int",
      "buffGroupId:int", "motionType:int", "itemID:int"])";
// isOpen is an int flag, and the destructible items are a list of ids.
inline constexpr std::string_view kTableMap =
    R"(["id:int", "name:string", "imagePath:string", "nameId:string", "levelHeight:float",
      "destructibleItemIdArray:int[]", "image:string", "isOpen:int"])";
// All names but id start with a capital, and both the position and the direction are single
// vectors.
inline constexpr std::string_view kTableRespawnInfo =
    R"(["id:int", "SceneName:string", "Pos:vector3", "Direction:vector3"])";
// The percentage and the drop per second are ints, while the model radius is a float.
inline constexpr std::string_view kTableDestructibleItem =
    R"(["id:int", "name:string", "nameID:string", "maxHp:int", "brokenStatusHpPercent:int",
      "heavyBrokenHpDropPerSecond:int", "modelRadius:float", "workSkillId:int", "modelPos:vector3"])";
// The second reward list is spelled rewardSupType, not rewardSubType. isTimeMission is an int, but
// refresh is a bool.
inline constexpr std::string_view kTableDailyMission =
    R"(["id:int", "nameID:string", "icon:string", "iconBack:string", "missionType:int", "completeType:int",
      "stateType:int", "prepareState:int", "prepareStateValue:int[]", "bigType:int", "smallType:int",
      "isTimeMission:int", "missionCount:int", "rewardType:int[]", "rewardSupType:int[]",
      "rewardAmount:int[]", "approachID:int", "poolID:int", "refresh:bool"])";
// A row covers a range of player ids through its min and max columns. icon is a list of ints here
// and a string in kTableDailyMission.
inline constexpr std::string_view kTableDailyMissionGenerate =
    R"(["id:int", "playerIDMin:int", "playerIDMax:int", "icon:int[]", "showTipLevel:int"])";
// The range is over player levels this time, and chestId is a single int, whereas
// kTablePlayerLevel has a list under that name.
inline constexpr std::string_view kTableDailyMissionStarCollection =
    R"(["id:int", "playerLevelMin:int", "playerLevelMax:int", "star:int", "chestId:int"])";
inline constexpr std::string_view kTableSeasonLevel =
    R"(["id:int", "name:string", "group:int", "groupLevel:int", "nameID:string", "cups:int", "image:string",
      "icon:string", "backPlayerMatchPvcTimes:int"])";
// The only dates in this header. FormatHelper::Todatetime takes text without a zone as UTC, so
// "2026-01-01 00:00:00" and "2026-01-01T08:00:00+08:00" are the same moment.
inline constexpr std::string_view kTableSeasonTimes =
    R"(["id:int", "name:string", "nameID:string", "beginTimes:datetime", "truceTimes:datetime",
      "endTimes:datetime", "seasonDescriptionID:string"])";
// The goods are single values, one per row, while the profession ids and their exp are two lists.
// seasonid is written with a small i.
inline constexpr std::string_view kTableSeasonRankBonus =
    R"(["id:int", "seasonid:int", "cups:int", "goodsType:int", "goodsSubType:int", "goodsAmount:int",
      "resetType:int", "professionID:int[]", "professionExp:int[]", "rewardType:int"])";
// The same three goods columns are lists here, so one row can grant several goods.
inline constexpr std::string_view kTableSeasonReward =
    R"(["id:int", "name:string", "nameID:string", "danImage:string", "goodsType:int[]", "goodsSubType:int[]",
      "goodsAmount:int[]", "professionId:int[]"])";
// Shares its goods lists with kTableSeasonReward but adds danId and seasonid, with the name
// between them.
inline constexpr std::string_view kTableSeasonEndBonus =
    R"(["id:int", "danId:int", "name:string", "seasonid:int", "goodsType:int[]", "goodsSubType:int[]",
      "goodsAmount:int[]"])";
// Three of the streak and cup limits are spelled Theshold, and only winningStreakThreshold has the
// second r. The six match lists at the end are all ints, so their order is not guarded by type.
inline constexpr std::string_view kTableClassesSeasonLevel =
    R"(["id:int", "cups:int", "battleCupsWin:int", "battleCupsDraw:int", "battleCupsLose:int",
      "cupsEasyTheshold:int", "addRaingEasy:int", "cupsHardTheshold:int", "addRaingHard:int", "dropDan:int",
      "danCombat:int", "danCombatMin:int", "winningStreakThreshold:int", "losingStreakTheshold:int",
      "matchTimeArray:int[]", "matchDanRegionValueArray:int[]", "matchCombatRegionValueArray:int[]",
      "matchRatingRegionValueArray:int[]", "matchServerPingValueArray:int[]", "matchCupValueArray:int[]"])";
inline constexpr std::string_view kTablePlayerCountry =
    R"(["id:int", "mutiLanguagesID:string", "countryImage:string", "country:string", "cnName:string"])";

// The trigger columns touchTerm, touchValue and touchPer occur twice, the second time with a 2.
// touch_Odds is the only float and the only name with an underscore.
inline constexpr std::string_view kTableSkillBuff =
    R"(["id:int", "effectID:int[]", "buffType:int", "icon:string", "isShowOnUI:bool", "touchTerm:string",
      "touchValue:int", "touchPer:int", "touchTerm2:string", "touchValue2:int", "touchPer2:int", "touchCd:int",
      "lastTime:int", "permanent:int", "touch_Odds:float", "buffGroup:int", "buffMaxCover:int", "isDispel:int",
      "isCleanNearDead:int", "particles:int", "endParticles:int", "buffHintText:string[]",
      "buffButtonSign:string[]", "buffDisplayRule:int"])";
// value1 is a string although value2 and value3 are ints.
inline constexpr std::string_view kTableSkillEffect =
    R"(["id:int", "upAction:string", "effectValue:int", "effectPer:int", "value1:string", "value2:int",
      "value3:int", "intervalTime:int", "intervalEffect:string", "intervalValue:int", "intervalPer:int",
      "clampValueID:int"])";
// The limits are floats, while effectValue in kTableSkillEffect is an int.
inline constexpr std::string_view kTableSkillEffectClampValue =
    R"(["id:int", "upAction:string", "minValue:float", "maxValue:float"])";

// Health and attack are each described by three columns: a base attribute as text, a float
// multiplier and a fixed float. Times are ints, radii and speeds are floats, and the creation
// offset has a separate vector for squatting.
inline constexpr std::string_view kTableSummoned =
    R"(["id:int", "nameID:string", "itemType:int", "motionId:int", "workType:int", "injuredType:int",
      "maxHpBaseAttribute:string", "maxHpMultiplier:float", "maxHpFixed:float", "installType:int",
      "installMinFlyTime:int", "installMaxFlyTime:int", "installAnimTime:int", "stayTime:int",
      "stayIntervalTime:int", "stayHpReducePer:float", "workTarget:int", "workSkillId:int",
      "workIntervalSkillId:int", "workIntervalTime:int", "triggerRadius:float", "triggerTime:int",
      "workRadius:float", "perceptionRadius:float", "traceLineType:int", "attackBaseAttribute:string",
      "attackMultiplier:float", "attackFixed:float", "fireRate:float", "scanRate:int", "fireParticle:int",
      "maxAmount:int", "targetAreaCenterLength:float", "targetAreaRadius:float",
      "createPosOffset:vector3", "createPosOffsetForSquat:vector3", "flyHeight:float", "flySpeed:float",
      "maxShootRange:int"])";

// The three collider columns differ in type with their shape: one float for the sphere, a vector3
// for the cube and a vector2 for the cylinder. The effect columns are ints, while prefabs and
// animations are path strings.
inline constexpr std::string_view kTableMotion =
    R"(["id:int", "type:int", "motionType:int", "triggerPosOffset:vector3", "throwAngle:float",
      "throwSpeed:float", "workSpeed:float", "speedReduceFactorHitPlayer:float",
      "speedReduceFactorHitOther:float", "colliderSphereRadius:float", "colliderCubeSize:vector3",
      "colliderCylinderSize:vector2", "animationTime:float", "animationTimeEvent:float",
      "prefabPath:string", "prefabPath2:string", "animationTime2:float", "animationTimeEvent2:float",
      "takeOutAnimationPath:string", "holdAnimationPath:string", "fireAnimation3PPath:string",
      "uiPerceptionImage:string", "workEffect:int", "deadEffect:int", "explosionEffect:int",
      "holeEffect:int", "explosionSound:int", "fireEffect:int", "moveSpeed:float", "fov:float",
      "fovTime:float", "maxFixAngle:float", "fixAngleTriggerDistance:float", "maxShakeRatio:float",
      "minShakeRatio:float", "maxShakeRange:float", "attachPoint:string", "maxAngleUp:float",
      "maxAngleDown:float", "maxThrowSpeedUp:float", "maxThrowSpeedDown:float", "gravityFactor:float",
      "deadDropSpeed:float"])";

}  // namespace kestrow::data::testing::columns
