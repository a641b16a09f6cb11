/*
 * Sets up what the arsenal's screen tests share: constructing a ScreensFixture loads the tables,
 * registers both proxies with the facade and installs one in-memory inventory under both item
 * interfaces. A test then puts items into the inventory, hands guns built by GunOf to the gun
 * proxy, and reads what the screens made of them. The level and power rows are not loaded by the
 * constructor, so a test that needs them calls their loaders itself. Toasts are collected in the
 * fixture, which must therefore outlive the callbacks it hands out.
 */
#pragma once
// The arsenal's screens over the arsenal's small tables: the gun and profession proxies registered
// (no gateway), a stand-in item inventory and a toast recorder.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/goods/GoodsFactory.h"
#include "data/goods/InventoryServices.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunPartData.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/arsenal/ScreenToast.h"
#include "tests/hall/arsenal/ArsenalTables.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::hall::testing {

// One map answers both interfaces, so an item put once is seen through either. The map is ordered,
// so lists come out by ascending id. They hold borrowed pointers, which last only while the item
// has an owner.
struct FakeInventory final : data::IItemInventory, data::IArsenalItems {
    std::map<std::int32_t, std::shared_ptr<data::ItemData>> items;

    // Putting an id again replaces the earlier item. The returned reference is to the stored item
    // itself, so a test can go on changing it afterwards.
    data::ItemData& Put(std::int32_t id, std::int64_t amount) {
        auto item = data::GoodsFactory::Create<data::ItemData>(id, amount);
        items[id] = item;
        return *item;
    }
    Items Of(data::ItemType type, bool ownedOnly) const {
        Items list;
        for (const auto& [id, item] : items) {
            if (item->type() == type && (!ownedOnly || item->amount() > 0)) {
                list->push_back(item.get());
            }
        }
        return list;
    }
    // Items with amount 0 are listed here too, unlike in the two Own lists, which need an amount
    // above 0.
    Items GunExpItems() const override { return Of(data::ItemType::GunExp, false); }
    Items OwnMaterialItems() const override {
        Items list;
        for (const auto& [id, item] : items) {
            const auto type = item->type();
            if (item->amount() > 0 &&
                (type == data::ItemType::Core || type == data::ItemType::Steel ||
                 type == data::ItemType::Transistor || type == data::ItemType::GunExp)) {
                list->push_back(item.get());
            }
        }
        return list;
    }
    Items OwnSundryItems() const override { return Of(data::ItemType::Consumable, true); }
    Fragments AllFragments() const override {
        Fragments list;
        for (const auto& [id, item] : items) {
            // Fragments are told by their class, not by their item type; for other items the cast
            // gives null and they are skipped.
            if (auto* fragment = dynamic_cast<data::GunPartFragmentData*>(item.get())) {
                list->push_back(fragment);
            }
        }
        return list;
    }
    Fragments ComposedFragments() const override {
        Fragments list;
        for (data::GunPartFragmentData* fragment : AllFragments()) {
            if (fragment->isComposed()) {
                list->push_back(fragment);
            }
        }
        return list;
    }
    data::ItemData* FindItem(std::int32_t id) const override {
        const auto it = items.find(id);
        return it != items.end() ? it->second.get() : nullptr;
    }
    // The caller becomes a co-owner, so the item outlives its replacement in the map; the pointer
    // from FindItem does not ensure that.
    std::shared_ptr<data::ItemData> ShareItem(std::int32_t id) const override {
        const auto it = items.find(id);
        return it != items.end() ? it->second : nullptr;
    }
    std::vector<data::GunExpCard> GetGunExpCards() const override {
        std::vector<data::GunExpCard> cards;
        // Since GunExpItems keeps items at amount 0, a card can have amount 0 as well.
        for (const data::ItemData* item : GunExpItems()) {
            cards.push_back({item->value(), item->amount()});
        }
        return cards;
    }
    // An unknown id and an item held at 0 both give 0.
    std::int64_t GetItemAmount(std::int32_t id) const override {
        const data::ItemData* item = FindItem(id);
        return item != nullptr ? item->amount() : 0;
    }
};

// The gun id is fixed at 1, the gun that LoadPowerRows describes; guns built here differ only by
// the four arguments.
inline message::GunInfo GunOf(std::int64_t uid, std::int32_t level, std::int32_t exp = 0,
                              std::int32_t promote = 1) {
    message::GunInfo info;
    info.set_uniqueid(uid);
    info.set_gunid(1);
    info.set_gunlevel(level);
    info.set_gunpromotelevel(promote);
    info.set_exp(exp);
    info.set_gunpartslotnum(2);
    return info;
}

// Gun 1's level rows: `perStage` levels a stage over `stages` stages, each needing `upgradeExp`.
inline void LoadGunLevels(int upgradeExp, int perStage, int stages) {
    std::string rows;
    for (int lv = 1; lv <= perStage * stages; ++lv) {
        // With perStage 5 and stages 2 the rows are levels 1 to 10 with ids 101 to 110; level 5
        // falls in stage (5 - 1) / 5 + 1 = 1 and level 6 in stage 2. The comma goes before each
        // row but the first.
        rows += (lv > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(100 + lv) +
                R"(, "gunLevelGroupId": 7, "gunLevel": )" + std::to_string(lv) + R"(, "displayLevel": )" +
                std::to_string(lv) + R"(, "gunStage": )" + std::to_string((lv - 1) / perStage + 1) +
                R"(, "carryingLevel": 1, "upgradeExp": )" + std::to_string(upgradeExp) + R"(, "attack": 10})";
    }
    // The rows use level group 7, the group gun 1's row names in LoadPowerRows; the two must stay
    // equal for the gun to find its levels.
    DataFixture::Load<config::TableGunLevel>(cols::kTableGunLevel, rows);
}

// Formula constants and gun 1's row such that a gun's power is its attack (fire rate 1).
inline void LoadPowerRows() {
    DataFixture::Load<config::TableConst>(R"(["id:int", "key:string", "type:string", "value:string"])", R"(
        [135, "gunStageUpgradeNum", "int[]", "2"], [1004, "", "float", "1"], [1007, "", "float", "1"],
        [1008, "", "float", "1"], [1013, "", "float", "1"], [1014, "", "float", "1"],
        [1019, "", "float", "1"], [1020, "", "float", "1"], [1022, "", "float", "1"])");
    DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"(
        {"id": 1, "gunTypeID": 1, "gunLevelGroupId": 7, "forProfessionAsPrimary": [1, 2],
         "forProfessionAsSecond": [1, 2], "fireRate": 1, "oneShotBulletNumber": 1, "gunPowerRatio": 1})");
}

struct ToastRecord {
    std::string key;
    bool failure = false;
};

// Keep a single instance per test, since the proxies and inventories it sets are reached through
// global access points.
class ScreensFixture {
public:
    ScreensFixture() {
        LoadArsenalTables();
        facade().RegisterProxy<GunProxy>(std::make_shared<GunProxy>());
        facade().RegisterProxy<ProfessionProxy>(std::make_shared<ProfessionProxy>());
        data::SetItemInventory(inventory);
        data::SetArsenalItems(inventory);
    }

    static framework::GameFacade& facade() { return *framework::GameFacade::instance(); }
    // Looked up at each call, so a proxy registered again during a test is the one returned.
    GunProxy& guns() { return *facade().GetProxy<GunProxy>(); }
    ProfessionProxy& professions() { return *facade().GetProxy<ProfessionProxy>(); }
    ScreenToast Recorder() {
        // The key is copied into a string because a string_view owns nothing; the format arguments
        // are not recorded.
        return [this](std::string_view key, bool failure, std::span<const framework::FormatArg>) {
            toasts.push_back({std::string(key), failure});
        };
    }
    std::vector<std::string> ToastKeys() const {
        std::vector<std::string> keys;
        for (const ToastRecord& t : toasts) {
            keys.push_back(t.key);
        }
        return keys;
    }

    // Members are built in this order and destroyed in reverse, so the table data is there before
    // the registry scope and goes last.
    DataFixture data;
    kestrow::testing::RegistryScope registry;
    std::shared_ptr<FakeInventory> inventory = std::make_shared<FakeInventory>();
    std::vector<ToastRecord> toasts;
};

}  // namespace kestrow::hall::testing
