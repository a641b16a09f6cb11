#pragma once
// The gun switcher of the button panel: one card per carried gun, the held gun's on top. A drag
// past the threshold brings the next card up and asks for that gun on release; a tap reloads the
// held gun or asks for the top card's. Cards animate between their top and bottom places.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "ui/UIEventListener.h"
#include "ui/UIImage.h"

namespace kestrow::engine::ui {
class Text;
class RectTransform;
}  // namespace kestrow::engine::ui

namespace kestrow::data::battle {
class GunData;
}

namespace kestrow::battle {

class Assist;
class BattleSceneProxy;
class InputManager;
class MainPlayerState;

// One gun card of the switcher.
class WeaponButton final : public engine::Cloneable<WeaponButton> {
public:
    WeaponButton() = default;

    engine::Handle<ui::Image> selectedImg;
    engine::Handle<ui::Image> gunIcon;
    engine::Handle<engine::GameObject> magazineObj;
    engine::Handle<engine::ui::Text> magazineRemain;
    engine::Handle<engine::ui::Text> magazineTotal;
    engine::Handle<engine::GameObject> reloadObj;
    engine::Handle<engine::ui::Text> reloadText;

    // Shows the gun's icon, or hides the card for none (or a gun without an icon).
    void SetData(const data::battle::GunData* gun);
    void SetSelected(bool on);
    // The top card is drawn above the other, fully opaque.
    void SetTop(bool on);
    void SetPosition(engine::Vector2 position);
    bool isLowMagazine() const;
    // The gun shown, found again in the player's data (none once the player no longer carries it).
    const data::battle::GunData* gunData() const;
    std::int32_t gunID() const { return m_gunID; }
    float alpha() const { return m_alpha; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::weak_ptr<BattleSceneProxy> m_world;
    // The weapon id of the gun shown; 0 for none.
    std::int32_t m_gunID{0};
    std::int32_t m_lastRemain{-1};
    std::int32_t m_lastMax{-1};
    float m_alpha{1.0f};
    // The border's sprite last set (one of two names).
    const char* m_selectedSprite{nullptr};
    // The reload countdown last written, tenths of a second; -1 for none.
    std::int32_t m_lastReloadTenths{-1};
};

class SwitchWeapon final : public engine::Cloneable<SwitchWeapon> {
public:
    enum class SmothType : std::int32_t { None = 0, Fallback = 1, Switch = 2, Drag = 3 };
    static constexpr std::size_t kMaxGuns = 5;

    SwitchWeapon() = default;

    engine::Handle<ui::UUIEventListener> listener;
    std::vector<engine::Handle<WeaponButton>> weapons;
    engine::Handle<engine::GameObject> arrowRoot;
    float switchThreshold = 50;
    float clickThreshold = 10;
    float dragSpeed = 100;
    float dragMax = 100;
    float switchDuration = 0.25f;
    engine::Vector2 top{-20, -20};
    engine::Vector2 bottom{20, 20};

    void Reset();
    void ResetGuns();
    bool canSwitch() const;
    // Touches in UI units (the listener's calls come here).
    void OnTouchDown();
    void OnTouchDrag(engine::Vector2 delta);
    void OnTouchUp();
    void OnClick();
    void SendSwitch(std::int32_t index);
    void SendReload();

    std::int32_t gunCount() const { return m_gunCount; }
    std::int32_t topIndex() const { return m_topIndex; }
    SmothType smothType() const { return m_smothType; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsFrozen() const;
    std::int32_t HeldGunID() const;
    void MarkTop();
    void Animate(float deltaTime);
    void OnListenerDown(ui::UUIEventListener& source);
    void OnListenerUp(ui::UUIEventListener& source);
    void OnListenerDrag(ui::UUIEventListener& source);

    framework::Context m_context;
    std::weak_ptr<BattleSceneProxy> m_world;
    // The weapon ids of the listed guns.
    std::array<std::int32_t, kMaxGuns> m_guns{};
    std::int32_t m_gunCount{0};
    bool m_isDown{false};
    float m_smothTime{0};
    std::int32_t m_topIndex{0};
    SmothType m_smothType{SmothType::None};
    engine::Vector2 m_totalDrag;
    float m_smothDrag{0};
    std::int32_t m_cachedTopIndex{0};
    framework::Callback<ui::UUIEventListener&> m_down, m_up, m_drag;
};

}  // namespace kestrow::battle
