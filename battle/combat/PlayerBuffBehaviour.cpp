/*
 * Keeps one player's values, effects and events in step with the buffs recorded for that player.
 * An arriving buff event and each removal both end in RefreshPlayerData, which does not add or
 * subtract a change but resets the touched values and applies again what the working skills still
 * hold. The records in the player's data are therefore the single source, and they must be up to
 * date before a refresh. Removals by skill, death, expiry or failure all collect keys through
 * RemoveCollected and pass them to RemoveBuff. Particles, highlight and look events follow after
 * the values.
 */
#include "battle/combat/PlayerBuffBehaviour.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "battle/combat/BuffEffectActions.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/PlayerBuffs.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/PlayerLooks.h"
#include "config/rows/BattleRows.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SkillConstString.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

using data::battle::EBuffChangeType;
using data::battle::TSkillInfoFull;
using BuffActionText = data::battle::SkillConstString;
using BuffKeyList = framework::PooledList<PlayerBuffBehaviour::BuffKey>;

// The buff engine's lines are formatted on the stack: it runs inside the frame.
template <class... A>
void LogBuffLine(bool warning, fmt::format_string<A...> format, A&&... args) {
    std::array<char, 160> line{};
    const auto written = fmt::format_to_n(line.data(), line.size(), format, std::forward<A>(args)...);
    // format_to_n reports the length the full text would have had, which can exceed the array. A
    // line of 200 characters is written up to 160 and the view is cut to match.
    const std::string_view text(line.data(), std::min(written.size, line.size()));
    if (warning) {
        engine::LogWarning(text);
    } else {
        engine::LogInfo(text);
    }
}

// These four actions act on the same group of speeds, so a buff with one of them takes the joint
// path through RefreshSpeeds instead of a refresh of its own.
bool IsSpeedAction(std::string_view action) {
    return action == BuffActionText::Speed || action == BuffActionText::Fire_Speed ||
           action == BuffActionText::Speed_to || action == BuffActionText::Fire_Speed_to;
}

// The presentation events of one action: sent on arrival and on removal.
struct BuffLookRow {
    std::string_view action;
    bool mainPlayerOnly;
    std::string_view addEvent;
    std::string_view removeEvent;
    // With the player id as the body (the receivers read it untyped).
    bool withPlayerID;
};

// An action without a row here sends no event. A new look needs both names, since the same row
// serves arrival and removal.
constexpr BuffLookRow kBuffLookRows[] = {
    {BuffActionText::Tactical_Visor, true, MessageDefine::mainPlayerTurnOnTacticalVisor,
     MessageDefine::mainPlayerTurnOffTacticalVisor, false},
    {BuffActionText::Auto_sprint, true, MessageDefine::mainPlayerTurnOnAdrenaline,
     MessageDefine::mainPlayerTurnOffAdrenaline, false},
    {BuffActionText::Invisible, false, MessageDefine::becomeInvisible, MessageDefine::becomeVisible, true},
    {BuffActionText::Rebel, false, MessageDefine::becomeRebel, MessageDefine::cancleRebel, true},
    {BuffActionText::Assault, true, MessageDefine::startAssault, MessageDefine::endAssault, false},
    {BuffActionText::Illusion, false, MessageDefine::ShowIllusion, MessageDefine::HideIllusion, true},
};

}  // namespace

PlayerBuffBehaviour::PlayerBuffBehaviour(Services services) : m_services(std::move(services)) {}

PlayerBuffBehaviour::~PlayerBuffBehaviour() = default;

// The returned maker keeps its own copy of the services and can be called for many players; each
// call copies them into a new engine. Init runs before the engine is handed out, so the caller
// gets one that already listens.
PlayerBuffMaker PlayerBuffBehaviour::Maker(Services services) {
    return [services = std::move(services)](IBattlePlayer& player) -> std::shared_ptr<IPlayerBuffBehaviour> {
        auto behaviour = std::make_shared<PlayerBuffBehaviour>(services);
        behaviour->Init(player);
        return behaviour;
    };
}

void PlayerBuffBehaviour::Init(IBattlePlayer& playerCtrl) {
    m_playerCtrl = engine::Handle<IBattlePlayer>(&playerCtrl);
    // Stays empty when the player's data is of another type. PlayerValues then gives null, and the
    // handlers below return without doing anything.
    m_playerData = std::dynamic_pointer_cast<data::PlayerData>(playerCtrl.data);
    // Registrations through the entity end with it, so an engine outliving its entity hears nothing.
    playerCtrl.RegisterEntityEventT<framework::Body>(
        PlayerInternal::DEAD,
        framework::Callback<const framework::Body&>([this](const framework::Body&) { Clear(); }));
    playerCtrl.RegisterCommonEventT<TSkillInfoFull>(
        MessageDefine::refreshBuff,
        framework::Callback<const TSkillInfoFull&>::Bind<&PlayerBuffBehaviour::BuffTriggerHandle>(this));
    playerCtrl.RegisterCommonEventT<std::int32_t>(
        MessageDefine::mainPlayerUseSkillFailed,
        framework::Callback<const std::int32_t&>::Bind<&PlayerBuffBehaviour::OnMainPlayerUseSkillFailed>(
            this));
}

// The lock lasts only for this call, so the pointer holds no ownership. Fetch it anew in each
// method and do not store it.
data::PlayerData* PlayerBuffBehaviour::PlayerValues() const {
    return m_playerData.lock().get();
}

// Answers false as well when the entity, its registry or the main player's data is missing, so
// effects tied to the main player are then skipped.
bool PlayerBuffBehaviour::IsMainPlayerID(std::int32_t playerID) const {
    const IBattlePlayer* player = m_playerCtrl.Get();
    if (player == nullptr) {
        return false;
    }
    const auto registry = player->playerRegistry();
    const data::PlayerDataFace* main = registry != nullptr ? registry->mainPlayerData() : nullptr;
    return main != nullptr && main->id == playerID;
}

// --- arrival ---

void PlayerBuffBehaviour::BuffTriggerHandle(const TSkillInfoFull& param) {
    data::PlayerData* own = PlayerValues();
    // Id 0 is the replay's copy of the local player; a buff recorded during the replay names 0 so
    // that no engine acts on it.
    if (own == nullptr || own->id == 0) {
        return;
    }
    const std::int32_t buffID = param.skillInfo.buffID;
    // The event is a common one, so each engine compares the ids for itself. A buff a player casts
    // on themselves passes both this test and the cast test further down.
    if (param.targetPlayerUID == own->id) {
        const auto row = config::TableSkillBuff::Get(buffID);
        if (!row) {
            LogBuffLine(true, "Battle: buff {} has no row; player {} unchanged", buffID, own->id);
            return;
        }
        // The event does not put the buff into the records, and neither does this call: the
        // refresh applies only what the working skills already contain.
        RefreshPlayerData(buffID, param.castPlayerID(), 1);
        LogBuffLine(false, "Battle: buff {} added on player {}", buffID, own->id);
        IBattlePlayer* player = m_playerCtrl.Get();
        if (player != nullptr && player->isInit() && row->particles > 0) {
            const float delay = m_services.battle.DelayTime();
            // The part that falls within the delay is taken off: a duration of 5 s with a delay of
            // 0.2 s plays for 4.8 s. A negative result, from a negative duration or one shorter
            // than the delay, takes the particle's own time from the tables.
            float playTime = param.skillInfo.duration - delay;
            if (playTime < 0 && player->tables()) {
                playTime = player->tables()->EffectKeepTime(row->particles);
            }
            player->looks().PlayBuffEffect(row->particles, playTime);
        }
        CheckAddStagger(param);
        // Read after the refresh, because the buff that just arrived may have changed the spy
        // marks. The main player's own body is not highlighted.
        if (player != nullptr && (own->spyMarkMine || own->spyMarkAll) && !own->isMain()) {
            player->looks().AddHighlight(true);
        }
        BroadCastEffectChange(buffID, EBuffChangeType::add, param.castPlayerID());
    }
    // This side belongs to the caster, whoever the target is, and so stands outside the target
    // branch.
    if (param.castPlayerID() == own->id) {
        own->OnGunSkillTrigger(param.skillInfo.skillID, buffID, param.triggerTime);
    }
}

// Recomputes every action the buff's row names, for arrival and removal alike. The row only tells
// which values to redo; their amounts come from the records, so a buff already taken out no longer
// counts.
void PlayerBuffBehaviour::RefreshPlayerData(std::int32_t buffID, std::int32_t castPlayerID,
                                            std::int32_t scale) {
    data::PlayerData* own = PlayerValues();
    const auto row = config::TableSkillBuff::Get(buffID);
    if (own == nullptr || !row) {
        return;
    }
    for (const std::int32_t effectID : row->effectID) {
        const auto effect = config::TableSkillEffect::Get(effectID);
        if (!effect) {
            LogBuffLine(true, "Battle: buff {} names effect {}, which has no row; skipped", buffID, effectID);
            continue;
        }
        const std::string_view action = effect->upAction;
        // Skips a mark that belongs to another player's cast: it should show only to the one who
        // cast it.
        if (NeedMainPlayerCastEffect(action) && !IsMainPlayerID(castPlayerID)) {
            continue;
        }
        if (IsSpeedAction(action)) {
            RefreshSpeeds(*own, scale);
            continue;
        }
        // An empty base means the action is not part of a linked pair and can be refreshed alone.
        if (const auto [base, derived] = GetBasedEffect(action); !base.empty()) {
            ApplayLinkedBuff(base, derived);
        } else {
            RefreshEffect(effectID, *own, scale);
        }
    }
}

// Calls ApplyEffect once for each working effect of the action, across all skills, buffs and their
// stacked entries. It resets nothing itself, so callers reset first, or the amounts would be
// counted on top of the old ones.
void PlayerBuffBehaviour::ApplyWorking(std::string_view action, data::PlayerData& playerData,
                                       std::int32_t scale) {
    for (const auto& [skillID, skill] : playerData.skillBuffData().GetWorkingSkills()) {
        for (const auto& [buffID, list] : skill->buffLst) {
            for (const auto& buff : *list) {
                for (const auto& effect : buff->effectList()) {
                    if (effect.type() == action) {
                        ApplyEffect(effect.id, playerData, scale);
                    }
                }
            }
        }
    }
}

void PlayerBuffBehaviour::RefreshEffect(std::int32_t newAddEffectID, data::PlayerData& playerData,
                                        std::int32_t scale) {
    const auto effect = config::TableSkillEffect::Get(newAddEffectID);
    if (!effect) {
        return;
    }
    // The reset has to come before the reapplying, or it would wipe the result. If two buffs share
    // an action and one is removed, the value returns to its base and the remaining buff is
    // applied once; with none left, the base stays.
    ResetData(newAddEffectID, playerData);
    ApplyWorking(effect->upAction, playerData, scale);
}

void PlayerBuffBehaviour::RefreshSpeeds(data::PlayerData& playerData, std::int32_t scale) {
    // "Speed" restores all five speeds; the set-to actions come after the additive ones, so a set
    // speed holds while its buff works and the additive values come back when it ends.
    ResetDataByEffectType(BuffActionText::Speed, playerData);
    for (const std::string_view action : {BuffActionText::Speed, BuffActionText::Fire_Speed,
                                          BuffActionText::Speed_to, BuffActionText::Fire_Speed_to}) {
        ApplyWorking(action, playerData, scale);
    }
}

// Redoes both actions of a pair even when only one changed, the base before the one linked to it.
// Keep that order when adding a pair.
void PlayerBuffBehaviour::ApplayLinkedBuff(std::string_view basedEffect, std::string_view desEffect) {
    data::PlayerData* own = PlayerValues();
    if (own == nullptr) {
        return;
    }
    for (const std::string_view action : {basedEffect, desEffect}) {
        const auto effects = GetAllEffectByType(action);
        // With no working effect left there is no effect id to refresh by, so the values are reset
        // by action name. Without this branch the last removed buff would leave its change behind.
        if (effects->empty()) {
            ResetDataByEffectType(action, *own);
        } else {
            ApplyEffectList(*effects);
        }
    }
}

// An id appears once per working entry, so the same effect from two buffs is listed twice. Without
// player data the list is empty.
framework::PooledList<std::int32_t> PlayerBuffBehaviour::GetAllEffectByType(
    std::string_view effectType) const {
    framework::PooledList<std::int32_t> effects;
    if (const data::PlayerData* own = PlayerValues()) {
        for (const auto& [skillID, skill] : own->skillBuffData().GetWorkingSkills()) {
            for (const auto& [buffID, list] : skill->buffLst) {
                for (const auto& buff : *list) {
                    for (const auto& effect : buff->effectList()) {
                        if (effect.type() == effectType) {
                            effects->push_back(effect.id);
                        }
                    }
                }
            }
        }
    }
    return effects;
}

void PlayerBuffBehaviour::ApplyEffectList(const std::vector<std::int32_t>& allEffect) {
    data::PlayerData* own = PlayerValues();
    if (own == nullptr) {
        return;
    }
    // Each pass resets the action and applies all its working effects again. With two effects of
    // one action the second pass therefore replaces the first and does not double the amounts.
    for (const std::int32_t effectID : allEffect) {
        RefreshEffect(effectID, *own, 1);
    }
}

// Either member of a pair returns the whole pair, base first: both Hit and Hit_Rate give Hit, then
// Hit_Rate. Any other action gives two empty views, which RefreshPlayerData takes as not linked.
std::pair<std::string_view, std::string_view> PlayerBuffBehaviour::GetBasedEffect(std::string_view effect) {
    if (effect == BuffActionText::Critical_Damage_Rate || effect == BuffActionText::Critical_Damage) {
        return {BuffActionText::Critical_Damage, BuffActionText::Critical_Damage_Rate};
    }
    if (effect == BuffActionText::Hit_Rate || effect == BuffActionText::Hit) {
        return {BuffActionText::Hit, BuffActionText::Hit_Rate};
    }
    return {};
}

bool PlayerBuffBehaviour::NeedMainPlayerCastEffect(std::string_view action) {
    return action == BuffActionText::Spy_Mark_Mine;
}

void PlayerBuffBehaviour::CheckAddStagger(const TSkillInfoFull& param) {
    data::PlayerData* own = PlayerValues();
    const auto row = config::TableSkillBuff::Get(param.skillInfo.buffID);
    if (own == nullptr || !row) {
        return;
    }
    // Asks whether the buff has a stagger effect at all, so a row with two of them still raises
    // the counter by one per arrival.
    const bool staggers = std::any_of(row->effectID.begin(), row->effectID.end(), [](std::int32_t id) {
        const auto effect = config::TableSkillEffect::Get(id);
        return effect && effect->upAction == BuffActionText::Stagger;
    });
    if (staggers) {
        ++own->stagger_Num;
    }
}

// --- ending ---

void PlayerBuffBehaviour::RemoveBuff(int skillID, int buffID, int castPlayerID) {
    data::PlayerData* own = PlayerValues();
    if (own == nullptr) {
        return;
    }
    // A key that is no longer recorded ends here, before any value, particle or event is touched.
    // This makes a repeated request for the same buff harmless apart from the log line.
    if (own->skillBuffData().GetBuff(skillID, buffID, castPlayerID) == nullptr) {
        LogBuffLine(true, "Battle: no buff {} of skill {} by player {} on player {}; nothing removed", buffID,
                    skillID, castPlayerID, own->id);
        return;
    }
    // Must come before the refresh: a buff still in the records would be applied again.
    own->skillBuffData().RemoveBuff(skillID, buffID, castPlayerID);
    RefreshPlayerData(buffID, castPlayerID, 1);
    LogBuffLine(false, "Battle: buff {} removed from player {}", buffID, own->id);
    const auto row = config::TableSkillBuff::Get(buffID);
    IBattlePlayer* player = m_playerCtrl.Get();
    // Only the particles depend on a visible body. The values are already restored by now, and the
    // event below is sent either way.
    if (player != nullptr && row && player->isInit() && player->playerDisplayObject() != nullptr) {
        // Rows with a positive lastTime have their running effect stopped; for the others no stop
        // is requested. End particles are a separate effect and can play in both cases.
        if (row->lastTime > 0) {
            player->looks().StopBuffEffect(row->particles);
        }
        if (row->endParticles > 0) {
            constexpr float kEndParticlesTime = 4.0f;
            player->looks().PlayBuffEffect(row->endParticles, kEndParticlesTime);
        }
    }
    // Looks at the spy marks, so it has to follow the refresh that may have cleared them.
    UpdateHighlightAfterRemoval(*own);
    BroadCastEffectChange(buffID, EBuffChangeType::remove, castPlayerID);
}

void PlayerBuffBehaviour::UpdateHighlightAfterRemoval(data::PlayerData& playerData) {
    IBattlePlayer* player = m_playerCtrl.Get();
    if (player == nullptr || playerData.spyMarkMine || playerData.spyMarkAll || playerData.isMain()) {
        return;
    }
    const bool pickWeapon = IsPickWeaponBattle(m_services.battle);
    // In a pick-weapon battle the highlight also stays while the player's buffs are over the
    // threshold. In other battles the threshold plays no part and the highlight goes once both
    // marks are off.
    if (!pickWeapon || !playerData.IsPickWeaponBuffOverThreshold()) {
        player->looks().AddHighlight(false);
    }
}

// Shared by all bulk removals: the selector sees the skill id and the buff record and returns true
// for those that should leave. It runs during the walk over the records, so it must not change
// them.
template <class Select>
void PlayerBuffBehaviour::RemoveCollected(Select select) {
    data::PlayerData* own = PlayerValues();
    if (own == nullptr) {
        return;
    }
    // Collected first: a removal changes the records being walked.
    BuffKeyList collected;
    for (const auto& [skillID, skill] : own->skillBuffData().GetWorkingSkills()) {
        for (const auto& [buffID, list] : skill->buffLst) {
            for (const auto& buff : *list) {
                if (select(skillID, *buff)) {
                    collected->push_back({skillID, buffID, buff->castPlayerID});
                }
            }
        }
    }
    // The keys hold ids only, so they stay valid while records disappear. Going through RemoveBuff
    // gives each buff its own refresh, particles and event.
    for (const BuffKey& key : *collected) {
        RemoveBuff(key.skillID, key.buffID, key.castPlayerID);
    }
}

// Matches by skill id alone, so entries from different casters leave together.
void PlayerBuffBehaviour::RemoveSkill(int skillID) {
    RemoveCollected([skillID](std::int32_t id, const data::battle::BuffInfo&) { return id == skillID; });
}

// Runs on the entity's death event. Buffs with a negative duration stay, as they do in the expiry
// check of EntityUpdate.
void PlayerBuffBehaviour::Clear() {
    RemoveCollected([](std::int32_t, const data::battle::BuffInfo& buff) { return buff.duration >= 0; });
}

// A nonzero isCleanNearDead keeps the buff; zero, or a buff without a row, removes it. Mind this
// direction when changing the table or the test.
void PlayerBuffBehaviour::ClearNearDeathBuff() {
    RemoveCollected([](std::int32_t, const data::battle::BuffInfo& buff) {
        return !buff.buffTable() || buff.buffTable()->isCleanNearDead == 0;
    });
}

// Unlike Clear, this also takes the buffs with a negative duration.
void PlayerBuffBehaviour::ClearAll() {
    RemoveCollected([](std::int32_t, const data::battle::BuffInfo&) { return true; });
}

void PlayerBuffBehaviour::EntityUpdate() {
    // Without the battle service there is no server clock, so no buff expires in this update.
    if (!m_services.battle) {
        return;
    }
    // Expiry follows the delayed time. With the server at 100.0 and a delay of 0.2 the limit is
    // 99.8: a buff created at 95.0 for 4.7 s ends at 99.7 and leaves, while one ending at 99.9
    // stays for now.
    const float shown = m_services.battle.ServerTime() - m_services.battle.DelayTime();
    RemoveCollected([shown](std::int32_t, const data::battle::BuffInfo& buff) {
        return buff.duration >= 0 && buff.createTime + buff.duration < shown;
    });
}

void PlayerBuffBehaviour::OnMainPlayerUseSkillFailed(const std::int32_t& skillID) {
    // Each buff of the failed skill leaves as a removal does, so the values it changed come back.
    if (const data::PlayerData* own = PlayerValues(); own != nullptr && own->isMain()) {
        // The event reaches the engines of other players too, so the check above limits the
        // removal to the main player's own.
        RemoveSkill(skillID);
    }
}

// --- presentation ---

void PlayerBuffBehaviour::BroadCastEffectChange(std::int32_t buffID, EBuffChangeType buffChangeType,
                                                std::int32_t /*castPlayerID*/) {
    const data::PlayerData* own = PlayerValues();
    framework::GameFacade* registry = m_services.client.registryOrNull();
    const auto row = config::TableSkillBuff::Get(buffID);
    // The values are already changed when this is called; without the client's registry only the
    // announcement is dropped.
    if (own == nullptr || registry == nullptr || !row) {
        return;
    }
    for (const std::int32_t effectID : row->effectID) {
        const auto effect = config::TableSkillEffect::Get(effectID);
        if (!effect) {
            continue;
        }
        // Compares the effect with every row and does not stop at a match, so one action may have
        // several rows. Rows for the main player are passed over on other players' engines.
        for (const BuffLookRow& look : kBuffLookRows) {
            if (look.action != effect->upAction || (look.mainPlayerOnly && !own->isMain())) {
                continue;
            }
            const std::string_view name =
                buffChangeType == EBuffChangeType::add ? look.addEvent : look.removeEvent;
            if (look.withPlayerID) {
                registry->SendEvent(name, framework::Body(static_cast<int>(own->id)));
            } else {
                registry->SendEvent(name);
            }
        }
    }
}

// --- the per-action operations ---

void PlayerBuffBehaviour::ResetData(std::int32_t effectID, data::PlayerData& playerData) {
    // This and the two methods below only forward. What an action changes and what it resets to is
    // decided in BuffEffectActions, while this class decides when and in which order they run.
    BuffEffectActions::ResetData(effectID, playerData);
}

void PlayerBuffBehaviour::ResetDataByEffectType(std::string_view action, data::PlayerData& playerData) {
    BuffEffectActions::ResetDataByEffectType(action, playerData);
}

void PlayerBuffBehaviour::ApplyEffect(std::int32_t effectID, data::PlayerData& playerData,
                                      std::int32_t scale) {
    BuffEffectActions::ApplyEffect(effectID, playerData, scale);
}

}  // namespace kestrow::battle
