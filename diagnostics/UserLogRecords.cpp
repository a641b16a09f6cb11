/*
 * Turns diagnostic records into one-line JSON text. Texts are meant to pass through FieldText
 * while a record is being filled; the ToExtra overloads do not call it, so they cut nothing
 * themselves. Each overload starts a fresh Json value, writes the inherited fields through
 * WriteBase or WriteInterval, adds its own fields and hands the result to Dump. Nothing is shared
 * between calls, so records can be written in any order.
 */
#include "diagnostics/UserLogRecords.h"

#include <iterator>

#include <utf8.h>
#include <nlohmann/json.hpp>

#include "engine/Utf16.h"
#include "framework/text/Utf8.h"

namespace kestrow::app::userlog {

using Json = nlohmann::json;

// Repairs first and cuts second, because a replacement changes how many units the text takes. The
// result owns its bytes, so the caller's buffer may go away afterwards.
std::string FieldText(std::string_view text) {
    // Declared outside the branch because `text` may view it until the return statement has made
    // its copy.
    std::string valid;
    if (!framework::IsValidUtf8(text)) {
        // For example 'a', a lone byte 0xFF and 'b' become a, U+FFFD, b: three UTF-16 units, but
        // five bytes of UTF-8.
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), 0xFFFDu);
        text = valid;
    }
    // The limit counts UTF-16 units, not bytes: 4096 characters of three bytes each still fit, as
    // 12288 bytes.
    return std::string(engine::Utf16Prefix(text, kMaxTextUnits));
}

namespace {

void WriteBase(Json& json, const UserLogBase& log) {
    // The key is written even without a category, so a reader finds null and not a missing member.
    json["category"] = log.category ? Json(*log.category) : Json(nullptr);
}
void WriteInterval(Json& json, const IntervalLogBase& log) {
    WriteBase(json, log);
    json["start_time"] = log.start_time;
    json["end_time"] = log.end_time;
}
// Fields are kept valid, so the strict writer never meets a bad byte; replace all the same.
std::string Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string ToExtra(const DeviceLog& log) {
    // Starts as null and becomes an object when WriteBase assigns the first key.
    Json json;
    WriteBase(json, log);
    json["device_unique_identifier"] = log.device_unique_identifier;
    json["system_time_zone"] = log.system_time_zone;
    json["system_language"] = log.system_language;
    json["device_name"] = log.device_name;
    json["device_model"] = log.device_model;
    json["operating_system"] = log.operating_system;
    json["processor_type"] = log.processor_type;
    json["processor_frequency"] = log.processor_frequency;
    json["processor_count"] = log.processor_count;
    json["system_memory_size"] = log.system_memory_size;
    json["graphics_device_name"] = log.graphics_device_name;
    json["graphics_memory_size"] = log.graphics_memory_size;
    json["graphics_device_vendor"] = log.graphics_device_vendor;
    json["graphics_device_type"] = log.graphics_device_type;
    json["graphics_device_version"] = log.graphics_device_version;
    json["graphics_shader_level"] = log.graphics_shader_level;
    json["screen_resolution"] = log.screen_resolution;
    // Stored as a double, so 0.1f prints with the double's longer digits; a value that is not
    // finite is dumped as null.
    json["screen_dpi"] = log.screen_dpi;
    json["safe_area"] = log.safe_area;
    return Dump(json);
}

std::string ToExtra(const PerformanceLog& log) {
    Json json;
    WriteBase(json, log);
    json["fps_max"] = log.fps_max;
    json["fps_average"] = log.fps_average;
    json["graphic_type"] = log.graphic_type;
    json["max_graphic_type"] = log.max_graphic_type;
    json["scene_name"] = log.scene_name;
    json["mode_id"] = log.mode_id;
    return Dump(json);
}

std::string ToExtra(const ExceptionLog& log) {
    Json json;
    WriteBase(json, log);
    json["message"] = log.message;
    json["stackTrace"] = log.stackTrace;
    json["exceptionTime"] = log.exceptionTime;
    return Dump(json);
}

std::string ToExtra(const IAPLog& log) {
    Json json;
    WriteBase(json, log);
    json["order_id"] = log.order_id;
    json["purchase_date"] = log.purchase_date;
    json["product_id_in_store"] = log.product_id_in_store;
    json["product_id"] = log.product_id;
    json["cost_currency_type"] = log.cost_currency_type;
    json["currency_price"] = log.currency_price;
    json["uniform_price"] = log.uniform_price;
    return Dump(json);
}

std::string ToExtra(const ClientClickLog& log) {
    Json json;
    // Covers the category as well, so interval records need no WriteBase call of their own.
    WriteInterval(json, log);
    json["target"] = log.target;
    json["screen_x"] = log.screen_x;
    json["screen_y"] = log.screen_y;
    return Dump(json);
}

std::string ToExtra(const ClientPageLog& log) {
    Json json;
    WriteInterval(json, log);
    json["page_from"] = log.page_from;
    json["page_to"] = log.page_to;
    return Dump(json);
}

std::string ToExtra(const ClientStageLog& log) {
    Json json;
    WriteInterval(json, log);
    json["stage"] = log.stage;
    return Dump(json);
}

std::string ToExtra(const NetRequestLog& log) {
    Json json;
    WriteInterval(json, log);
    json["remote_ip"] = log.remote_ip;
    json["request_id"] = log.request_id;
    json["request_type"] = log.request_type;
    json["reply_type"] = log.reply_type;
    return Dump(json);
}

}  // namespace kestrow::app::userlog
