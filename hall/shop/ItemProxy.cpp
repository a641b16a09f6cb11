/*
 * Holds one ItemData per row of the item table and keeps the counts in step with the server.
 * InitData fills the dictionary with counts of 0; records from the hall snapshot and from cheat
 * replies then pass through UpdateData to SetData, which changes the counts in place. The rest
 * reads: list queries filter the dictionary through Collect or CollectFragments, and lookups by id
 * go through GetData. OnInit registers the proxy under four interfaces and OnDestroy withdraws
 * those that are still its own.
 */
#include "hall/shop/ItemProxy.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "Common.pb.h"
#include "SyncInfo.pb.h"
#include "app/base/FaceSlot.h"
#include "app/login/HallSync.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/GoodsRows.h"
#include "data/goods/GoodsFactory.h"
#include "engine/Log.h"
#include "hall/shell/MainPlayerProxy.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

// What scripts may call on the item proxy; nothing else of it is reachable from a script.
KESTROW_SCRIPT_METHOD(ItemProxy, GetItemAmount);

namespace {

using data::ItemData;
using data::ItemType;

// The types that ownMaterialList shows; adding one here adds it to OwnMaterialItems as well. The
// order has no effect.
constexpr std::array kMaterialTypes = {ItemType::Core, ItemType::Steel, ItemType::Transistor,
                                       ItemType::GunExp};

bool IsMaterial(const ItemData& item) {
    return std::ranges::find(kMaterialTypes, item.type()) != kMaterialTypes.end();
}

}  // namespace

ItemProxy::ItemProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ItemProxy);
}

ItemProxy::~ItemProxy() = default;

void ItemProxy::OnInit() {
    KESTROW_PATCHABLE(ItemProxy, OnInit);
    HallFeatureProxy::OnInit();
    // Comes before the registrations, so that whoever finds the proxy through an interface meets a
    // filled dictionary.
    InitData();
    auto self = std::static_pointer_cast<ItemProxy>(shared_from_this());
    data::SetItemStore(std::static_pointer_cast<const data::IItemStore>(self));
    data::SetItemHolder(std::static_pointer_cast<data::IItemHolder>(self));
    data::SetArsenalItems(std::static_pointer_cast<const data::IArsenalItems>(self));
    data::SetItemInventory(std::static_pointer_cast<const data::IItemInventory>(self));
}

void ItemProxy::OnDestroy() {
    KESTROW_PATCHABLE(ItemProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    // Only our own faces: the proxy of the next login may already have set its own.
    if (app::FindFace<const data::IItemStore>() == static_cast<const data::IItemStore*>(this)) {
        data::SetItemStore({});
    }
    // Each interface is checked by itself, since one being replaced says nothing about the other
    // three.
    if (app::FindFace<data::IItemHolder>() == static_cast<data::IItemHolder*>(this)) {
        data::SetItemHolder({});
    }
    if (app::FindFace<const data::IArsenalItems>() == static_cast<const data::IArsenalItems*>(this)) {
        data::SetArsenalItems({});
    }
    if (app::FindFace<const data::IItemInventory>() == static_cast<const data::IItemInventory*>(this)) {
        data::SetItemInventory({});
    }
}

void ItemProxy::InitData() {
    KESTROW_PATCHABLE(ItemProxy, InitData);
    // Ends the dictionary's hold on its items: raw pointers from GetData or the lists must not be
    // kept across this call. A pointer from ShareItem keeps its object alive, but later records no
    // longer reach it.
    m_dataDict.Clear();
    // Without the table the dictionary starts empty and SetData adds items as their records
    // arrive.
    if (const auto* rows = config::TableItem::GetIntAll()) {
        m_dataDict.Reserve(rows->Count());
        for (const auto& [id, row] : *rows) {
            // A count of 0 means known but not owned, so an item can be looked up before the
            // player has any.
            m_dataDict.Set(id, data::GoodsFactory::Create<ItemData>(data::GoodsData::DEFAULT_UID, id, 0));
        }
    }
}

void ItemProxy::UpdateData(const google::protobuf::RepeatedPtrField<message::ItemInfo>& infos) {
    KESTROW_PATCHABLE(ItemProxy, UpdateData, infos);
    // Items that are not named in the records keep their counts. If an id comes twice, the last
    // valid record wins: 5 then 3 gives 3, while 5 then -1 stays 5.
    for (const message::ItemInfo& info : infos) {
        SetData(info);
    }
}

void ItemProxy::SetData(const message::ItemInfo& info) {
    // A count below 0 is the server's mistake: the count held stays.
    if (info.itemnum() < 0) {
        engine::LogWarning(
            fmt::format("Items: a record of item {} with count {} ignored", info.itemid(), info.itemnum()));
        return;
    }
    // Changes the existing object instead of replacing it, so pointers already handed out see the
    // new count. A count of 0 keeps the entry.
    if (auto* item = m_dataDict.Find(info.itemid())) {
        (*item)->amount(info.itemnum());
        return;
    }
    // An id that the table did not supply gets its entry here, with the count from the record.
    m_dataDict.Set(info.itemid(), data::GoodsFactory::Create<ItemData>(data::GoodsData::DEFAULT_UID,
                                                                       info.itemid(), info.itemnum()));
}

ItemData* ItemProxy::GetData(std::int32_t id) const {
    KESTROW_PATCHABLE(ItemProxy, GetData, id);
    const auto* item = m_dataDict.Find(id);
    // Null for an unknown id. The dictionary keeps ownership, and the caller can change the item
    // although this method is const.
    return item != nullptr ? item->get() : nullptr;
}

const ItemProxy::Items& ItemProxy::GetAll() const {
    KESTROW_PATCHABLE_OVERLOAD(
        ItemProxy, static_cast<const Items& (ItemProxy::*)() const>(&ItemProxy::GetAll), "GetAll");
    // The live dictionary and not a copy: it includes items with a count of 0 and changes with
    // later records.
    return m_dataDict;
}

// Gathers the entries that pass the test, in the dictionary's own order. The list holds plain
// pointers, so it is for use at once and not for keeping past InitData.
template <class Keep>
ItemProxy::ItemList ItemProxy::Collect(Keep keep) const {
    ItemList list;
    for (const auto& [id, item] : m_dataDict) {
        if (keep(*item)) {
            list->push_back(item.get());
        }
    }
    return list;
}

template <class Keep>
ItemProxy::FragmentList ItemProxy::CollectFragments(Keep keep) const {
    FragmentList list;
    for (const auto& [id, item] : m_dataDict) {
        // The cheap type test spares the other items the dynamic_cast, and the null test below it
        // skips an item that has the type but not the class.
        if (item->type() != ItemType::GunPartFragment) {
            continue;
        }
        auto* fragment = dynamic_cast<data::GunPartFragmentData*>(item.get());
        if (fragment != nullptr && keep(*fragment)) {
            list->push_back(fragment);
        }
    }
    return list;
}

ItemProxy::ItemList ItemProxy::GetAll(ItemType type) const {
    // Two overloads share the name GetAll, so the cast picks one of them and the patch point gets
    // a distinct name of its own.
    KESTROW_PATCHABLE_OVERLOAD(ItemProxy,
                               static_cast<ItemList (ItemProxy::*)(ItemType) const>(&ItemProxy::GetAll),
                               "GetAllOfType", type);
    return Collect([type](const ItemData& item) { return item.type() == type; });
}

ItemProxy::ItemList ItemProxy::ownList() const {
    KESTROW_PATCHABLE(ItemProxy, ownList);
    return Collect([](const ItemData& item) { return item.amount() > 0; });
}

ItemProxy::ItemList ItemProxy::gunExpList() const {
    KESTROW_PATCHABLE(ItemProxy, gunExpList);
    // Not limited to owned items: cards with a count of 0 are in the list too, and so in
    // GetGunExpCards.
    return GetAll(ItemType::GunExp);
}

ItemProxy::ItemList ItemProxy::ownMaterialList() const {
    KESTROW_PATCHABLE(ItemProxy, ownMaterialList);
    return Collect([](const ItemData& item) { return item.amount() > 0 && IsMaterial(item); });
}

ItemProxy::ItemList ItemProxy::ownSundryList() const {
    KESTROW_PATCHABLE(ItemProxy, ownSundryList);
    return Collect(
        [](const ItemData& item) { return item.amount() > 0 && item.type() == ItemType::Consumable; });
}

std::vector<data::GunPartFragmentData*> ItemProxy::gunPartFragments() const {
    KESTROW_PATCHABLE(ItemProxy, gunPartFragments);
    FragmentList pooled = CollectFragments([](const data::GunPartFragmentData&) { return true; });
    // Copied into a plain vector, so the result does not depend on the local list that ends here.
    return {pooled.begin(), pooled.end()};
}

ItemProxy::FragmentList ItemProxy::GetComposedFragments() const {
    KESTROW_PATCHABLE_OVERLOAD(
        ItemProxy, static_cast<FragmentList (ItemProxy::*)() const>(&ItemProxy::GetComposedFragments),
        "GetComposedFragments");
    return CollectFragments([](const data::GunPartFragmentData& f) { return f.isComposed(); });
}

ItemProxy::FragmentList ItemProxy::GetComposedFragments(std::int32_t typeID) const {
    KESTROW_PATCHABLE_OVERLOAD(
        ItemProxy,
        static_cast<FragmentList (ItemProxy::*)(std::int32_t) const>(&ItemProxy::GetComposedFragments),
        "GetComposedFragmentsOfType", typeID);
    return CollectFragments([typeID](const data::GunPartFragmentData& f) {
        // The part's table row can be missing, so it is tested before its type is read; such a
        // fragment matches no type.
        return f.tableGunPart() && f.tableGunPart()->type == typeID && f.isComposed();
    });
}

ItemProxy::FragmentList ItemProxy::GetExtraFragments() const {
    KESTROW_PATCHABLE(ItemProxy, GetExtraFragments);
    // Narrower than GetComposedFragments: a composed fragment with nothing left over is skipped.
    return CollectFragments(
        [](const data::GunPartFragmentData& f) { return f.isComposed() && f.extraAmount() > 0; });
}

std::int64_t ItemProxy::GetItemAmount(std::int32_t id) const {
    KESTROW_PATCHABLE(ItemProxy, GetItemAmount, id);
    const ItemData* item = GetData(id);
    // Gives 0 both for an unknown id and for an item not owned; a caller that has to tell them
    // apart needs GetData.
    return item != nullptr ? item->amount() : 0;
}

ItemData* ItemProxy::GetItemData(std::int32_t id) {
    KESTROW_PATCHABLE(ItemProxy, GetItemData, id);
    return GetData(id);
}

std::vector<data::GunExpCard> ItemProxy::GetGunExpCards() const {
    KESTROW_PATCHABLE(ItemProxy, GetGunExpCards);
    std::vector<data::GunExpCard> cards;
    for (const ItemData* item : gunExpList()) {
        // Copies value and count, so the cards do not follow later records.
        cards.push_back({item->value(), item->amount()});
    }
    return cards;
}

ItemProxy::ItemList ItemProxy::GunExpItems() const {
    // Forwards, as the two methods after it do, so each filter is written once and both names give
    // the same list.
    KESTROW_PATCHABLE(ItemProxy, GunExpItems);
    return gunExpList();
}

ItemProxy::ItemList ItemProxy::OwnMaterialItems() const {
    KESTROW_PATCHABLE(ItemProxy, OwnMaterialItems);
    return ownMaterialList();
}

ItemProxy::ItemList ItemProxy::OwnSundryItems() const {
    KESTROW_PATCHABLE(ItemProxy, OwnSundryItems);
    return ownSundryList();
}

ItemProxy::FragmentList ItemProxy::AllFragments() const {
    KESTROW_PATCHABLE(ItemProxy, AllFragments);
    // The same fragments as gunPartFragments, without the copy into a vector.
    return CollectFragments([](const data::GunPartFragmentData&) { return true; });
}

ItemProxy::FragmentList ItemProxy::ComposedFragments() const {
    KESTROW_PATCHABLE(ItemProxy, ComposedFragments);
    return GetComposedFragments();
}

data::ItemData* ItemProxy::FindItem(std::int32_t id) const {
    KESTROW_PATCHABLE(ItemProxy, FindItem, id);
    return GetData(id);
}

std::shared_ptr<data::ItemData> ItemProxy::ShareItem(std::int32_t id) const {
    KESTROW_PATCHABLE(ItemProxy, ShareItem, id);
    const std::shared_ptr<data::ItemData>* item = m_dataDict.Find(id);
    // Shares ownership with the dictionary, which suits a caller that keeps the item for longer
    // than GetData's plain pointer allows.
    return item != nullptr ? *item : nullptr;
}

void ItemProxy::OnSnapshotItems(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(ItemProxy, OnSnapshotItems, reply);
    // The snapshot updates what is there and clears nothing: an item it does not name keeps its
    // count.
    UpdateData(reply.iteminfos());
}

void ItemProxy::ConnectCheat(MainPlayerProxy& account) {
    KESTROW_PATCHABLE(ItemProxy, ConnectCheat, account);
    account.SetCheatReceiver(MainPlayerProxy::CheatOwner::Items,
                             WhileAlive<ItemProxy>([](ItemProxy& self, const message::CheatReply& reply) {
                                 // A cheat reply carries the same kind of records as the snapshot
                                 // and takes the same path, so a negative count is ignored here
                                 // too.
                                 self.UpdateData(reply.iteminfos());
                             }));
}

}  // namespace kestrow::hall
