#pragma once
// The price a message box's buy button shows: a component on the button (the UI kit's buy
// button) implements it, so app/ui needs no buy button of its own.

#include <cstdint>
#include <functional>

#include "app/ui/Purse.h"
#include "engine/GameObject.h"

namespace kestrow::app {

class IPriceButton {
public:
    virtual ~IPriceButton() = default;
    // Shows `price` in `type`; a press then calls `enough` when the player can pay, else
    // `notEnough`.
    virtual void ShowPrice(CurrencyType type, std::int64_t price, std::function<void()> enough,
                           std::function<void()> notEnough) = 0;
};

// The first component of `button` that shows a price, or null. Within the call.
inline IPriceButton* FindPriceButton(engine::GameObject& button) {
    for (engine::Component* component : button.GetComponents<engine::Component>()) {
        if (auto* price = dynamic_cast<IPriceButton*>(component)) {
            return price;
        }
    }
    return nullptr;
}

}  // namespace kestrow::app
