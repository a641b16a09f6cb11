// The JSON records of the asset storage over arbitrary text: the file lists (packaged and
// downloaded), the folder map, the preload rules, the quality row and the server's timestamp. The
// first byte picks the record (the digits '0' to '4' pick them in that order). A file list that
// reads must survive Init, write compactly and read back with the same entries.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/assets/AssetBundleRecords.h"

using namespace kestrow::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch ((data[0] + 2) % 5) {
        case 0:
            if (auto list = AssetBundleFileList::FromJson(text)) {
                list->Init();
                (void)list->IsInvalid("a.bytes", list->GetFileHash("a.bytes"));
                auto again = AssetBundleFileList::FromJson(list->ToJson());
                if (!again || again->fileList != list->fileList ||
                    again->buildTimeLong != list->buildTimeLong) {
                    std::abort();
                }
            }
            break;
        case 1:
            if (auto info = AssetBundleFolderInfo::FromJson(text)) {
                info->Init();
                (void)info->GetItem("preload/preload");
            }
            break;
        case 2:
            if (auto rules = AssetBundlePreloadFileList::FromJson(text)) {
                rules->Init();
                for (int rule = 0; rule < 5; ++rule) {
                    (void)rules->Get(static_cast<EAssetBundlePreloadRule>(rule));
                }
            }
            break;
        case 3: {
            auto row = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
            if (!row.is_discarded()) {
                (void)PlatformQualityConfig::FromJson(row);
            }
            break;
        }
        default:
            if (auto time = ParseTimestamp(text)) {
                (void)FileTimeToDateTime(*time);
            }
            break;
    }
    return 0;
}
