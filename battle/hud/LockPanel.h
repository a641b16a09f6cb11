#pragma once
// The marker over the enemy the aim assist has locked: shown at the UI position of the locked
// player's head, a little above it, and hidden while nothing is locked or the player is gone.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class LockPanel final : public engine::Cloneable<LockPanel, engine::Component> {
public:
    // Metres above the head the marker stands.
    static constexpr float kHeadRise = 0.4f;

    // The marker's picture, shown and hidden; the panel itself stays active to follow the lock.
    engine::Handle<engine::GameObject> marker;

    bool shown() const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(bool shown);

    engine::Handle<engine::Transform> m_transfromCached;
    framework::Context m_context;
};

}  // namespace kestrow::battle
