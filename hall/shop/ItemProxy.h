#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "GameServerInfos.pb.h"
#include "SyncInfo.pb.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/goods/GoodsServices.h"
#include "data/goods/InventoryServices.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunPartData.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/pool/ListPool.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

class MainPlayerProxy;

// The hall's item inventory: one item per item row, whether owned or not, with the count the
// server's records last gave (gains and costs of the own account change counts in place). It
// sends nothing; it is what the data model reads item amounts through while it is registered.
class ItemProxy : public HallFeatureProxy,
                  public data::IItemStore,
                  public data::IItemHolder,
                  public data::IArsenalItems,
                  public data::IItemInventory {
public:
    using Items = framework::OrderedSlotMap<std::int32_t, std::shared_ptr<data::ItemData>>;
    using ItemList = framework::PooledList<data::ItemData*>;
    using FragmentList = framework::PooledList<data::GunPartFragmentData*>;

    ItemProxy();
    ~ItemProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)

    // One item per item row in row order, each at count 0.
    void InitData();
    // Each record in order replaces its item's count; an id without an item gets a new one.
    void UpdateData(const google::protobuf::RepeatedPtrField<message::ItemInfo>& infos);

    // The item of that id, or null.
    data::ItemData* GetData(std::int32_t id) const;
    // The items in their order (rows first, then items made for unknown ids).
    const Items& GetAll() const;
    // Every item of that type, whatever its count.
    ItemList GetAll(data::ItemType type) const;
    ItemList ownList() const;
    ItemList gunExpList() const;
    // The owned cores, steel, transistors and gun exp cards.
    ItemList ownMaterialList() const;
    // The owned consumables.
    ItemList ownSundryList() const;
    // Every fragment item, whatever its count.
    std::vector<data::GunPartFragmentData*> gunPartFragments() const;
    // The fragments whose part the player owns; of those, the ones of a part type, or the ones
    // with extra fragments.
    FragmentList GetComposedFragments() const;
    FragmentList GetComposedFragments(std::int32_t typeID) const;
    FragmentList GetExtraFragments() const;

    // The faces the data model reads.
    std::int64_t GetItemAmount(std::int32_t id) const override;
    data::ItemData* GetItemData(std::int32_t id) override;
    std::vector<data::GunExpCard> GetGunExpCards() const override;
    ItemList GunExpItems() const override;
    ItemList OwnMaterialItems() const override;
    ItemList OwnSundryItems() const override;
    FragmentList AllFragments() const override;
    FragmentList ComposedFragments() const override;
    data::ItemData* FindItem(std::int32_t id) const override;
    std::shared_ptr<data::ItemData> ShareItem(std::int32_t id) const override;

    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotItems(const message::SyncInfoReply& reply);
    // Takes the developer command reply's item records.
    void ConnectCheat(MainPlayerProxy& account);

private:
    void SetData(const message::ItemInfo& info);
    template <class Keep>
    ItemList Collect(Keep keep) const;
    template <class Keep>
    FragmentList CollectFragments(Keep keep) const;

    Items m_dataDict;
};

}  // namespace kestrow::hall
