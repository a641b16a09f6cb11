#pragma once
// The currency and avatar rows the UI library's sprite and name lookups read: the configuration's
// own row classes, which the table manager registers (a second class of one table would read
// nothing in the client).

#include "config/rows/GoodsRows.h"
#include "config/rows/SharedRows.h"

namespace kestrow::app {

using TableCurrency = config::TableCurrency;
using TableAvatar = config::TableAvatar;

}  // namespace kestrow::app
