#pragma once
// The player's fixed numbers, the per-player movement and action presets, the bone-force record,
// the object tags and the event names the battle code keys its events by.

#include <string_view>

#include "data/battle/PlayerPresets.h"
#include "engine/Math.h"

namespace kestrow::battle {

struct PlayerConfig {
    // Movement.
    static constexpr float inAirMoveAccleration = 2.0f;
    static constexpr float inAirMoveFrictionAccleration = 0.0f;
    static constexpr float runTimeCount = 2.0f;
    static constexpr float walkForwardSpeedFactor = 1.0f;
    static constexpr float walkLeftdSpeedFactor = 1.0f;
    static constexpr float walkRightSpeedFactor = 1.0f;
    static constexpr float walkBackSpeedFactor = 0.75f;
    static constexpr float nearDeathSpeedFactor = 0.37f;
    static constexpr float nearDeathCameraHeightOffset = 0.3f;
    static constexpr float crouchSpeedFactor = 0.5f;
    static constexpr float moveInputMaxLength = 1.0f;
    static constexpr float wealkBackAngleLimit = 30.0f;
    static constexpr float jumpVelocity = 4.0f;
    static constexpr float moveInOutTime = 0.35f;
    static constexpr float startInOutFctor = 0.5f;
    static constexpr float endInOutFactor = 1.0f;
    static constexpr float runJudgefactor = 0.9f;
    static constexpr float landedReduceSpeedFactor = 0.6f;
    static constexpr float repulsiveMagnitudeFriend = 20.0f;
    static constexpr float repulsiveMagnitudeEnimy = 100.0f;
    static constexpr float maxTurnAngle = 3.0f;
    static constexpr float playerRotateMaxTime = 0.5f;
    static constexpr float playerRollTime = 0.8f;
    static constexpr float playerRollSpeed = 5.0f;

    // Jump and speed vault.
    static constexpr float speedVaultValidAngle = 45.0f;
    static constexpr float speedVaultValidSpeed = 1.0f;
    static constexpr float speedVaultTriggerThreshold = 0.3f;
    static constexpr float takeOffDuration = 0.4f;
    static constexpr float speedVaultDuration = 0.667f;
    static constexpr float landDuration = 0.5f;
    static constexpr float blockHeightLow = 0.9f;
    static constexpr float blockHeightNormal = 1.1f;
    static constexpr float freeFallTriggerHeight = 1.0f;
    static constexpr float jumpDownVelocityShake = 4.0f;
    static constexpr float jumpDownVelocityHighShake = 6.0f;

    // Actions, melee and hits.
    static constexpr float meleeAttackTime = 0.2f;
    static constexpr float meleeRadius = 2.0f;
    static constexpr float meleeHalfAngle = 60.0f;
    static constexpr float meleeCastHeightBottom = 1.0f;
    static constexpr float meleeCastHeightTop = 1.9f;
    static constexpr float drawnOutTime = 0.8f;
    static constexpr float pressC4Time = 2.0f;
    static constexpr float forwardDemageFactor = 1.0f;
    static constexpr float backDemageFactor = 1.0f;
    static constexpr float forwadHalfAngle = 180.0f;
    static constexpr float backHalfAngle = 180.0f;
    static constexpr float poundHeadFactor = 1.0f;
    static constexpr float poundBodyFactor = 1.5f;
    static constexpr float poundArmFactor = 1.0f;
    static constexpr float poundLegFactor = 1.0f;
    static constexpr float reduceHeadFactor = 0.0f;
    static constexpr float reduceBodyFactor = 0.0f;
    static constexpr float reduceArmFactor = 0.0f;
    static constexpr float reduceLegFactor = 1.0f;
    static constexpr float accuracyHeadFactor = 1.0f;
    static constexpr float accuracyBodyFactor = 0.1f;
    static constexpr float accuracyArmFactor = 0.1f;
    static constexpr float accuracyLegFactor = 0.1f;
    static constexpr int maxHP = 1000;
    static constexpr float lowDamagePercent = 0.15f;
    static constexpr float highDamagePercent = 0.3f;
    static constexpr float level1DamagePercent = 0.1f;
    static constexpr float level2DamagePercent = 0.25f;
    static constexpr float level3DamagePercent = 1.1f;
    static constexpr bool reloadInAimMode = false;

    // Body and camera.
    static constexpr float playerHeight = 1.8f;
    static constexpr float playerWidth = 0.5f;
    static constexpr float playerWaistHeight = 1.0f;
    static constexpr float playerChestHeight = 1.2f;
    static constexpr engine::Vector3 playerExtend{0.5f, 0.9f, 0.5f};
    static constexpr engine::Vector3 playerRootToHeadOffset{0.48f, 1.75f, 0.0f};
    static constexpr engine::Vector3 playerNearDeathRootToHeadOffset{0.4f, 0.7f, 0.0f};
    static constexpr engine::Vector3 playerCameraShoulderOffset{0.48f, 1.63f, 0.0f};
    static constexpr engine::Vector3 playerThrowGrenadePosition{0.48f, 1.63f, 0.0f};
    static constexpr float crouchHeightReduce = 0.4f;
    static constexpr float crouchHeightReduceTime = 0.5f;
    static constexpr float runStepSpace = 0.35f;
    static constexpr float breathWaggleTime = 2.7f;
    static constexpr float neerCollideDistance = 3.0f;
    static constexpr float extendCollideDistance = 5.0f;
    static constexpr float lowQualityBlendWeightsApplyDistance = 64.0f;

    // Effects and looks.
    static constexpr int ShieldFullParticlesID = 53;
    static constexpr int shieldFriendParticlesID = 50;
    static constexpr int shieldEnemyParticlesID = 50;
    static constexpr int shieldInitFriendParticlesID = 52;
    static constexpr int shieldInitEnemyParticlesID = 52;
    static constexpr int hitShieldFriendParticlesID = 51;
    static constexpr int hitShieldEnemyParticlesID = 61;
    static constexpr int shieldBrokenFriendParticlesID = 55;
    static constexpr int shieldBrokenEnemyParticlesID = 65;
    static constexpr float waitSecondsToTransparent = 0.1f;
    static constexpr float waitSecondsToOpaque = 0.1f;
    static constexpr float lessPecentOfDistanceToTransparent = 0.6f;
    static constexpr float blockTransparentAlpha = 0.3f;
    static constexpr float blockAlphaFadeTime = 0.2f;
    static constexpr engine::Color grenadeCautionRimColor{1.0f, 0.118f, 0.118f, 0.0f};
    static constexpr float grenadeCautionRimPower = 0.6f;
    static constexpr float grenadeCautionBrightness = 2.6f;
    static constexpr float grenadeCautionRimPowerTweenTo = 1.5f;
    static constexpr float grenadeCautionRimPowerTweenDuration = 0.7f;
    static constexpr float redyForBattleKeepTime = 10.0f;
    static constexpr float idleTypeLerpTime = 0.1f;
    static constexpr float moveFwdLeanLerpTime = 0.2f;
    static constexpr float moveFwdLeanBackLerpTime = 0.1f;

    // Names.
    static constexpr const char* ATTRIBUTE_NONE = "none";
    static constexpr const char* ATTRIBUTE_HERO_MAX_HP = "heroMaxHp";
    static constexpr const char* ATTRIBUTE_HERO_MAX_SHIELD = "heroMaxShield";
    static constexpr const char* ATTRIBUTE_HERO_MAX_HP_AND_SHIELD = "heroMaxHpAndShield";
    // Male and female heroes share one controller.
    static constexpr const char* battleMaleAnimationController = "Animator/MalePlayerAniRunTimeCtrl";
    static constexpr const char* battleFemaleAnimationController = "Animator/MalePlayerAniRunTimeCtrl";
    static constexpr const char* femaleWeaponSetingNodeName = "femalSetingNode";
    static constexpr const char* femaleWeaponSetingNodeNameForHolder = "femalSetingNodeForHolder";
};

// The cosine of the melee half angle as single precision gives it (not 0.5).
inline constexpr float kMeleeHalfAngleCosin = 0.49999997f;

using data::MovePreset;
using data::PlayerActionPreset;

// One force factor per body bone; set on objects as content, read by no code here.
struct ForceCfg {
    float Pelvis = 0;
    float LThigh = 0;
    float RThigh = 0;
    float LCalf = 0;
    float RCalf = 0;
    float Neck = 0;
    float Head = 0;
    float LUpperArm = 0;
    float RUpperArm = 0;
    float LForearm = 0;
    float RForearm = 0;
};

struct CustomTags {
    static constexpr const char* campBlue = "Blue";
    static constexpr const char* campRend = "Red";
    static constexpr const char* mainPlayer = "MainPlayer";
};

// The four visibility names end in one blank: senders and receivers use them so.
struct MessageDefine {
    static constexpr const char* holdSkill = "playerHoldItem";
    static constexpr const char* cancleHoldItem = "cancleHoldItem";
    static constexpr const char* mainPlayerFireOneBullet = "mainPlayerFireOneBullet";
    static constexpr const char* playerFireOnce = "PlayerFireOnce";
    static constexpr const char* playerHitSucessFireOnce = "playerHitSucessFireOnce";
    static constexpr const char* playerJoin = "playerJoin";
    static constexpr const char* playerRebornNow = "playerReviveNow";
    // The server refused the immediate revive the local player asked for.
    static constexpr const char* playerRebornNowRefused = "playerReviveNowRefused";
    static constexpr const char* playerExit = "playerExit";
    static constexpr const char* switchWeaponFinished = "switchWeaponFinished";
    static constexpr const char* playerInstantiate = "playerInstantiate";
    static constexpr const char* playerRecure = "playerRecure";
    static constexpr const char* gunChangeToGun = "gunChangeToGun";
    static constexpr const char* usedGunDelete = "usedGunDelete";
    static constexpr const char* sightModeChanged = "sightModeChanged";
    static constexpr const char* reloadCompleteOnce = "reloadCompleteOnce";
    static constexpr const char* reloadMagazineOut = "OnReloadMagazineOut";
    static constexpr const char* reloadMagazineIn = "ReloadMagazineIn";
    static constexpr const char* reloadChambering = "OnReloadChambering";
    static constexpr const char* leftStep = "OnLeftStep";
    static constexpr const char* rightStep = "OnRightStep";
    static constexpr const char* eatItemSucceed = "eatItemSucceed";
    static constexpr const char* superDropCountDown = "superDropCountDown";
    static constexpr const char* playerJumpDown = "playerJumpDown";
    static constexpr const char* actionStateChange = "actionStateChange";
    static constexpr const char* moneyChange = "moneyChange";
    static constexpr const char* technologyValueChange = "technologyValueChange";
    static constexpr const char* technologyLevelChange = "technologyTierChange";
    static constexpr const char* addBuff = "updateBuff";
    static constexpr const char* removeBuff = "removeBuff";
    static constexpr const char* useSkill = "useSkill";
    static constexpr const char* useActiveSkillFailed = "useActiveSkillFailed";
    static constexpr const char* playerCastSkillError = "playerCastSkillDistanceError";
    static constexpr const char* enterHoldConsumable = "holdConsumable";
    static constexpr const char* refreshBuff = "refreshBuff";
    static constexpr const char* grenadeExplode = "grenadeExplode";
    static constexpr const char* summonedExplode = "summonedExplode";
    static constexpr const char* summonedDead = "summonedDead";
    static constexpr const char* consumableItemUsed = "grenadeThrowReply";
    static constexpr const char* skillCancle = "grenadeCancel";
    static constexpr const char* mineInstall = "Install";
    static constexpr const char* mineExplode = "mineExplode";
    static constexpr const char* OnGrenadeBeginThrowOut = "OnGrenadeThrowOut";
    static constexpr const char* OnLandMineThrowOut = "OnToggleLandMineReply";
    static constexpr const char* OnGrenadeThrowOut = "OnGrenadeThrowOut";
    static constexpr const char* pressC4ControlComplete = "pressC4ControlComplete";
    static constexpr const char* changeGameplayButtonPositon = "changeGameplayButtonPositon";
    static constexpr const char* hideCustomButtonSettingCtrl = "hideCustomButtonSettingCtrl";
    static constexpr const char* hideBattleSettingCtrl = "hideBattleSettingCtrl";
    static constexpr const char* matchKnapsackUpdateReply = "matchKnapsackUpdateReply";
    static constexpr const char* legionSearchReply = "legionSearchReply";
    static constexpr const char* legionBadgeSelected = "legionBadgeSelected";
    static constexpr const char* legionRequestMembersDataReply = "legionRequestMembersDataReply";
    static constexpr const char* legionInfoUpdate = "legionInfoUpdate";
    static constexpr const char* legionNewMessage = "legionNewMessage";
    static constexpr const char* legionHandleApplyReply = "legionHandleApplyReply";
    static constexpr const char* shieldInit = "shieldInit";
    static constexpr const char* shieldBroken = "shieldBroken";
    static constexpr const char* mainPlayerTurnOnTacticalVisor = "turnOnTacticalVisor";
    static constexpr const char* mainPlayerTurnOffTacticalVisor = "turnOffTacticalVisor";
    static constexpr const char* mainPlayerTurnOffAdrenaline = "mainPlayerTurnOffAdrenaline";
    static constexpr const char* mainPlayerTurnOnAdrenaline = "mainPlayerTurnOnAdrenaline";
    static constexpr const char* mainPlayerUseSkillSucess = "mainPlayerUseSkillSucess";
    static constexpr const char* mainPlayerUseSkillFailed = "mainPlayerUseSkillFailed";
    static constexpr const char* deadReplayEnd = "deadReplayEnd";
    static constexpr const char* recoveryResourceBegin = "recoveryResourceBegin";
    static constexpr const char* recoveryResourceEnd = "recoveryResourceEnd";
    static constexpr const char* resourceModeStateChanged = "resourceModeStateChanged";
    static constexpr const char* anyRecoveryResourceSuccess = "anyRecoveryResourceSuccess";
    static constexpr const char* onChangeHero = "OnChangeHero";
    static constexpr const char* chatSystem = "ChatSystem";
    static constexpr const char* mainPlayerScore = "mainPlayerScore";
    static constexpr const char* enterRushState = "enterRushState";
    static constexpr const char* existRushState = "existRushState";
    static constexpr const char* landmindBePerceptional = "landmindBePerceptional";
    static constexpr const char* mainPlayerResetGunData = "resetGunData";
    static constexpr const char* becomeInvisible = "becomeInvisible ";
    static constexpr const char* becomeVisible = "becomeVisible ";
    static constexpr const char* becomeRebel = "becomeRebel ";
    static constexpr const char* cancleRebel = "cancleRebel ";
    static constexpr const char* backClicked = "backClicked";
    static constexpr const char* showLocationLockEffect = "showLocationLockEffect";
    static constexpr const char* hideLocationLockEffect = "hideLocationLockEffect";
    static constexpr const char* showBattleEndTips = "showBattleEndTips";
    static constexpr const char* startAssault = "startAssault";
    static constexpr const char* endAssault = "endAssault";
    static constexpr const char* ShowIllusion = "ShowIllusion";
    static constexpr const char* HideIllusion = "HideIllusion";
};

}  // namespace kestrow::battle
