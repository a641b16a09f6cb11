/*
 * Turns the weapon buttons' presses, releases and clicks into input records for the local player.
 * Each button's Update() works out from the player's state, the held gun and Assist whether it
 * shows, and its input handler reads that state again when the finger acts, so a record describes
 * the moment of the touch. The fire and cancel buttons share HeldGun() and GunSkill(), which
 * decide whether a gun counts as a skill gun. Missing services or data end in a hidden button or
 * no record, except that the fire button stays shown and merely keeps its icon.
 */
#include "battle/hud/WeaponControls.h"

#include "battle/actions/ActionGun.h"
#include "battle/actions/Assist.h"
#include "battle/combat/SkillsSlotDataTransfer.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/SuppliesItem.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "ui/Toggles.h"

namespace kestrow::battle {

namespace {

// The skill a gun fires instead of shots: its skill id when that names a skill row, else 0.
std::int32_t GunSkill(const data::battle::GunData& gun) {
    const std::int32_t skillID = gun.currentGunAttribute().skillID;
    // A skill id without a table row counts as no skill, so such a gun sends plain fire records.
    return skillID != 0 && config::TableSkill::Get(skillID) != nullptr ? skillID : 0;
}

// A view of the name: the fire icon's names are literals, and a text made of one each frame allocated.
void SetControlSprite(const engine::Handle<ui::Image>& image, std::string& shown, std::string_view sprite) {
    ui::Image* target = image.Get();
    // The cached name changes only when an image is there to take it, so an image that appears
    // later still gets its sprite. An unchanged name costs just this comparison each frame.
    if (target == nullptr || sprite == shown) {
        return;
    }
    shown.assign(sprite);
    target->SetSprite(shown, false);
}

}  // namespace

data::battle::GunData* HeldGun(const MainPlayerState* state) {
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    return own != nullptr ? own->GetCurrentWeaponData() : nullptr;
}

// --- fire ---

const char* FireButton::FireIcon(const data::battle::GunData& gun) {
    // The first matching kind wins, so the order of these tests matters for a gun that answers to
    // more than one.
    if (gun.isSniper()) {
        return "icon_button_fire_sniper";
    }
    if (gun.isGrenade()) {
        return "icon_button_fire_grenade";
    }
    if (gun.isRpg()) {
        return "icon_button_fire_rpg";
    }
    if (gun.isRollingGrenade()) {
        return "icon_button_fire_rolling_grenade";
    }
    if (gun.isMine()) {
        return "icon_button_fire_mine";
    }
    return "icon_button_fire_common";
}

void FireButton::PushFireButtonPress() {
    const data::battle::GunData* gun = HeldGun(PlayerState());
    if (gun == nullptr) {
        return;
    }
    if (const std::int32_t skill = GunSkill(*gun); skill != 0) {
        // A skill gun is addressed by its slot and skill together; the release sends the same
        // pair, read from the gun then in hand.
        PushHudInput(InputState(EInputType::SkillButtonPress, SlotUseInputParam{gun->skillSlotID(), skill}));
    } else {
        PushHudInput(InputState(EInputType::FireButtonPress));
    }
}

void FireButton::PushFireButtonRelease() {
    const data::battle::GunData* gun = HeldGun(PlayerState());
    if (gun == nullptr) {
        return;
    }
    if (const std::int32_t skill = GunSkill(*gun); skill != 0) {
        PushHudInput(
            InputState(EInputType::SkillButtonRelease, SlotUseInputParam{gun->skillSlotID(), skill}));
    } else {
        PushHudInput(InputState(EInputType::FireButtonRelease, false));
    }
}

void FireButton::OnDownSendInput() {
    PushFireButtonPress();
}

void FireButton::OnUpSendInput() {
    PushFireButtonRelease();
}

void FireButton::Update() {
    // Read before Hide() or Show() below changes it; it tells whether the button was visible when
    // this frame began.
    m_lastIsShow = isShow();
    const auto* assist = client().get<Assist>();
    if (assist != nullptr && assist->isAutoFire()) {
        Hide();
        // Auto fire may take over while a finger is still down. The release goes out only on a
        // frame that found the button visible, not on each frame it stays hidden.
        if (m_lastIsShow) {
            PushHudInput(InputState(EInputType::FireButtonRelease, true));
        }
        return;
    }
    Show();
    if (const data::battle::GunData* gun = HeldGun(PlayerState())) {
        SetControlSprite(icon, m_iconShown, FireIcon(*gun));
    }
}

// --- auto fire ---

void AutoFireButton::Start() {
    const auto* assist = client().get<Assist>();
    if (ui::ToggleSlider* toggle = slider.Get()) {
        // Set directly, without the fade a click uses, so the slider opens in its current state.
        toggle->SetIsOn(assist != nullptr && assist->isAutoFire());
    }
}

void AutoFireButton::Update() {
    const auto* assist = client().get<Assist>();
    if (assist != nullptr && assist->canAutoFire()) {
        Show();
    } else {
        Hide();
    }
}

void AutoFireButton::OnClickSendInput() {
    const auto* assist = client().get<Assist>();
    if (assist == nullptr) {
        return;
    }
    // The option is written first, because the slider then shows isAutoFire(), the state in
    // effect, and the record announces a change already made.
    assist->SetAutoFireOption(!assist->autoFireOption());
    if (ui::ToggleSlider* toggle = slider.Get()) {
        toggle->FadeOn(assist->isAutoFire());
    }
    PushHudInput(InputState(EInputType::AutoFireChange));
}

// --- pick up ---

std::int32_t PickButton::PickableDrop() const {
    const auto* selection = client().get<data::BattleSelection>();
    const MainPlayerState* state = PlayerState();
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    const auto* local = state != nullptr ? AsLocalPlayer(state->mainPlayer()) : nullptr;
    // A pick-up needs the pick-weapon mode and a second gun already held; failing any of these
    // tests gives -1, the same as standing at no drop.
    if (selection == nullptr || selection->gameMode() != data::EGameMode::PickWeapon || own == nullptr ||
        own->seconedGun() == nullptr || local == nullptr) {
        return -1;
    }
    const LocalPlayerWeapons& weapons = local->weapons();
    const std::int32_t drop = weapons.canPickWeaponDropItemID;
    // With drop 7 in reach and 7 picked last the result is -1, which keeps the player from taking
    // the same drop straight back; with 5 picked last it is 7.
    return drop != -1 && drop != weapons.lastPickWeaponDropItemID ? drop : -1;
}

void PickButton::Update() {
    canPickWeaponDropItemID = PickableDrop();
    if (canPickWeaponDropItemID == -1) {
        Hide();
        return;
    }
    Show();
    const auto* scene = client().proxy<BattleSceneProxy>();
    // The drop may be gone from the scene or be another kind of entity; the cast then gives null
    // and the button keeps its previous icon.
    const auto* drop = scene != nullptr
                           ? dynamic_cast<const SuppliesItem*>(scene->GetEntity(canPickWeaponDropItemID))
                           : nullptr;
    // The gun is the drop row's item key; the drop's own key names that row.
    const auto row =
        drop != nullptr && drop->itemTable ? config::TableGunData::Get(drop->itemTable->itemKey) : nullptr;
    if (row != nullptr && !row->icon.empty()) {
        SetControlSprite(image, m_iconShown, row->icon);
    }
}

void PickButton::OnClickSendInput() {
    // Worked out anew instead of using the field from the last Update(), since the drop may have
    // gone out of reach since then.
    const std::int32_t drop = PickableDrop();
    if (drop != -1) {
        PushHudInput(InputState(EInputType::PickWeapon, drop));
    }
}

// --- cancel ---

bool CancelButton::isFireCancelable() const {
    const MainPlayerState* state = PlayerState();
    const data::battle::GunData* gun = HeldGun(state);
    if (state == nullptr || gun == nullptr) {
        return false;
    }
    // Aim mode counts only with a gun that passes IsSpiner(); an RPG is judged by the action state
    // instead.
    return (state->isAimMode() && action_gun::IsSpiner(gun)) ||
           (gun->isRpg() && state->actionStateType() == EActionState::Aim);
}

bool CancelButton::isSkillCancelable() const {
    const MainPlayerState* state = PlayerState();
    if (state == nullptr) {
        return false;
    }
    if (state->actionStateType() == EActionState::HoldSkill) {
        // A known skill row settles the answer here, shield or not. Without a row the test falls
        // through to the riot shield.
        if (const auto row = config::TableSkill::Get(state->currentCastingSkillID())) {
            return row->buttonType != static_cast<std::int32_t>(SkillButtonType::ActiveCast);
        }
    }
    // Held, not while it is still being raised or already going down.
    const auto* assist = client().get<Assist>();
    return assist != nullptr && assist->isHoldRiot();
}

void CancelButton::Update() {
    if (isFireCancelable() || isSkillCancelable()) {
        Show();
    } else {
        Hide();
    }
}

void CancelButton::OnUpSendInput() {
    // The fire cancel comes first and returns, so one release never sends two cancels.
    if (isFireCancelable()) {
        PushHudInput(InputState(EInputType::CancelSniper));
        return;
    }
    if (!isSkillCancelable()) {
        return;
    }
    // The state can't be null here, because isSkillCancelable() has just returned true and it
    // returns false without one.
    const MainPlayerState* state = PlayerState();
    const data::battle::GunData* gun = HeldGun(state);
    const bool holding = state->actionStateType() == EActionState::HoldSkill;
    // A skill held through the gun is cancelled by the gun's own slot and skill. Any other held
    // skill, and the riot shield, goes by the slot and skill the player's state reports as in use.
    if (gun != nullptr && holding && GunSkill(*gun) != 0) {
        PushHudInput(
            InputState(EInputType::CancelHoldSkill, SlotUseInputParam{gun->skillSlotID(), GunSkill(*gun)}));
    } else {
        PushHudInput(
            InputState(EInputType::CancelHoldSkill,
                       SlotUseInputParam{state->currentUsingSlot(), state->currentCastingSkillID()}));
    }
}

}  // namespace kestrow::battle
