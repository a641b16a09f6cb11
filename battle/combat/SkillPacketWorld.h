#pragma once
// What the skill and buff packets reach of the battle: its players and their data, the death
// replay, and the summoned objects a packet may take away.

#include <cstdint>
#include <memory>

#include "framework/registry/Context.h"

namespace kestrow::data {
class PlayerData;
}  // namespace kestrow::data

namespace kestrow::battle {

class BattleSceneProxy;
class ILocalPlayer;
class IBattlePlayer;
class ReplayManager;

class SkillPacketWorld {
public:
    SkillPacketWorld(framework::Context client, std::weak_ptr<ReplayManager> replay)
        : m_client(std::move(client)), m_replay(std::move(replay)) {}

    BattleSceneProxy* world() const;
    const framework::Context& client() const { return m_client; }
    // The local player's data and entity; none before the room made them.
    data::PlayerData* mainPlayerData() const;
    ILocalPlayer* mainPlayer() const;
    bool IsMainPlayer(std::int32_t playerID) const;
    IBattlePlayer* Player(std::int32_t playerID) const;
    data::PlayerData* PlayerData(std::int32_t playerID) const;
    bool ReplayPlaying() const;
    // Playing, handling every message or past its discarding: queued frames are kept for it.
    bool ReplayStarted() const;
    // The object of `uid` goes: its own delete handling when it is in the scene, else its record
    // leaves the world. False when the world knows no such object.
    bool RemoveSummoned(std::int32_t uid) const;
    std::shared_ptr<ReplayManager> replayManager() const { return m_replay.lock(); }

private:
    framework::Context m_client;
    std::weak_ptr<ReplayManager> m_replay;
};

}  // namespace kestrow::battle
