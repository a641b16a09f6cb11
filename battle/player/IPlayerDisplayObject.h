#pragma once
// The player's visible model with its weapons, animation and effects, as the player entity owns
// and drives it: every face of PlayerDisplayFaces.h, plus the view type and the frame hooks the
// entity calls. Callers that use one concern take its face, not this.

#include "battle/player/PlayerDisplayFaces.h"

#include "engine/GameObject.h"

namespace kestrow::battle {

enum class PlayerViewType : int { PVT_1P = 0, PVT_3P = 1 };

class IPlayerDisplayObject : public IDisplayMotion,
                             public IDisplayMoves,
                             public IDisplayHurt,
                             public IDisplayReloads,
                             public IDisplayWeapons,
                             public IDisplaySkills,
                             public IDisplayLooks,
                             public IDisplayEffects,
                             public IDisplayPoints,
                             public IDisplayCamera {
public:
    ~IPlayerDisplayObject() override = default;

    virtual PlayerViewType viewType() const { return PlayerViewType::PVT_3P; }
    virtual void SetViewType(PlayerViewType) {}

    // --- frame hooks ---
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // The local player's own.
    virtual void Update() {}
    // The capsule the local player's model is drawn one physics step behind.
    virtual void SetPhysicPlayer(engine::GameObject* /*physicPlayer*/) {}
};

}  // namespace kestrow::battle
