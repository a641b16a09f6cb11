#pragma once
// Every battle value of one player: identity and camp, state, life values, buff flags, the
// carried guns with the gun in use, the skill and item slots, the profession's battle values and
// the movement and action presets. A plain data object: apart from the hit point setters of its
// base and the local player's gun-list event, nothing it sets is announced.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "app/events/EventNames.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/BattleProfessionData.h"
#include "data/battle/PlayerDataFace.h"
#include "data/battle/PlayerPresets.h"
#include "data/battle/SkillBuffData.h"
#include "data/battle/SlotData.h"
#include "data/battle/TGunInfo.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

enum class EAimMode : std::int32_t {
    None = 0,
    NormalMode = 1,
    NormalFadeIn = 2,
    SightMode = 3,
    SightFadeIn = 4,
    Keep = 5,
    NormalRecoverRot = 6
};

// The server's player state as it comes (the near-death states 3 and 4 pass through unnamed).
enum class EPlayerState : std::int32_t { normal = 0, invincible = 1, dead = 2, reviveProtect = 5 };

class PlayerData : public PlayerDataFace {
public:
    static constexpr int modelSlotFirstIndex = 4;
    static constexpr int kModelSlotCount = 8;
    static constexpr auto kResetGunDataEvent = app::event::names::Battle::Message::mainPlayerResetGunData;

    using GunList = std::vector<std::unique_ptr<battle::GunData>>;

    // `context`: the registry whose tables, settings and battle selection it reads and to which
    // it announces its changes (empty: none of them).
    explicit PlayerData(framework::Context context);
    PlayerData(framework::Context context, int clientId, ECamp camp, bool isMain, int playerOrdinal);
    void NewData();

    // --- the face ---
    ECamp camp() const override { return m_camp; }
    void SetCamp(ECamp value) override { m_camp = value; }
    bool isAlive() const override { return m_isAlive; }
    void SetIsAlive(bool value) override { m_isAlive = value; }
    bool isMain() const override { return m_isMain; }
    void SetIsMain(bool value) { m_isMain = value; }
    bool isRobot() const override { return m_isRobot; }
    void SetIsRobot(bool value) override { m_isRobot = value; }
    const std::string& name() const override { return m_name; }
    void SetName(std::string value) override { m_name = std::move(value); }

    // --- guns ---
    // Records whose gun id is -1, or that no gun can be made from (no gun rows, no fire rate:
    // reported), leave their slot empty.
    void SetCarriedWeaponsInfo(const std::vector<TGunInfo>& allGunInfot, int useWeaponKey);
    // False (reported, nothing changed) for a record no gun can be made from.
    bool AddGunData(const TGunInfo& gunInfo);
    void DelGunData(int gunID);
    void ChangeGun(int gunKey);
    battle::GunData* GetWeaponData(int gunID) const;
    battle::GunData* GetCurrentWeaponData() const;
    void RefreshPrimaryGunAndSecondGun();
    void LogGunDataException(int currentUseGunID);
    const GunList& carriedGunDatas() const { return m_gunDatas; }
    // Every carried gun whose skill is this skill and buff starts casting.
    void OnGunSkillTrigger(int skillID, int buffID, float triggerTime);
    battle::GunData* primaryGun() const { return GunAt(m_primaryGun); }
    battle::GunData* seconedGun() const { return GunAt(m_seconedGun); }

    // --- slots ---
    void SetSlotInfo(const google::protobuf::RepeatedPtrField<message::SlotInfo>& slotsInfo,
                     float serverTime);
    void SetSlotInfo(const message::SlotInfo& slotInfo, float serverTime);
    int GetUnuseModelSlot() const;
    battle::SlotData* GetSlotInfo(int slot) const;
    battle::SlotData* GetSlotContainsSkillID(int skillID) const;
    void ResetActiveCurrentSkillCd();
    void SetSkillState(int slotID, battle::SkillCastType castType, float continueCoolDownTime, int num);
    battle::SkillCastType GetSkillCastType(int slotID) const;
    void ResetSkillState(int slotID, battle::SkillCastType castType, float lastTime, float continusLastTime);
    const std::vector<std::unique_ptr<battle::SlotData>>& slotsData() const { return m_slotsData; }

    // --- buffs ---
    battle::SkillBuffData& skillBuffData() { return m_skillBuffData; }
    const battle::SkillBuffData& skillBuffData() const { return m_skillBuffData; }

    // --- state ---
    // The hit points in client units.
    void Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection, float currentHp,
               float maxHp, float currentShield, float maxShield, float currentArmor, int weaponKey,
               bool isDead, bool isSubmitingResource);
    // Takes the source's identity, state and guns; the guns and the profession are copied, so
    // the copy's guns change apart from the source's.
    void CopyDataForm(const PlayerData& srcData);
    void SetBornPos(const engine::Vector3& bornPos, const engine::Vector3& bornDirection);
    void SetPlayerConfigParam();
    void SetReviveTime(float time) { reviveTime = time; }
    void SetSilent(bool value) { isSilent = value; }
    void SetHunt(bool value) { isHunt = value; }
    void SetExtraHp(float value) { extraMaxHp = value; }
    void SetPlayerResourcesScore(int score) { m_ownResourcesScore = score; }
    void ClearOwnResources() { m_ownResourcesScore = 0; }
    void SetCurrentRushPower(float value) { rushPower = value; }
    void SetMaxRushPower(float value) { maxRushPower = value; }
    void SetPickWeaponBuffLevel(int level);
    void SetCanBeLocked(bool value) { canBeLocked = value; }
    void ResetCanBeLocked() { canBeLocked = true; }
    void SetAutoRush(bool value) { autoRush = value; }
    void ResetAutoRush() { autoRush = false; }
    void SetSpinerAutoEnterSight(bool value) { spinerAutoEnterSight = value; }
    void ResetSpinerAutoEnterSight() { spinerAutoEnterSight = true; }
    void ResetStaggerState() {
        stagger = false;
        stagger_Num = 0;
    }

    float currentEnergy() const { return m_currentEnergy; }
    void SetCurrentEnergy(float value) { m_currentEnergy = value > 0 ? value : 0.0f; }
    float maxShield() const { return m_maxShield; }
    void SetMaxShield(float value) { m_maxShield = value; }
    float currentShield() const { return m_currentShield; }
    void SetCurrentShield(float value) { m_currentShield = value; }
    float currentArmor() const { return m_currentArmor; }
    void SetCurrentArmor(float value) { m_currentArmor = value; }
    int ownResourcesScore() const { return m_ownResourcesScore; }
    bool pickWeaponShowKillHint() const { return _pickWeaponShowKillHint; }
    battle::ProfessionData* professionData() const { return m_professionData.get(); }
    void SetProfessionData(std::unique_ptr<battle::ProfessionData> value) {
        m_professionData = std::move(value);
    }

    // --- derived ---
    bool canMotion() const { return isAlive() && !freezeMotion; }
    bool gameCanRun() const { return !freezeMotion; }
    static bool IsFemale(int professionID) { return professionID == 2 || professionID == 6; }
    static bool IsEngineer(int professionID) { return professionID == 1; }
    bool isUsingFemaleModel() const { return IsFemale(ProfessionID()); }
    bool isEngineer() const { return IsEngineer(ProfessionID()); }
    int maxArmor() const;
    int currentWeaponIndex() const;
    bool currentWeaponIsPrimary() const;
    // Without a gun in use all four are 0.
    float GetAttack() const;
    float GetHitRate() const;
    float GetCritRate() const;
    float GetCritDamageRate() const;
    float GetHpRecover() const { return m_professionData ? m_professionData->hpRecover : 0.0f; }
    float GetMaxMoveSpeed() const;
    float GetFireMaxMoveSpeed(bool isSightAim) const;
    float GetSightMaxMoveSpeed() const;
    float GetAvoid() const { return m_professionData ? m_professionData->avoid() : 0.0f; }
    bool IsPickWeaponBuffOverThreshold() const;

    // --- plain values ---
    int skinID = 1;
    EAimMode aimMode = EAimMode::NormalMode;
    EPlayerState playerState = EPlayerState::normal;
    bool isSilent = false;
    bool isHunt = false;
    float extraMaxHp = 0;
    float rushPower = 0;
    int pickWeaponBuffLevel = 0;
    float maxRushPower = 0;
    float maxEnergy = 0;
    bool freezeMotion = false;
    // The last move frame the server saw from this client, from the main player's join snapshot:
    // kept so that a local controller made after the snapshot still numbers on from it.
    std::int64_t lastClientFrameId = 0;
    bool isSubmitingResource = false;
    bool usingTacticalVisor = false;
    bool usingPreciseStrike = false;
    bool isMark = false;
    bool isUsingGasBullet = false;
    bool isStun = false;
    bool isHooked = false;
    bool isInvisible = false;
    bool isRebeling = false;
    bool dodgeHit = false;
    bool dodgeCrit = false;
    bool spyMarkMine = false;
    bool spyMarkAll = false;
    bool stagger = false;
    int stagger_Num = 0;
    MovePreset movePreset;
    PlayerActionPreset actionPreset;
    int currentUseGunID = -1;
    int lastUsedGunID = -1;
    int playerOrdinal = 0;
    float reviveTime = 0;
    float reviveTotalTime = 0;
    bool isVip = false;
    bool canBeLocked = true;
    bool autoRush = false;
    bool isBlockedByCamera = false;
    bool spinerAutoEnterSight = true;
    int savingPlayerId = 0;

private:
    int ProfessionID() const { return m_professionData ? m_professionData->professionID : 0; }
    battle::GunData* GunAt(int index) const;
    // False (reported) for a record no gun can be made from.
    bool UsableGun(const TGunInfo& info) const;
    // Fills a new gun from the record; null (reported) when it is unusable.
    std::unique_ptr<battle::GunData> MakeGun(const TGunInfo& info) const;

    std::string m_name;
    bool m_isMain = false;
    bool m_isRobot = false;
    bool m_isAlive = false;
    ECamp m_camp = ECamp::NoTeam;
    float m_currentEnergy = 0;
    float m_maxShield = 0;
    float m_currentShield = 0;
    float m_currentArmor = 0;
    std::unique_ptr<battle::ProfessionData> m_professionData;
    GunList m_gunDatas;
    int m_primaryGun = -1;
    int m_seconedGun = -1;
    std::vector<std::unique_ptr<battle::SlotData>> m_slotsData;
    battle::SkillBuffData m_skillBuffData;
    int m_ownResourcesScore = 0;
    bool m_logException = false;
    bool _pickWeaponShowKillHint = false;
};

}  // namespace kestrow::data
