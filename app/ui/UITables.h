#pragma once
// The currency and avatar rows the UI library's sprite and name lookups read: the configuration's
// own row classes, registered with the others, so that the lookups find the loaded tables.

#include "config/rows/AccountRows.h"
#include "config/rows/GoodsRows.h"

namespace kestrow::app {

using TableCurrency = config::TableCurrency;
using TableAvatar = config::TableAvatar;

}  // namespace kestrow::app
