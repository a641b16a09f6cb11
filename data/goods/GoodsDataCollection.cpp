/*
 * Builds a list of goods from gain messages, parallel arrays or single entries, then answers
 * questions about it. Creation goes through GoodsFactory, so entries are of the kind their type
 * number selects. Queries scan in list order and, where they return goods, hand out the first
 * match, so the order of filling matters. MergeItems folds repeated entries together and is run
 * only when a caller asks for it.
 */
#include "data/goods/GoodsDataCollection.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "GameServerInfos.pb.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

constexpr const char* kUnequalArrays = "参数数组长度不一致！";

}  // namespace

void GoodsDataCollection::SetData(std::span<const message::GainModel* const> gains) {
    // An empty list leaves the present goods in place; it does not clear them.
    if (gains.empty()) {
        return;
    }
    m_goods.clear();
    for (const message::GainModel* gain : gains) {
        Add(gain);
    }
}

void GoodsDataCollection::SetData(const google::protobuf::RepeatedPtrField<message::GainModel>& gains) {
    if (gains.empty()) {
        return;
    }
    m_goods.clear();
    for (const message::GainModel& gain : gains) {
        Add(&gain);
    }
}

void GoodsDataCollection::SetData(std::span<const std::int32_t> type, std::span<const std::int32_t> id,
                                  std::span<const std::int64_t> amount) {
    // Checked before the list is touched, so a mismatch throws with this overload having added
    // nothing.
    if (type.size() != id.size() || type.size() != amount.size()) {
        throw std::invalid_argument(kUnequalArrays);
    }
    // Appends to what is there, unlike the 32-bit overload: three rows on a list of two give five
    // entries.
    m_goods.reserve(m_goods.size() + type.size());
    for (std::size_t i = 0; i < type.size(); ++i) {
        // Goods from arrays are not owned objects, so they get the default uid of -1, which the
        // badge code ignores.
        m_goods.push_back(GoodsFactory::Create(type[i], GoodsData::DEFAULT_UID, id[i], amount[i]));
    }
}

void GoodsDataCollection::SetData(std::span<const std::int32_t> type, std::span<const std::int32_t> id,
                                  std::span<const std::int32_t> amount) {
    const std::vector<std::int64_t> wide(amount.begin(), amount.end());
    m_goods.clear();
    // The explicit 64-bit span selects the appending overload; with the list cleared just above,
    // the result is a replacement.
    SetData(type, id, std::span<const std::int64_t>(wide));
}

void GoodsDataCollection::Add(GoodsPtr goods) {
    if (!goods) {
        // A null is logged and dropped, because the queries dereference entries without testing
        // them.
        framework::LogComponent::LogException(nullptr, "Add Goods is null");
        return;
    }
    m_goods.push_back(std::move(goods));
}

void GoodsDataCollection::Add(const message::GainModel* gain) {
    if (gain == nullptr) {
        framework::LogComponent::LogException(nullptr, "Add GainModel is null");
        return;
    }
    m_goods.push_back(GoodsFactory::Create(*gain));
}

void GoodsDataCollection::Add(std::int32_t type, std::int64_t uid, std::int32_t id, std::int64_t amount) {
    m_goods.push_back(GoodsFactory::Create(type, uid, id, amount));
}

bool GoodsDataCollection::isEnough() const {
    // Each entry is judged alone: two entries of 60 of one item both pass with 100 owned, though
    // together they need 120. An empty list counts as enough.
    return std::ranges::all_of(m_goods, [](const GoodsPtr& g) { return g->isEnough(); });
}

std::string GoodsDataCollection::notEnoughName() const {
    const GoodsPtr shortOne = First([](const GoodsData& g) { return !g.isEnough(); });
    return shortOne ? shortOne->name() : std::string();
}

template <class Test>
GoodsPtr GoodsDataCollection::First(Test test) const {
    // The test receives the goods by reference, and no match gives null, which the has-methods
    // turn into false.
    const auto it = std::ranges::find_if(m_goods, [&](const GoodsPtr& g) { return test(*g); });
    return it != m_goods.end() ? *it : nullptr;
}

bool GoodsDataCollection::hasCurrency() const {
    return First([](const GoodsData& g) { return g.isCurrency(); }) != nullptr;
}
bool GoodsDataCollection::hasFund() const {
    return fundData() != nullptr;
}
bool GoodsDataCollection::hasDiamond() const {
    return diamodData() != nullptr;
}
bool GoodsDataCollection::hasPlayerExp() const {
    return playerExpData() != nullptr;
}
bool GoodsDataCollection::hasProfessionExp() const {
    return professionExpData() != nullptr;
}

GoodsPtr GoodsDataCollection::fundData() const {
    return First([](const GoodsData& g) { return g.isFund(); });
}
GoodsPtr GoodsDataCollection::diamodData() const {
    return First([](const GoodsData& g) { return g.isDiamond(); });
}
GoodsPtr GoodsDataCollection::playerExpData() const {
    return First([](const GoodsData& g) { return g.isPlayerExp(); });
}
GoodsPtr GoodsDataCollection::professionExpData() const {
    return First([](const GoodsData& g) { return g.isProfessionExp(); });
}
GoodsPtr GoodsDataCollection::gunData() const {
    return First([](const GoodsData& g) { return g.isGun(); });
}
GoodsPtr GoodsDataCollection::accessoryData() const {
    return First([](const GoodsData& g) { return g.isAccessory(); });
}

void GoodsDataCollection::MergeItems() {
    std::vector<GoodsPtr> merged;
    merged.reserve(m_goods.size());
    for (GoodsPtr& g : m_goods) {
        const auto into = std::ranges::find_if(merged, [&](const GoodsPtr& m) {
            const GoodsData& a = *m;
            const GoodsData& b = *g;
            // typeid on references compares the actual classes, so a gun and an item with the same
            // id stay apart. An entry already kept that has extensions never absorbs another.
            return typeid(a) == typeid(b) && a.id() == b.id() && !a.extensions().has_value();
        });
        if (into != merged.end()) {
            GoodsData& m = **into;
            // The sum is worked out before SetData overwrites the old amount: 5 kept and 3 more
            // give 8. The kept object stays in its place but takes the later uid.
            m.SetData(g->uid(), g->id(), g->amount() + m.amount(), std::nullopt);
        } else {
            // Moving leaves the old slot empty, which is fine as the loop never returns to it and
            // the old list is replaced below.
            merged.push_back(std::move(g));
        }
    }
    m_goods = std::move(merged);
}

}  // namespace kestrow::data
