#pragma once

// Row classes of the battle room tables: room rules, mode tips, maps, respawn points,
// destructible objects and drops. Column n of an asset is the n-th field below; an absent cell leaves the
// field at its type's default. Each asset must have exactly the columns listed: the battle
// server reads the same files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

// The rules of one map in one game mode.
struct TableRoomRule : TableManager::Data<TableRoomRule> {
    static constexpr std::string_view kName = "TableRoomRule";
    static constexpr int kColumns = 67;

    std::int32_t id = 0;
    std::string name;
    std::int32_t battleMode = 0;
    std::int32_t mapID = 0;
    std::int32_t modeID = 0;
    std::string nameID;
    std::int32_t teamNum = 0;
    std::int32_t teamSize = 0;
    std::int32_t cost = 0;
    std::int32_t maxKills = 0;
    std::int32_t time = 0;  // seconds
    std::vector<std::int32_t> unlockConflictTime;
    std::int32_t overtimeConflict = 0;
    std::vector<float> captureSpeed;
    std::vector<float> decaptureSpeed;
    std::vector<std::int32_t> defenseReduceSpeedPer;
    std::int32_t reduceSpeed = 0;
    std::int32_t scoreSpeed = 0;
    std::int32_t scoreSpeedAfterRemainTime = 0;
    std::int32_t remainTime = 0;
    std::int32_t scoreTimeForLastPoint = 0;
    std::vector<Vector3> supplyPos;
    std::int32_t supplyNum = 0;
    std::vector<std::int32_t> teamABornPosList;
    std::vector<std::int32_t> teamBBornPosList;
    std::vector<std::int32_t> teamABornPosSecList;
    std::vector<std::int32_t> teamBBornPosSecList;
    std::vector<std::int32_t> superDropId;
    std::vector<std::int32_t> superDropStartTime;
    std::int32_t superDropCDTime = 0;
    std::int32_t resourceDropCDTime = 0;
    std::vector<Vector3> superDropPos;
    std::vector<std::int32_t> conflictSkillIds;
    std::vector<Vector3> AreaZoneInfo;  // five vectors a zone: centre, size, forward, up, right
    std::vector<std::int32_t> resourceModeTime;
    std::int32_t largeRecoveryInterval = 0;
    std::int32_t largeRecoveryUpgradeProbability = 0;
    std::int32_t recoveryEndNotify = 0;
    std::int32_t recoveryTime = 0;  // milliseconds
    std::int32_t recoveryHitReduceTime = 0;
    std::vector<std::int32_t> resourceItemId;
    std::vector<Vector3> resourceItemDropPos;
    std::int32_t resourceItemMaxNum = 0;
    std::vector<std::int32_t> atkDefConflictProgressBar;
    std::vector<std::int32_t> fixedDropId;
    std::vector<std::int32_t> fixedDropCDTime;
    std::vector<Vector3> fixedDropPos;
    std::int32_t conquerPoint = 0;
    std::vector<std::int32_t> conquerPointKillReduce;
    std::int32_t conquerTimeSpeedUp = 0;
    std::int32_t conquerPointKillReduceRatio = 0;
    std::int32_t audio = 0;
    std::vector<std::int32_t> TimeKillRatioTime;
    std::vector<float> TimeKillRatio;
    Vector3 BattleTeachZoneInfo;
    std::string battleModeIcon;
    std::vector<std::int32_t> battleModeTips;
    std::string battleMapImage;
    std::vector<std::string> battleMapMarkerIcon;
    std::vector<Vector2> battleMapMarkerPosition;
    std::vector<Vector3> tempConquerPointPosition;
    std::int32_t conquerAddScore = 0;
    std::vector<Vector3> battleResultPlayerPosition;
    std::vector<Vector3> battleResultPlayerDirection;  // only y (yaw in degrees) is used
    Vector3 battleResultCameraPosition;
    Vector3 battleResultCameraDirection;
    std::int32_t joinMinPlayerLevel = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(
            mask, reader, id, name, battleMode, mapID, modeID, nameID, teamNum, teamSize, cost, maxKills,
            time, unlockConflictTime, overtimeConflict, captureSpeed, decaptureSpeed, defenseReduceSpeedPer,
            reduceSpeed, scoreSpeed, scoreSpeedAfterRemainTime, remainTime, scoreTimeForLastPoint, supplyPos,
            supplyNum, teamABornPosList, teamBBornPosList, teamABornPosSecList, teamBBornPosSecList,
            superDropId, superDropStartTime, superDropCDTime, resourceDropCDTime, superDropPos,
            conflictSkillIds, AreaZoneInfo, resourceModeTime, largeRecoveryInterval,
            largeRecoveryUpgradeProbability, recoveryEndNotify, recoveryTime, recoveryHitReduceTime,
            resourceItemId, resourceItemDropPos, resourceItemMaxNum, atkDefConflictProgressBar, fixedDropId,
            fixedDropCDTime, fixedDropPos, conquerPoint, conquerPointKillReduce, conquerTimeSpeedUp,
            conquerPointKillReduceRatio, audio, TimeKillRatioTime, TimeKillRatio, BattleTeachZoneInfo,
            battleModeIcon, battleModeTips, battleMapImage, battleMapMarkerIcon, battleMapMarkerPosition,
            tempConquerPointPosition, conquerAddScore, battleResultPlayerPosition,
            battleResultPlayerDirection, battleResultCameraPosition, battleResultCameraDirection,
            joinMinPlayerLevel);
    }
};

// One tip of a mode on the match loading screen.
struct TableBattleModeTips : TableManager::Data<TableBattleModeTips> {
    static constexpr std::string_view kName = "TableBattleModeTips";
    static constexpr int kColumns = 3;

    std::int32_t id = 0;
    std::string nameID;
    std::string icon;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, nameID, icon);
    }
};

// One teaching-battle command; the tutorial sends every row of one request type together.
// `commandDataType` names the arguments' kind for the authors only.
struct TableBattleTutorialRequestCommand : TableManager::Data<TableBattleTutorialRequestCommand> {
    static constexpr std::string_view kName = "TableBattleTutorialRequestCommand";
    static constexpr int kColumns = 5;

    std::int32_t id = 0;
    std::int32_t requestType = 0;
    std::int32_t commandType = 0;
    std::string commandDataType;
    // Comma-separated numbers, sent as floats in text order.
    std::string commandData;
    // `commandData` read once the row is: its numbers, or a refused row (a part that is no decimal
    // number, logged with the row id) that is never sent.
    std::vector<float> numbers;
    bool refused = false;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, requestType, commandType, commandDataType, commandData);
        refused = !ReadCommandNumbers(id, commandData, numbers);
    }

    // The numbers of a command text ("2.5, 0,4"; empty for an empty text); false, with one log line
    // naming the row and the part, when a part is not a finite decimal number.
    static bool ReadCommandNumbers(std::int32_t rowId, std::string_view text, std::vector<float>& out);
};

// A battle map; `name` is its scene.
struct TableMap : TableManager::Data<TableMap> {
    static constexpr std::string_view kName = "TableMap";
    static constexpr int kColumns = 8;

    std::int32_t id = 0;
    std::string name;
    std::string imagePath;
    std::string nameId;
    float levelHeight = 0.0f;
    std::vector<std::int32_t> destructibleItemIdArray;
    std::string image;
    std::int32_t isOpen = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, name, imagePath, nameId, levelHeight, destructibleItemIdArray,
                              image, isOpen);
    }
};

// A respawn point of a scene; read by nothing in the client.
struct TableRespawnInfo : TableManager::Data<TableRespawnInfo> {
    static constexpr std::string_view kName = "TableRespawnInfo";
    static constexpr int kColumns = 4;

    std::int32_t id = 0;
    std::string SceneName;
    Vector3 Pos;
    Vector3 Direction;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, SceneName, Pos, Direction);
    }
};

// A destructible object of a map; read by nothing in the client.
struct TableDestructibleItem : TableManager::Data<TableDestructibleItem> {
    static constexpr std::string_view kName = "TableDestructibleItem";
    static constexpr int kColumns = 9;

    std::int32_t id = 0;
    std::string name;
    std::string nameID;
    std::int32_t maxHp = 0;
    std::int32_t brokenStatusHpPercent = 0;
    std::int32_t heavyBrokenHpDropPerSecond = 0;
    float modelRadius = 0.0f;
    std::int32_t workSkillId = 0;
    Vector3 modelPos;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, name, nameID, maxHp, brokenStatusHpPercent,
                              heavyBrokenHpDropPerSecond, modelRadius, workSkillId, modelPos);
    }
};

// One kind of drop lying in the battle, keyed by the drops' item key.
struct TableBattleDrop : TableManager::Data<TableBattleDrop> {
    static constexpr std::string_view kName = "TableBattleDrop";
    static constexpr int kColumns = 18;
    // The values of `type`; any other value is an ordinary supply.
    static constexpr std::int32_t kSuper = 2;
    static constexpr std::int32_t kResource = 3;
    static constexpr std::int32_t kAmmo = 4;
    static constexpr std::int32_t kPickWeapon = 5;

    std::int32_t id = 0;
    std::string name;
    std::string nameId;
    std::int32_t type = 0;
    std::int32_t subType = 0;
    std::int32_t lastTime = 0;  // milliseconds
    std::int32_t effectId = 0;
    std::int32_t airDropValue = 0;
    std::int32_t airDropRate = 0;
    std::int32_t deadDropValue = 0;
    std::int32_t deadDropRate = 0;
    std::string modelPath;
    std::int32_t audioPath = 0;
    std::string battleHintImageId;
    std::int32_t skillId = 0;
    std::int32_t itemKey = 0;
    std::int32_t itemValue = 0;
    std::int32_t itemFoundation = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, name, nameId, type, subType, lastTime, effectId, airDropValue,
                              airDropRate, deadDropValue, deadDropRate, modelPath, audioPath,
                              battleHintImageId, skillId, itemKey, itemValue, itemFoundation);
    }
};

// The animation set of a gun: its attach points, the hero clip set and the clips of its model.
struct TableAnimationCfg : TableManager::Data<TableAnimationCfg> {
    static constexpr std::string_view kName = "TableAnimationCfg";
    // The set a gun without its own row uses.
    static constexpr std::int32_t kFallbackID = 1027;
    static constexpr int kColumns = 9;

    std::int32_t id = 0;
    std::string name;
    std::string attachPoint;
    std::string attachPointEngineer;
    std::int32_t playerAnimationID = 0;  // the TablePlayerAnimation row
    std::string weaponIdle;
    std::string weaponReload;
    std::string weaponFire;
    std::string weaponChambering;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, name, attachPoint, attachPointEngineer, playerAnimationID,
                              weaponIdle, weaponReload, weaponFire, weaponChambering);
    }
};

// One hero clip set: the asset paths of the clips a weapon style puts into the base controller's
// slots (an empty path gives the slot back to the base clip).
struct TablePlayerAnimation : TableManager::Data<TablePlayerAnimation> {
    static constexpr std::string_view kName = "TablePlayerAnimation";
    static constexpr int kColumns = 48;

    std::int32_t id = 0;
    std::string aimCenterDownPath;
    std::string aimCenterCenterPath;
    std::string aimCenterUpPath;
    std::string NormalFirePoseDownPath;
    std::string NormalFirePoseCenterPath;
    std::string NormalFirePoseUpPath;
    std::string reloadBeginPath;
    std::string reloadNormalPath;
    std::string reloadEndPath;
    std::string aimReloadPath;
    std::string reloadBeginRunPath;
    std::string reloadNormalRunPath;
    std::string reloadEndRunPath;
    std::string aimReloadRunPath;
    std::string normalShootPath;
    std::string normalIdle;
    std::string normalIdleSpecial;
    std::string normalRun;
    std::string normalRunBack;
    std::string normalRunLeft;
    std::string normalRunRight;
    std::string normalRunBackRight;
    std::string normalRunBackLeft;
    std::string walk;
    std::string walkBack;
    std::string walkLeft;
    std::string walkRight;
    std::string walkBackLeft;
    std::string walkBackRight;
    std::string chambering;
    std::string chamberingRun;
    std::string aimWalkFrontDown;
    std::string aimWalkLeftDown;
    std::string aimWalkRightDown;
    std::string aimWalkBackDown;
    std::string sprint;
    std::string CrouchAimAddPose;
    std::string CrouchIdle;
    std::string CrouchLeft;
    std::string CrouchRight;
    std::string CrouchForward;
    std::string CrouchBack;
    std::string CrouchBackLeft;
    std::string CrouchBackRight;
    std::string CrouchForwardLeft;
    std::string CrouchForwardRight;
    std::string Roll;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(
            mask, reader, id, aimCenterDownPath, aimCenterCenterPath, aimCenterUpPath, NormalFirePoseDownPath,
            NormalFirePoseCenterPath, NormalFirePoseUpPath, reloadBeginPath, reloadNormalPath, reloadEndPath,
            aimReloadPath, reloadBeginRunPath, reloadNormalRunPath, reloadEndRunPath, aimReloadRunPath,
            normalShootPath, normalIdle, normalIdleSpecial, normalRun, normalRunBack, normalRunLeft,
            normalRunRight, normalRunBackRight, normalRunBackLeft, walk, walkBack, walkLeft, walkRight,
            walkBackLeft, walkBackRight, chambering, chamberingRun, aimWalkFrontDown, aimWalkLeftDown,
            aimWalkRightDown, aimWalkBackDown, sprint, CrouchAimAddPose, CrouchIdle, CrouchLeft, CrouchRight,
            CrouchForward, CrouchBack, CrouchBackLeft, CrouchBackRight, CrouchForwardLeft, CrouchForwardRight,
            Roll);
    }
};

// A female hero's upper-body clips of one weapon style (loaded with the others; nothing reads it).
struct TableFemaleAnimationCfg : TableManager::Data<TableFemaleAnimationCfg> {
    static constexpr std::string_view kName = "TableFemaleAnimationCfg";
    static constexpr int kColumns = 18;

    std::int32_t id = 0;
    std::string name;
    std::int32_t weaponAnimatonType = 0;
    std::string attachPoint;
    Vector3 ikDirection;
    std::string aimCenterDownPath;
    std::string aimCenterCenterPath;
    std::string aimCenterUpPath;
    std::string reloadBeginPath;
    std::string reloadNormalPath;
    std::string reloadEndPath;
    std::string aimReloadPath;
    std::string normalShootPath;
    std::string normalIdleUpperPath;
    std::string normalRunUpperPath;
    std::string hallIdle;
    std::string walkUpper;
    std::string chambering;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, name, weaponAnimatonType, attachPoint, ikDirection,
                              aimCenterDownPath, aimCenterCenterPath, aimCenterUpPath, reloadBeginPath,
                              reloadNormalPath, reloadEndPath, aimReloadPath, normalShootPath,
                              normalIdleUpperPath, normalRunUpperPath, hallIdle, walkUpper, chambering);
    }
};

// Named calls at frames of a clip, by key (loaded with the others; nothing reads it).
struct TableAnimationEvents : TableManager::Data<TableAnimationEvents> {
    static constexpr std::string_view kName = "TableAnimationEvents";
    static constexpr int kColumns = 4;

    std::int32_t id = 0;
    std::vector<std::string> keys;
    std::vector<std::string> eventsName;
    std::vector<std::int32_t> framesIndex;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, keys, eventsName, framesIndex);
    }
};

// One buff: its effects, kind, stacking and presentation.
struct TableSkillBuff : TableManager::Data<TableSkillBuff> {
    static constexpr std::string_view kName = "TableSkillBuff";
    static constexpr int kColumns = 24;

    std::int32_t id = 0;
    std::vector<std::int32_t> effectID;
    std::int32_t buffType = 0;  // 1 helpful, 2 harmful
    std::string icon;
    bool isShowOnUI = false;
    std::string touchTerm;
    std::int32_t touchValue = 0;
    std::int32_t touchPer = 0;
    std::string touchTerm2;
    std::int32_t touchValue2 = 0;
    std::int32_t touchPer2 = 0;
    std::int32_t touchCd = 0;  // milliseconds
    std::int32_t lastTime = 0;
    std::int32_t permanent = 0;
    float touch_Odds = 0.0f;
    std::int32_t buffGroup = 0;
    std::int32_t buffMaxCover = 0;  // 0: does not stack; N: at most N instances
    std::int32_t isDispel = 0;
    std::int32_t isCleanNearDead = 0;
    std::int32_t particles = 0;
    std::int32_t endParticles = 0;
    std::vector<std::string> buffHintText;
    std::vector<std::string> buffButtonSign;
    std::int32_t buffDisplayRule = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, effectID, buffType, icon, isShowOnUI, touchTerm, touchValue,
                              touchPer, touchTerm2, touchValue2, touchPer2, touchCd, lastTime, permanent,
                              touch_Odds, buffGroup, buffMaxCover, isDispel, isCleanNearDead, particles,
                              endParticles, buffHintText, buffButtonSign, buffDisplayRule);
    }
};

// One effect of a buff: the action it takes and how its amount applies.
struct TableSkillEffect : TableManager::Data<TableSkillEffect> {
    static constexpr std::string_view kName = "TableSkillEffect";
    static constexpr int kColumns = 12;
    // The values of `effectPer`.
    static constexpr std::int32_t kAbsolute = 1;
    static constexpr std::int32_t kHundredths = 2;
    static constexpr std::int32_t kPercentOfRaw = 100;

    std::int32_t id = 0;
    std::string upAction;
    std::int32_t effectValue = 0;
    std::int32_t effectPer = 0;
    std::string value1;
    std::int32_t value2 = 0;
    std::int32_t value3 = 0;
    std::int32_t intervalTime = 0;
    std::string intervalEffect;
    std::int32_t intervalValue = 0;
    std::int32_t intervalPer = 0;
    std::int32_t clampValueID = 0;  // 0: no clamp

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, upAction, effectValue, effectPer, value1, value2, value3,
                              intervalTime, intervalEffect, intervalValue, intervalPer, clampValueID);
    }
};

// The bounds of an effect's result, as factors of the raw value.
struct TableSkillEffectClampValue : TableManager::Data<TableSkillEffectClampValue> {
    static constexpr std::string_view kName = "TableSkillEffectClampValue";
    static constexpr int kColumns = 4;

    std::int32_t id = 0;
    std::string upAction;
    float minValue = 0.0f;
    float maxValue = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, upAction, minValue, maxValue);
    }
};

// Registers every row class above.
void RegisterBattleRows(TableRowRegistry& registry);

// One kind of summoned object: what it is and does. Times are milliseconds, lengths metres.
struct TableSummoned : TableManager::Data<TableSummoned> {
    static constexpr std::string_view kName = "TableSummoned";
    static constexpr int kColumns = 39;

    std::int32_t id = 0;
    std::string nameID;
    std::int32_t itemType = 0;
    std::int32_t motionId = 0;
    std::int32_t workType = 0;
    std::int32_t injuredType = 0;
    std::string maxHpBaseAttribute;
    float maxHpMultiplier = 0.0f;
    float maxHpFixed = 0.0f;
    std::int32_t installType = 0;
    std::int32_t installMinFlyTime = 0;
    std::int32_t installMaxFlyTime = 0;
    std::int32_t installAnimTime = 0;
    std::int32_t stayTime = 0;
    std::int32_t stayIntervalTime = 0;
    float stayHpReducePer = 0.0f;
    std::int32_t workTarget = 0;
    std::int32_t workSkillId = 0;
    std::int32_t workIntervalSkillId = 0;
    std::int32_t workIntervalTime = 0;
    float triggerRadius = 0.0f;
    std::int32_t triggerTime = 0;
    float workRadius = 0.0f;
    float perceptionRadius = 0.0f;
    std::int32_t traceLineType = 0;
    std::string attackBaseAttribute;
    float attackMultiplier = 0.0f;
    float attackFixed = 0.0f;
    float fireRate = 0.0f;
    std::int32_t scanRate = 0;
    std::int32_t fireParticle = 0;
    std::int32_t maxAmount = 0;
    float targetAreaCenterLength = 0.0f;
    float targetAreaRadius = 0.0f;
    Vector3 createPosOffset;
    Vector3 createPosOffsetForSquat;
    float flyHeight = 0.0f;
    float flySpeed = 0.0f;
    std::int32_t maxShootRange = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, nameID, itemType, motionId, workType, injuredType,
                              maxHpBaseAttribute, maxHpMultiplier, maxHpFixed, installType, installMinFlyTime,
                              installMaxFlyTime, installAnimTime, stayTime, stayIntervalTime, stayHpReducePer,
                              workTarget, workSkillId, workIntervalSkillId, workIntervalTime, triggerRadius,
                              triggerTime, workRadius, perceptionRadius, traceLineType, attackBaseAttribute,
                              attackMultiplier, attackFixed, fireRate, scanRate, fireParticle, maxAmount,
                              targetAreaCenterLength, targetAreaRadius, createPosOffset,
                              createPosOffsetForSquat, flyHeight, flySpeed, maxShootRange);
    }
};

// How a summoned object moves and looks: its throw, model path, effects and gravity.
struct TableMotion : TableManager::Data<TableMotion> {
    static constexpr std::string_view kName = "TableMotion";
    static constexpr int kColumns = 43;

    std::int32_t id = 0;
    std::int32_t type = 0;
    std::int32_t motionType = 0;
    Vector3 triggerPosOffset;
    float throwAngle = 0.0f;
    float throwSpeed = 0.0f;
    float workSpeed = 0.0f;
    float speedReduceFactorHitPlayer = 0.0f;
    float speedReduceFactorHitOther = 0.0f;
    float colliderSphereRadius = 0.0f;
    Vector3 colliderCubeSize;
    Vector2 colliderCylinderSize;
    float animationTime = 0.0f;
    float animationTimeEvent = 0.0f;
    std::string prefabPath;
    std::string prefabPath2;
    float animationTime2 = 0.0f;
    float animationTimeEvent2 = 0.0f;
    std::string takeOutAnimationPath;
    std::string holdAnimationPath;
    std::string fireAnimation3PPath;
    std::string uiPerceptionImage;
    std::int32_t workEffect = 0;
    std::int32_t deadEffect = 0;
    std::int32_t explosionEffect = 0;
    std::int32_t holeEffect = 0;
    std::int32_t explosionSound = 0;
    std::int32_t fireEffect = 0;
    float moveSpeed = 0.0f;
    float fov = 0.0f;
    float fovTime = 0.0f;
    float maxFixAngle = 0.0f;
    float fixAngleTriggerDistance = 0.0f;
    float maxShakeRatio = 0.0f;
    float minShakeRatio = 0.0f;
    float maxShakeRange = 0.0f;
    std::string attachPoint;
    float maxAngleUp = 0.0f;
    float maxAngleDown = 0.0f;
    float maxThrowSpeedUp = 0.0f;
    float maxThrowSpeedDown = 0.0f;
    float gravityFactor = 0.0f;
    float deadDropSpeed = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(
            mask, reader, id, type, motionType, triggerPosOffset, throwAngle, throwSpeed, workSpeed,
            speedReduceFactorHitPlayer, speedReduceFactorHitOther, colliderSphereRadius, colliderCubeSize,
            colliderCylinderSize, animationTime, animationTimeEvent, prefabPath, prefabPath2, animationTime2,
            animationTimeEvent2, takeOutAnimationPath, holdAnimationPath, fireAnimation3PPath,
            uiPerceptionImage, workEffect, deadEffect, explosionEffect, holeEffect, explosionSound,
            fireEffect, moveSpeed, fov, fovTime, maxFixAngle, fixAngleTriggerDistance, maxShakeRatio,
            minShakeRatio, maxShakeRange, attachPoint, maxAngleUp, maxAngleDown, maxThrowSpeedUp,
            maxThrowSpeedDown, gravityFactor, deadDropSpeed);
    }
};

// One kind of score a player gains in battle; the server's score updates name a row by its id
// and the hints show the localised `name` with the points.
struct TableBattleScore : TableManager::Data<TableBattleScore> {
    static constexpr std::string_view kName = "TableBattleScore";
    static constexpr int kColumns = 9;

    std::int32_t id = 0;
    std::string name;  // a text key
    std::vector<std::int32_t> score;
    std::int32_t target = 0;
    std::int32_t isPlural = 0;
    std::int32_t professionID = 0;
    std::int32_t buffGroupId = 0;
    std::int32_t motionType = 0;
    std::int32_t itemID = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, name, score, target, isPlural, professionID, buffGroupId,
                              motionType, itemID);
    }
};

// The exp, medals and rewards a battle result pays in one band of cups; read by nothing in the client.
struct TableBattleResult : TableManager::Data<TableBattleResult> {
    static constexpr std::string_view kName = "TableBattleResult";
    static constexpr int kColumns = 9;

    std::int32_t id = 0;
    std::int32_t playerCupsLower = 0;
    std::int32_t playerCupsHigher = 0;
    std::int32_t battleResult = 0;
    std::int32_t playerExp = 0;
    float medal = 0.0f;
    std::vector<std::int32_t> rewardBigType;
    std::vector<std::int32_t> rewardSmallType;
    std::vector<std::int32_t> rewardAmount;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        AssureColumnCount(kColumns);
        FormatHelper::ReadRow(mask, reader, id, playerCupsLower, playerCupsHigher, battleResult, playerExp,
                              medal, rewardBigType, rewardSmallType, rewardAmount);
    }
};

}  // namespace kestrow::config
