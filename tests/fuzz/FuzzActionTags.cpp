// Any texts through every tag record: the extra is valid JSON whose text fields read back as the
// record kept them (valid UTF-8 of bounded size).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "diagnostics/UserLogRecords.h"
#include "framework/text/Utf8.h"

namespace {

using namespace kestrow::app::userlog;
using Json = nlohmann::json;

// The input cut into texts at each 0xFF byte.
std::vector<std::string> Texts(const std::uint8_t* data, std::size_t size) {
    // Starting with one empty text keeps back() valid before any separator is seen. The bytes a,
    // b, FF, FF, c give "ab", "" and "c", then three empty texts from the padding below.
    std::vector<std::string> texts(1);
    for (std::size_t i = 0; i < size; ++i) {
        // 0xFF never occurs in valid UTF-8, so using it as the separator costs no valid text;
        // other malformed bytes still get through.
        if (data[i] == 0xFF) {
            texts.emplace_back();
        } else {
            texts.back().push_back(static_cast<char>(data[i]));
        }
    }
    // The caller indexes t[0] to t[5] unchecked, so even an empty input must give six texts. Texts
    // after the sixth stay unread.
    while (texts.size() < 6) {
        texts.emplace_back();
    }
    return texts;
}

// Aborts rather than asserting, so the check also holds in builds that define NDEBUG.
void Expect(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void ExpectText(const Json& json, const char* key, const std::string& kept) {
    Expect(kestrow::framework::IsValidUtf8(kept));
    // A missing key or a non-string value makes nlohmann throw; nothing here catches it, so that
    // ends the run like a failed Expect.
    Expect(json.at(key).get<std::string>() == kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto t = Texts(data, size);
    {
        ClientStageLog log;
        log.category = FieldText(t[0]);
        log.stage = FieldText(t[1]);
        // The parse is itself a check: invalid JSON throws out of the fuzz target.
        const Json json = Json::parse(ToExtra(log));
        ExpectText(json, "category", *log.category);
        ExpectText(json, "stage", log.stage);
    }
    {
        ClientClickLog log;
        log.category = FieldText(t[0]);
        log.target = FieldText(t[1]);
        const Json json = Json::parse(ToExtra(log));
        ExpectText(json, "target", log.target);
    }
    {
        ClientPageLog log;
        log.page_from = FieldText(t[2]);
        log.page_to = FieldText(t[3]);
        const Json json = Json::parse(ToExtra(log));
        // The category was never set on this record, yet its key must still be present, holding
        // null.
        Expect(json.at("category").is_null());
        ExpectText(json, "page_from", log.page_from);
        ExpectText(json, "page_to", log.page_to);
    }
    {
        NetRequestLog log;
        log.remote_ip = FieldText(t[0]);
        log.request_type = FieldText(t[1]);
        log.reply_type = FieldText(t[2]);
        const Json json = Json::parse(ToExtra(log));
        ExpectText(json, "remote_ip", log.remote_ip);
        ExpectText(json, "request_type", log.request_type);
        ExpectText(json, "reply_type", log.reply_type);
    }
    {
        ExceptionLog log;
        // A non-empty message takes at least four 0xFF bytes in the input.
        log.message = FieldText(t[4]);
        log.stackTrace = FieldText(t[5]);
        const Json json = Json::parse(ToExtra(log));
        ExpectText(json, "message", log.message);
        ExpectText(json, "stackTrace", log.stackTrace);
    }
    {
        PerformanceLog log;
        log.scene_name = FieldText(t[3]);
        // The temporary Json lives until the full call ends, so the reference ExpectText takes
        // stays valid.
        ExpectText(Json::parse(ToExtra(log)), "scene_name", log.scene_name);
    }
    {
        DeviceLog log;
        log.device_name = FieldText(t[0]);
        log.safe_area = FieldText(t[1]);
        const Json json = Json::parse(ToExtra(log));
        ExpectText(json, "device_name", log.device_name);
        ExpectText(json, "safe_area", log.safe_area);
    }
    {
        IAPLog log;
        log.order_id = FieldText(t[2]);
        ExpectText(Json::parse(ToExtra(log)), "order_id", log.order_id);
    }
    return 0;
}
