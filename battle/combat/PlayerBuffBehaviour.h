#pragma once
// The buff engine of one player entity, local or remote: turns the buff records of the player's
// data into changed player, slot and gun values. A buff announced by "refreshBuff" recomputes every
// action its effects touch, plays its particles, counts staggers and tells the presentation; a buff
// that ends (the server's removal, expiry on the battle clock, death, clearing) leaves the records
// and the same actions are recomputed without it. Everything it changes lives in the player data.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/player/PlayerBuffs.h"
#include "battle/session/BattleContext.h"
#include "data/battle/SkillBuffData.h"
#include "engine/Handle.h"
#include "framework/pool/ListPool.h"
#include "framework/registry/Context.h"

namespace kestrow::data {
class PlayerData;
}

namespace kestrow::battle {

class IBattlePlayer;

class PlayerBuffBehaviour final : public IPlayerBuffBehaviour {
public:
    struct Services {
        // The battle server time and the playback delay behind it; without a context buffs do
        // not expire on the clock. Whether it is the pick-weapon mode (a player there keeps its
        // highlight from its buff level on) is read from its client.
        BattleContextHandle battle;
        // The presentation events go to this client's bus.
        framework::Context client;
    };

    // One instance as the walks collect it.
    struct BuffKey {
        std::int32_t skillID = 0;
        std::int32_t buffID = 0;
        std::int32_t castPlayerID = 0;
    };

    explicit PlayerBuffBehaviour(Services services);
    ~PlayerBuffBehaviour() override;

    // The maker a player factory is handed: each entity gets its engine, bound to it.
    static PlayerBuffMaker Maker(Services services);

    // Binds the engine to the entity and its data and registers its listeners on the entity: its
    // death clears; "refreshBuff" (a `TSkillInfoFull` body) runs BuffTriggerHandle;
    // "mainPlayerUseSkillFailed" (a `std::int32_t` skill id) removes the main player's buffs of
    // that skill, each as by RemoveBuff.
    void Init(IBattlePlayer& playerCtrl);

    // --- arrival ---
    // The "refreshBuff" handler: acts when the buff is on this player; triggers this player's gun
    // skills when this player cast it.
    void BuffTriggerHandle(const data::battle::TSkillInfoFull& param);
    // Recomputes every action touched by the effects of one buff row.
    void RefreshPlayerData(std::int32_t buffID, std::int32_t castPlayerID, std::int32_t scale);
    // Recomputes the action of one effect from its restored value over every working instance.
    void RefreshEffect(std::int32_t newAddEffectID, data::PlayerData& playerData, std::int32_t scale);
    // Recomputes a base action, then the action derived from it.
    void ApplayLinkedBuff(std::string_view basedEffect, std::string_view desEffect);
    // The ids of every effect with the action over all working instances (stacks repeat ids).
    framework::PooledList<std::int32_t> GetAllEffectByType(std::string_view effectType) const;
    void ApplyEffectList(const std::vector<std::int32_t>& allEffect);
    // (base, derived) of a linked action; empty for any other action.
    static std::pair<std::string_view, std::string_view> GetBasedEffect(std::string_view effect);
    // The effect counts only when the main player cast it.
    static bool NeedMainPlayerCastEffect(std::string_view action);
    void CheckAddStagger(const data::battle::TSkillInfoFull& param);

    // --- ending ---
    void RemoveBuff(int skillID, int buffID, int castPlayerID) override;
    void RemoveSkill(int skillID) override;
    void Clear() override;
    void ClearNearDeathBuff() override;
    void ClearAll() override;
    // Expiry on the battle clock, once per frame.
    void EntityUpdate() override;

    // --- presentation ---
    void BroadCastEffectChange(std::int32_t buffID, data::battle::EBuffChangeType buffChangeType,
                               std::int32_t castPlayerID);

    // --- the per-action operations ---
    static void ResetData(std::int32_t effectID, data::PlayerData& playerData);
    static void ResetDataByEffectType(std::string_view action, data::PlayerData& playerData);
    static void ApplyEffect(std::int32_t effectID, data::PlayerData& playerData, std::int32_t scale);

private:
    data::PlayerData* PlayerValues() const;
    bool IsMainPlayerID(std::int32_t playerID) const;
    // Collects the instances `select` picks, then removes each through RemoveBuff.
    template <class Select>
    void RemoveCollected(Select select);
    // Applies every working effect of the action, instance after instance.
    void ApplyWorking(std::string_view action, data::PlayerData& playerData, std::int32_t scale);
    // The four speed actions share the speeds they write: restored together, then re-applied.
    void RefreshSpeeds(data::PlayerData& playerData, std::int32_t scale);
    void UpdateHighlightAfterRemoval(data::PlayerData& playerData);
    void OnMainPlayerUseSkillFailed(const std::int32_t& skillID);

    Services m_services;
    engine::Handle<IBattlePlayer> m_playerCtrl;
    std::weak_ptr<data::PlayerData> m_playerData;
};

}  // namespace kestrow::battle
