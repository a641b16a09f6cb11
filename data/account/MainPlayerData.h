#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/Purse.h"
#include "protocol/MessageNamespace.h"

namespace com::vantrell::kestrow::protocol::gameserver {
class BattleBuildInfo;
class PlayerInfo;
class SegmentMsg;
}  // namespace com::vantrell::kestrow::protocol::gameserver

namespace google::protobuf {
template <class T>
class RepeatedPtrField;
}

namespace kestrow::data {

class ConsumableData;
class CurrencyData;
class MainPlayerLevelData;
class ProfessionData;

using app::CurrencyType;

// The novice choice of the account, stored by number; an Old account skips the teaching battle.
enum class NoviceState : std::int32_t { None = 0, New = 1, Old = 2 };

// The hall's player state, by the numbers of the server's enum.
enum class PlayerState : std::int32_t {
    PLAYER_STATE_NORMAL = 0,
    PLAYER_STATE_MATCHING = 1,
    PLAYER_STATE_BATTLE = 2
};

// The signed-in player's own account. The own-account proxy fills it from each player record and
// applies every gain and cost through it; it sends no events.
class MainPlayerData {
public:
    // One tutorial segment's progress: its step ids in record order; [-1] marks it finished.
    struct SegmentStepInfo {
        std::int32_t segID = -1;
        std::vector<std::int32_t> stepList;
    };

    MainPlayerData();
    ~MainPlayerData();
    MainPlayerData(const MainPlayerData&) = delete;
    MainPlayerData& operator=(const MainPlayerData&) = delete;

    std::int32_t changeNameTimes = 0;
    NoviceState noviceState = NoviceState::None;

    void SetID(std::int64_t id);
    void SetData(const message::PlayerInfo& info);
    void SetCurrency(const message::PlayerInfo& info);
    void SetOrAddCurrency(CurrencyType type, std::int64_t amount);
    void SetName(std::string name) { m_name = std::move(name); }
    void SetState(PlayerState state) { m_state = state; }

    std::int64_t id() const { return m_id; }
    const std::string& idString() const { return m_idString; }
    const std::string& name() const { return m_name; }
    PlayerState state() const { return m_state; }
    std::int32_t level() const { return m_level; }
    std::int64_t exp() const { return m_exp; }
    const std::string& gameServerAddress() const { return m_gameServerAddress; }
    const std::vector<SegmentStepInfo>& Seg_StepList() const { return m_segStepList; }

    // The currency good of that type, or null; it keeps its identity across fills.
    std::shared_ptr<CurrencyData> GetCurrency(CurrencyType type) const;
    // The amount of a currency, 0 without an entry.
    std::int64_t GetCurrencyAmount(CurrencyType type) const;
    std::int64_t fund() const { return GetCurrencyAmount(CurrencyType::FUND); }
    std::int64_t diamond() const { return GetCurrencyAmount(CurrencyType::DIAMOND); }
    std::int64_t metal() const { return GetCurrencyAmount(CurrencyType::METAL); }
    std::int64_t money() const { return GetCurrencyAmount(CurrencyType::CNY); }
    std::int64_t eventTicket() const { return GetCurrencyAmount(CurrencyType::EVENT_TICKET); }
    std::int64_t gunPartExp() const { return GetCurrencyAmount(CurrencyType::GUN_PART_EXP); }
    std::int64_t missionStar() const { return GetCurrencyAmount(CurrencyType::MISSION_STAR); }

    // The own-account proxy's entry of the account's level, or null.
    std::shared_ptr<MainPlayerLevelData> levelData() const;
    // The exp that leaves the current level; 0 without a level entry.
    std::int64_t levelUpExp() const;
    bool isLevelMax() const;

    // The exp from the first level to the level after `level`: the summed nextExp of every level
    // row whose level is at most `level`.
    static std::int64_t GetTotalLevelExp(std::int32_t level);
    // The largest level whose total exp is at most `totalExp`; the first level below every total,
    // and 1 for a negative total.
    static std::int32_t GetLevelFromTotalExp(std::int64_t totalExp);

    // Set, add or subtract on a currency that has an entry; amounts never go below 0 (logged).
    void SetCurrency(CurrencyType type, std::int64_t amount);
    void IncreaseCurrency(CurrencyType type, std::int64_t amount);
    void DecreaseCurrency(CurrencyType type, std::int64_t amount);
    // Exp never goes below 0 (logged); gains pass whole levels.
    void IncreaseExp(std::int64_t amount);
    void DecreaseExp(std::int64_t amount);
    void IncreaseItem(std::int32_t itemID, std::int64_t amount);
    void DecreaseItem(std::int32_t itemID, std::int64_t amount);
    void IncreaseGun(std::int64_t uid, std::int32_t outputID, const std::vector<std::int32_t>& skillIDs);
    void DecreaseGun(std::int64_t uid);
    void IncreasePart(std::int64_t uid, std::int32_t id);
    void IncreaseAccessory(std::int64_t uid, std::int32_t tableID);
    void DecreaseAccessory(std::int64_t uid);

    // Replaces the tutorial segments with those of the record, in order.
    void SetTutorStepFromServer(const google::protobuf::RepeatedPtrField<message::SegmentMsg>* segments);
    // Marks segment 0, the teaching battle, finished.
    void ResetTutorialFromOldNoviceState();

private:
    void CheckExpLevelUp();
    void StoreCurrency(CurrencyType type, std::int64_t amount);
    void StoreExp(std::int64_t exp);

    std::map<std::int32_t, std::shared_ptr<CurrencyData>> m_currencyDict;
    std::string m_idString;
    std::int64_t m_id = 0;
    std::string m_name;
    PlayerState m_state = PlayerState::PLAYER_STATE_NORMAL;
    std::int32_t m_level = 0;
    std::int64_t m_exp = 0;
    std::string m_gameServerAddress;
    std::vector<SegmentStepInfo> m_segStepList;
};

// The account's battle build: the profession it fights with and the chosen consumable.
class MainPlayerBuildData {
public:
    void SetData(const message::BattleBuildInfo& info);
    void SetProfession(std::int32_t professionID) { m_professionID = professionID; }

    std::int32_t consumableID() const { return m_consumableID; }
    std::int32_t professionID() const { return m_professionID; }
    // The profession store's profession of the build, or null. Valid within the call.
    const ProfessionData* profession() const;
    // The item holder's item of the consumable id as a consumable, or null. Valid within the call.
    const ConsumableData* consumable() const;

private:
    std::int32_t m_consumableID = 0;
    std::int32_t m_professionID = 0;
};

}  // namespace kestrow::data
