/*
 * Gathers compile-time numbers and names for the battle's player code, with a few small records
 * and aliases beside them. PlayerConfig needs no instance: its members are static constexpr, so
 * there is no shared state and no order of calls, and a changed value reaches its users only when
 * they are compiled again. Several values depend on each other without the compiler checking it,
 * so related ones have to be changed together. MessageDefine inherits its event names and adds one
 * alias.
 */
#pragma once
// The player's fixed numbers, the per-player movement and action presets, the bone-force record,
// the object tags and the event names the battle code keys its events by.

#include <string_view>

#include "app/events/EventNames.h"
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
    // Only the backward factor is below 1: a speed of 4 stays 4 forward and sideways and becomes 3
    // backward.
    static constexpr float walkBackSpeedFactor = 0.75f;
    // Lower than crouchSpeedFactor: a speed of 4 becomes 1.48 with this factor and 2 with the
    // crouch one.
    static constexpr float nearDeathSpeedFactor = 0.37f;
    static constexpr float nearDeathCameraHeightOffset = 0.3f;
    static constexpr float crouchSpeedFactor = 0.5f;
    static constexpr float moveInputMaxLength = 1.0f;
    static constexpr float wealkBackAngleLimit = 30.0f;
    static constexpr float jumpVelocity = 4.0f;
    static constexpr float moveInOutTime = 0.35f;
    // This factor and endInOutFactor form a pair, the first being half of the second.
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
    // A speed, while speedVaultValidAngle above is an angle; the two share a prefix but not a
    // unit.
    static constexpr float speedVaultValidSpeed = 1.0f;
    static constexpr float speedVaultTriggerThreshold = 0.3f;
    static constexpr float takeOffDuration = 0.4f;
    static constexpr float speedVaultDuration = 0.667f;
    static constexpr float landDuration = 0.5f;
    // Has to stay below blockHeightNormal, or the two heights no longer form an ordered pair of
    // steps.
    static constexpr float blockHeightLow = 0.9f;
    static constexpr float blockHeightNormal = 1.1f;
    static constexpr float freeFallTriggerHeight = 1.0f;
    // The lower of two steps; jumpDownVelocityHighShake has to stay above it for the stronger step
    // to be told apart.
    static constexpr float jumpDownVelocityShake = 4.0f;
    static constexpr float jumpDownVelocityHighShake = 6.0f;

    // Actions, melee and hits.
    static constexpr float meleeAttackTime = 0.2f;
    static constexpr float meleeRadius = 2.0f;
    // In degrees, to either side of the middle, so the full opening is 120. kMeleeHalfAngleCosin
    // below holds the cosine of this angle as a separate literal and must be changed with it.
    static constexpr float meleeHalfAngle = 60.0f;
    static constexpr float meleeCastHeightBottom = 1.0f;
    // The band from bottom to top is 0.9 high and ends 0.1 above playerHeight.
    static constexpr float meleeCastHeightTop = 1.9f;
    static constexpr float drawnOutTime = 0.8f;
    static constexpr float pressC4Time = 2.0f;
    static constexpr float forwardDemageFactor = 1.0f;
    static constexpr float backDemageFactor = 1.0f;
    // A half angle of 180 already covers the full circle, and so does backHalfAngle. The two
    // ranges therefore overlap everywhere, and with both damage factors at 1 the direction makes
    // no difference to a damage multiplied by them.
    static constexpr float forwadHalfAngle = 180.0f;
    static constexpr float backHalfAngle = 180.0f;
    static constexpr float poundHeadFactor = 1.0f;
    // The body is the one part whose pound factor is above 1: a value of 2 becomes 3 for the body
    // and stays 2 for the head, arm and leg.
    static constexpr float poundBodyFactor = 1.5f;
    static constexpr float poundArmFactor = 1.0f;
    static constexpr float poundLegFactor = 1.0f;
    // Zero for head, body and arm: used as a multiplier, only the leg factor leaves anything over.
    static constexpr float reduceHeadFactor = 0.0f;
    static constexpr float reduceBodyFactor = 0.0f;
    static constexpr float reduceArmFactor = 0.0f;
    static constexpr float reduceLegFactor = 1.0f;
    // Ten times the factor of the other three parts, so a value of 0.5 stays 0.5 for the head and
    // becomes 0.05 elsewhere.
    static constexpr float accuracyHeadFactor = 1.0f;
    static constexpr float accuracyBodyFactor = 0.1f;
    static constexpr float accuracyArmFactor = 0.1f;
    static constexpr float accuracyLegFactor = 0.1f;
    static constexpr int maxHP = 1000;
    // The percent values here are fractions of one, not of a hundred: 0.15 means fifteen percent.
    static constexpr float lowDamagePercent = 0.15f;
    static constexpr float highDamagePercent = 0.3f;
    static constexpr float level1DamagePercent = 0.1f;
    static constexpr float level2DamagePercent = 0.25f;
    // Above a whole, unlike the two levels before it, so a fraction that stops at 1 never gets to
    // this level.
    static constexpr float level3DamagePercent = 1.1f;
    static constexpr bool reloadInAimMode = false;

    // Body and camera.
    static constexpr float playerHeight = 1.8f;
    static constexpr float playerWidth = 0.5f;
    static constexpr float playerWaistHeight = 1.0f;
    static constexpr float playerChestHeight = 1.2f;
    // The y value is half of playerHeight, 0.9 of 1.8, and must follow it when the height changes.
    static constexpr engine::Vector3 playerExtend{0.5f, 0.9f, 0.5f};
    // PlayerCtrlBase::GetHeadPosition uses the y value alone as the eye height of a player without
    // a model.
    static constexpr engine::Vector3 playerRootToHeadOffset{0.48f, 1.75f, 0.0f};
    // Against the standing offset the head is 1.05 lower and 0.08 nearer to the root's axis.
    static constexpr engine::Vector3 playerNearDeathRootToHeadOffset{0.4f, 0.7f, 0.0f};
    // The same sideways offset as the head and 0.12 lower. playerThrowGrenadePosition repeats
    // these numbers as its own constant, so moving one does not move the other.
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
    // Friend and enemy have separate constants even where the effect is the same, as here and for
    // the init effect; the hit and broken effects do differ by side.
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
    // The end value of a change that begins at grenadeCautionRimPower, so the power rises by 0.9,
    // from 0.6 to 1.5.
    static constexpr float grenadeCautionRimPowerTweenTo = 1.5f;
    static constexpr float grenadeCautionRimPowerTweenDuration = 0.7f;
    // PlayerCtrlBase counts this from the last hit, and from later movement while the player is
    // still ready.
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
    // Kept as a second constant with the same path. The resource list of a player asks for the
    // male constant only, so a different path here would also have to be added there.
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
    // The factors start at 0, so a bone that the content leaves out has a defined value instead of
    // an indeterminate one.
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

// Tags are matched by their text and not by the constant's name: campRend stands for the text
// "Red". Changing a text here breaks the match with objects that were tagged in content.
struct CustomTags {
    static constexpr const char* campBlue = "Blue";
    static constexpr const char* campRend = "Red";
    static constexpr const char* mainPlayer = "MainPlayer";
};

// The battle's event names; the event table holds each with its body form.
struct MessageDefine : app::event::names::Battle::Message {
    // The same name as the throw-out itself: both moments are told by one event.
    static constexpr auto OnGrenadeBeginThrowOut = OnGrenadeThrowOut;
};

}  // namespace kestrow::battle
