#pragma once
// The battle camera while the local player is dead and on the end-of-battle screen: three
// seconds drifting over the own body, then the death replay with the camera behind the killer
// (or the summoned object that killed) looking at the replayed victim; at the end of a battle
// the winning team from the room rule's fixed point. Every death starts the look at the own body
// again, with or without a killer, so a killer-less death never keeps an old follow.

#include <optional>

#include "battle/player/CameraController.h"
#include "engine/Math.h"

namespace kestrow::battle {

enum class CameraFollowMode { LookSelfDeath = 0, FollowKiller = 1, ShowWinTeam = 2, None = 3 };

// Anchors of a player the follow reads: its position and the head anchors against the camera.
struct FollowAnchors {
    engine::Vector3 position;
    engine::Vector3 head;
    engine::Vector3 centerHead;
};

// What the follow reads of the world and asks it to do; players by id (the replay copy is 0).
class IFollowWorld {
public:
    virtual ~IFollowWorld() = default;
    virtual std::optional<FollowAnchors> Player(int playerID, const engine::Transform& camera) const = 0;
    virtual int mainPlayerID() const = 0;
    // The node the camera follows under a player: found (any depth, inactive ones too) or made
    // from the loaded "Prefabs/Camera/CameraDeathFollow"; false while neither is possible.
    virtual bool EnsureDeathFollowNode(int playerID) = 0;
    virtual bool HasDeathFollowNode(int playerID) const = 0;
    // The look at the own body is over: the replay starts with the copy and the killer revived.
    virtual void BeginDeathReplay(std::optional<int> killerID) = 0;
    virtual std::optional<engine::Vector3> SummonedPosition(int uuid) const = 0;
    // The room rule's result camera: position and Euler angles.
    virtual std::optional<std::pair<engine::Vector3, engine::Vector3>> WinTeamCamera() const = 0;
};

class PlayerCameraFollowCtrl {
public:
    static constexpr float c_lookSelfDeathTime = 3.0f;
    static constexpr float kSummonedCameraRise = 1.6f;
    static constexpr const char* kDeathFollowName = "CameraDeathFollow";

    PlayerCameraFollowCtrl(CameraController& camCtrl, IFollowWorld& world);

    // The local player died, killed by `killerID` or by nothing.
    void TracePlayer(std::optional<int> killerID);
    // The local player revived: the trace ends; the mode stays until the next death.
    void ClearTracePlayer();
    void SetTraceSummonedItem(const engine::Vector3& pos, int uuid);
    // The uid of the summoned object the follow traces; none when it traces a player.
    std::optional<int> traceSummonedItem() const {
        return m_isTraceSummonedItem ? std::optional<int>(m_traceSumonedItemUUID) : std::nullopt;
    }
    CameraFollowMode FollowMode() const { return m_followMode; }
    void SetFollowMode(CameraFollowMode mode) { m_followMode = mode; }
    std::optional<int> tracePlayer() const { return m_tracePlayer; }
    float selfDeathTime() const { return m_selfDeathTime; }

    // One late step of the current mode.
    void UpdateFollow();
    void ApplyPhysicBlock(const engine::Vector3& startPos, engine::Transform& cameraTrans);

private:
    void LookSelfDeath();
    void FollowKiller();
    void ShowWinTeam();

    CameraController& m_camCtrl;
    IFollowWorld& m_world;
    CameraFollowMode m_followMode = CameraFollowMode::LookSelfDeath;
    std::optional<int> m_tracePlayer;
    bool m_isTraceSummonedItem = false;
    int m_traceSumonedItemUUID = -1;
    engine::Vector3 m_tracePos;
    float m_selfDeathTime = 0;
    bool m_hasFollowNode = false;
};

}  // namespace kestrow::battle
