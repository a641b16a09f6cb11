#pragma once
// Where the hall sends a player who is short of a currency: the shop page or the screen that
// sells it. The shop proxy implements it and sets itself in the registry while it is
// registered; without it a short price only shows the toast.

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::app {

class ICurrencyPages {
public:
    // Whether the player is in the hall and the currency has a page there.
    virtual bool HasCurrencyPage(std::int32_t currencyType) const = 0;
    virtual void ShowCurrencyPage(std::int32_t currencyType) = 0;

protected:
    ~ICurrencyPages() = default;
};

inline ICurrencyPages* CurrencyPages() {
    return FindFace<ICurrencyPages>();
}
inline ICurrencyPages* CurrencyPages(const framework::RegistryBase* registry) {
    return FindFace<ICurrencyPages>(registry);
}

inline void SetCurrencyPages(std::weak_ptr<ICurrencyPages> pages) {
    SetFace<ICurrencyPages>(std::move(pages));
}
inline void SetCurrencyPages(framework::RegistryBase* registry, std::weak_ptr<ICurrencyPages> pages) {
    SetFace<ICurrencyPages>(registry, std::move(pages));
}

}  // namespace kestrow::app
