/*
 * Keeps each named list in ascending order as samples arrive, so minimum, median and maximum are
 * plain reads by position with no sorting when asked. A vector is stored as two separate float
 * lists, and the vector queries put the two answers together again through a shared helper.
 */
#include "diagnostics/Statistics.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>

namespace kestrow::app {

namespace {

using Pick = std::optional<float> (Statistics::*)(std::string_view) const;

// `pick` is one of the three float queries, run once per axis. A result needs both axes, so a name
// that was only given plain floats answers nothing here.
std::optional<engine::Vector2> PickV2(const Statistics& statistics, std::string_view name, Pick pick) {
    const std::string base(name);
    const auto x = (statistics.*pick)(base + "x");
    const auto y = (statistics.*pick)(base + "y");
    if (!x || !y) {
        return std::nullopt;
    }
    return engine::Vector2(*x, *y);
}

}  // namespace

void Statistics::Add(std::string_view name, float num) {
    auto it = m_data.find(name);
    if (it == m_data.end()) {
        it = m_data.emplace(std::string(name), std::vector<float>()).first;
    }
    auto& list = it->second;
    // Inserting at the upper bound keeps the order the queries rely on: 3 added to {1, 3, 5} gives
    // {1, 3, 3, 5}. Duplicates are kept, so repeated values weigh on the median.
    list.insert(std::upper_bound(list.begin(), list.end(), num), num);
}

void Statistics::Add(std::string_view name, engine::Vector2 vec) {
    const std::string base(name);
    Add(base + "x", vec.x);
    Add(base + "y", vec.y);
}

const std::vector<float>* Statistics::Samples(std::string_view name) const {
    const auto it = m_data.find(name);
    // An empty list counts as missing, so callers may read the front, back or middle of a non-null
    // result unchecked.
    return it != m_data.end() && !it->second.empty() ? &it->second : nullptr;
}

std::optional<float> Statistics::GetMin(std::string_view name) const {
    const auto* samples = Samples(name);
    return samples != nullptr ? std::optional(samples->front()) : std::nullopt;
}
std::optional<float> Statistics::GetMedian(std::string_view name) const {
    const auto* samples = Samples(name);
    return samples != nullptr ? std::optional((*samples)[samples->size() / 2]) : std::nullopt;
}
std::optional<float> Statistics::GetMax(std::string_view name) const {
    const auto* samples = Samples(name);
    return samples != nullptr ? std::optional(samples->back()) : std::nullopt;
}
std::optional<engine::Vector2> Statistics::GetMinV2(std::string_view name) const {
    return PickV2(*this, name, &Statistics::GetMin);
}
// The axes are ranked apart, so the answer need not be a vector that was added: (1, 9), (2, 5) and
// (3, 7) give (2, 7).
std::optional<engine::Vector2> Statistics::GetMedianV2(std::string_view name) const {
    return PickV2(*this, name, &Statistics::GetMedian);
}
std::optional<engine::Vector2> Statistics::GetMaxV2(std::string_view name) const {
    return PickV2(*this, name, &Statistics::GetMax);
}

}  // namespace kestrow::app

#endif
