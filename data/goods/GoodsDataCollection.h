#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/goods/GoodsFactory.h"

namespace google::protobuf {
template <class T>
class RepeatedPtrField;
}

namespace kestrow::data {

// An ordered list of goods (rewards, costs, drops, chest contents) with checks against what the
// player owns. Never holds a null entry.
class GoodsDataCollection {
public:
    GoodsDataCollection() = default;
    explicit GoodsDataCollection(std::span<const message::GainModel* const> gains) { SetData(gains); }
    GoodsDataCollection(std::span<const std::int32_t> type, std::span<const std::int32_t> id,
                        std::span<const std::int64_t> amount) {
        SetData(type, id, amount);
    }
    GoodsDataCollection(std::span<const std::int32_t> type, std::span<const std::int32_t> id,
                        std::span<const std::int32_t> amount) {
        SetData(type, id, amount);
    }

    const std::vector<GoodsPtr>& goods() const { return m_goods; }

    // An empty list keeps the entries; otherwise they are replaced by the gains, copied out.
    void SetData(std::span<const message::GainModel* const> gains);
    void SetData(const google::protobuf::RepeatedPtrField<message::GainModel>& gains);
    // Appends one entry per index; arrays of unequal length raise std::invalid_argument and add
    // nothing.
    void SetData(std::span<const std::int32_t> type, std::span<const std::int32_t> id,
                 std::span<const std::int64_t> amount);
    // The table-column form: clears first, then as above (so unequal arrays leave it empty).
    void SetData(std::span<const std::int32_t> type, std::span<const std::int32_t> id,
                 std::span<const std::int32_t> amount);

    void Add(GoodsPtr goods);
    void Add(const message::GainModel* gain);
    void Add(std::int32_t type, std::int64_t uid, std::int32_t id, std::int64_t amount);
    void Add(GoodsType type, std::int64_t uid, std::int32_t id, std::int64_t amount) {
        Add(static_cast<std::int32_t>(type), uid, id, amount);
    }
    void Add(GoodsType type, std::int32_t id, std::int64_t amount) {
        Add(type, GoodsData::DEFAULT_UID, id, amount);
    }

    bool isEnough() const;
    // The name of the first entry the player has too little of, else empty.
    std::string notEnoughName() const;

    bool hasCurrency() const;
    bool hasFund() const;
    bool hasDiamond() const;
    bool hasPlayerExp() const;
    bool hasProfessionExp() const;

    // The first entry of that sort, else null.
    GoodsPtr fundData() const;
    GoodsPtr diamodData() const;
    GoodsPtr playerExpData() const;
    GoodsPtr professionExpData() const;
    GoodsPtr gunData() const;
    GoodsPtr accessoryData() const;

    // Joins entries of one class and id into the first of them that has no extensions; the
    // joined entry takes the later uid and the summed amount and is refilled from its row.
    void MergeItems();

private:
    template <class Test>
    GoodsPtr First(Test test) const;

    std::vector<GoodsPtr> m_goods;
};

}  // namespace kestrow::data
