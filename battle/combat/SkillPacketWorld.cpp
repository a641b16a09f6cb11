/*
 * Answers the packets' questions by looking everything up again on each call, through the client
 * context and a weak reference to the replay manager. No player or scene pointer is kept between
 * calls, and a missing scene, registry or player comes back as null or false, so callers must
 * check.
 */
#include "battle/combat/SkillPacketWorld.h"

#include "battle/combat/MotionItemBehaviour.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/PlayerFaces.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "data/battle/PlayerData.h"

namespace kestrow::battle {

BattleSceneProxy* SkillPacketWorld::world() const {
    return m_client.proxy<BattleSceneProxy>();
}

data::PlayerData* SkillPacketWorld::mainPlayerData() const {
    auto* live = world();
    auto* players = live != nullptr ? live->playerDataRegistry() : nullptr;
    return players != nullptr ? dynamic_cast<data::PlayerData*>(players->mainPlayerData()) : nullptr;
}

// Goes from the own data's id to the scene's entity, so it can be null while mainPlayerData is
// not.
ILocalPlayer* SkillPacketWorld::mainPlayer() const {
    auto* live = world();
    const data::PlayerData* own = mainPlayerData();
    return live != nullptr && own != nullptr ? AsLocalPlayer(live->GetPlayer(own->id)) : nullptr;
}

bool SkillPacketWorld::IsMainPlayer(std::int32_t playerID) const {
    const auto* main = mainPlayerData();
    return main != nullptr && main->id == playerID;
}

IBattlePlayer* SkillPacketWorld::Player(std::int32_t playerID) const {
    auto* live = world();
    return live != nullptr ? AsBattlePlayer(live->GetPlayer(playerID)) : nullptr;
}

data::PlayerData* SkillPacketWorld::PlayerData(std::int32_t playerID) const {
    auto* live = world();
    auto* players = live != nullptr ? live->playerDataRegistry() : nullptr;
    return players != nullptr ? dynamic_cast<data::PlayerData*>(players->GetPlayerData(playerID)) : nullptr;
}

// A replay manager that no longer exists reads as not playing.
bool SkillPacketWorld::ReplayPlaying() const {
    const auto replay = m_replay.lock();
    return replay && replay->IsPlay();
}

bool SkillPacketWorld::ReplayStarted() const {
    const auto replay = m_replay.lock();
    return replay && replay->IsStart();
}

bool SkillPacketWorld::RemoveSummoned(std::int32_t uid) const {
    auto* live = world();
    if (live == nullptr) {
        return false;
    }
    // An object with a motion controller handles its own deletion, and the world's RemoveSummoned
    // is not called here for it. Objects without such a controller take the path below.
    if (auto* item = dynamic_cast<MotionItemBehaviour*>(live->GetSummonedController(uid))) {
        item->HandleDelete();
        return true;
    }
    return live->RemoveSummoned(uid);
}

}  // namespace kestrow::battle
