#pragma once
// The drag-to-aim pad of the battle: it follows the fingers that drag (on the HUD's drag area, or
// on a drag-enabled button or skill button), gathers their movement scaled by how far each finger
// has gone from where it touched down, and once per frame turns it into one aim-rotate input. One
// per battle, a service of the battle's registry under battle/player's `ITouchPad` face: made by
// battle loading with the aim services, stepped by the battle state before the assist, gone at the
// battle's clean-up.

#include <memory>
#include <unordered_map>

#include "battle/player/ITouchPad.h"
#include "engine/Math.h"
#include "engine/ui/EventData.h"
#include "framework/registry/Context.h"
#include "framework/util/CountDownTimer.h"

namespace kestrow::framework {
class RegistryBase;
}  // namespace kestrow::framework

namespace kestrow::battle {

class MainPlayerState;

// The player's settings the pad follows (0..1 sensitivities).
class ITouchPadOptions {
public:
    virtual ~ITouchPadOptions() = default;
    virtual float moveSensitivityValue() const = 0;
    virtual float aimSensitivityValue() const = 0;
    virtual float sniperSensitivityValue() const = 0;
    virtual bool quickAim() const = 0;
};

struct TouchPadServices {
    // None: every sensitivity 0, quick aim off.
    std::shared_ptr<const ITouchPadOptions> options;
};

class TouchPad final : public ITouchPad {
public:
    // How long after a movement the view still counts as dragged, seconds of game time.
    static constexpr float kDragDelay = 0.1f;

    // `registry`'s pad, or nullptr.
    static TouchPad* In(const framework::RegistryBase& registry);
    // A new pad for `registry`'s battle (replacing one left over); RemoveFrom ends it.
    static std::shared_ptr<TouchPad> MakeIn(framework::RegistryBase& registry, framework::Context client,
                                            TouchPadServices services = {});
    static void RemoveFrom(framework::RegistryBase& registry);

    explicit TouchPad(framework::Context client, TouchPadServices services = {});

    // A movement within the last 0.1 s.
    bool isDragging() const override;
    // At least one finger is tracked.
    bool isDown() const { return !m_touchDict.empty(); }
    bool isAimMode() const;
    bool canUseAim() const;

    void OnBeginDrag(const engine::ui::PointerEventData* eventData) override;
    void OnDrag(const engine::ui::PointerEventData* eventData) override;
    void OnEndDrag(const engine::ui::PointerEventData* eventData) override;
    bool HasTouchId(int id) const { return m_touchDict.contains(id); }
    // Once per frame: at most one aim-rotate input.
    void Update() override;
    void OnDoubleClick(const engine::ui::PointerEventData* eventData);
    // Enters or leaves the aiming sight when quick aim is on, the sight can be used and the player
    // is not frozen.
    void QuickAim();
    void ResetAll() override;
    // Each tracked finger's position becomes where it is on the screen now ((0, 0) once lifted).
    void ResetRawPos();

    engine::Vector2 screenDragDelta() const { return m_screenDragDelta; }

private:
    void UpdateRotate();
    float Sensitivity() const;
    const MainPlayerState* PlayerState() const;

    framework::Context m_client;
    TouchPadServices m_services;
    engine::Vector2 m_screenDragDelta;
    framework::CountDownTimer m_dragDelay{kDragDelay};
    // What the pad keeps of a tracked finger's event data, by pointer id.
    struct TrackedTouch {
        engine::Vector2 pressPosition;
        engine::Vector2 position;
    };
    std::unordered_map<int, TrackedTouch> m_touchDict;
};

}  // namespace kestrow::battle
