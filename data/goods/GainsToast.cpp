#include "data/goods/GainsToast.h"

namespace kestrow::data {

void ShowGains(app::Toast& /*toast*/, const GoodsData& /*goods*/) {}
void ShowGains(app::Toast& /*toast*/, const message::GainModel& /*gain*/) {}
void ShowGains(app::Toast& /*toast*/, const GoodsDataCollection& /*goods*/) {}
void ShowGains(app::Toast& /*toast*/, std::span<const message::GainModel* const> /*gains*/) {}

}  // namespace kestrow::data
