/*
 * Shows the local player's carried guns as cards and turns touches on them into SwitchWeapon and
 * Reload inputs. ResetGuns copies weapon ids from the player's data into m_guns, whose index is
 * also the card's index in weapons, and each card looks its gun up again by id every frame. Touch
 * down, drag and up only set the gesture state (m_totalDrag, m_cachedTopIndex, m_smothType,
 * m_smothTime) and push inputs; Update moves the cards from that state. Nothing here changes the
 * held gun: m_topIndex follows the player's data when ResetGuns next runs, so Reset or ResetGuns
 * must run before touches have an effect.
 */
#include "battle/hud/SwitchWeapon.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/text/ColorConfig.h"
#include "app/ui/TweenMethodLibrary.h"
#include "battle/player/HudButtons.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerFrozen.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/text/Format.h"
#include "framework/text/StringTools.h"
#include "ui/UIHelper.h"

namespace kestrow::battle {

namespace {

// Null when there is no player state or it has no player data yet; callers have to check.
const data::PlayerData* SwitchOwnData(const std::weak_ptr<BattleSceneProxy>& world) {
    const MainPlayerState* state = FindMainPlayerState(world);
    return state != nullptr ? state->m_mainPlayerData() : nullptr;
}

// Returns a pointer into the player's own gun list, so it is for use at once and not for keeping.
// Id 0 means no gun, and empty entries in the list are skipped.
const data::battle::GunData* SwitchFindGun(const data::PlayerData* own, std::int32_t gunID) {
    if (own == nullptr || gunID == 0) {
        return nullptr;
    }
    for (const auto& gun : own->carriedGunDatas()) {
        if (gun && gun->weaponID() == gunID) {
            return gun.get();
        }
    }
    return nullptr;
}

// Accepts null and calls SetActive only on a real change, which lets Update call it every frame.
void SwitchShowObject(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

}  // namespace

// --- one card ---

void WeaponButton::Awake() {
    m_world = framework::ContextOf(*this).proxyHandle<BattleSceneProxy>();
}

const data::battle::GunData* WeaponButton::gunData() const {
    return SwitchFindGun(SwitchOwnData(m_world), m_gunID);
}

// Stores only the weapon id, so a gun that leaves the player's list makes gunData return null
// rather than leaving a dangling pointer.
void WeaponButton::SetData(const data::battle::GunData* gun) {
    const auto& row = gun != nullptr ? gun->tableGunData() : nullptr;
    if (row == nullptr || row->icon.empty()) {
        m_gunID = 0;
        SwitchShowObject(&gameObject(), false);
        return;
    }
    m_gunID = gun->weaponID();
    // No longer matching the last written values, -1 makes the next Update write both ammo texts
    // and the icon tint for the new gun.
    m_lastRemain = -1;
    m_lastMax = -1;
    SwitchShowObject(&gameObject(), true);
    if (ui::Image* image = gunIcon.Get()) {
        image->SetSprite(row->icon, true);
    }
}

// Does nothing on a card without a gun, as does SetTop.
void WeaponButton::SetSelected(bool on) {
    if (m_gunID == 0) {
        return;
    }
    if (ui::Image* image = selectedImg.Get()) {
        SwitchShowObject(&image->gameObject(), on);
    }
}

void WeaponButton::SetTop(bool on) {
    if (m_gunID == 0) {
        return;
    }
    // In front of every other card (with two cards, the second child; the switcher holds up to five).
    if (on) {
        transform().SetAsLastSibling();
    } else {
        transform().SetAsFirstSibling();
    }
    // Kept in m_alpha as well, because Update replaces the icon's whole colour when the ammo
    // changes and must put this opacity back.
    m_alpha = on ? 1.0f : 0.8f;
    if (ui::Image* image = gunIcon.Get()) {
        image->SetAlpha(m_alpha);
    }
}

void WeaponButton::SetPosition(engine::Vector2 position) {
    if (auto* rect = engine::ui::RectTransformOf(gameObject())) {
        rect->SetAnchoredPosition(position);
    }
}

bool WeaponButton::isLowMagazine() const {
    const data::battle::GunData* gun = gunData();
    return gun != nullptr &&
           static_cast<float>(gun->remainMagazineBullets()) <=
               config::UIConfigExt::weaponMagazineLowPercent() * static_cast<float>(gun->magazineCapacity());
}

void WeaponButton::Update() {
    const data::battle::GunData* gun = gunData();
    if (gun == nullptr) {
        return;
    }
    const bool low = isLowMagazine();
    // Text and tint are rewritten only when the bullet count differs from the one last shown,
    // which avoids formatting a string every frame.
    if (gun->remainMagazineBullets() != m_lastRemain) {
        m_lastRemain = gun->remainMagazineBullets();
        if (engine::ui::Text* remain = magazineRemain.Get()) {
            remain->SetText(framework::StringTools::IntToString(std::max<std::int32_t>(0, m_lastRemain)));
            remain->SetColor(low ? app::ColorConfig::red2() : app::ColorConfig::white2());
        }
        if (ui::Image* image = gunIcon.Get()) {
            engine::Color colour = low ? app::ColorConfig::red2() : engine::Color(1, 1, 1, 1);
            colour.a = m_alpha;
            image->SetColor(colour);
        }
    }
    if (gun->magazineCapacity() != m_lastMax) {
        m_lastMax = gun->magazineCapacity();
        engine::ui::SetText(magazineTotal, framework::Format("/{0}", std::max<std::int32_t>(0, m_lastMax)));
    }
    if (ui::Image* selected = selectedImg.Get(); selected != nullptr && selected->gameObject().activeSelf()) {
        const char* sprite = low ? "button_rect_border_red" : "button_rect_border_yellow";
        // The null check has to come first, since a string_view cannot be built from a null
        // pointer. Names are compared by content, not by address.
        if (m_selectedSprite == nullptr ||
            std::string_view(sprite) != static_cast<const char*>(m_selectedSprite)) {
            m_selectedSprite = sprite;
            selected->SetSprite(sprite, false);
        }
    }
    const MainPlayerState* state = FindMainPlayerState(m_world);
    const data::PlayerData* own = SwitchOwnData(m_world);
    // Only the held gun's card can show a reload, as the action state belongs to the player and
    // not to a gun. It also guarantees that state is not null where the progress is read below.
    const bool reloading = state != nullptr && own != nullptr && own->currentUseGunID == m_gunID &&
                           state->actionStateType() == EActionState::Reload;
    SwitchShowObject(reloadObj.Get(), reloading);
    if (!reloading) {
        // Forgetting the last value makes the next reload write its text even if it starts on the
        // same tenth.
        m_lastReloadTenths = -1;
    }
    SwitchShowObject(magazineObj.Get(), !reloading);
    if (reloading) {
        const float progress = engine::Mathf::Clamp01(state->actionProcessPercent());
        const float rechargeCd = std::max(0.0f, gun->currentGunAttribute().rechargeCd);
        // With loadBulletNumOnce below 1 this is the time left of the whole reload: progress 0.25
        // of a 2 s rechargeCd leaves 1.5 s.
        const float left = gun->currentGunAttribute().loadBulletNumOnce < 1
                               ? (1.0f - progress) * rechargeCd
                               : (gun->isMagazineFull() ? 1.0f - progress : 1.0f - progress * rechargeCd);
        // Written when its tenth of a second changes.
        const auto tenths = static_cast<std::int32_t>(
            std::lround(std::clamp(std::isfinite(left) ? left : 0.0f, 0.0f, 999.0f) * 10.0f));
        if (tenths != m_lastReloadTenths) {
            m_lastReloadTenths = tenths;
            engine::ui::SetText(reloadText, framework::Format("{0:F1}s", static_cast<float>(tenths) / 10.0f));
        }
    }
}

// --- the switcher ---

void SwitchWeapon::Awake() {
    m_context = framework::ContextOf(*this);
    m_world = m_context.proxyHandle<BattleSceneProxy>();
    // Without an assigned listener, the touch area is this object itself.
    if (!listener) {
        listener = engine::Handle<ui::UUIEventListener>(&ui::UUIEventListener::Get(gameObject()));
    }
    // The callbacks are kept as members so that OnDestroy can remove the same ones; left in place,
    // they would call into a destroyed switcher.
    m_down = framework::Callback<ui::UUIEventListener&>::Bind<&SwitchWeapon::OnListenerDown>(this);
    m_up = framework::Callback<ui::UUIEventListener&>::Bind<&SwitchWeapon::OnListenerUp>(this);
    m_drag = framework::Callback<ui::UUIEventListener&>::Bind<&SwitchWeapon::OnListenerDrag>(this);
    if (ui::UUIEventListener* area = listener.Get()) {
        area->onDown.Add(m_down);
        area->onUp.Add(m_up);
        area->onDrag.Add(m_drag);
    }
}

void SwitchWeapon::OnDestroy() {
    if (ui::UUIEventListener* area = listener.Get()) {
        area->onDown.Remove(m_down);
        area->onUp.Remove(m_up);
        area->onDrag.Remove(m_drag);
    }
}

void SwitchWeapon::OnListenerDown(ui::UUIEventListener&) {
    OnTouchDown();
}

void SwitchWeapon::OnListenerUp(ui::UUIEventListener&) {
    OnTouchUp();
}

void SwitchWeapon::OnListenerDrag(ui::UUIEventListener& source) {
    OnTouchDrag(ui::UIHelper::GetListenerVirtualDelta(source));
}

bool SwitchWeapon::IsFrozen() const {
    return IsMainPlayerFrozen(m_context);
}

// Without player data this gives -1, which differs from the 0 that fills unused entries of m_guns.
std::int32_t SwitchWeapon::HeldGunID() const {
    const data::PlayerData* own = SwitchOwnData(m_world);
    return own != nullptr ? own->currentUseGunID : -1;
}

// Rebuilds the list from the player's data, taking at most as many guns as there are cards or
// kMaxGuns. Guns added by a skill are left out, and in PickWeapon mode only the held gun is
// listed.
void SwitchWeapon::ResetGuns() {
    m_guns.fill(0);
    m_gunCount = 0;
    const data::PlayerData* own = SwitchOwnData(m_world);
    const std::size_t cards = std::min(weapons.size(), kMaxGuns);
    const auto* selection = m_context.get<data::BattleSelection>();
    const bool pickMode = selection != nullptr && selection->gameMode() == data::EGameMode::PickWeapon;
    if (own != nullptr) {
        for (const auto& gun : own->carriedGunDatas()) {
            if (static_cast<std::size_t>(m_gunCount) >= cards) {
                break;
            }
            if (!gun || gun->isSkillAddGun() || (pickMode && gun->weaponID() != own->currentUseGunID)) {
                continue;
            }
            if (gun->weaponID() == own->currentUseGunID) {
                m_topIndex = m_gunCount;
            }
            m_guns[static_cast<std::size_t>(m_gunCount++)] = gun->weaponID();
        }
    }
    // If the held gun is not listed, the old index stays but is pulled into range: index 2 with
    // two guns left becomes 1. An empty list gives 0, so m_guns can still be indexed.
    m_topIndex = m_gunCount > 0 ? std::clamp<int>(m_topIndex, 0, m_gunCount - 1) : 0;
    SwitchShowObject(arrowRoot.Get(), m_gunCount > 1);
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        WeaponButton* card = weapons[i].Get();
        if (card == nullptr) {
            continue;
        }
        const auto index = static_cast<std::int32_t>(i);
        // Testing the index first keeps m_guns[i] in bounds even if more than kMaxGuns cards are
        // assigned. Cards past the list get null and hide themselves.
        const data::battle::GunData* gun = index < m_gunCount ? SwitchFindGun(own, m_guns[i]) : nullptr;
        card->SetData(gun);
        if (gun == nullptr) {
            continue;
        }
        // A lone card sits at the centre; otherwise the top card takes one place and all the
        // others share the second.
        card->SetPosition(m_gunCount == 1 ? engine::Vector2{} : (index == m_topIndex ? top : bottom));
    }
}

// Previews m_cachedTopIndex as the top card during a drag, changing border, order and opacity but
// not position, which Animate handles.
void SwitchWeapon::MarkTop() {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (WeaponButton* card = weapons[i].Get()) {
            card->SetSelected(static_cast<std::int32_t>(i) == m_cachedTopIndex);
        }
    }
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (WeaponButton* card = weapons[i].Get();
            card != nullptr && static_cast<std::int32_t>(i) != m_cachedTopIndex) {
            card->SetTop(false);
        }
    }
    if (m_cachedTopIndex >= 0 && static_cast<std::size_t>(m_cachedTopIndex) < weapons.size()) {
        if (WeaponButton* card = weapons[static_cast<std::size_t>(m_cachedTopIndex)].Get()) {
            card->SetTop(true);
        }
    }
}

// Drops any gesture or animation in progress. The border appears only if the top card's gun is
// really the held one.
void SwitchWeapon::Reset() {
    ResetGuns();
    m_isDown = false;
    m_smothTime = 0;
    m_smothType = SmothType::None;
    m_totalDrag = {};
    m_smothDrag = 0;
    m_cachedTopIndex = m_topIndex;
    const bool held = m_gunCount > 0 && m_guns[static_cast<std::size_t>(m_topIndex)] == HeldGunID();
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (WeaponButton* card = weapons[i].Get()) {
            card->SetSelected(held && static_cast<std::int32_t>(i) == m_topIndex);
            card->SetTop(static_cast<std::int32_t>(i) == m_topIndex);
        }
    }
}

// Needs two guns and the held gun on top. Once the player's held gun changes, this is false until
// ResetGuns brings m_topIndex back in line, and meanwhile drags and animation stand still.
bool SwitchWeapon::canSwitch() const {
    return m_gunCount >= 2 && m_guns[static_cast<std::size_t>(m_topIndex)] == HeldGunID();
}

void SwitchWeapon::OnTouchDown() {
    // A new touch is refused while cards still move from the last one. Comparing with exactly 0
    // works because Animate clamps the timer there.
    if (IsFrozen() || m_smothTime != 0.0f || !canSwitch()) {
        return;
    }
    m_totalDrag = {};
    m_cachedTopIndex = m_topIndex;
    m_isDown = true;
    m_smothDrag = 0;
}

void SwitchWeapon::OnTouchDrag(engine::Vector2 delta) {
    if (IsFrozen() || !m_isDown || !canSwitch() || !std::isfinite(delta.x) || !std::isfinite(delta.y)) {
        return;
    }
    m_totalDrag = m_totalDrag + delta;
    // Only the distance from the start counts, not the direction: a total of (30, 40) has length
    // 50 and reaches the default threshold. Dragging back below it restores the old top card, and
    // MarkTop runs only when the threshold is crossed.
    if (m_totalDrag.magnitude() >= switchThreshold) {
        if (m_cachedTopIndex == m_topIndex) {
            // Wraps around: with three guns, index 2 leads to 0.
            m_cachedTopIndex = (m_topIndex + 1) % m_gunCount;
            MarkTop();
        }
    } else if (m_cachedTopIndex != m_topIndex) {
        m_cachedTopIndex = m_topIndex;
        MarkTop();
    }
    m_smothType = SmothType::Drag;
}

void SwitchWeapon::OnTouchUp() {
    if (IsFrozen()) {
        return;
    }
    // Also the path for a single gun, where canSwitch is false and a release counts as a plain
    // tap.
    if (!m_isDown || !canSwitch()) {
        OnClick();
        return;
    }
    m_isDown = false;
    // The share of the way the cards have visibly moved, from which the release animation
    // continues. With m_smothDrag 40 of 100, a is 0.4: a switch gets 0.15 s and a fallback 0.1 s
    // of the default 0.25 s, and both make Animate start from t = 0.4.
    const float a = dragMax > 0 ? engine::Mathf::Clamp01(m_smothDrag / dragMax) : 1.0f;
    const float length = m_totalDrag.magnitude();
    if (length >= switchThreshold) {
        m_smothType = SmothType::Switch;
        m_smothTime = switchDuration * (1.0f - a);
        SendSwitch(m_cachedTopIndex);
        return;
    }
    m_smothType = SmothType::Fallback;
    m_smothTime = a * switchDuration;
    // Between the two thresholds the cards just slide back and no input is sent.
    if (length <= clickThreshold) {
        OnClick();
    }
}

void SwitchWeapon::OnClick() {
    if (m_gunCount == 0) {
        return;
    }
    if (!IsFrozen() && m_guns[static_cast<std::size_t>(m_topIndex)] == HeldGunID()) {
        SendReload();
    } else {
        SendSwitch(m_topIndex);
    }
}

void SwitchWeapon::SendSwitch(std::int32_t index) {
    // Keeps the unused zero entries of m_guns from being sent as a weapon id.
    if (index < 0 || index >= m_gunCount) {
        return;
    }
    if (InputManager* input = m_context.get<InputManager>()) {
        input->Push(InputState(EInputType::SwitchWeapon, m_guns[static_cast<std::size_t>(index)]));
    }
}

void SwitchWeapon::SendReload() {
    if (InputManager* input = m_context.get<InputManager>()) {
        input->Push(InputState(EInputType::Reload));
    }
}

void SwitchWeapon::Update() {
    if (!canSwitch() || m_smothType == SmothType::None) {
        return;
    }
    Animate(engine::Time::deltaTime());
    // Checked after Animate so that the last step, with the timer at 0, still puts the cards
    // exactly on their final places. While the finger is down, the drag stays active although the
    // timer is 0.
    if (!m_isDown && m_smothTime == 0.0f) {
        m_smothType = SmothType::None;
    }
}

// Turns the gesture state into t, the share of the way between the places, where 0 is the resting
// layout and 1 the swapped one. Fallback runs t down to 0 and Switch runs it up to 1.
void SwitchWeapon::Animate(float deltaTime) {
    m_smothTime = std::max(0.0f, m_smothTime - deltaTime);
    const float duration = switchDuration > 0 ? switchDuration : 1.0f;
    float t = 0;
    switch (m_smothType) {
        case SmothType::Fallback:
            t = engine::Mathf::Clamp01(m_smothTime / duration);
            break;
        case SmothType::Switch:
            t = engine::Mathf::Clamp01(1.0f - m_smothTime / duration);
            break;
        case SmothType::Drag:
            // Follows the finger at no more than dragSpeed, so 0.02 s adds at most 2 units at the
            // default 100. When the finger moves back the difference is negative and is taken at
            // once: 30 with a drag of 12 drops to 12.
            m_smothDrag += std::min(dragSpeed * deltaTime, m_totalDrag.magnitude() - m_smothDrag);
            t = dragMax > 0 ? engine::Mathf::Clamp01(m_smothDrag / dragMax) : 1.0f;
            break;
        case SmothType::None:
            return;
    }
    // Different curves for x and y bend the path: a card covers most of its sideways distance
    // early and most of its vertical distance late.
    const float ex = app::TweenMethodLibrary::QuartEaseOut(t, 0, 1, 1);
    const float ey = app::TweenMethodLibrary::QuartEaseIn(t, 0, 1, 1);
    for (std::int32_t i = 0; i < m_gunCount && static_cast<std::size_t>(i) < weapons.size(); ++i) {
        WeaponButton* card = weapons[static_cast<std::size_t>(i)].Get();
        if (card == nullptr) {
            continue;
        }
        // Marks the cards that travel from top to bottom as t grows. With two cards, Drag and
        // Switch pick the same one, so a release past the threshold carries on smoothly.
        const bool down = (m_smothType == SmothType::Fallback && i == m_cachedTopIndex) ||
                          (m_smothType == SmothType::Switch && i != m_cachedTopIndex) ||
                          (m_smothType == SmothType::Drag && i == m_topIndex);
        const engine::Vector2 from = down ? top : bottom;
        const engine::Vector2 to = down ? bottom : top;
        card->SetPosition({engine::Mathf::Lerp(from.x, to.x, ex), engine::Mathf::Lerp(from.y, to.y, ey)});
    }
}

}  // namespace kestrow::battle
