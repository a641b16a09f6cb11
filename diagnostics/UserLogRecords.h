#pragma once
// The records of the client action tags: each one's JSON keys are exactly its field names, its
// own and inherited. Records are plain values made for one tag and filled whole, so no tag ever
// carries an earlier tag's values. Texts are kept as valid UTF-8 of bounded size: a bad byte
// becomes U+FFFD and a huge text is cut at a character boundary.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrow::app::userlog {

// The most UTF-16 units a text field keeps.
inline constexpr std::size_t kMaxTextUnits = 4096;
// `text` as a field keeps it.
std::string FieldText(std::string_view text);

struct UserLogBase {
    std::optional<std::string> category;  // none: written as null
};

struct IntervalLogBase : UserLogBase {
    std::int32_t start_time = 0;  // milliseconds of the engine's time since start
    std::int32_t end_time = 0;
};

struct DeviceLog : UserLogBase {
    std::string device_unique_identifier;
    std::int32_t system_time_zone = 0;
    std::string system_language;
    std::string device_name;
    std::string device_model;
    std::string operating_system;
    std::string processor_type;
    std::int32_t processor_frequency = 0;
    std::int32_t processor_count = 0;
    std::int32_t system_memory_size = 0;
    std::string graphics_device_name;
    std::int32_t graphics_memory_size = 0;
    std::string graphics_device_vendor;
    std::string graphics_device_type;
    std::string graphics_device_version;
    std::int32_t graphics_shader_level = 0;
    std::string screen_resolution;
    float screen_dpi = 0.0f;
    std::string safe_area;
};

struct PerformanceLog : UserLogBase {
    std::int32_t fps_max = 0;
    std::int32_t fps_average = 0;
    std::int32_t graphic_type = 0;
    std::int32_t max_graphic_type = 0;
    std::string scene_name;
    std::int32_t mode_id = 0;
};

struct ExceptionLog : UserLogBase {
    std::string message;
    std::string stackTrace;
    std::int32_t exceptionTime = 0;  // Unix seconds
};

struct IAPLog : UserLogBase {
    std::string order_id;
    std::int64_t purchase_date = 0;
    std::string product_id_in_store;
    std::int32_t product_id = 0;
    std::int32_t cost_currency_type = 0;
    std::string currency_price;
    std::int32_t uniform_price = 0;
};

struct ClientClickLog : IntervalLogBase {
    std::string target;
    std::int32_t screen_x = 0;
    std::int32_t screen_y = 0;
};

struct ClientPageLog : IntervalLogBase {
    std::string page_from;
    std::string page_to;
};

struct ClientStageLog : IntervalLogBase {
    std::string stage;
};

struct NetRequestLog : IntervalLogBase {
    std::string remote_ip;
    std::int32_t request_id = 0;
    std::string request_type;
    std::string reply_type;
};

// The compact JSON text of a record (the tag's `extra`).
std::string ToExtra(const DeviceLog& log);
std::string ToExtra(const PerformanceLog& log);
std::string ToExtra(const ExceptionLog& log);
std::string ToExtra(const IAPLog& log);
std::string ToExtra(const ClientClickLog& log);
std::string ToExtra(const ClientPageLog& log);
std::string ToExtra(const ClientStageLog& log);
std::string ToExtra(const NetRequestLog& log);

}  // namespace kestrow::app::userlog
