/*
 * Sets up a weapon display by attaching the model to the hand, finding its fire, shell and
 * cartridge nodes and giving it the player's layer.
 */
#include "battle/actions/WeaponDisplay3P.h"

namespace kestrow::battle {

namespace {

// Stops at an inactive node, so that node and everything below it keep their old layer, even
// children that are active themselves.
void SetActiveLayer(engine::Transform& t, int layer) {
    if (!t.gameObject().activeSelf()) {
        return;
    }
    t.gameObject().SetLayer(layer);
    for (engine::Transform* child : t.children()) {
        SetActiveLayer(*child, layer);
    }
}

}  // namespace

void WeaponDisplay3P::Init(engine::GameObject* player, int weaponID, int weaponModelID, bool isFemale,
                           bool isItem) {
    WeaponDisplayBase::Init(player, weaponID, weaponModelID, isFemale, isItem);
    engine::Transform* root = m_weaponRootTransform.Get();
    if (root == nullptr) {
        // A display without a model fires from the player's own muzzle and shell points.
        engine::Transform* model = player != nullptr ? &player->transform() : nullptr;
        m_firePoint = FindNode(model, kFirePoint);
        m_shellPoint = FindNode(model, kShellPoint);
        RememberFirePointPose();
        return;
    }
    if (m_hand) {
        root->SetParent(m_hand.Get(), false);
    }
    // Runs after the reparenting, when the root already hangs under the hand.
    RememberHolderPose();
    engine::Transform* holder = m_boneGunHolder ? &m_boneGunHolder->transform() : nullptr;
    m_firePoint = FindNode(holder, kFirePoint);
    RememberFirePointPose();
    m_shellPoint = FindNode(holder, kShellPoint);
    m_boneCardridgeTransform = FindNode(holder, kCartridge);
    // Without a cartridge node the stored start pose stays untouched.
    if (engine::Transform* cartridge = m_boneCardridgeTransform.Get()) {
        m_initCartridgePos = cartridge->localPosition();
        m_initCartridgeRot = cartridge->localRotation();
        m_initCartridgeScale = cartridge->localScale();
    }
    // The layer is copied once, so a later change of the player's layer does not reach the weapon
    // from here.
    if (player != nullptr) {
        SetActiveLayer(*root, player->layer());
    }
}

}  // namespace kestrow::battle
