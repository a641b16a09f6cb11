/*
 * Looks up the aim assist's target afresh on every Update and moves the panel to it, using the
 * transform and context stored by Awake.
 */
#include "battle/hud/LockPanel.h"

#include "app/ui/UIScreenSpace.h"
#include "battle/actions/Assist.h"
#include "battle/player/BattlePlayer.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"

namespace kestrow::battle {

void LockPanel::Awake() {
    m_transfromCached = engine::Handle<engine::Transform>(&transform());
    m_context = framework::ContextOf(*this);
    // Starts hidden, so no marker shows before the first Update has found a target.
    Show(false);
}

bool LockPanel::shown() const {
    const engine::GameObject* object = marker.Get();
    return object != nullptr && object->activeSelf();
}

void LockPanel::Show(bool shown) {
    // Update calls this every time, so SetActive is reached only when the state really changes.
    if (engine::GameObject* object = marker.Get(); object != nullptr && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

void LockPanel::Update() {
    const framework::Context& client = m_context;
    const Assist* assist = client.get<Assist>();
    const auto* scene = client.proxy<BattleSceneProxy>();
    const PlayerEntity* target = nullptr;
    if (assist != nullptr && assist->isLocked() && scene != nullptr) {
        target = scene->GetPlayer(assist->lockTargetID());
    }
    // Covers a missing assist, no lock, a missing scene and an id the scene does not know.
    if (target == nullptr) {
        Show(false);
        return;
    }
    const auto* body = AsBattlePlayer(target);
    const engine::Vector3 head = body != nullptr ? body->GetHeadPosition() : target->GetPosition();
    // The rise is added in world space before the conversion: a head at height 1.7 is marked at
    // 2.1.
    const engine::Vector3 at = app::UIScreenSpace::WorldToUIPos(head + engine::Vector3::up() * kHeadRise);
    if (engine::Transform* own = engine::Handle<engine::Transform>(m_transfromCached).Get()) {
        own->SetLocalPosition(engine::Vector3{at.x, at.y, 0});
    }
    // Shown only after the move, so the marker does not appear at its old place.
    Show(true);
}

}  // namespace kestrow::battle
