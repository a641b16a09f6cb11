/*
 * Changes what a player's body and guns wear by swapping the shared materials of cached renderers,
 * and drives the cloak and the caution tint through property blocks. Renderers come in through
 * AddRenderer, which records their own materials; each look then walks that cache and
 * BecomeOriginal puts the record back, so a renderer has to be cached before a look can reach it.
 * The cache is keyed by raw pointers, and a parallel list of handles tells which are dead, which
 * is why the loops start with ForgetGoneRenderers. BecomeInvisible and BecomeVisible only start a
 * fade; UpdateInvisibleFade has to run each frame to move it.
 */
#include "battle/actions/DisplayLooks.h"

#include <algorithm>
#include <string>

#include "battle/actions/DisplayRig.h"
#include "battle/actions/WeaponDisplayBase.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Transform.h"
#include "engine/rendering/Renderer.h"
#include "presentation/effects/ParticlesManager.h"

namespace kestrow::battle {

using engine::GameObject;
using engine::rendering::Material;
using engine::rendering::Renderer;

namespace {

// The first material of a template's first renderer: how the look materials come as content.
std::shared_ptr<Material> FirstMaterialOf(const engine::Handle<GameObject>& templ) {
    // An empty template gives a null material, which CheckRendererMaterial takes as nothing to do.
    if (!templ) {
        return nullptr;
    }
    for (Renderer* renderer : templ->GetComponentsInChildren<Renderer>(true)) {
        if (auto material = renderer->sharedMaterial()) {
            return material;
        }
    }
    return nullptr;
}

}  // namespace

DisplayLooks::DisplayLooks(DisplayBasis& basis, const DisplayRig& rig) : m_basis(basis), m_rig(rig) {}

// Only the two illusion objects are destroyed here. The renderers are not owned, so the caches
// just let go of them and of their share in the recorded materials.
void DisplayLooks::Destroy() {
    for (auto* handle : {&iiiusionGOStand, &iiiusionGOSquat}) {
        if (GameObject* object = handle->Get()) {
            engine::Object::DestroyImmediate(object);
        }
    }
    m_cachedRendererMaterials.clear();
    materialAndColorCached.clear();
    m_cachedRendererHandles.clear();
}

void DisplayLooks::ForgetGoneRenderers() {
    // The raw pointer serves only as a map key here and is never dereferenced, so the records of
    // an already freed renderer can still be found and dropped.
    std::erase_if(m_cachedRendererHandles, [this](const auto& entry) {
        if (entry.second.Get() != nullptr) {
            return false;
        }
        m_cachedRendererMaterials.erase(entry.first);
        materialAndColorCached.erase(entry.first);
        return true;
    });
}

void DisplayLooks::AddRenderer(Renderer& renderer, bool skipHitBoxes) {
    ForgetGoneRenderers();
    // The first record wins. Recording again while a look is on would store the look's material as
    // the renderer's own, and BecomeOriginal could no longer undo it.
    if (m_cachedRendererMaterials.count(&renderer) != 0) {
        return;
    }
    if (skipHitBoxes && renderer.gameObject().name().starts_with("Box_")) {
        return;
    }
    // A renderer with no materials, or without a main one, stays out of the cache, so no look
    // touches it.
    if (renderer.sharedMaterials().empty() || !renderer.sharedMaterial()) {
        return;
    }
    // Only materials with a _Color take part in the caution tint. The colour is read now because
    // ShowGrenadeCautionEffect needs it to undo the red.
    if (renderer.sharedMaterial()->HasProperty("_Color")) {
        materialAndColorCached[&renderer] = renderer.sharedMaterial()->color();
    }
    m_cachedRendererMaterials[&renderer].originMaterials = renderer.sharedMaterials();
    m_cachedRendererHandles.emplace_back(&renderer, engine::Handle<Renderer>(&renderer));
}

// Starts the cache over from the model and the weapons in the view. Whatever the renderers wear at
// this moment becomes their original look, so call it while they wear their own materials.
void DisplayLooks::CacheAllMaterials() {
    m_cachedRendererMaterials.clear();
    materialAndColorCached.clear();
    m_cachedRendererHandles.clear();
    if (m_basis.view) {
        if (const GameObject* model = m_basis.view->modelController().playerModel()) {
            for (Renderer* renderer : model->GetComponentsInChildren<Renderer>(true)) {
                AddRenderer(*renderer, true);
            }
        }
        for (const auto& weapon : m_basis.view->GetAllWeapons()) {
            GameObject* object = weapon ? weapon->WeaponRendererObject() : nullptr;
            if (Renderer* renderer = object != nullptr ? object->GetComponent<Renderer>() : nullptr) {
                AddRenderer(*renderer, true);
            }
        }
    }
    // The request comes first, but loading may finish later. The callbacks only store the
    // material, so a look whose material is not there yet is put on by a later call that applies
    // it.
    RequestLookMaterials();
    ReapplyActiveLook();
}

// The materials and their requested flags sit in the shared block, so one display's request serves
// the others that use it. Each flag is set before loading starts, which stops a second request
// while the first is pending; a load that brings no material is not repeated.
void DisplayLooks::RequestLookMaterials() {
    PlayerDisplayShared& shared = *m_basis.services.shared;
    if (!m_basis.services.assets) {
        return;
    }
    if (!shared.rebelMaterial && !shared.rebelRequested) {
        shared.rebelRequested = true;
        // The callback holds the shared block weakly, so a pending load neither keeps it alive nor
        // writes to it once it is gone.
        m_basis.services.assets->LoadTemplate(
            kRebelMaterialPath, [weak = std::weak_ptr<PlayerDisplayShared>(m_basis.services.shared)](
                                    engine::Handle<GameObject> t) {
                if (auto live = weak.lock(); live && !live->rebelMaterial) {
                    live->rebelMaterial = FirstMaterialOf(t);
                }
            });
    }
    // The cloak material is loaded only once a main player is known, either this one or one in the
    // scene. Until then the flag stays clear and a later call tries again.
    const auto* world = m_basis.services.client.proxy<BattleSceneProxy>();
    const bool localPlayer = m_basis.IsMain() || (world != nullptr && world->mainPlayer() != nullptr);
    if (!shared.invisibleMaterial && !shared.invisibleRequested && localPlayer) {
        shared.invisibleRequested = true;
        m_basis.services.assets->LoadTemplate(
            kInvisibleMaterialPath, [weak = std::weak_ptr<PlayerDisplayShared>(m_basis.services.shared)](
                                        engine::Handle<GameObject> t) {
                if (auto live = weak.lock(); live && !live->invisibleMaterial) {
                    live->invisibleMaterial = FirstMaterialOf(t);
                }
            });
    }
}

// Dresses newly cached renderers to match the player's current state. Rebel wins over cloak when
// both flags are set, and the cloak resumes at the present fade factor instead of starting again.
void DisplayLooks::ReapplyActiveLook() {
    const PlayerData* data = m_basis.playerData();
    if (data == nullptr) {
        return;
    }
    if (data->isRebeling) {
        CheckRendererMaterial(m_basis.services.shared->rebelMaterial);
    } else if (data->isInvisible) {
        CheckRendererMaterial(m_basis.services.shared->invisibleMaterial);
        SetVisibleFactor(m_fadeInvisibleFactor);
    }
}

// Takes in the renderers under the gun's holder without the hit box name test, then reapplies the
// look so that a gun picked up while cloaked is cloaked too.
void DisplayLooks::AddCacheWeaponMaterials(WeaponDisplayBase& weaponDisplay) {
    if (weaponDisplay.WeaponRendererObject() == nullptr) {
        return;
    }
    if (GameObject* holder = weaponDisplay.boneGunHolder()) {
        for (Renderer* renderer : holder->GetComponentsInChildren<Renderer>(false)) {
            AddRenderer(*renderer, false);
        }
    }
    ReapplyActiveLook();
}

void DisplayLooks::AddCacheWeaponMaterials(int slot) {
    if (WeaponDisplayBase* weapon = m_basis.view ? m_basis.view->GetWeaponDisplay(slot) : nullptr) {
        AddCacheWeaponMaterials(*weapon);
    }
}

// Finds the entries by walking the gun's live renderers, so it has to run before the gun is
// destroyed. The materials on the renderers are not put back.
void DisplayLooks::RemoveCacheWeaponMaterials(WeaponDisplayBase& weaponDisplay) {
    GameObject* holder =
        weaponDisplay.WeaponRendererObject() != nullptr ? weaponDisplay.boneGunHolder() : nullptr;
    if (holder == nullptr) {
        return;
    }
    for (Renderer* renderer : holder->GetComponentsInChildren<Renderer>(true)) {
        m_cachedRendererMaterials.erase(renderer);
        materialAndColorCached.erase(renderer);
    }
}

// Replaces a renderer's whole material list with the one given, carrying its own textures over in
// the property block. A renderer that wore {skin} ends with {cloak}, and _MainTex and _BumpMap
// still come from skin. A null material leaves everything as it is.
void DisplayLooks::CheckRendererMaterial(const std::shared_ptr<Material>& usingMaterial) {
    if (!usingMaterial) {
        return;
    }
    ForgetGoneRenderers();
    for (auto& [renderer, item] : m_cachedRendererMaterials) {
        if (renderer->sharedMaterial() == usingMaterial) {
            continue;
        }
        renderer->GetPropertyBlock(m_materialPropertyBlock);
        renderer->SetSharedMaterials({usingMaterial});
        const Material* own = item.originMaterials.empty() ? nullptr : item.originMaterials.front().get();
        for (const char* name : {"_MainTex", "_BumpMap"}) {
            // A texture already set in the block wins over the one in the recorded material.
            if (!m_materialPropertyBlock.GetTexture(name).empty()) {
                continue;
            }
            if (own != nullptr && own->HasProperty(name)) {
                m_materialPropertyBlock.SetTexture(name, own->GetTexture(name));
            }
        }
        renderer->SetPropertyBlock(m_materialPropertyBlock);
    }
}

// Unlike CheckRendererMaterial, this keeps the renderer's own materials and adds the rebel one at
// the end: {body, belt} becomes {body, belt, rebel}. The combined list is built once for each
// entry and reused.
void DisplayLooks::BecomeRebel() {
    ForgetGoneRenderers();
    const auto& rebel = m_basis.services.shared->rebelMaterial;
    for (auto& [renderer, item] : m_cachedRendererMaterials) {
        if (item.rebelMaterials.empty()) {
            item.rebelMaterials = item.originMaterials;
            item.rebelMaterials.push_back(rebel);
        }
        renderer->SetSharedMaterials(item.rebelMaterials);
    }
}

// Sets the full recorded list, so a material added by BecomeRebel goes as well. The fade state is
// not touched.
void DisplayLooks::BecomeOriginal() {
    ForgetGoneRenderers();
    for (auto& [renderer, item] : m_cachedRendererMaterials) {
        renderer->SetSharedMaterials(item.originMaterials);
    }
}

// The material goes on at once, while the fade starts from 0 and is written to the renderers by
// UpdateInvisibleFade.
void DisplayLooks::BecomeInvisible() {
    CheckRendererMaterial(m_basis.services.shared->invisibleMaterial);
    m_visibleFadeType = InvisibleFadeType::FadeIn;
    m_fadeInvisibleFactor = 0;
}

// The cloak material stays on during the fade back; UpdateInvisibleFade calls BecomeOriginal when
// the factor reaches 0.
void DisplayLooks::BecomeVisible() {
    m_visibleFadeType = InvisibleFadeType::FadeOut;
    m_fadeInvisibleFactor = 1;
}

// Moves the factor by frame time over fade time. With 1.5 seconds and a frame of 0.03 seconds, a
// step is 0.02, so a full fade takes about 50 frames.
void DisplayLooks::UpdateInvisibleFade() {
    switch (m_visibleFadeType) {
        case InvisibleFadeType::FadeOut:
            m_fadeInvisibleFactor =
                std::clamp(m_fadeInvisibleFactor - m_basis.FrameTime() / m_toVisibleTime, 0.0f, 1.0f);
            if (m_fadeInvisibleFactor <= 0) {
                m_visibleFadeType = InvisibleFadeType::None;
                BecomeOriginal();
                return;
            }
            break;
        case InvisibleFadeType::FadeIn:
            m_fadeInvisibleFactor =
                std::clamp(m_fadeInvisibleFactor + m_basis.FrameTime() / m_toInvisibleTime, 0.0f, 1.0f);
            // The fade ends here, but the break still leads to SetVisibleFactor, so the final 1 is
            // written.
            if (m_fadeInvisibleFactor >= 1) {
                m_visibleFadeType = InvisibleFadeType::None;
            }
            break;
        case InvisibleFadeType::None:
            return;
    }
    SetVisibleFactor(m_fadeInvisibleFactor);
}

// Takes 0 for no cloak and 1 for full cloak. Each block is read before it is written, because
// setting a fresh one would lose the textures CheckRendererMaterial put there.
void DisplayLooks::SetVisibleFactor(float factor) {
    ForgetGoneRenderers();
    for (auto& [renderer, item] : m_cachedRendererMaterials) {
        renderer->GetPropertyBlock(m_materialPropertyBlock);
        m_materialPropertyBlock.SetFloat("_CloakingRatio", factor);
        renderer->SetPropertyBlock(m_materialPropertyBlock);
    }
    // The shadow is not in the cache and runs the other way: a factor of 0.25 leaves it an alpha
    // of 0.75.
    if (Renderer* shadow = m_rig.shadowRenderer()) {
        shadow->GetPropertyBlock(m_materialPropertyBlock);
        m_materialPropertyBlock.SetFloat("_MultiplyAlpha", std::clamp(1 - factor, 0.0f, 1.0f));
        shadow->SetPropertyBlock(m_materialPropertyBlock);
    }
}

// Tints through the property block, so the shared materials stay unchanged for other users.
// Turning it off writes each renderer's recorded colour back.
void DisplayLooks::ShowGrenadeCautionEffect(bool isShow) {
    ForgetGoneRenderers();
    for (auto& [renderer, color] : materialAndColorCached) {
        renderer->GetPropertyBlock(m_materialPropertyBlock);
        m_materialPropertyBlock.SetColor("_Color", isShow ? engine::Color(1, 0, 0, 1) : color);
        renderer->SetPropertyBlock(m_materialPropertyBlock);
    }
}

void DisplayLooks::ShowIllusion(bool isSquat) {
    if (m_basis.IsMain() || !m_basis.player) {
        return;
    }
    // The flags are set before any loading because the callback reads them to learn which pose is
    // wanted by the time its instance arrives.
    isShowStandIIIusion = !isSquat;
    isShowSquatIIIusion = isSquat;
    auto& wanted = isSquat ? iiiusionGOSquat : iiiusionGOStand;
    auto& other = isSquat ? iiiusionGOStand : iiiusionGOSquat;
    // An instance made earlier is moved to the player's present place and reused, and the other
    // pose is hidden.
    if (GameObject* object = wanted.Get()) {
        object->SetActive(true);
        object->transform().SetPositionAndRotation(m_basis.player->position(), m_basis.player->rotation());
        if (GameObject* hidden = other.Get()) {
            hidden->SetActive(false);
        }
        return;
    }
    auto* particles = m_basis.services.client.get<presentation::ParticlesManager>();
    if (particles == nullptr) {
        return;
    }
    particles->GetParticles(isSquat ? kSquatIllusionEffect : kStandIllusionEffect,
                            [this, isSquat, alive = m_basis.lifetime.Watch()](GameObject* instance) {
                                // The lifetime watch has to be tested before any member is used,
                                // since the display may be gone when the effect arrives.
                                if (alive.Expired() || instance == nullptr) {
                                    return;
                                }
                                auto& slot = isSquat ? iiiusionGOSquat : iiiusionGOStand;
                                // Two requests for one pose can be pending together; the later
                                // arrival replaces the earlier one, so a single instance is kept
                                // per pose.
                                if (GameObject* previous = slot.Get()) {
                                    engine::Object::Destroy(previous);
                                }
                                slot = engine::Handle<GameObject>(instance);
                                // The wish may have changed during loading. If squat was asked for
                                // after stand, the standing instance arrives inactive and waits
                                // for reuse.
                                const bool show = isSquat ? isShowSquatIIIusion : isShowStandIIIusion;
                                instance->SetActive(show);
                                if (show && m_basis.player) {
                                    instance->transform().SetPositionAndRotation(m_basis.player->position(),
                                                                                 m_basis.player->rotation());
                                }
                            });
}

// Clearing the flags also covers an instance still loading, which then arrives hidden. Existing
// instances are kept for the next ShowIllusion.
void DisplayLooks::HideIllusion() {
    isShowStandIIIusion = false;
    isShowSquatIIIusion = false;
    for (auto* handle : {&iiiusionGOStand, &iiiusionGOSquat}) {
        if (GameObject* object = handle->Get()) {
            object->SetActive(false);
        }
    }
}

}  // namespace kestrow::battle
