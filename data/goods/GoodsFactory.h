#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "data/goods/GoodsData.h"
#include "data/goods/GoodsType.h"

#include "protocol/MessageNamespace.h"

namespace com::vantrell::kestrow::protocol::gameserver {
class GainModel;
}

namespace kestrow::data {

using GoodsPtr = std::shared_ptr<GoodsData>;
using Extensions = std::optional<std::vector<std::int32_t>>;

// Makes the empty object of the class that serves a kind; `id` picks the item class.
using GoodsMaker = GoodsPtr (*)(std::int32_t id);

// One kind's class: its number and how to make its empty object. The kinds are rows of one
// table (GoodsKinds.cpp); a kind without a row is a plain GoodsData.
struct GoodsKind {
    std::int32_t kind;
    GoodsMaker make;
};

// Builds typed goods from kind numbers, server gains and table columns.
class GoodsFactory {
public:
    static GoodsPtr Create(GoodsType type, std::int64_t uid, std::int32_t id, std::int64_t amount,
                           Extensions extensions);
    static GoodsPtr Create(std::int32_t type, std::int64_t uid, std::int32_t id, std::int64_t amount,
                           Extensions extensions = std::nullopt);
    static GoodsPtr Create(GoodsType type, std::int64_t uid, std::int32_t id, std::int64_t amount) {
        return Create(type, uid, id, amount, std::nullopt);
    }
    static GoodsPtr Create(GoodsType type, std::int32_t id, std::int64_t amount) {
        return Create(type, GoodsData::DEFAULT_UID, id, amount, std::nullopt);
    }
    static GoodsPtr Create(std::int32_t type, std::int32_t id, std::int64_t amount) {
        return Create(type, GoodsData::DEFAULT_UID, id, amount);
    }
    // The gains entry copied out: its extensions become an array, none when the list is empty.
    static GoodsPtr Create(const message::GainModel& model);

    // Class T (for ItemData, the item class of the id) filled by its SetData.
    template <class T>
    requires std::is_base_of_v<GoodsData, T>
    static std::shared_ptr<T> Create(std::int64_t uid, std::int32_t id, std::int64_t amount,
                                     Extensions extensions = std::nullopt) {
        std::shared_ptr<T> goods = MakeEmpty<T>(id);
        goods->SetData(uid, id, amount, std::move(extensions));
        return goods;
    }
    template <class T>
    requires std::is_base_of_v<GoodsData, T>
    static std::shared_ptr<T> Create(std::int32_t id, std::int64_t amount) {
        return Create<T>(GoodsData::DEFAULT_UID, id, amount);
    }

    // A placeholder with every field at its initial value, filled later.
    template <class T = GoodsData>
    requires std::is_base_of_v<GoodsData, T>
    static std::shared_ptr<T> Empty() { return std::make_shared<T>(); }

    // The empty object of the class that serves `kind` for `id`, not yet filled.
    static GoodsPtr MakeEmptyOfKind(std::int32_t kind, std::int32_t id);
    // The empty object of the item class of an item row's type (ItemData for most).
    static GoodsPtr MakeItemOfType(std::int32_t itemType);

private:
    template <class T>
    static std::shared_ptr<T> MakeEmpty(std::int32_t id);
};

// Every class is made as itself but the item family's root, whose class follows the row. A
// class derived from the root inherits MakeForId, so the root is named, not detected: casting the
// row's class to a derived one it is not would be undefined.
template <class T>
std::shared_ptr<T> GoodsFactory::MakeEmpty(std::int32_t id) {
    if constexpr (requires { typename T::FactoryFamily; }) {
        if constexpr (std::is_same_v<T, typename T::FactoryFamily>) {
            return std::static_pointer_cast<T>(T::MakeForId(id));
        }
    }
    (void)id;
    return std::make_shared<T>();
}

// An item type with a class of its own.
struct ItemKind {
    std::int32_t itemType;
    GoodsPtr (*make)();
};

// The table of kinds with their classes, and of item types with theirs.
std::span<const GoodsKind> GoodsKinds();
std::span<const ItemKind> ItemKinds();

}  // namespace kestrow::data
