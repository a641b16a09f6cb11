// Every hall screen of the build as a player sees it: the whole client on the sample content logs
// in at the loopback hall server, and each module of the catalogue's hall order is opened by its id
// over home, drawn from the client's own template with the snapshot's data and closed again. With
// KESTROW_SNAPSHOT_DIR set each is written there as "<module id>.png", for people to look at.
//
// Each picture is checked for what a player would notice at once: a drawn text that is a raw text
// key, a text that does not fit its box, an active control outside the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "SyncInfo.pb.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/text/GameText.h"
#include "app/ui/GameSceneManager.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"
#include "framework/ui/StackProxy.h"
#include "hall/arsenal/ChipsStorageModule.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/GunPartOpenData.h"
#include "hall/arsenal/SundryModule.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

using engine::ui::RectTransform;

// A text key as the catalogue writes them: capitals and digits in words joined by underscores.
bool LooksLikeRawKey(const std::string& text) {
    static const std::regex key("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
    return std::regex_match(text, key);
}

struct WorldBox {
    float xMin, yMin, xMax, yMax;
};

WorldBox BoxOf(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    WorldBox box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
        box.xMin = std::min(box.xMin, c.x);
        box.yMin = std::min(box.yMin, c.y);
        box.xMax = std::max(box.xMax, c.x);
        box.yMax = std::max(box.yMax, c.y);
    }
    return box;
}

bool Inside(const WorldBox& inner, const WorldBox& outer) {
    constexpr float kSlack = 0.5f;
    return inner.xMin >= outer.xMin - kSlack && inner.yMin >= outer.yMin - kSlack &&
           inner.xMax <= outer.xMax + kSlack && inner.yMax <= outer.yMax + kSlack;
}

// The part of `rect` its masks leave visible; nothing when they hide it whole (a list row scrolled
// out of view is not a control a player could reach).
std::optional<WorldBox> VisiblePart(const RectTransform& rect) {
    WorldBox box = BoxOf(rect);
    for (const engine::Transform* t = rect.transform().parent(); t != nullptr; t = t->parent()) {
        const engine::GameObject& go = t->gameObject();
        const bool clips = go.GetComponent<engine::ui::RectMask2D>() != nullptr ||
                           go.GetComponent<engine::ui::Mask>() != nullptr;
        const auto* clipRect = go.GetComponent<RectTransform>();
        if (!clips || clipRect == nullptr) {
            continue;
        }
        const WorldBox clip = BoxOf(*clipRect);
        box = {std::max(box.xMin, clip.xMin), std::max(box.yMin, clip.yMin), std::min(box.xMax, clip.xMax),
               std::min(box.yMax, clip.yMax)};
        if (box.xMin >= box.xMax || box.yMin >= box.yMax) {
            return std::nullopt;
        }
    }
    return box;
}

std::string PathOf(const engine::GameObject& object, const engine::GameObject& root) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t != nullptr && &t->gameObject() != &root;
         t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

// What a player would see wrong on the screen under `screen`, one line each.
std::vector<std::string> PictureFaults(const engine::GameObject& screen, const RectTransform& canvas) {
    std::vector<std::string> faults;
    const WorldBox canvasBox = BoxOf(canvas);
    for (engine::ui::Text* text : screen.GetComponentsInChildren<engine::ui::Text>()) {
        const auto* keyed = dynamic_cast<const app::GameText*>(text);
        if (text->enabled() && text->text().empty() && keyed != nullptr && !keyed->textKey().empty()) {
            faults.push_back(PathOf(text->gameObject(), screen) + " leaves its caption " + keyed->textKey() +
                             " unfilled");
        }
        if (!text->enabled() || text->text().empty()) {
            continue;
        }
        const std::string where = PathOf(text->gameObject(), screen);
        if (LooksLikeRawKey(text->text())) {
            faults.push_back(where + " shows the raw key " + text->text());
        }
        const engine::Rect box = text->rectTransform().rect();
        const bool wraps = text->horizontalOverflow() == engine::ui::HorizontalWrapMode::Wrap;
        if (!text->resizeTextForBestFit() && ((!wraps && text->preferredWidth() > box.width + 0.5f) ||
                                              text->preferredHeight() > box.height + 0.5f)) {
            faults.push_back(where + " does not fit its box: \"" + text->text() + "\"");
        }
    }
    for (engine::ui::Selectable* control : screen.GetComponentsInChildren<engine::ui::Selectable>()) {
        if (!control->IsActive() || !control->IsInteractable()) {
            continue;
        }
        const auto* rect = control->gameObject().GetComponent<RectTransform>();
        const std::optional<WorldBox> shown = rect != nullptr ? VisiblePart(*rect) : std::nullopt;
        if (shown && !Inside(*shown, canvasBox)) {
            faults.push_back(PathOf(control->gameObject(), screen) + " lies outside the canvas");
        }
    }
    return faults;
}

bool HasUnfilledCaption(const engine::GameObject& screen) {
    for (const engine::ui::Text* text : screen.GetComponentsInChildren<engine::ui::Text>()) {
        const auto* keyed = dynamic_cast<const app::GameText*>(text);
        if (text->enabled() && text->text().empty() && keyed != nullptr && !keyed->textKey().empty()) {
            return true;
        }
    }
    return false;
}

class ScreenGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                        .desktopDevice = true});
        ASSERT_TRUE(loopback.EnterHall([this] { return Top() == "Home"; }));
        loopback.Frames(5);
        // The pictures show the UI at the client's default screen size, as a player sees it.
        const app::Client::CurrentScope current(loopback.client());
        ASSERT_EQ(engine::Screen::width(), engine::ScreenInfo{}.width);
        ASSERT_EQ(engine::Screen::height(), engine::ScreenInfo{}.height);
    }

    framework::GameFacade& facade() { return loopback.registry(); }
    std::string Top() {
        auto* stack = facade().GetProxy<framework::StackProxy>();
        return stack != nullptr ? stack->GetTopModule() : std::string();
    }
    const engine::GameObject* ViewObject(const std::string& id) {
        auto* mediator = dynamic_cast<framework::MediatorBase*>(facade().GetController(id));
        const framework::ViewBase* view = mediator != nullptr ? mediator->viewComponent() : nullptr;
        return view != nullptr ? &view->gameObject() : nullptr;
    }

    // Opens the screen the way its callers do, with the data they hand it.
    void Open(const std::string& id) {
        const app::Client::CurrentScope current(loopback.client());
        const auto found = openers().find(id);
        if (found != openers().end()) {
            found->second(facade());
        } else {
            facade().ShowModule(id, {});
        }
    }

    using Opener = std::function<void(framework::GameFacade&)>;
    static const std::map<std::string, Opener>& openers() {
        static const std::map<std::string, Opener> table = {
            {"OpenChest", [](framework::GameFacade& f) { data::OpenChest::Show(f.context(), 1, Rewards()); }},
            {"RewardDialog",
             [](framework::GameFacade& f) { data::RewardDialog::ShowReward(f.context(), Rewards()); }},
            // The arsenal's screens show one gun, part, chip slot or hero: the snapshot's first.
            {"Gun",
             [](framework::GameFacade& f) {
                 f.ShowModule("Gun", GunModule::OpenData{.gunUID = FirstGun()});
             }},
            {"GunUpgrade", [](framework::GameFacade& f) { f.ShowModule("GunUpgrade", FirstGun()); }},
            {"GunStageUp", [](framework::GameFacade& f) { f.ShowModule("GunStageUp", FirstGun()); }},
            {"GunPart",
             [](framework::GameFacade& f) {
                 f.ShowModule("GunPart", GunPartOpenData{.gunUID = FirstGun()});
             }},
            {"GunPartUpgrade",
             [](framework::GameFacade& f) {
                 const message::GunInfo gun = GunWithPart();
                 f.ShowModule("GunPartUpgrade",
                              GunPartUpgradeOpenData{.gunUID = gun.uniqueid(), .gunPartUID = gun.parts(0)});
             }},
            {"ChipsStorage",
             [](framework::GameFacade& f) {
                 f.ShowModule("ChipsStorage",
                              data::ChipsStorageOpenData{.professionID = FirstHero(), .canInlay = true});
             }},
            {"Sundry",
             [](framework::GameFacade& f) {
                 f.ShowModule("Sundry",
                              SundryModule::OpenData{.contentType = SundryView::ContentType::Material});
             }},
            {"ProfessionNew", [](framework::GameFacade& f) { f.ShowModule("ProfessionNew", FirstHero()); }},
        };
        return table;
    }
    static message::SyncInfoReply Snapshot() { return kestrow::testing::HallTestServer::SnapshotFixture(); }
    static std::int64_t FirstGun() { return Snapshot().guninfo(0).uniqueid(); }
    static message::GunInfo GunWithPart() {
        const message::SyncInfoReply snapshot = Snapshot();
        for (const message::GunInfo& gun : snapshot.guninfo()) {
            if (gun.parts_size() > 0) {
                return gun;
            }
        }
        ADD_FAILURE() << "the snapshot has no gun with a part";
        message::GunInfo none;
        none.add_parts(0);
        return none;
    }
    static std::int32_t FirstHero() { return Snapshot().professioninfo(0).professionid(); }
    static data::GoodsDataCollection Rewards() {
        data::GoodsDataCollection goods;
        goods.Add(data::GoodsType::CURRENCY, 1, 500);
        goods.Add(data::GoodsType::CURRENCY, 2, 30);
        return goods;
    }

    kestrow::testing::LoopbackHallClient loopback;
};

TEST_F(ScreenGalleryTest, EveryScreenIsDrawnFromItsTemplateWithTheSnapshotAndShowsNoFault) {
    const auto& order = facade().GetProxy<app::ModuleInfoProxy>()->createOrderInfo();
    ASSERT_TRUE(order.has_value());
    const auto* scenes = facade().GetManager<app::GameSceneManager>();
    ASSERT_NE(scenes, nullptr);
    const engine::GameObject* root = scenes->UIRoot.Get();
    ASSERT_NE(root, nullptr);
    const auto* canvas = root->GetComponent<RectTransform>();
    ASSERT_NE(canvas, nullptr);

    int pictured = 0;
    for (const std::string& id : (*order)[0]) {
        if (id.empty() || id == "NONE") {
            continue;
        }
        SCOPED_TRACE(id);
        if (facade().GetController(id) == nullptr) {
            ADD_FAILURE() << "not registered: its template did not make its screen";
            continue;
        }
        const engine::GameObject* view = ViewObject(id);
        if (view == nullptr) {
            continue;  // a logic module: nothing to draw
        }
        if (id != "Home" && id != "Navigation") {
            Open(id);
        }
        // A screen that asks the server first shows its captions once the reply is in, however
        // many frames that takes; one that never fills them is a fault below.
        loopback.Frames(3);
        loopback.Until([&] { return !HasUnfilledCaption(*view); });
        EXPECT_TRUE(loopback.Shown(id)) << "the screen did not open";
        if (loopback.Shown(id)) {
            for (const std::string& fault : PictureFaults(*view, *canvas)) {
                ADD_FAILURE() << fault;
            }
            loopback.Picture(id);
            ++pictured;
        }
        if (id != "Home" && id != "Navigation") {
            const app::Client::CurrentScope current(loopback.client());
            facade().HideModule(id);
            loopback.Frames(3);
            EXPECT_FALSE(loopback.Shown(id)) << "the screen did not close";
        }
    }
    EXPECT_GT(pictured, 30);
}

}  // namespace
}  // namespace kestrow::hall
