#pragma once
// The player's visible model with its weapons, animation and effects, as the player entity owns
// and drives it: it hands out its five parts' faces (PlayerDisplayFaces.h) and takes the view
// type and the frame hooks the entity calls. Callers that use one concern take its part's face.

#include "battle/player/PlayerDisplayFaces.h"

#include "engine/GameObject.h"

namespace kestrow::battle {

enum class PlayerViewType : int { PVT_1P = 0, PVT_3P = 1 };

class IPlayerDisplayObject {
public:
    virtual ~IPlayerDisplayObject() = default;

    // ---- the parts ----
    virtual IDisplayDrive& drive() = 0;
    virtual const IDisplayDrive& drive() const = 0;
    virtual IDisplaySlots& slots() = 0;
    virtual const IDisplaySlots& slots() const = 0;
    virtual IDisplayLooks& looks() = 0;
    virtual const IDisplayLooks& looks() const = 0;
    virtual IDisplayEffects& effects() = 0;
    virtual const IDisplayEffects& effects() const = 0;
    virtual IDisplayRig& rig() = 0;
    virtual const IDisplayRig& rig() const = 0;

    virtual PlayerViewType viewType() const = 0;

    // --- frame hooks ---
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // The local player's own.
    virtual void Update() {}
    // The capsule the local player's model is drawn one physics step behind.
    virtual void SetPhysicPlayer(engine::GameObject* /*physicPlayer*/) {}
};

}  // namespace kestrow::battle
