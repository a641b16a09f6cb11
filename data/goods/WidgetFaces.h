#pragma once
// What the UI kit's shared widgets reach of the hall through faces: the tip panels by goods kind,
// the currency fly coordinator with its counters and screen points, and the metal quota (the
// challenge chest's price). The hall implements them and sets them while they live.

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/base/FaceSlot.h"
#include "engine/Math.h"

namespace kestrow::data {

class GoodsData;

// One tip panel: a goods panel takes the goods, the text panel its two texts.
class ITipsPanel {
public:
    virtual ~ITipsPanel() = default;
    // The panel shows the goods; the text panel ignores it.
    virtual void ShowGoods(const std::shared_ptr<GoodsData>& goods) { static_cast<void>(goods); }
    // The text panel shows the localised texts of the keys; no title key hides the title.
    virtual void ShowText(std::string_view titleKey, std::string_view contentKey, bool hasTitle) {
        static_cast<void>(titleKey);
        static_cast<void>(contentKey);
        static_cast<void>(hasTitle);
    }
};

// Named screen points and counters of the currency effects: 1 and 2 are start points, 11 to 14
// counters and their points.
enum class CurrencyEffectPos : std::int32_t {
    ScreenCenter = 1,
    MetalLimitation = 2,
    Metal = 11,
    Diamond = 12,
    Fund = 13,
    Cups = 14,
};

// A currency counter as the fly coordinator drives it.
class ICurrencyCounter {
public:
    virtual ~ICurrencyCounter() = default;
    // A plain update (ignored while effects to it are queued or it rolls).
    virtual void SetText(std::int64_t value) = 0;
    // Rolls up to the current amount from the amount before the change.
    virtual void JumpText(std::int64_t change) = 0;
};

// The hall's currency fly coordinator.
class ICurrencyFly {
public:
    virtual bool ExistEffect(CurrencyEffectPos to) const = 0;
    virtual std::int64_t GetCurrecyVal(CurrencyEffectPos pos) const = 0;
    // (0, 0) without a registered point.
    virtual engine::Vector2 GetPos(CurrencyEffectPos pos) const = 0;
    // The registered counter of the position, or null. Within the call.
    virtual ICurrencyCounter* GetJump(CurrencyEffectPos pos) const = 0;
    // The latest registration wins; the counter is held by a handle the caller keeps alive.
    virtual void SetJump(CurrencyEffectPos pos, std::weak_ptr<ICurrencyCounter> counter) = 0;

protected:
    ~ICurrencyFly() = default;
};

inline ICurrencyFly* CurrencyFly() {
    return app::FindFace<ICurrencyFly>();
}
inline void SetCurrencyFly(std::weak_ptr<ICurrencyFly> fly) {
    app::SetFace<ICurrencyFly>(std::move(fly));
}

}  // namespace kestrow::data
