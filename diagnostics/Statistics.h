#pragma once
// A developer aid (developer builds only): named number samples, each list kept sorted, answering
// minimum, median and maximum. A name with no samples answers nothing.

#if KESTROW_DEVELOPER_TOOLS

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "framework/util/Singleton.h"

namespace kestrow::app {

class Statistics : public framework::Singleton<Statistics> {
public:
    static constexpr std::string_view defaultListName = "___JUST_4_DEFAULT___";

    void Add(float num) { Add(defaultListName, num); }
    void Add(engine::Vector2 vec) { Add(defaultListName, vec); }
    void Add(std::string_view name, float num);
    // Two samples: under the name with "x" and with "y" appended.
    void Add(std::string_view name, engine::Vector2 vec);

    std::optional<float> GetMin(std::string_view name) const;
    // The sample at count / 2: the upper middle of an even count.
    std::optional<float> GetMedian(std::string_view name) const;
    std::optional<float> GetMax(std::string_view name) const;
    std::optional<engine::Vector2> GetMinV2(std::string_view name) const;
    std::optional<engine::Vector2> GetMedianV2(std::string_view name) const;
    std::optional<engine::Vector2> GetMaxV2(std::string_view name) const;

private:
    const std::vector<float>* Samples(std::string_view name) const;

    std::map<std::string, std::vector<float>, std::less<>> m_data;
};

}  // namespace kestrow::app

#endif
