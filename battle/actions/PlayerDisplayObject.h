#pragma once
// The visible half of one player in battle, as parts it owns: the model and weapon slots, the rig
// (body points, camera anchors and clips, muzzle light, blob shadow), the looks (materials, tints,
// cloak), the effects (buffs, shield bubble, shots) and the animation drive. Callers ask for the
// part they use and talk to its face; the frame hooks run the parts in the order one update needs. A plain
// object: its player entity calls its frame, physics-step and late hooks.
//
// A player whose hero model or animation controller could not be had keeps its display object
// without a view: the reason is logged once, and until a model is there the display hands out an
// absent animation drive (every call safe, nothing done, its first call logged once); the other
// parts work on the root, the camera and the effects and stay safe without the model.

#include <memory>
#include <optional>

#include "battle/actions/AbsentDisplayDrive.h"
#include "battle/actions/DisplayAnimationDrive.h"
#include "battle/actions/DisplayBasis.h"
#include "battle/actions/DisplayEffects.h"
#include "battle/actions/DisplayLooks.h"
#include "battle/actions/DisplayModelSlots.h"
#include "battle/actions/DisplayRig.h"
#include "battle/actions/PlayerViewBase.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerAsset.h"
#include "battle/player/PlayerDataLink.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::battle {

class IBattlePlayer;

class PlayerDisplayObject final : public IPlayerDisplayObject, public IPlayerViewOwner {
public:
    PlayerDisplayObject(PlayerViewType viewType, PlayerData& data, engine::GameObject& player,
                        IBattlePlayer& playerCtrl, const PlayerResources& allRes,
                        PlayerDisplayServices services);
    ~PlayerDisplayObject() override;
    PlayerDisplayObject(const PlayerDisplayObject&) = delete;
    PlayerDisplayObject& operator=(const PlayerDisplayObject&) = delete;

    // ---- the parts, each its own face ----
    IDisplayDrive& drive() override;
    const IDisplayDrive& drive() const override;
    // The drive itself, model or not (its own frame work; what a test reads of the blend).
    DisplayAnimationDrive& animationDrive() { return *m_drive; }
    DisplayModelSlots& slots() override { return *m_slots; }
    const DisplayModelSlots& slots() const override { return *m_slots; }
    DisplayLooks& looks() override { return *m_looks; }
    const DisplayLooks& looks() const override { return *m_looks; }
    DisplayEffects& effects() override { return *m_effects; }
    const DisplayEffects& effects() const override { return *m_effects; }
    DisplayRig& rig() override { return *m_rig; }
    const DisplayRig& rig() const override { return *m_rig; }
    PlayerViewBase* PlayerView() const { return m_basis.view.get(); }

    PlayerData* playerData() const { return m_basis.playerData(); }
    bool startFly() const;
    void Destroy();

    PlayerViewType viewType() const override { return m_basis.viewType; }
    void SetViewType(PlayerViewType viewType);

    // ---- frame hooks ----
    void Update() override;
    void FixedUpdate() override { m_effects->AllowFireAudio(); }
    void LateUpdate() override;
    void SetPhysicPlayer(engine::GameObject* physicPlayer) override;

    // ---- what the view reads of its owner ----
    int PlayerID() const override { return m_basis.PlayerID(); }
    bool IsAlive() const override { return m_basis.IsAlive(); }
    float AimAngleForAnimation() const override { return m_drive->aimDirectionForAnimation(); }
    bool CastSkillNeedsAimPose() const override;
    bool HoldsGunOutsidePutUp() const override;
    void OnAnimationIK(PlayerViewBase& view, int layer) override;

private:
    // First: every part holds it.
    DisplayBasis m_basis;
    std::unique_ptr<DisplayRig> m_rig;
    std::unique_ptr<DisplayLooks> m_looks;
    std::unique_ptr<DisplayModelSlots> m_slots;
    std::unique_ptr<DisplayEffects> m_effects;
    std::unique_ptr<DisplayAnimationDrive> m_drive;
    AbsentDisplayDrive m_absentDrive;
    engine::Handle<engine::GameObject> m_physicPlayer;
};

}  // namespace kestrow::battle
