/*
 * Funnels goods, gain messages and lists of either down to the single-goods overload, which alone
 * builds the text, so every source reads the same.
 */
#include "data/goods/GainsToast.h"

#include <fmt/format.h>

#include "app/ui/Toast.h"
#include "data/goods/GoodsFactory.h"

namespace kestrow::data {

void ShowGains(app::Toast& toast, const GoodsData& goods) {
    toast.ShowWithFailTag(fmt::format("{} x{}", goods.name(), goods.amount()), false);
}

void ShowGains(app::Toast& toast, const message::GainModel& gain) {
    // A gain for which the factory yields nothing shows no toast; the rest of a list still
    // follows.
    if (const GoodsPtr goods = GoodsFactory::Create(gain)) {
        ShowGains(toast, *goods);
    }
}

void ShowGains(app::Toast& toast, const GoodsDataCollection& goods) {
    for (const GoodsPtr& one : goods.goods()) {
        if (one) {
            ShowGains(toast, *one);
        }
    }
}

void ShowGains(app::Toast& toast, std::span<const message::GainModel* const> gains) {
    for (const message::GainModel* gain : gains) {
        if (gain != nullptr) {
            ShowGains(toast, *gain);
        }
    }
}

}  // namespace kestrow::data
