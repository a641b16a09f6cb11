#pragma once
// The press buttons of the button panel: fire (or the held skill gun's skill), the auto-fire
// toggle, the weapon pick-up of the pick-weapon mode and the cancel of a sniper scope, an aimed
// RPG, a held skill or a riot shield. Each only pushes input records for the local player.

#include <string>

#include "battle/player/HudButtons.h"
#include "engine/Handle.h"
#include "ui/Toggles.h"
#include "ui/UIImage.h"

namespace kestrow::data::battle {
class GunData;
}

namespace kestrow::battle {

class Assist;

// The held gun's data; none without a local player or gun.
data::battle::GunData* HeldGun(const MainPlayerState* state);

// A press-and-release button; with a skill gun in hand it presses and releases the gun's skill.
class FireButton final : public engine::Cloneable<FireButton, ButtonBase> {
public:
    FireButton() = default;

    engine::Handle<ui::Image> icon;

    void PushFireButtonPress();
    void PushFireButtonRelease();
    // The icon's sprite for a gun of that kind.
    static const char* FireIcon(const data::battle::GunData& gun);

protected:
    void Update() override;
    void OnDownSendInput() override;
    void OnUpSendInput() override;

private:
    bool m_lastIsShow{true};
    std::string m_iconShown;
};

// A click button flipping the player's auto-fire option; shown while the held gun allows it.
class AutoFireButton final : public engine::Cloneable<AutoFireButton, ButtonBase> {
public:
    AutoFireButton() = default;

    engine::Handle<ui::ToggleSlider> slider;

protected:
    void Start() override;
    void Update() override;
    void OnClickSendInput() override;
};

// The pick-weapon mode's pick-up: shown while the player stands at a drop it has not just picked.
class PickButton final : public engine::Cloneable<PickButton, ButtonBase> {
public:
    PickButton() = default;

    engine::Handle<ui::Image> image;
    std::int32_t canPickWeaponDropItemID{-1};

    // The drop that may be picked now; -1 when none.
    std::int32_t PickableDrop() const;

protected:
    void Update() override;
    void OnClickSendInput() override;

private:
    std::string m_iconShown;
};

// A down-up button whose release cancels the scope, the aimed RPG, a held skill or the shield.
class CancelButton final : public engine::Cloneable<CancelButton, ButtonBase> {
public:
    bool isFireCancelable() const;
    bool isSkillCancelable() const;

protected:
    void Update() override;
    void OnUpSendInput() override;
};

}  // namespace kestrow::battle
