#pragma once
// Rows of the currency and avatar tables, read by the UI library's sprite and name lookups.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

struct TableCurrency : config::TableManager::Data<TableCurrency> {
    static constexpr std::string_view kName = "TableCurrency";

    std::int32_t id = 0;
    std::string nameID;
    std::string descriptionID;
    std::string image;
    std::string icon;
    std::string smallIcon;
    std::string textIcon;
    std::int32_t quality = 0;

    void Read(const config::BitArrayMask& mask, config::ByteReader& reader) {
        KESTROW_PATCHABLE(TableCurrency, Read, mask, reader);
        config::FormatHelper::ReadRow(mask, reader, id, nameID, descriptionID, image, icon, smallIcon,
                                      textIcon, quality);
    }
};

struct TableAvatar : config::TableManager::Data<TableAvatar> {
    static constexpr std::string_view kName = "TableAvatar";

    std::int32_t id = 0;
    std::string image;
    std::int32_t unlockCondition = 0;
    std::int32_t conditionNum = 0;

    void Read(const config::BitArrayMask& mask, config::ByteReader& reader) {
        KESTROW_PATCHABLE(TableAvatar, Read, mask, reader);
        id = config::FormatHelper::Getint(mask, 0, reader);
        image = config::FormatHelper::Getstring(mask, 1, reader);
        unlockCondition = config::FormatHelper::Getint(mask, 2, reader);
        conditionNum = config::FormatHelper::Getint(mask, 3, reader);
    }
};

}  // namespace kestrow::app
