#pragma once
// The item inventory's lists as the arsenal's screens read them: the hall's item proxy implements
// this and sets itself in the registry while it is registered. The lists are pooled, so a warm
// redraw allocates nothing; their items belong to the inventory and are valid within the call.

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"
#include "framework/pool/ListPool.h"

namespace kestrow::data {

class ItemData;
class GunPartFragmentData;

class IItemInventory {
public:
    using Items = framework::PooledList<ItemData*>;
    using Fragments = framework::PooledList<GunPartFragmentData*>;

    // Every gun exp card, owned or not, in the inventory's order.
    virtual Items GunExpItems() const = 0;
    // The owned materials and the owned battle consumables.
    virtual Items OwnMaterialItems() const = 0;
    virtual Items OwnSundryItems() const = 0;
    // Every fragment, and the fragments whose part the player owns.
    virtual Fragments AllFragments() const = 0;
    virtual Fragments ComposedFragments() const = 0;
    // The inventory's item of that id, or null.
    virtual ItemData* FindItem(std::int32_t id) const = 0;
    // The same item shared, for widgets that keep what they show.
    virtual std::shared_ptr<ItemData> ShareItem(std::int32_t id) const = 0;

protected:
    ~IItemInventory() = default;
};

inline const IItemInventory* ItemInventory() {
    return app::FindFace<const IItemInventory>();
}
inline void SetItemInventory(std::weak_ptr<const IItemInventory> inventory) {
    app::SetFace<const IItemInventory>(std::move(inventory));
}

}  // namespace kestrow::data
