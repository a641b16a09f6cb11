/*
 * Keeps a component's sprite request in step with its life cycle. Awake turns a template GUID into
 * a name, Start fills a missing name from the graphic and makes the first request, and OnEnable
 * and OnDisable then request and release. m_isStarted holds back requests until Start has run, and
 * m_holdsReference pairs a counted request with one release. The image arrives through the
 * OnSetSprite callback, possibly inside the request call itself.
 */
#include "app/ui/SpritePoolBase.h"

#include "app/ui/SpriteProxy.h"
#include "app/ui/SpriteUseRecorder.h"
#include "engine/Application.h"
#include "framework/registry/GameFacade.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

SpritePoolBase::SpritePoolBase() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SpritePoolBase);
}

const std::string& SpritePoolBase::spriteName() const {
    KESTROW_PATCHABLE(SpritePoolBase, spriteName);
    return m_spriteName;
}

const std::string& SpritePoolBase::spriteGUID() const {
    KESTROW_PATCHABLE(SpritePoolBase, spriteGUID);
    return m_spriteGUID;
}

bool SpritePoolBase::isStarted() const {
    KESTROW_PATCHABLE(SpritePoolBase, isStarted);
    return m_isStarted;
}

void SpritePoolBase::DisableComponent() {
    KESTROW_PATCHABLE(SpritePoolBase, DisableComponent);
}

void SpritePoolBase::SetSpriteForEditor() {
    KESTROW_PATCHABLE(SpritePoolBase, SetSpriteForEditor);
}

void SpritePoolBase::GetComponent() {
    KESTROW_PATCHABLE(SpritePoolBase, GetComponent);
}

bool SpritePoolBase::IsComponentAvailable(bool checkSprite) {
    KESTROW_PATCHABLE(SpritePoolBase, IsComponentAvailable, checkSprite);
    return true;
}

std::string SpritePoolBase::GetComponentSpriteName() {
    KESTROW_PATCHABLE(SpritePoolBase, GetComponentSpriteName);
    return {};
}

void SpritePoolBase::UpdateSpriteGUIDByName() {
    KESTROW_PATCHABLE(SpritePoolBase, UpdateSpriteGUIDByName);
}

bool SpritePoolBase::CanPool(const SpriteProxy* sprites, const std::string& spriteName) {
    KESTROW_PATCHABLE_STATIC(SpritePoolBase, CanPool, sprites, spriteName);
    return sprites != nullptr && sprites->HasSprite(spriteName);
}

SpriteProxy* SpritePoolBase::Sprites() const {
    // Made from templates, so nobody hands it the sprite service: its client's.
    return framework::ContextOf(*this).get<SpriteProxy>();
}

void SpritePoolBase::Awake() {
    OnSetSprite = [this](const engine::ui::SpritePtr& spr) { _OnSetSprite(spr); };
    GetComponent();
    // The GUID takes precedence over the name. A GUID the service does not know yields an empty
    // name, which Start then tries to fill from the graphic.
    if (!m_spriteGUID.empty()) {
        if (SpriteProxy* proxy = Sprites()) {
            m_spriteName = proxy->GetSpriteName(m_spriteGUID);
        }
    }
}

void SpritePoolBase::Start() {
    GetComponent();
    if (m_spriteName.empty() && IsComponentAvailable(true)) {
        m_spriteName = GetComponentSpriteName();
    }
    m_isStarted = true;
    // OnEnable returns early while m_isStarted is false, so the first request is made by hand
    // here, after the flag is set.
    OnEnable();
}

void SpritePoolBase::OnEnable() {
    if (!m_isStarted) {
        return;
    }
    GetComponent();
    if (IsComponentAvailable(false)) {
        SetSprite(m_isSetNativeSize);
    }
}

void SpritePoolBase::OnDisable() {
    if (!m_isStarted) {
        return;
    }
    GetComponent();
    if (IsComponentAvailable(false)) {
        RemoveSprite();
    }
}

void SpritePoolBase::SetSprite(bool isSetNativeSize) {
    KESTROW_PATCHABLE_OVERLOAD(SpritePoolBase,
                               static_cast<void (SpritePoolBase::*)(bool)>(&SpritePoolBase::SetSprite),
                               "SetSpriteRequest", isSetNativeSize);
    if (m_spriteName.empty()) {
        DisableComponent();
        return;
    }
    if (!m_isStarted) {
        return;
    }
    SpriteProxy* proxy = Sprites();
    DisableComponent();
    RecordSpriteUse(m_spriteName, &transform());
    if (proxy == nullptr) {
        return;
    }
    // A second request without a release between would hold two references.
    if (m_holdsReference) {
        // m_spriteName still names the held sprite here, because the naming overload releases
        // before it renames.
        proxy->RemoveSprite(this, m_spriteName, 0);
    }
    // The service counts only names it lists; releasing one it did not count would take a
    // reference another holder has.
    m_holdsReference = proxy->HasSprite(m_spriteName);
    // May call OnSetSprite before returning when the sprite is already loaded, so the flag above
    // has to be settled first.
    proxy->GetSprite(this, m_spriteName, OnSetSprite, 0);
}

void SpritePoolBase::SetSprite(const std::string& spriteName, bool isSetNativeSize) {
    KESTROW_PATCHABLE_OVERLOAD(
        SpritePoolBase,
        static_cast<void (SpritePoolBase::*)(const std::string&, bool)>(&SpritePoolBase::SetSprite),
        "SetSprite", spriteName, isSetNativeSize);
    GetComponent();
    if (spriteName == m_spriteName && isSetNativeSize == m_isSetNativeSize) {
        return;
    }
    // If Awake has not run yet, a template GUID left in place would make it overwrite the name
    // chosen here.
    if (engine::Application::isPlaying() && !m_isStarted) {
        m_spriteGUID.clear();
    }
    // Has to come before the rename, since the release goes by m_spriteName.
    RemoveSprite();
    m_spriteName = spriteName;
    m_isSetNativeSize = isSetNativeSize;
    // A hidden component just stores the name; OnEnable requests it later.
    if (isActiveAndEnabled()) {
        SetSprite(isSetNativeSize);
    }
}

// Needs the service to translate the GUID; without it the GUID is stored and the shown sprite
// stays as it was.
void SpritePoolBase::SetSpriteByGUID(const std::string& guid, bool isSetNativeSize) {
    KESTROW_PATCHABLE(SpritePoolBase, SetSpriteByGUID, guid, isSetNativeSize);
    m_spriteGUID = guid;
    if (SpriteProxy* proxy = Sprites()) {
        SetSprite(proxy->GetSpriteName(guid), isSetNativeSize);
    }
}

void SpritePoolBase::RemoveSprite() {
    KESTROW_PATCHABLE(SpritePoolBase, RemoveSprite);
    if (m_spriteName.empty()) {
        return;
    }
    DisableComponent();
    // Only what this component holds: a rename while it is hidden (its reference already given
    // back on disable) must not release again.
    if (!m_isStarted || !m_holdsReference) {
        return;
    }
    // Cleared even if the service is gone, so a later call cannot release a second time.
    m_holdsReference = false;
    if (SpriteProxy* proxy = Sprites()) {
        proxy->RemoveSprite(this, m_spriteName, 0);
    }
}

}  // namespace kestrow::app
