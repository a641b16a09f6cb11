#pragma once
// Gains on the toast. The toast sits below the data model and cannot name goods, so the gains
// overloads live here and take the toast: each gain is one stacked toast of the normal style,
// its name and amount.

#include <span>

#include "data/goods/GoodsDataCollection.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {
class Toast;
}

namespace kestrow::data {

void ShowGains(app::Toast& toast, const GoodsData& goods);
void ShowGains(app::Toast& toast, const message::GainModel& gain);
void ShowGains(app::Toast& toast, const GoodsDataCollection& goods);
void ShowGains(app::Toast& toast, std::span<const message::GainModel* const> gains);

}  // namespace kestrow::data
