// The module catalogue: code-declared modules, the catalogue file and the script id list merged
// into entries and the hall and HUD creation orders; bad catalogue text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules/ModuleCatalogueFile.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/Modules.h"
#include "tests/app/modules/ModuleFixture.h"

namespace kestrow::app {
namespace {

using Order = std::vector<std::string>;

// Builds the JSON text of one catalogue entry that names ShopView and ShopMediator. The id goes in
// unescaped, both as eModule and in the path, so Entry("Shop", ...) has path Hall/Shop. `extra` is
// spliced in right after the layer number, so it has to start with its own comma, as the isLUA
// entry below does.
std::string Entry(const std::string& id, int type, int indexHall, int indexHUD, int layer = 0,
                  const std::string& extra = "") {
    return R"({"viewType": "ShopView", "moduleType": "ShopMediator", "eModule": ")" + id +
           R"(", "path": "Hall/)" + id + R"(", "type": )" + std::to_string(type) + R"(, "indexHall": )" +
           std::to_string(indexHall) + R"(, "indexHUD": )" + std::to_string(indexHUD) + R"(, "layer": )" +
           std::to_string(layer) + extra + "}";
}

// The count includes the empty id at the front, so 119 means 118 named ids. A new id changes the
// count, and one put at either end also breaks the position checks.
TEST(ModulesTest, EveryIdEqualsItsFieldAndNoneComesFirst) {
    EXPECT_EQ(Modules::kAll.size(), 119u);
    EXPECT_EQ(Modules::kAll.front(), "");
    EXPECT_EQ(Modules::kAll[1], "LookupReward");
    EXPECT_EQ(Modules::kAll.back(), "Lua");
    EXPECT_EQ(Modules::Shop, "Shop");
}

TEST(ModuleCatalogueTest, EntriesAndCreationOrdersMergeAllThreeSources) {
    testing::ModuleFixture fx;
    // The list mixes an id the code lacks, one it already has and a number. Neither the duplicate
    // nor the number may stop the catalogue from becoming ready.
    fx.WriteFile("LuaScript/UI/EModule.json", R"({"list": ["ExtraScreen", "Shop", 7]})");
    const std::string entries[] = {
        Entry("Shop", 0, 0, -1),                          // hall only
        Entry("Mail", 2, 3, 0),                           // both orders; hall index 3 leaves holes at 1 and 2
        Entry("Aim", 1, 5, 2),                            // HUD only: its hall index is not read
        Entry("Option", 0, 0, -1, 1),                     // layer 1: after every layer-0 hall module
        Entry("ExtraScreen", 0, 1, -1),                   // an id of the script id list
        Entry("Account", 0, 2, -1),                       // replaces the code-declared logic module
        Entry("Gun", 0, 6, -1, 0, R"(, "isLUA": true)"),  // script-driven: the Lua classes
        Entry("NotAnId", 0, 7, -1),                       // unknown id
        R"({"viewType": "Nope", "moduleType": "ShopMediator", "eModule": "Team", "type": 0, "indexHall": 8})",
        R"({"eModule": "Friends", "type": "0"})",  // wrong type
        Entry("Storage", 0, 9, -1, -1),            // unknown layer
        R"("not an object")",
    };
    std::string file = R"({"moduleInfoList": [)";
    for (const auto& e : entries) {
        // The last element is recognised by address, so `e` must stay a reference into the array;
        // a copy would never match and would leave a trailing comma.
        file += e + (&e == &entries[std::size(entries) - 1] ? "" : ",");
    }
    fx.WriteFile("Preload/ModuleInfo.json", file + "]}");
    ModuleInfoProxy& catalogue = fx.Start();
    ASSERT_NE(catalogue.GetModuleInfo("Account"), nullptr);
    // Checked before the catalogue file is read, because the file's Account entry later replaces
    // this module's type.
    EXPECT_FALSE(catalogue.GetModuleInfo("Account")->moduleType->needsView);  // declared in code

    ASSERT_TRUE(fx.Run(catalogue.InitLuaModuleInfo()));
    ASSERT_TRUE(catalogue.IsReady());
    ASSERT_TRUE(catalogue.createOrderInfo().has_value());
    // Element 0 is the hall order. Layer 0 fills slots 0 to 3 and 6, and slots 4 and 5 stay empty
    // because Aim's hall index of 5 does not count. The rejected entries at 7, 8 and 9 add no
    // slots, so the layer ends at Gun. Option has index 0 in layer 1 and is appended after it.
    EXPECT_EQ((*catalogue.createOrderInfo())[0],
              (Order{"Shop", "ExtraScreen", "Account", "Mail", "", "", "Gun", "Option"}));
    // Element 1 is the HUD order: Mail at 0, Aim at 2 and an empty id holding slot 1.
    EXPECT_EQ((*catalogue.createOrderInfo())[1], (Order{"Mail", "", "Aim"}));

    const auto* shop = catalogue.GetModuleInfo("Shop");
    ASSERT_NE(shop, nullptr);
    // The entry's path is Hall/Shop; the catalogue puts UI/Prefabs/ in front.
    EXPECT_EQ(shop->viewPath, "UI/Prefabs/Hall/Shop");
    EXPECT_EQ(shop->viewType->name, "ShopView");
    EXPECT_EQ(catalogue.GetModuleInfo("Account")->moduleType->name, "ShopMediator");
    EXPECT_EQ(catalogue.GetModuleInfo("Option")->layer, 1);
    ASSERT_NE(catalogue.GetModuleInfo("Gun"), nullptr);
    // Gun's entry names ShopView and ShopMediator like the others, so these names show that isLUA
    // overrides both.
    EXPECT_EQ(catalogue.GetModuleInfo("Gun")->viewType->name, "LuaView");
    EXPECT_EQ(catalogue.GetModuleInfo("Gun")->moduleType->name, "LuaMediator");
    for (const char* skipped : {"NotAnId", "Team", "Friends", "Storage"}) {
        EXPECT_EQ(catalogue.GetModuleInfo(skipped), nullptr) << skipped;
    }

    // Ids: the code ids and the script list's, nothing else.
    EXPECT_EQ(catalogue.GetModuleID("ExtraScreen"), "ExtraScreen");
    EXPECT_EQ(catalogue.GetModuleID("Shop"), "Shop");
    EXPECT_EQ(catalogue.GetModuleID(""), "");
    // An unknown id gives the same empty string as the empty id, so callers cannot tell the two
    // apart.
    EXPECT_EQ(catalogue.GetModuleID("NotAnId"), "");
}

TEST(ModuleCatalogueTest, TheLaterOfTwoEntriesWinsAndBothPlacesHoldTheId) {
    testing::ModuleFixture fx;
    fx.WriteFile(
        "Preload/ModuleInfo.json",
        R"({"moduleInfoList": [)" + Entry("Shop", 0, 0, -1) + "," +
            R"({"viewType": "OtherView", "moduleType": "ShopMediator", "eModule": "Shop", "path": "Shop2", "indexHall": 1}]})");
    ModuleInfoProxy& catalogue = fx.Start();
    ASSERT_TRUE(fx.Run(catalogue.InitLuaModuleInfo()));
    // The second entry has no type or layer, yet it lands in hall slot 1, so the defaults put it
    // in layer 0 of the hall. The info is stored once per id and overwritten, while the order
    // keeps a slot for each entry.
    EXPECT_EQ((*catalogue.createOrderInfo())[0], (Order{"Shop", "Shop"}));
    EXPECT_EQ(catalogue.GetModuleInfo("Shop")->viewPath, "UI/Prefabs/Shop2");
    EXPECT_EQ(catalogue.GetModuleInfo("Shop")->viewType->name, "OtherView");
}

// Whatever the text, the catalogue becomes ready with the code-declared modules.
TEST(ModuleCatalogueTest, BadCatalogueTextLeavesTheCodeModules) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        // Whether createOrderInfo() holds a value afterwards. Only the missing file leaves it
        // unset; text that cannot be used still sets it.
        bool ordersRead;
    };
    const Case cases[] = {
        {"missing", nullptr, false},
        {"not JSON", "{\"moduleInfoList\": [", true},
        {"wrong shape", R"({"moduleInfoList": {"a": 1}})", true},
        {"a list of numbers", R"({"moduleInfoList": [1, 2]})", true},
        {"an array", "[]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since the fixture creates the GameFacade instance and destroys
        // it again, which keeps one case's files and modules out of the next.
        testing::ModuleFixture fx;
        if (c.text != nullptr) {
            fx.WriteFile("Preload/ModuleInfo.json", c.text);
        }
        ModuleInfoProxy& catalogue = fx.Start();
        ASSERT_TRUE(fx.Run(catalogue.InitLuaModuleInfo()));
        EXPECT_TRUE(catalogue.IsReady());
        EXPECT_EQ(catalogue.ModuleCount(), 1u);  // the logic module the class table holds
        EXPECT_EQ(catalogue.createOrderInfo().has_value(), c.ordersRead);
        // Creating modules must also end when there are no orders at all, or loading would hang on
        // a missing file.
        EXPECT_TRUE(fx.Run(catalogue.WaitForCreateModule("LOADING_UI", 0.5f, 0.9f, 0, nullptr)));
        EXPECT_EQ(fx.facade->GetControllerHandle("Shop").lock(), nullptr);
    }
}

TEST(ModuleCatalogueFileTest, TypeDecidesTheOrders) {
    struct Case {
        int type;
        bool hall, hud;
    };
    // 0 is hall, 1 is HUD and 2 is both; values outside that range, such as 3 and -1, belong to
    // neither order.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true},
                          Case{3, false, false}, Case{-1, false, false}}) {
        ModuleInfoFileItem item;
        item.type = c.type;
        EXPECT_EQ(item.isHall(), c.hall) << c.type;
        EXPECT_EQ(item.isHUD(), c.hud) << c.type;
    }
}

}  // namespace
}  // namespace kestrow::app
