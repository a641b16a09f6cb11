// The condition operands authored as text (tutorial graphs) and the enum names of content, read
// by every comparer: each answers -1, 0 or 1 or throws its parse error, and the 32- and 64-bit
// integer comparers agree wherever both read the operand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/util/CommonHelper.h"
#include "app/util/Utility.h"
#include "common/Const.pb.h"
#include "config/format/FormatHelper.h"

namespace {

using kestrow::app::CompareTo;

template <class T, class V>
int Order(std::string_view filter, const V& value, bool& read) {
    try {
        const int order = CompareTo<T>::Compare(filter, value);
        if (order < -1 || order > 1) {
            std::abort();
        }
        read = true;
        return order;
    } catch (const kestrow::config::ParseError&) {
        read = false;
        return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view filter(reinterpret_cast<const char*>(data), size);
    bool readInt = false;
    bool readLong = false;
    bool read = false;
    for (const std::int32_t value : {-1, 0, 7}) {
        const int asInt = Order<std::int32_t>(filter, value, readInt);
        const int asLong = Order<std::int64_t>(filter, std::int64_t{value}, readLong);
        if (readInt && (!readLong || asInt != asLong)) {
            std::abort();
        }
    }
    Order<float>(filter, 0.5f, read);
    Order<bool>(filter, true, read);
    Order<std::string>(filter, std::string_view("HallState"), read);

    using Language = message::Const_ChatLanguage;
    try {
        kestrow::app::Utility::ToEnum<Language>(filter, message::Const::English, true);
    } catch (const std::overflow_error&) {
    }
    return 0;
}
