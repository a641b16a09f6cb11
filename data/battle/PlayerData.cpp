/*
 * Keeps one player's battle values consistent as guns, skill slots and life state change. Guns are
 * owned in a list that may hold empty entries; the gun in use and the last used one are remembered
 * by id, the primary and second gun by list position. Each change to the list therefore ends in
 * RefreshPrimaryGunAndSecondGun, which recomputes those positions. Skill slots are updated in
 * place by slot id, and a new one also takes a free model slot. The rate and speed getters read
 * the gun in use at each call, and the speeds are scaled by the profession, so nothing derived is
 * cached there.
 */
#include "data/battle/PlayerData.h"

#include <algorithm>

#include <fmt/format.h>
#include "config/constants/BattleRoomConfig.h"
#include "config/constants/CommonConfig.h"
#include "config/local/GameConfig.h"
#include "config/table/TableManager.h"
#include "data/battle/BattleSelection.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::data {

namespace {
using Log = framework::LogComponent;
// Room reserved up front, not a limit: the list grows when more guns are carried.
constexpr std::size_t kGunCapacity = 4;
// The cosine of 60 degrees as single precision gives it.
constexpr float kMeleeHalfAngleCosin = 0.49999997f;

struct ModeName {
    EGameMode mode;
    const char* name;
};
constexpr ModeName kModeNames[] = {
    {EGameMode::None, "None"},
    {EGameMode::Time, "Time"},
    {EGameMode::Kill, "Kill"},
    {EGameMode::Conflict, "Conflict"},
    {EGameMode::Resource, "Resource"},
    {EGameMode::AttackDefense, "AttackDefense"},
    {EGameMode::Conquer, "Conquer"},
    {EGameMode::Teach, "Teach"},
    {EGameMode::PickWeapon, "PickWeapon"},
    {EGameMode::QuickPlay, "QuickPlay"},
};

// A mode missing from the table comes out as its number, so a log line still identifies it.
std::string GameModeName(EGameMode mode) {
    for (const ModeName& entry : kModeNames) {
        if (entry.mode == mode) {
            return entry.name;
        }
    }
    return std::to_string(static_cast<int>(mode));
}
}  // namespace

PlayerData::PlayerData(framework::Context context) : PlayerDataFace(std::move(context)) {
    m_gunDatas.reserve(kGunCapacity);
    NewData();
}

PlayerData::PlayerData(framework::Context context, int clientId, ECamp camp, bool isMain, int ordinal)
    : PlayerDataFace(std::move(context)), m_isMain(isMain), m_camp(camp) {
    // The id is a member of the base class, so it is assigned here and cannot stand in the
    // initializer list.
    id = clientId;
    playerOrdinal = ordinal;
    m_gunDatas.reserve(kGunCapacity);
    NewData();
}

// Both constructors run this, and it can be called again to start over. It drops the skill slots,
// which ends the life of every SlotData pointer handed out earlier, but leaves guns, camp and name
// alone.
void PlayerData::NewData() {
    aimMode = EAimMode::NormalMode;
    movePreset = MovePreset();
    actionPreset = PlayerActionPreset();
    freezeMotion = false;
    isSubmitingResource = false;
    const auto* tables = context().get<config::TableManager>();
    // Until the tables are ready reviveTotalTime keeps its earlier value, 0 in a new object. The
    // configured time is scaled by a thousandth, so 5000 becomes 5.
    if (tables != nullptr && tables->IsReady()) {
        reviveTotalTime = static_cast<float>(config::BattleRoomConfig::reviveTime()) * 0.001f;
    }
    spinerAutoEnterSight = true;
    m_slotsData.clear();
    canBeLocked = true;
}

// --- guns ---

battle::GunData* PlayerData::GunAt(int index) const {
    // The primary and second gun positions are -1 when there is no such gun, which gives null
    // here. An index within range can still give null, because a list entry may be empty.
    return index >= 0 && static_cast<std::size_t>(index) < m_gunDatas.size() ? m_gunDatas[index].get()
                                                                             : nullptr;
}

bool PlayerData::UsableGun(const TGunInfo& info) const {
    // Unusable answers with the reason as text; no reason means the record can be used.
    const std::string_view why = battle::GunData::Unusable(info);
    if (!why.empty()) {
        Log::LogException(nullptr, "Player {0}: gun {1} skipped: {2}", id, info.gunID, std::string(why));
    }
    return why.empty();
}

std::unique_ptr<battle::GunData> PlayerData::MakeGun(const TGunInfo& info) const {
    // Checked before anything is allocated or filled, so callers get either a complete gun or
    // null.
    if (!UsableGun(info)) {
        return nullptr;
    }
    auto gun = std::make_unique<battle::GunData>();
    gun->SetGunData(info);
    return gun;
}

void PlayerData::SetCarriedWeaponsInfo(const std::vector<TGunInfo>& allGunInfot, int useWeaponKey) {
    lastUsedGunID = -1;
    m_gunDatas.clear();
    // One entry is pushed per record, even for an empty one, so list position and weaponSlot agree
    // here. Gun ids 7, -1, 9 give a gun in slot 0, an empty entry and a gun in slot 2; with
    // useWeaponKey 9 the loop below then sets lastUsedGunID to 7.
    for (std::size_t i = 0; i < allGunInfot.size(); ++i) {
        std::unique_ptr<battle::GunData> gun;
        if (allGunInfot[i].gunID != -1) {
            gun = MakeGun(allGunInfot[i]);
            if (gun) {
                gun->weaponSlot = static_cast<int>(i);
            }
        }
        m_gunDatas.push_back(std::move(gun));
    }
    currentUseGunID = useWeaponKey;
    for (const TGunInfo& info : allGunInfot) {
        if (info.gunID != useWeaponKey) {
            lastUsedGunID = info.gunID;
            break;
        }
    }
    // Reads the profession's table row, so the profession data has to be set before the guns for
    // the accelerations to be other than 0.
    SetPlayerConfigParam();
    RefreshPrimaryGunAndSecondGun();
    // Sent after the list, the ids and the positions are in place, so a listener that looks its
    // gun up again finds the new one.
    if (m_isMain) {
        if (auto* facade = context().registryOrNull()) {
            facade->SendEvent(kResetGunDataEvent);
        }
    }
}

bool PlayerData::AddGunData(const TGunInfo& gunInfo) {
    // A gun already carried is refilled in the same object, so pointers to it stay valid and it
    // keeps its slot.
    if (battle::GunData* carried = GetWeaponData(gunInfo.gunID)) {
        const int slot = carried->weaponSlot;
        // Tested before SetGunData, so a rejected record leaves the carried gun as it was.
        if (!UsableGun(gunInfo)) {
            return false;
        }
        carried->SetGunData(gunInfo);
        carried->weaponSlot = slot;
    } else {
        auto gun = MakeGun(gunInfo);
        if (!gun) {
            return false;
        }
        // Finds the lowest free slot: with slots 0 and 2 taken, the new gun gets 1. It is still
        // appended at the end of the list, so from here on a gun's position can differ from its
        // weaponSlot; use weaponSlot where the slot is meant.
        int slot = 0;
        while (std::any_of(m_gunDatas.begin(), m_gunDatas.end(),
                           [slot](const auto& g) { return g && g->weaponSlot == slot; })) {
            ++slot;
        }
        gun->weaponSlot = slot;
        m_gunDatas.push_back(std::move(gun));
    }
    RefreshPrimaryGunAndSecondGun();
    return true;
}

void PlayerData::DelGunData(int gunID) {
    auto it = std::find_if(m_gunDatas.begin(), m_gunDatas.end(),
                           [gunID](const auto& g) { return g && g->weaponID() == gunID; });
    if (it != m_gunDatas.end()) {
        m_gunDatas.erase(it);
        // The weapon models hold the carried guns' data: they look theirs up again before it is
        // read once more.
        if (m_isMain) {
            if (auto* facade = context().registryOrNull()) {
                facade->SendEvent(kResetGunDataEvent);
            }
        }
    }
    // The last used id is redirected first, because the choice of a new current gun below relies
    // on it.
    if (lastUsedGunID == gunID) {
        lastUsedGunID = currentUseGunID;
    }
    // Falls back to the last used gun, then to the first one left, then to -1. With 7 in use and 9
    // used last, deleting 7 puts 9 in use. If both ids were 7, the lookup of 7 fails and the first
    // remaining gun is taken.
    if (currentUseGunID == gunID) {
        if (GetWeaponData(lastUsedGunID) != nullptr) {
            currentUseGunID = lastUsedGunID;
        } else {
            auto first = std::find_if(m_gunDatas.begin(), m_gunDatas.end(),
                                      [](const auto& g) { return g != nullptr; });
            currentUseGunID = first != m_gunDatas.end() ? (*first)->weaponID() : -1;
        }
    }
    // Erasing shifts the later entries down by one, which makes the stored primary and second
    // positions stale.
    RefreshPrimaryGunAndSecondGun();
}

// Swaps the two ids: with 7 in use and 9 last, a change to 9 leaves 9 in use and 7 last. The key
// is not checked against the carried guns, so GetWeaponData may return null for it afterwards.
void PlayerData::ChangeGun(int gunKey) {
    if (gunKey == currentUseGunID) {
        return;
    }
    lastUsedGunID = currentUseGunID;
    currentUseGunID = gunKey;
    // When the previous gun is not carried, as with the initial -1, both ids become the new gun.
    if (GetWeaponData(lastUsedGunID) == nullptr) {
        lastUsedGunID = gunKey;
    }
}

// The list keeps ownership: the pointer is valid until that gun is deleted or the list is rebuilt.
// Null means the id is not carried.
battle::GunData* PlayerData::GetWeaponData(int gunID) const {
    for (const auto& gun : m_gunDatas) {
        if (gun && gun->weaponID() == gunID) {
            return gun.get();
        }
    }
    return nullptr;
}

battle::GunData* PlayerData::GetCurrentWeaponData() const {
    if (battle::GunData* gun = GetWeaponData(currentUseGunID)) {
        return gun;
    }
    // Substitutes the first carried gun when the id in use has none. The attack, rate and speed
    // getters do not do this and return 0 in that case.
    for (const auto& gun : m_gunDatas) {
        if (gun) {
            return gun.get();
        }
    }
    return nullptr;
}

void PlayerData::OnGunSkillTrigger(int skillID, int buffID, float triggerTime) {
    for (const auto& gun : m_gunDatas) {
        if (gun && gun->gunSkillData && gun->gunSkillData->skillID == skillID &&
            gun->gunSkillData->buffID == buffID) {
            gun->gunSkillData->BeTriggered(triggerTime);
        }
    }
}

// Stores positions in m_gunDatas, not slots, so it has to run after every change to the list. In
// PickWeapon mode the primary gun is one of type drop, otherwise one of type priority. If several
// guns share a type, the last in the list wins.
void PlayerData::RefreshPrimaryGunAndSecondGun() {
    m_primaryGun = -1;
    m_seconedGun = -1;
    const auto* selection = context().get<BattleSelection>();
    const bool pickWeapon = selection != nullptr && selection->gameMode() == EGameMode::PickWeapon;
    const WeaponCreateType primaryType = pickWeapon ? WeaponCreateType::drop : WeaponCreateType::priority;
    for (std::size_t i = 0; i < m_gunDatas.size(); ++i) {
        const auto& gun = m_gunDatas[i];
        if (!gun) {
            continue;
        }
        if (gun->weaponCreateType() == primaryType) {
            m_primaryGun = static_cast<int>(i);
        } else if (gun->weaponCreateType() == WeaponCreateType::seconed) {
            m_seconedGun = static_cast<int>(i);
        }
    }
}

void PlayerData::LogGunDataException(int useGunID) {
    const auto* config = context().get<config::GameConfig>();
    // Reports at most once per object. The flag is set only after the log settings have passed, so
    // a call made while logging is off does not use up the report.
    if (m_logException || config == nullptr || !config->showLog || config->logLevel == 0) {
        return;
    }
    m_logException = true;
    const auto* selection = context().get<BattleSelection>();
    std::string text = fmt::format("{},gun is null,{}",
                                   selection != nullptr ? GameModeName(selection->gameMode()) : "", useGunID);
    std::string carried;
    for (const auto& gun : m_gunDatas) {
        if (gun) {
            if (!carried.empty()) {
                carried += ',';
            }
            carried += std::to_string(gun->weaponID());
        }
    }
    // With mode Kill, gun 12 wanted and guns 7 and 9 carried, the text reads "Kill,gun is
    // null,12-carriedGuns:7,9".
    text += carried.empty() ? ",carriedGunDatas is null" : "-carriedGuns:";
    text += carried;
    Log::LogException(nullptr, text);
}

// --- slots ---

void PlayerData::SetSlotInfo(const google::protobuf::RepeatedPtrField<message::SlotInfo>& slotsInfo,
                             float serverTime) {
    // Slots that the message does not mention are kept; only NewData removes them.
    for (const auto& info : slotsInfo) {
        SetSlotInfo(info, serverTime);
    }
}

void PlayerData::SetSlotInfo(const message::SlotInfo& slotInfo, float serverTime) {
    // A known slot is updated in place and so keeps the model slot it was given when first seen.
    if (battle::SlotData* slot = GetSlotInfo(slotInfo.slotid())) {
        slot->SetData(slotInfo, serverTime);
        return;
    }
    m_slotsData.push_back(std::make_unique<battle::SlotData>(slotInfo, serverTime, GetUnuseModelSlot()));
}

int PlayerData::GetUnuseModelSlot() const {
    // Tries 4 to 11 and returns the lowest number no slot uses: with 4 and 5 taken the answer is
    // 6. When all eight are taken it returns -1, which the new slot then receives.
    for (int model = modelSlotFirstIndex; model < modelSlotFirstIndex + kModelSlotCount; ++model) {
        if (std::none_of(m_slotsData.begin(), m_slotsData.end(),
                         [model](const auto& slot) { return slot->modelSlot() == model; })) {
            return model;
        }
    }
    return -1;
}

battle::SlotData* PlayerData::GetSlotInfo(int slot) const {
    for (const auto& data : m_slotsData) {
        if (data->slotId() == slot) {
            return data.get();
        }
    }
    return nullptr;
}

battle::SlotData* PlayerData::GetSlotContainsSkillID(int skillID) const {
    for (const auto& data : m_slotsData) {
        if (data->currentSkillID() == skillID) {
            return data.get();
        }
    }
    return nullptr;
}

void PlayerData::ResetActiveCurrentSkillCd() {
    for (const auto& slot : m_slotsData) {
        slot->ResetCoolDown();
    }
}

void PlayerData::SetSkillState(int slotID, battle::SkillCastType castType, float continueCoolDownTime,
                               int num) {
    // An unknown slot id is ignored; no slot is created for it.
    if (battle::SlotData* slot = GetSlotInfo(slotID)) {
        slot->SetCdSkillCastType(castType);
        slot->SetCdSkillContinueTypeCastCoolDownTime(continueCoolDownTime);
        slot->SetNum(num);
    }
}

battle::SkillCastType PlayerData::GetSkillCastType(int slotID) const {
    const battle::SlotData* slot = GetSlotInfo(slotID);
    // An unknown slot counts as a normal cast, so callers need no null check.
    return slot != nullptr ? slot->skillCastType() : battle::SkillCastType::skill_normal;
}

void PlayerData::ResetSkillState(int slotID, battle::SkillCastType castType, float lastTime,
                                 float continusLastTime) {
    if (battle::SlotData* slot = GetSlotInfo(slotID)) {
        slot->SetCdSkillCastType(castType);
        slot->SetLastUsedTime(lastTime);
        slot->SetContinusLastUsedTime(continusLastTime);
    }
}

// --- state ---

void PlayerData::Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection, float currentHp,
                       float maxHp, float currentShield, float maxShieldValue, float currentArmorValue,
                       int weaponKey, bool isDead, bool submitingResource) {
    // Begins a new life with the same equipment: the gun list, the skill slots and the presets
    // stay, while life values, cooldowns and the status flags below are set anew.
    SetBornPos(bornPos, bornDirection);
    aimMode = EAimMode::NormalMode;
    freezeMotion = false;
    SetHp(currentHp);
    SetMaxHP(maxHp);
    m_maxShield = maxShieldValue;
    m_currentShield = currentShield;
    m_currentArmor = currentArmorValue;
    extraMaxHp = 0;
    m_isAlive = !isDead;
    isSubmitingResource = submitingResource;
    // Does nothing when weaponKey is already in use, so lastUsedGunID then survives the reset.
    ChangeGun(weaponKey);
    ResetActiveCurrentSkillCd();
    isSilent = isHunt = isStun = isHooked = isInvisible = isRebeling = false;
    dodgeHit = dodgeCrit = spyMarkMine = spyMarkAll = false;
    canBeLocked = true;
}

void PlayerData::CopyDataForm(const PlayerData& src) {
    // Copying onto itself would replace every gun with a clone and leave pointers to the old ones
    // dangling.
    if (&src == this) {
        return;
    }
    id = src.id;
    startPos = src.startPos;
    startDirection = src.startDirection;
    currentUseGunID = src.currentUseGunID;
    m_name = src.m_name;
    m_camp = src.m_camp;
    aimMode = src.aimMode;
    playerState = src.playerState;
    SetHp(src.hp());
    m_isRobot = src.m_isRobot;
    m_isAlive = src.m_isAlive;
    freezeMotion = src.freezeMotion;
    // Each its own guns: the copy's list is rebuilt without touching the source's.
    GunList guns;
    guns.reserve(std::max(kGunCapacity, src.m_gunDatas.size()));
    for (const auto& gun : src.m_gunDatas) {
        // Empty entries are copied as empty, so each gun keeps its position from the source list.
        guns.push_back(gun ? std::make_unique<battle::GunData>(*gun) : nullptr);
    }
    m_gunDatas = std::move(guns);
    // The positions must be recomputed for the new list before primaryGun or seconedGun is used.
    RefreshPrimaryGunAndSecondGun();
    movePreset = src.movePreset;
    actionPreset = src.actionPreset;
    m_professionData = src.m_professionData ? src.m_professionData->Clone() : nullptr;
}

void PlayerData::SetBornPos(const engine::Vector3& bornPos, const engine::Vector3& bornDirection) {
    startPos = bornPos;
    startDirection = bornDirection;
}

void PlayerData::SetPlayerConfigParam() {
    // Only the two accelerations come from the profession's row, and they are 0 without a
    // profession or row. All other presets are fixed values, equal for every player.
    const auto* row = m_professionData ? m_professionData->tableProfession.get() : nullptr;
    movePreset.aimMoveAccleration = row != nullptr ? row->moveAccleration : 0.0f;
    movePreset.moveFrictionAccleration = row != nullptr ? row->moveFrictionAccleration : 0.0f;
    movePreset.inAirMoveAccleration = 2;
    movePreset.inAirMoveFrictionAccleration = 0;
    movePreset.jumpVelocity = 4;
    movePreset.poundHeadFactor = 1;
    movePreset.poundBodyFactor = 1.5f;
    movePreset.poundArmFactor = 1;
    movePreset.poundLegFactor = 1;
    movePreset.reduceHeadFactor = 0;
    movePreset.reduceBodyFactor = 0;
    movePreset.reduceArmFactor = 0;
    movePreset.reduceLegFactor = 1;
    movePreset.landedReduceSpeedFactor = 0.6f;
    actionPreset.accuracyHeadFactor = 1;
    actionPreset.accuracyBodyFactor = 0.1f;
    actionPreset.accuracyArmFactor = 0.1f;
    actionPreset.accuracyLegFactor = 0.1f;
    actionPreset.drawnOutTime = 0.8f;
    actionPreset.pressC4Time = 2;
    actionPreset.meleeRadius = 2;
    actionPreset.meleeHalfAngleCosin = kMeleeHalfAngleCosin;
    actionPreset.forwardDemageFactor = 1;
    actionPreset.backDemageFactor = 1;
    // A half angle of 180 degrees spans the full circle, so front and back each cover all
    // directions.
    actionPreset.forwadHalfAngle = 180;
    actionPreset.backHalfAngle = 180;
    actionPreset.meleeCastHeightBottom = 1;
    actionPreset.meleeCastHeightTop = 1.9f;
}

void PlayerData::SetPickWeaponBuffLevel(int level) {
    // Compared with the old level before it is overwritten, so the hint is true only for the call
    // that arrives exactly at the threshold. With a threshold of 3, going from 2 to 3 gives true,
    // while a repeated 3 or a jump from 2 to 4 gives false.
    _pickWeaponShowKillHint =
        level != pickWeaponBuffLevel && level == config::CommonConfig::pickWeaponBuffThreshold();
    pickWeaponBuffLevel = level;
}

// --- derived ---

int PlayerData::maxArmor() const {
    return config::BattleRoomConfig::maxArmor();
}

int PlayerData::currentWeaponIndex() const {
    const battle::GunData* gun = GetWeaponData(currentUseGunID);
    // Gives the slot number, which can differ from the gun's position in the list; -1 when the gun
    // in use is not carried.
    return gun != nullptr ? gun->weaponSlot : -1;
}

bool PlayerData::currentWeaponIsPrimary() const {
    const battle::GunData* gun = primaryGun();
    return gun != nullptr && gun->weaponID() == currentUseGunID;
}

float PlayerData::GetAttack() const {
    const battle::GunData* gun = GetWeaponData(currentUseGunID);
    return gun != nullptr ? gun->currentGunAttribute().attack : 0.0f;
}

float PlayerData::GetHitRate() const {
    const battle::GunData* gun = GetWeaponData(currentUseGunID);
    return gun != nullptr ? gun->currentGunAttribute().hitRatio : 0.0f;
}

float PlayerData::GetCritRate() const {
    // No gun in use: no critical hits (a rate of 1 would make every shot critical).
    const battle::GunData* gun = GetWeaponData(currentUseGunID);
    return gun != nullptr ? gun->currentGunAttribute().critRate : 0.0f;
}

float PlayerData::GetCritDamageRate() const {
    const battle::GunData* gun = GetWeaponData(currentUseGunID);
    return gun != nullptr ? gun->currentGunAttribute().critDamageRate : 0.0f;
}

float PlayerData::GetMaxMoveSpeed() const {
    const battle::GunData* gun = GetWeaponData(currentUseGunID);
    // The gun's speed times the profession's multiplier, for example 5 * 1.2 = 6. Both are needed:
    // without a gun in use or a profession the speed is 0.
    return gun != nullptr && m_professionData
               ? gun->currentGunAttribute().maxMoveSpeed * m_professionData->moveSpeedMultiplier
               : 0.0f;
}

float PlayerData::GetFireMaxMoveSpeed(bool isSightAim) const {
    const battle::GunData* gun = GetWeaponData(currentUseGunID);
    if (gun == nullptr || !m_professionData) {
        return 0.0f;
    }
    // Aiming through the sight selects the gun's second firing speed; the profession's multiplier
    // applies to either.
    return (isSightAim ? gun->currentGunAttribute().fireMaxMoveSpeed2
                       : gun->currentGunAttribute().fireMaxMoveSpeed) *
           m_professionData->moveSpeedMultiplier;
}

float PlayerData::GetSightMaxMoveSpeed() const {
    const battle::GunData* gun = GetWeaponData(currentUseGunID);
    return gun != nullptr && m_professionData
               ? gun->currentGunAttribute().sightMaxMoveSpeed * m_professionData->moveSpeedMultiplier
               : 0.0f;
}

bool PlayerData::IsPickWeaponBuffOverThreshold() const {
    // True at the threshold and for every level above it, whereas the kill hint needs the exact
    // level.
    return pickWeaponBuffLevel >= config::CommonConfig::pickWeaponBuffThreshold();
}

}  // namespace kestrow::data
