/*
 * Turns rows of the gun, gun part, skill and profession tables into plain structs. Each struct
 * passes its own type to TableManager::Data, and its Read hands the mask, the reader and the
 * fields to FormatHelper::ReadRow, which does the decoding. The structs share no state: they refer
 * to each other by plain numbers such as a gun id or a level group, and nothing here resolves or
 * checks those numbers. Code that follows one must therefore handle a row that does not exist.
 * RegisterArsenalRows makes the types known to a registry.
 */
#pragma once

// Row classes of the arsenal tables: guns, their levels, promotions, models, dismantle yields and
// outputs, gun parts, skills, professions with their levels, promotions, models, skill groups and
// chips. Column n of an asset is the n-th field below; an absent cell leaves the default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/rows/AccessoryRows.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

using IntList = std::vector<std::int32_t>;
using FloatList = std::vector<float>;

// Battle handling of a gun; keyed by gun id.
struct TableGun : TableManager::Data<TableGun> {
    // Static, so the table's name can be had from the type alone, before any row exists.
    static constexpr std::string_view kName = "TableGun";

    // Numbers and bools need their initializers: without them a default-initialized row would hold
    // indeterminate values wherever a cell is absent. Strings and vectors start out empty by
    // themselves.
    std::int32_t id = 0;
    std::string name;
    std::int32_t gunAudioID = 0;
    std::int32_t animationID = 0;
    std::int32_t animationIDFemale = 0;
    // The length comes from the data and is not fixed here, so check the size before indexing; an
    // absent cell gives an empty list.
    FloatList aimPoseUpModify;
    std::int32_t fireParticle = 0;
    std::int32_t shellCaseParticle = 0;
    std::int32_t shellDecalParticle = 0;
    bool hasChambering = false;
    bool hasAimMode = false;
    // This and infiniteBullets are stored independently. A row can set infiniteBullets and still
    // hold a nonzero count, so the code using them has to decide which one wins.
    std::int32_t maxBulletsCount = 0;
    bool infiniteBullets = false;
    // Minimum and maximum are separate columns, and Read neither orders nor checks them. Code that
    // needs min <= max, such as a clamp, has to make sure of it.
    float accuracyMinNormal = 0.0f;
    float accuracyMaxNormal = 0.0f;
    float accuracyMinSight = 0.0f;
    float accuracyMaxSight = 0.0f;
    float recoilForceNormal = 0.0f;
    float recoilDampingNormal = 0.0f;
    float recoilForceSight = 0.0f;
    float recoilDampingSight = 0.0f;
    float aimFovFactor = 0.0f;
    float aimFovFactor2 = 0.0f;
    float fireDelayTime = 0.0f;
    float sightInTime = 0.0f;
    float sightInTime2 = 0.0f;
    float sightOutTime = 0.0f;
    float sightOutTime2 = 0.0f;
    float sightKeepTime = 0.0f;
    float fireReduceSpeedKeepTime = 0.0f;
    float fireReduceSpeedKeepTime2 = 0.0f;
    float reduceSpeed = 0.0f;
    float reduceAccuracy = 0.0f;
    float poundSpeed = 0.0f;
    // An absent factor reads as 0 and not as a neutral 1, so using it directly as a multiplier
    // would cancel the damage.
    float damageBodyFactor = 0.0f;
    float damageLegFactor = 0.0f;
    float damageDistanceReducePercent = 0.0f;
    float rushMaxMoveSpeed = 0.0f;
    float maxMoveSpeed = 0.0f;
    float fireMaxMoveSpeed = 0.0f;
    float fireMaxMoveSpeed2 = 0.0f;
    float sightMaxMoveSpeed = 0.0f;
    float lockDisablePlayerBoxScale = 0.0f;
    float normalLockRotSpeedMax = 0.0f;
    float normalLockRotSpeed = 0.0f;
    float aimLockRotSpeedMax = 0.0f;
    float aimLockRotSpeed = 0.0f;
    float recoilUp = 0.0f;
    float recoilLeft = 0.0f;
    float recoilRight = 0.0f;
    float recoilDec = 0.0f;
    // An int32 between two groups of four floats. The group before it and the group after it both
    // run up, left, right, dec, so keep that order in both when editing either one.
    std::int32_t recoilChangeBullet = 0;
    float recoilUpSecond = 0.0f;
    float recoilLeftSecond = 0.0f;
    float recoilRightSecond = 0.0f;
    float recoilDecSecond = 0.0f;
    float shotDistanceBase = 0.0f;
    float aimDistanceBase = 0.0f;
    std::int32_t recoilAnimationType = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        // The 59 arguments follow the declarations one for one. Long stretches are floats, so
        // swapping two neighbours still compiles and puts each value into the other's field.
        // Change the declarations and this list together.
        FormatHelper::ReadRow(
            mask, reader, id, name, gunAudioID, animationID, animationIDFemale, aimPoseUpModify, fireParticle,
            shellCaseParticle, shellDecalParticle, hasChambering, hasAimMode, maxBulletsCount,
            infiniteBullets, accuracyMinNormal, accuracyMaxNormal, accuracyMinSight, accuracyMaxSight,
            recoilForceNormal, recoilDampingNormal, recoilForceSight, recoilDampingSight, aimFovFactor,
            aimFovFactor2, fireDelayTime, sightInTime, sightInTime2, sightOutTime, sightOutTime2,
            sightKeepTime, fireReduceSpeedKeepTime, fireReduceSpeedKeepTime2, reduceSpeed, reduceAccuracy,
            poundSpeed, damageBodyFactor, damageLegFactor, damageDistanceReducePercent, rushMaxMoveSpeed,
            maxMoveSpeed, fireMaxMoveSpeed, fireMaxMoveSpeed2, sightMaxMoveSpeed, lockDisablePlayerBoxScale,
            normalLockRotSpeedMax, normalLockRotSpeed, aimLockRotSpeedMax, aimLockRotSpeed, recoilUp,
            recoilLeft, recoilRight, recoilDec, recoilChangeBullet, recoilUpSecond, recoilLeftSecond,
            recoilRightSecond, recoilDecSecond, shotDistanceBase, aimDistanceBase, recoilAnimationType);
    }
};

// What a gun is; keyed by gun id.
struct TableGunData : TableManager::Data<TableGunData> {
    static constexpr std::string_view kName = "TableGunData";

    // The same gun id that keys TableGun, so a gun's two rows are joined by equal ids: row 7 here
    // belongs with row 7 there.
    std::int32_t id = 0;
    std::string name;
    std::string nameId;
    std::string descriptionID;
    // Points at a weapon type by number; TableGunType is keyed by that number.
    std::int32_t gunTypeID = 0;
    std::int32_t crosshairType = 0;
    // Ties the gun to a level curve: the TableGunLevel rows with the same gunLevelGroupId. Guns
    // with equal values here share one curve, so editing that curve changes all of them.
    std::int32_t gunLevelGroupId = 0;
    std::string image;
    std::string icon;
    // An absent cell leaves this list empty, as it does the next one. Nothing here says whether
    // empty means no profession or no restriction, so a reader must not assume either.
    IntList forProfessionAsPrimary;
    IntList forProfessionAsSecond;
    std::int32_t initialPromote = 0;
    std::int32_t unlockItemID = 0;
    std::int32_t unlockItemCount = 0;
    std::int32_t showOrder = 0;
    float energyIncreasePerHit = 0.0f;
    // Stays 0 when the cell is absent, so code that divides by it to get the time between shots
    // has to test for 0 first.
    float fireRate = 0.0f;
    std::int32_t oneShotBulletNumber = 0;
    std::int32_t magazineCapacity = 0;
    float rechargeCd = 0.0f;
    std::int32_t loadBulletNumOnce = 0;
    float gunPowerRatio = 0.0f;
    std::int32_t summonedId = 0;
    float maxAimLength = 0.0f;
    // This and the two lists below come from separate columns and can differ in length. An index
    // that is valid in one need not be valid in the others.
    FloatList hitRatioByDistNormal;
    FloatList hitRatioByDistSight;
    FloatList damageRatioReduceByDist;
    IntList displayProperties;
    std::int32_t skilID = 0;
    bool needFrontSight = false;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(
            mask, reader, id, name, nameId, descriptionID, gunTypeID, crosshairType, gunLevelGroupId, image,
            icon, forProfessionAsPrimary, forProfessionAsSecond, initialPromote, unlockItemID,
            unlockItemCount, showOrder, energyIncreasePerHit, fireRate, oneShotBulletNumber, magazineCapacity,
            rechargeCd, loadBulletNumOnce, gunPowerRatio, summonedId, maxAimLength, hitRatioByDistNormal,
            hitRatioByDistSight, damageRatioReduceByDist, displayProperties, skilID, needFrontSight);
    }
};

// The model of a gun at a promotion.
struct TableGunModel : TableManager::Data<TableGunModel> {
    static constexpr std::string_view kName = "TableGunModel";

    // Numbers the row, not the gun. Gun 7 with a model for promotion 0 and another for promotion 1
    // takes two rows, so finding a model takes both gunID and promote.
    std::int32_t id = 0;
    std::string gunName;
    std::int32_t gunID = 0;
    std::int32_t promote = 0;
    std::string battleModelPath;
    std::string modelPath;
    // An absent scale is 0, not 1; applied as it stands, it would shrink the bone to nothing. The
    // same holds for boneScaleMale.
    float boneScale = 0.0f;
    float boneScaleMale = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, gunName, gunID, promote, battleModelPath, modelPath,
                              boneScale, boneScaleMale);
    }
};

// A weapon type; keyed by the weapon type number.
struct TableGunType : TableManager::Data<TableGunType> {
    static constexpr std::string_view kName = "TableGunType";

    std::int32_t id = 0;
    std::string name;
    std::string icon;
    std::string nameID;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        // The icon column stands between name and nameID, and all three are strings. Moving the
        // two names together here would exchange two columns without any type error.
        FormatHelper::ReadRow(mask, reader, id, name, icon, nameID);
    }
};

// One level of a gun level curve.
struct TableGunLevel : TableManager::Data<TableGunLevel> {
    static constexpr std::string_view kName = "TableGunLevel";

    std::int32_t id = 0;
    // Names the curve, not a gun. A level is found by this group and gunLevel together, since each
    // curve has its own run of levels.
    std::int32_t gunLevelGroupId = 0;
    // Kept apart from displayLevel: the two are separate columns and may differ, so do not use one
    // in place of the other when searching for a row.
    std::int32_t gunLevel = 0;
    std::int32_t displayLevel = 0;
    std::int32_t gunStage = 0;
    std::int32_t carryingLevel = 0;
    std::int32_t upgradeExp = 0;
    // Type, id and amount lie in three separate lists whose lengths Read does not compare. Code
    // that pairs them by index should stop at the shortest: sizes 2, 2 and 1 give one complete
    // entry.
    IntList UpgradeCostType;
    IntList UpgradeCostId;
    IntList UpgradeCost;
    float attack = 0.0f;
    float hit = 0.0f;
    float crit = 0.0f;
    float critDamage = 0.0f;
    // Stored as read, with no clamp to a range; an absent cell leaves 0.
    float upgradeProb = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, gunLevelGroupId, gunLevel, displayLevel, gunStage,
                              carryingLevel, upgradeExp, UpgradeCostType, UpgradeCostId, UpgradeCost, attack,
                              hit, crit, critDamage, upgradeProb);
    }
};

// A kind of gun a gain can produce; keyed by output id.
struct TableGunOutput : TableManager::Data<TableGunOutput> {
    static constexpr std::string_view kName = "TableGunOutput";

    std::int32_t id = 0;
    std::string name;
    // The gun is named here and not by the row id. Several outputs can therefore produce the same
    // gun with a different starting stage, promotion or level.
    std::int32_t gunDataId = 0;
    std::int32_t initStage = 0;
    std::int32_t initPromote = 0;
    std::int32_t initLevel = 0;
    std::int32_t gunDurabilityType = 0;
    std::int32_t gunDurabilityValue = 0;
    std::int32_t decomposeCondition = 0;
    // A list here, whereas skillGroup in TableSkill is a single number; a comparison between the
    // two has to go through the elements.
    IntList skillGroup;
    std::int32_t gunPartNumber = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, gunDataId, initStage, initPromote, initLevel,
                              gunDurabilityType, gunDurabilityValue, decomposeCondition, skillGroup,
                              gunPartNumber);
    }
};

// One promotion of one gun.
struct TableGunPromote : TableManager::Data<TableGunPromote> {
    static constexpr std::string_view kName = "TableGunPromote";

    std::int32_t id = 0;
    std::int32_t gunDataId = 0;
    std::int32_t promote = 0;
    // One item id with one count, so a row can name a single kind of item, unlike the cost lists
    // of TableProfessionPromote.
    std::int32_t upgradeItemID = 0;
    std::int32_t upgradeItemCount = 0;
    // The four multipliers stand in the same order as attack, hit, crit and critDamage in
    // TableGunLevel. An absent cell leaves 0, not 1: used as a plain multiplier, a missing
    // mulAttack would turn an attack of 120 into 0.
    float mulAttack = 0.0f;
    float mulHit = 0.0f;
    float mulCrit = 0.0f;
    float mulCritDamage = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, gunDataId, promote, upgradeItemID, upgradeItemCount,
                              mulAttack, mulHit, mulCrit, mulCritDamage);
    }
};

// What dismantling a gun of a type, promotion and level yields.
struct TableGunDecompose : TableManager::Data<TableGunDecompose> {
    static constexpr std::string_view kName = "TableGunDecompose";

    std::int32_t id = 0;
    // A weapon type and not a gun id, so guns of one type share their yields at equal promotion
    // and level.
    std::int32_t gunType = 0;
    std::int32_t promote = 0;
    std::int32_t level = 0;
    // Absent cells leave these lists empty, which a loop over them treats as no yield at all.
    IntList gainsType;
    IntList gainsSubType;
    IntList gainsAmount;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, gunType, promote, level, gainsType, gainsSubType,
                              gainsAmount);
    }
};

// One gun part; its id is the part's goods id.
struct TableGunPart : TableManager::Data<TableGunPart> {
    static constexpr std::string_view kName = "TableGunPart";

    std::int32_t id = 0;
    std::string name;
    std::string nameID;
    std::string descriptionID;
    std::string icon;
    std::string image;
    std::int32_t type = 0;
    // A single id and number, held apart from the composeCost lists below. Code that adds up what
    // a part costs has to look at both forms.
    std::int32_t costFragmentID = 0;
    std::int32_t costFragmentNumber = 0;
    IntList composeCostBigType;
    IntList composeCostSubType;
    IntList composeCostAmount;
    std::int32_t gainsPartNumber = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        // Here icon comes before image, while TableGunData and TableProfessionData have image
        // first. Both are strings, so copying the order from another row would mix them up
        // unnoticed.
        FormatHelper::ReadRow(mask, reader, id, name, nameID, descriptionID, icon, image, type,
                              costFragmentID, costFragmentNumber, composeCostBigType, composeCostSubType,
                              composeCostAmount, gainsPartNumber);
    }
};

// One level of one gun part; found by (partId, level), not by key.
struct TableGunPartLevel : TableManager::Data<TableGunPartLevel> {
    static constexpr std::string_view kName = "TableGunPartLevel";

    std::int32_t id = 0;
    // Repeats on each level row of the part, so a search by partId alone stops at whichever level
    // it meets first.
    std::int32_t partId = 0;
    std::int32_t level = 0;
    std::int32_t upgradeExp = 0;
    IntList upgradeCostType;
    IntList upgradeCostId;
    IntList upgradeCost;
    // Ids and values come in two lists, ints here and floats in property. With 3 ids and 2 values
    // the third id has no value, so bound an index by both sizes.
    IntList propertyId;
    FloatList property;
    // Six int lists in a row, the gains first and the costs after them. Since they share one type,
    // mixing up the two groups would compile and hand out what should be charged.
    IntList decomposeGainsBigType;
    IntList decomposeGainsSubType;
    IntList decomposeGainsNumber;
    IntList decomposeCostBigType;
    IntList decomposeCostSubType;
    IntList decomposeCostNumber;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, partId, level, upgradeExp, upgradeCostType, upgradeCostId,
                              upgradeCost, propertyId, property, decomposeGainsBigType, decomposeGainsSubType,
                              decomposeGainsNumber, decomposeCostBigType, decomposeCostSubType,
                              decomposeCostNumber);
    }
};

// One kind of gun part.
struct TableGunPartType : TableManager::Data<TableGunPartType> {
    static constexpr std::string_view kName = "TableGunPartType";

    std::int32_t id = 0;
    std::string nameID;
    std::string descriptionID;
    std::string icon;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        // There is no plain name column as in TableGunType; nameID comes directly after the id.
        FormatHelper::ReadRow(mask, reader, id, nameID, descriptionID, icon);
    }
};

// One skill; every skill reader shares the row.
struct TableSkill : TableManager::Data<TableSkill> {
    static constexpr std::string_view kName = "TableSkill";

    std::int32_t id = 0;
    std::string icon;
    std::string buttonIcon;
    std::string nameId;
    std::string descriptionId;
    // This and staticProperties are kept as text. Read does not parse them, so malformed content
    // comes to light no earlier than where the text is parsed.
    std::string dynamicProperties;
    std::string staticProperties;
    std::int32_t bulleteffect = 0;
    std::int32_t castEffect = 0;
    std::int32_t sound = 0;
    std::int32_t lvLimit = 0;
    std::int32_t powerType = 0;
    float powerCos = 0.0f;
    std::int32_t powerPer = 0;
    std::int32_t coolDown = 0;
    std::int32_t target = 0;
    std::int32_t targetRange = 0;
    std::int32_t targetNum = 0;
    IntList buffID;
    std::int32_t functionType = 0;
    std::int32_t skillType = 0;
    std::int32_t skillSlot = 0;
    // Nothing here makes the number unique to one row, so it does not identify a skill by itself;
    // skillGroupPriority is stored beside it as a separate number.
    std::int32_t skillGroup = 0;
    std::int32_t skillGroupPriority = 0;
    std::int32_t summonedId = 0;
    std::int32_t buttonType = 0;
    std::int32_t twiceClickAction = 0;
    std::string animationModelPath;
    std::string preCastAnimation;
    // Animation times are columns of their own and are not taken from the clips. Naming another
    // clip leaves the time and the event time as they were, so all three need changing together.
    float preCastAnimationTime = 0.0f;
    float preCastAnimationTimeEvent = 0.0f;
    std::string holdAnimation;
    float holdAnimationTime = 0.0f;
    std::string castAnimation;
    float castAnimationTime = 0.0f;
    float castAnimationTimeEvent = 0.0f;
    std::int32_t castCanMove = 0;
    std::int32_t uiButtonImageID = 0;
    std::int32_t weaponLimit = 0;
    IntList costBigType;
    IntList costSubType;
    IntList costAmount;
    bool isPromotion = false;
    bool canRoll = false;
    // An absent cell leaves 0, which looks the same as a written 0. Nothing here keeps a row from
    // naming itself, so code that follows these ids from skill to skill needs a limit.
    std::int32_t secondTriggerSkillId = 0;
    float limitDistance = 0.0f;
    // Going by the names, this is in seconds while secondSkillCDMills is in milliseconds. Read
    // converts neither, so 2 here would match 2000 there.
    std::int32_t continueSkillMaxTimeSecond = 0;
    std::string precondition;
    std::int32_t secondSkillCDMills = 0;
    // The maximum precedes the minimum here, the reverse of the accuracy columns in TableGun. Both
    // are int32, so putting them in the usual order in only one place would swap the limits.
    std::int32_t cameraMaxVerticalAngle = 0;
    std::int32_t cameraMinVerticalAngle = 0;
    std::int32_t crosshairType = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        // All 52 columns are read for each kind of skill, so a field that one kind does not use
        // still has to keep its place in the list.
        FormatHelper::ReadRow(
            mask, reader, id, icon, buttonIcon, nameId, descriptionId, dynamicProperties, staticProperties,
            bulleteffect, castEffect, sound, lvLimit, powerType, powerCos, powerPer, coolDown, target,
            targetRange, targetNum, buffID, functionType, skillType, skillSlot, skillGroup,
            skillGroupPriority, summonedId, buttonType, twiceClickAction, animationModelPath,
            preCastAnimation, preCastAnimationTime, preCastAnimationTimeEvent, holdAnimation,
            holdAnimationTime, castAnimation, castAnimationTime, castAnimationTimeEvent, castCanMove,
            uiButtonImageID, weaponLimit, costBigType, costSubType, costAmount, isPromotion, canRoll,
            secondTriggerSkillId, limitDistance, continueSkillMaxTimeSecond, precondition, secondSkillCDMills,
            cameraMaxVerticalAngle, cameraMinVerticalAngle, crosshairType);
    }
};

// One profession (hero).
struct TableProfessionData : TableManager::Data<TableProfessionData> {
    static constexpr std::string_view kName = "TableProfessionData";

    std::int32_t id = 0;
    std::string nameID;
    std::string competenceImage;
    std::string unlockDescriptionID;
    std::string descriptionID;
    std::string image;
    std::string icon;
    std::string imageSmall;
    std::int32_t tierMax = 0;
    std::int32_t slots = 0;
    // The four unlock columns are independent, and an absent one is 0. Nothing here tells a
    // requirement of 0 from none, nor whether one or all of them must be met.
    std::int32_t unlockPlayerDan = 0;
    std::int32_t unlockPlayerLevel = 0;
    std::int32_t unlockProfessionMedal = 0;
    std::int32_t unlockNeedDiamond = 0;
    std::int32_t showOrder = 0;
    float energyIncreasePerKill = 0.0f;
    float energyIncreasePerSecond = 0.0f;
    // With the cell absent the cap is 0, and energy clamped to it could never rise. rushPowerMax
    // behaves the same way.
    float energyMax = 0.0f;
    float rushPowerIncrease = 0.0f;
    float rushPowerDecrease = 0.0f;
    float rushPowerMax = 0.0f;
    // Delays and intervals in this struct are int32 while the amounts beside them are floats, so
    // they cannot carry a fraction.
    std::int32_t rushPowerRecoverDelay = 0;
    IntList primaryGunID;
    IntList secondaryGunID;
    // Not checked against primaryGunID, nor the secondary default against secondaryGunID. A
    // default missing from its list is kept as read.
    std::int32_t defaultPrimaryGun = 0;
    std::int32_t defaultSecondaryGun = 0;
    std::int32_t rootSkillTreeNodeId = 0;
    std::int32_t cdSkillGroupID = 0;
    std::int32_t chargeableSkillGroupID = 0;
    IntList passiveSkillGroupID;
    float perceptionRadius = 0.0f;
    float playerRotateAngleSpeed = 0.0f;
    float playerSightRotateAngleSpeed = 0.0f;
    float moveFrictionAccleration = 0.0f;
    float moveAccleration = 0.0f;
    // As long as the data makes it; code that draws a fixed number of axes has to check the size.
    FloatList radarAttributesNow;
    float nearDeadBlood = 0.0f;
    float nearDeadBloodPassSpeed = 0.0f;
    std::int32_t nearDeadBloodPassInterval = 0;
    float savingSpeed = 0.0f;
    std::int32_t savingInterval = 0;
    float savingRadius = 0.0f;
    std::int32_t nearDeadReviveHpPer = 0;
    std::int32_t nearDeadDamageHpPer = 0;
    float savingHeightOffset = 0.0f;
    IntList skillCostBigType;
    IntList skillCostSubType;
    IntList skillCostAmount;
    std::int32_t skillPoint = 0;
    float pickWeaponRadius = 0.0f;
    float pickWeaponHeightOffset = 0.0f;
    IntList displayProperties;
    std::int32_t baseHPunit = 0;
    std::int32_t defaultUnlockSkillId = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        // The 54 arguments mirror the declarations. When inserting a column, place the field and
        // the argument at the same spot, or later fields take values meant for their neighbours.
        FormatHelper::ReadRow(
            mask, reader, id, nameID, competenceImage, unlockDescriptionID, descriptionID, image, icon,
            imageSmall, tierMax, slots, unlockPlayerDan, unlockPlayerLevel, unlockProfessionMedal,
            unlockNeedDiamond, showOrder, energyIncreasePerKill, energyIncreasePerSecond, energyMax,
            rushPowerIncrease, rushPowerDecrease, rushPowerMax, rushPowerRecoverDelay, primaryGunID,
            secondaryGunID, defaultPrimaryGun, defaultSecondaryGun, rootSkillTreeNodeId, cdSkillGroupID,
            chargeableSkillGroupID, passiveSkillGroupID, perceptionRadius, playerRotateAngleSpeed,
            playerSightRotateAngleSpeed, moveFrictionAccleration, moveAccleration, radarAttributesNow,
            nearDeadBlood, nearDeadBloodPassSpeed, nearDeadBloodPassInterval, savingSpeed, savingInterval,
            savingRadius, nearDeadReviveHpPer, nearDeadDamageHpPer, savingHeightOffset, skillCostBigType,
            skillCostSubType, skillCostAmount, skillPoint, pickWeaponRadius, pickWeaponHeightOffset,
            displayProperties, baseHPunit, defaultUnlockSkillId);
    }
};

// One level of one profession.
struct TableProfessionLevel : TableManager::Data<TableProfessionLevel> {
    static constexpr std::string_view kName = "TableProfessionLevel";

    std::int32_t id = 0;
    // Together with level this picks the row; the level alone repeats across professions.
    std::int32_t profession = 0;
    std::int32_t level = 0;
    std::int32_t needPlayerLevel = 0;
    // An absent cell leaves 0, a threshold that any amount of exp reaches. A loop that raises
    // levels has to stop at the last row and not rely on this value.
    std::int32_t nextExp = 0;
    float hp = 0.0f;
    float defense = 0.0f;
    float shield = 0.0f;
    float shieldRecover = 0.0f;
    std::int32_t shieldRecoverDelay = 0;
    float hpRecover = 0.0f;
    std::int32_t hpRecoverDelay = 0;
    IntList upgradeCostType;
    IntList upgradeCostId;
    IntList upgradeCost;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, profession, level, needPlayerLevel, nextExp, hp, defense,
                              shield, shieldRecover, shieldRecoverDelay, hpRecover, hpRecoverDelay,
                              upgradeCostType, upgradeCostId, upgradeCost);
    }
};

// One model (skin) of one profession.
struct TableProfessionModel : TableManager::Data<TableProfessionModel> {
    static constexpr std::string_view kName = "TableProfessionModel";

    std::int32_t id = 0;
    // One profession has a row for each of its skins, so a lookup needs professionID and skinID
    // together.
    std::int32_t professionID = 0;
    std::int32_t skinID = 0;
    std::string name;
    std::string nameId;
    std::string descriptionId;
    std::string uiModelPath;
    std::string uiModelIdleAnimationPath;
    std::string uiModelSpecialIdleAnimationPath;
    std::string uiModelUpgradeAnimationPath;
    std::string battleModelPath1P;
    std::string battleModelPath3P;
    std::int32_t imageID = 0;
    // An int32 in spite of its name, like imageID above; it cannot be used as a path string.
    std::int32_t audioPath = 0;
    // Eight vectors, a position and a rotation in turn for four screens. They have one type, so a
    // swapped pair compiles. None has an initializer here, so the starting value is whatever
    // Vector3 itself provides.
    Vector3 homeModelShowPos;
    Vector3 homeModelShowRot;
    Vector3 matchModelShowPos;
    Vector3 matchModelShowRot;
    Vector3 heroSelectModelShowPos;
    Vector3 heroSelectModelShowRot;
    Vector3 chooseProfessionShowPos;
    Vector3 chooseProfessionShowRot;
    std::string walk;
    std::string walkLeanLeft;
    std::string walkLeanRight;
    std::string run;
    std::string runLeanLeft;
    std::string runLeanRight;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, professionID, skinID, name, nameId, descriptionId,
                              uiModelPath, uiModelIdleAnimationPath, uiModelSpecialIdleAnimationPath,
                              uiModelUpgradeAnimationPath, battleModelPath1P, battleModelPath3P, imageID,
                              audioPath, homeModelShowPos, homeModelShowRot, matchModelShowPos,
                              matchModelShowRot, heroSelectModelShowPos, heroSelectModelShowRot,
                              chooseProfessionShowPos, chooseProfessionShowRot, walk, walkLeanLeft,
                              walkLeanRight, run, runLeanLeft, runLeanRight);
    }
};

// One promotion of one profession.
struct TableProfessionPromote : TableManager::Data<TableProfessionPromote> {
    static constexpr std::string_view kName = "TableProfessionPromote";

    std::int32_t id = 0;
    std::int32_t professionId = 0;
    std::int32_t promote = 0;
    std::string nameID;
    // An int32 here, whereas the icon of guns, parts, skills and professions is a string, so code
    // that loads those icons cannot take this one unchanged.
    std::int32_t icon = 0;
    IntList promoteCostType;
    IntList promoteCostSubType;
    IntList promoteCostAmount;
    // Five multipliers in the order of the matching TableProfessionLevel stats; the two delay
    // columns there have no counterpart. Absent means 0, not 1, so a missing mulHp used directly
    // would turn 500 hp into 0.
    float mulHp = 0.0f;
    float mulDefense = 0.0f;
    float mulShield = 0.0f;
    float mulShieldRecover = 0.0f;
    float mulHpRecover = 0.0f;
    std::string detailInfo;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, professionId, promote, nameID, icon, promoteCostType,
                              promoteCostSubType, promoteCostAmount, mulHp, mulDefense, mulShield,
                              mulShieldRecover, mulHpRecover, detailInfo);
    }
};

// One skill group of one profession.
struct TableProfessionSkill : TableManager::Data<TableProfessionSkill> {
    static constexpr std::string_view kName = "TableProfessionSkill";

    std::int32_t id = 0;
    std::int32_t professionId = 0;
    // Left at 0 when absent, as is needDanId, so a plain "at least" test passes for any level that
    // is not negative.
    std::int32_t needProfessionLevel = 0;
    std::int32_t needDanId = 0;
    IntList canUnlockSkillIds;
    // What a reset gives back, again as three lists of independent length; an empty list yields
    // nothing.
    IntList resetGainBigType;
    IntList resetGainSubType;
    IntList resetGainAmount;
    // False unless the column says otherwise, so a group that should open by itself needs the cell
    // written.
    bool autoUnlock = false;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, professionId, needProfessionLevel, needDanId,
                              canUnlockSkillIds, resetGainBigType, resetGainSubType, resetGainAmount,
                              autoUnlock);
    }
};

// The chips' rows (TableProfessionAccessory, TableProfessionAccessoryLevel) are in
// config/rows/AccessoryRows.h.

void RegisterArsenalRows(TableRowRegistry& registry);

}  // namespace kestrow::config
