#pragma once

#include <cstdint>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

// What the item store holds, read by item goods for their owned amount; the hall's item proxy
// implements it and sets itself in the registry while it is registered.
class IItemStore {
public:
    // The amount of the store's object for item `id`, 0 when it has none.
    virtual std::int64_t GetItemAmount(std::int32_t id) const = 0;

protected:
    ~IItemStore() = default;
};

inline const IItemStore* ItemStore() {
    return app::FindFace<const IItemStore>();
}
inline void SetItemStore(std::weak_ptr<const IItemStore> store) {
    app::SetFace<const IItemStore>(std::move(store));
}

}  // namespace kestrow::data
