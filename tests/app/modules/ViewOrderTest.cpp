// Where a hall view goes among its layer's objects as it opens: a pop-up (the top bar is one) in
// front of everything open there, a screen of the navigation stack in front of the other screens
// but behind the pop-ups open over them; a battle HUD module keeps the place it was made in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/TaskExtends.h"
#include "app/modules/View.h"
#include "engine/GameObject.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "framework/ui/StackMediator.h"
#include "tests/app/modules/ModuleFixture.h"

namespace kestrow::app {
namespace {

class OrderedPanelView final : public engine::Cloneable<OrderedPanelView, View> {};

class OrderedPopup final : public framework::UIMediator<OrderedPanelView> {
public:
    explicit OrderedPopup(OrderedPanelView* view) : UIMediator(view) {}
};

// Opened and closed as the stack does it (each close turns the stack back on), without a stack
// controller.
class OrderedScreen final : public framework::StackMediator<OrderedPanelView> {
public:
    explicit OrderedScreen(OrderedPanelView* view) : StackMediator(view) {}
    void Open(const framework::Body& data) override {
        enableUIStack = false;
        StackMediator::Open(data);
    }
    void Close() override {
        enableUIStack = false;
        StackMediator::Close();
    }
};

// A module of the hall (type 0) or of the battle HUD (type 1) at `index` of its creation order.
std::string OrderedEntry(const std::string& id, const std::string& mediator, int type, int index) {
    const std::string order = type == 0 ? R"("indexHall": )" : R"("indexHUD": )";
    return R"({"viewType": "OrderedPanelView", "moduleType": ")" + mediator + R"(", "eModule": ")" + id +
           R"(", "path": "Hall/OrderedPanelView", "type": )" + std::to_string(type) + ", " + order +
           std::to_string(index) + "}";
}

class ViewOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.harness.engine().templateTypes().Add<OrderedPanelView>("OrderedPanelView");
        fx.classes.AddView<OrderedPanelView>("OrderedPanelView");
        fx.classes.AddMediator<OrderedPopup, OrderedPanelView>("OrderedPopup");
        fx.classes.AddMediator<OrderedScreen, OrderedPanelView>("OrderedScreen");
        fx.WriteView("UI/Prefabs/Hall/OrderedPanelView", "OrderedPanelView", "OrderedPanelView");
        const std::vector<std::string> entries = {
            OrderedEntry("Home", "OrderedScreen", 0, 0),    OrderedEntry("Shop", "OrderedScreen", 0, 1),
            OrderedEntry("Option", "OrderedPopup", 0, 2),   OrderedEntry("Navigation", "OrderedPopup", 0, 3),
            OrderedEntry("TopPanel", "OrderedPopup", 1, 0),
        };
        std::string file = R"({"moduleInfoList": [)";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            file += (i ? "," : "") + entries[i];
        }
        fx.WriteFile("Preload/ModuleInfo.json", file + "]}");
        ModuleInfoProxy& catalogue = fx.Start();
        ASSERT_TRUE(fx.Run(catalogue.InitLuaModuleInfo()));
        // Made in this order, each last under the layer.
        for (const char* id : {"TopPanel", "Option", "Navigation", "Shop", "Home"}) {
            ASSERT_TRUE(fx.Run(TaskExtends::RegisterModule(fx.facade->context(), 0, id,
                                                           engine::Handle<engine::Transform>(&layer))));
        }
    }

    framework::MediatorBase& Module(const std::string& id) {
        return *dynamic_cast<framework::MediatorBase*>(fx.facade->GetController(id));
    }
    // The layer's open views, back to front.
    std::vector<std::string> Drawn() {
        std::vector<std::string> drawn;
        for (const engine::Transform* child : layer.children()) {
            const auto* view = child->gameObject().GetComponent<framework::ViewBase>();
            if (view != nullptr && child->gameObject().activeSelf()) {
                drawn.push_back(view->owner()->ID());
            }
        }
        return drawn;
    }

    testing::ModuleFixture fx;
    engine::Transform& layer = engine::GameObject::Create("Layer0").transform();
};

TEST_F(ViewOrderTest, PopUpsComeInFrontAndAScreenComesInFrontOfTheScreensOnly) {
    using Drawing = std::vector<std::string>;
    Module("Navigation").Open();
    Module("Home").Open();
    EXPECT_EQ(Drawn(), (Drawing{"Home", "Navigation"}));  // the bar stays over the screen
    Module("Option").Open();
    EXPECT_EQ(Drawn(), (Drawing{"Home", "Navigation", "Option"}));
    // A screen opened under an open pop-up goes in front of the screen it replaces, behind it.
    Module("Home").Close();
    Module("Shop").Open();
    EXPECT_EQ(Drawn(), (Drawing{"Shop", "Navigation", "Option"}));
    Module("Home").Open();
    EXPECT_EQ(Drawn(), (Drawing{"Shop", "Home", "Navigation", "Option"}));
    // A pop-up opened again comes in front once more.
    Module("Navigation").Close();
    Module("Navigation").Open();
    EXPECT_EQ(Drawn(), (Drawing{"Shop", "Home", "Option", "Navigation"}));
}

TEST_F(ViewOrderTest, AHudModuleKeepsThePlaceItWasMadeIn) {
    Module("Option").Open();
    Module("TopPanel").Open();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"TopPanel", "Option"}));
}

}  // namespace
}  // namespace kestrow::app
