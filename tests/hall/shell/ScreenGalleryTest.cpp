// Every hall screen of the build as a player sees it: the whole client on the sample content logs
// in at the loopback hall server, and each module of the catalogue's hall order is opened by its id
// over home, drawn from the client's own template with the snapshot's data and closed again, once
// in each sample language. With KESTROW_SNAPSHOT_DIR set each is written there as "<module id>.png"
// ("<module id>-FR.png" in French), for people to look at.
//
// Each picture is checked for what a player would notice at once: a drawn text that is a raw text
// key or holds an unfilled placeholder, a text that does not fit its box, two texts drawn over
// each other, a text covered by what is drawn after it, something drawn outside the list cell it
// belongs to, an active control outside the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "MainLineMission.pb.h"
#include "SyncInfo.pb.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/text/GameText.h"
#include "app/ui/GameSceneManager.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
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
#include "hall/arsenal/WeaponModel.h"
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

// A placeholder of a composite format that nobody filled ("{0}", "{1:D2}").
bool HasUnfilledPlaceholder(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+(:[^{}]*)?\})");
    return std::regex_search(text, placeholder);
}

bool Inside(const WorldBox& inner, const WorldBox& outer) {
    constexpr float kSlack = 0.5f;
    return inner.xMin >= outer.xMin - kSlack && inner.yMin >= outer.yMin - kSlack &&
           inner.xMax <= outer.xMax + kSlack && inner.yMax <= outer.yMax + kSlack;
}

// The part of `box`, drawn by an object under `from`, that the masks above leave visible; nothing
// when they hide it whole (a list row scrolled out of view is not a control a player could reach).
std::optional<WorldBox> VisiblePart(WorldBox box, const engine::Transform& from) {
    for (const engine::Transform* t = from.parent(); t != nullptr; t = t->parent()) {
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

std::optional<WorldBox> VisiblePart(const RectTransform& rect) {
    return VisiblePart(BoxOf(rect), rect.transform());
}

bool Overlap(const WorldBox& a, const WorldBox& b) {
    // Edges that touch, or a pixel or two of a glyph's box, are not one drawn over the other.
    constexpr float kMargin = 2.0f;
    return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > kMargin &&
           std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > kMargin;
}

bool IsUnder(const engine::Transform& t, const engine::Transform& ancestor) {
    for (const engine::Transform* up = &t; up != nullptr; up = up->parent()) {
        if (up == &ancestor) {
            return true;
        }
    }
    return false;
}

// A graphic as a player sees it: where it is drawn, and when in the draw order.
struct Drawn {
    const engine::ui::Graphic* graphic;
    WorldBox box;      // whole, before the masks
    WorldBox visible;  // what the masks leave
    bool isText;
    bool opaque;                // hides what lies below it; a dimming veil does not
    std::pair<int, int> order;  // canvas sorting order, then depth
};

// A text is drawn where its glyphs are, an image over its whole rect.
std::optional<WorldBox> DrawnBox(const engine::ui::Graphic& graphic) {
    const auto* text = dynamic_cast<const engine::ui::Text*>(&graphic);
    if (text == nullptr) {
        return BoxOf(graphic.rectTransform());
    }
    std::optional<WorldBox> box;
    for (const engine::ui::UIVertex& v : graphic.canvasRenderer().mesh().vertices) {
        const engine::Vector3 p = graphic.transform().TransformPoint(v.position);
        if (!box) {
            box = WorldBox{p.x, p.y, p.x, p.y};
        }
        box = WorldBox{std::min(box->xMin, p.x), std::min(box->yMin, p.y), std::max(box->xMax, p.x),
                       std::max(box->yMax, p.y)};
    }
    return box;
}

// Every graphic under `screen` that reaches the picture: drawn, not culled, not invisible, a text
// only with something to say, not hidden whole by its masks.
std::vector<Drawn> DrawnGraphics(const engine::GameObject& screen) {
    constexpr float kInvisible = 0.05f;
    constexpr float kOpaque = 0.7f;
    std::vector<Drawn> drawn;
    for (const engine::ui::Graphic* graphic : screen.GetComponentsInChildren<engine::ui::Graphic>()) {
        const auto* text = dynamic_cast<const engine::ui::Text*>(graphic);
        if (!graphic->isActiveAndEnabled() || graphic->depth() < 0 || graphic->canvasRenderer().cull() ||
            graphic->renderedColor().a < kInvisible || (text != nullptr && text->text().empty())) {
            continue;
        }
        const std::optional<WorldBox> box = DrawnBox(*graphic);
        const std::optional<WorldBox> visible = box ? VisiblePart(*box, graphic->transform()) : std::nullopt;
        if (!visible) {
            continue;
        }
        const engine::ui::Canvas* canvas = graphic->canvas();
        drawn.push_back({graphic,
                         *box,
                         *visible,
                         text != nullptr,
                         graphic->renderedColor().a >= kOpaque,
                         {canvas != nullptr ? canvas->sortingOrder() : 0, graphic->depth()}});
    }
    return drawn;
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
        if (HasUnfilledPlaceholder(text->text())) {
            faults.push_back(where + " shows an unfilled placeholder: \"" + text->text() + "\"");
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

// What a player would see drawn wrong on the screen under `screen`, one line each: texts over
// each other or covered, something of a list row drawn outside the row.
std::vector<std::string> LayoutFaults(const engine::GameObject& screen) {
    std::vector<std::string> faults;
    const std::vector<Drawn> drawn = DrawnGraphics(screen);
    for (const Drawn& text : drawn) {
        if (!text.isText) {
            continue;
        }
        const std::string where = PathOf(text.graphic->gameObject(), screen);
        for (const Drawn& other : drawn) {
            if (&other == &text || !Overlap(text.visible, other.visible)) {
                continue;
            }
            const std::string what = PathOf(other.graphic->gameObject(), screen);
            if (other.isText && &other > &text) {
                faults.push_back(where + " and " + what + " are drawn over each other");
            } else if (!other.isText && other.opaque && other.order > text.order &&
                       !IsUnder(text.graphic->transform(), other.graphic->transform())) {
                faults.push_back(where + " is covered by " + what);
            }
        }
    }
    // A list's cells hold what they show: nothing of a row is drawn outside it.
    for (const engine::ui::LayoutGroup* layout : screen.GetComponentsInChildren<engine::ui::LayoutGroup>()) {
        for (const engine::Transform* cell : layout->transform().children()) {
            const auto* cellRect = cell->gameObject().GetComponent<RectTransform>();
            if (!cell->gameObject().activeInHierarchy() || cellRect == nullptr || !VisiblePart(*cellRect)) {
                continue;
            }
            const WorldBox cellBox = BoxOf(*cellRect);
            for (const Drawn& part : drawn) {
                if (IsUnder(part.graphic->transform(), *cell) && !Inside(part.box, cellBox)) {
                    faults.push_back(PathOf(part.graphic->gameObject(), screen) + " sticks out of its cell " +
                                     PathOf(cell->gameObject(), screen));
                }
            }
        }
    }
    return faults;
}

// The storage's tabs beside the one it opens on, each pictured as "Storage-<tab>".
constexpr std::string_view kStorageTabs[] = {"Accessory", "PartFragment", "Material", "Sundry"};

bool HasUnfilledCaption(const engine::GameObject& screen) {
    for (const engine::ui::Text* text : screen.GetComponentsInChildren<engine::ui::Text>()) {
        const auto* keyed = dynamic_cast<const app::GameText*>(text);
        if (text->enabled() && text->text().empty() && keyed != nullptr && !keyed->textKey().empty()) {
            return true;
        }
    }
    return false;
}

// A sample language: the device's system language that picks it, and the suffix of its pictures.
struct GalleryLanguage {
    const char* systemLanguage;
    const char* suffix;
};
void PrintTo(const GalleryLanguage& language, std::ostream* out) {
    *out << language.systemLanguage;
}

class ScreenGalleryTest : public ::testing::TestWithParam<GalleryLanguage> {
protected:
    void SetUp() override {
        loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .snapshot = GallerySnapshot(),
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                        .desktopDevice = true,
                        .systemLanguage = GetParam().systemLanguage});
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
    // The server's player, still on the beginner missions: home lists them.
    static message::SyncInfoReply GallerySnapshot() {
        message::SyncInfoReply snapshot = Snapshot();
        auto* chain = snapshot.mutable_mainlinemissioninfo();
        chain->Clear();
        auto* done = chain->add_mainlinemissioninfo();
        done->set_id(101);
        done->set_status(message::Const::MissionRewarded);
        auto* running = chain->add_mainlinemissioninfo();
        running->set_id(102);
        running->set_status(message::Const::MissionDoIng);
        return snapshot;
    }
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

    // The faults of one picture, and the picture itself.
    void CheckPicture(const std::string& name, const engine::GameObject& view, const RectTransform& canvas) {
        for (const std::string& fault : PictureFaults(view, canvas)) {
            ADD_FAILURE() << fault;
        }
        for (const std::string& fault : LayoutFaults(view)) {
            ADD_FAILURE() << fault;
        }
        loopback.Picture(name + GetParam().suffix);
    }

    kestrow::testing::LoopbackHallClient loopback;
};

// Every screen in every sample language: a caption that fits in one language may not in another.
TEST_P(ScreenGalleryTest, EveryScreenIsDrawnFromItsTemplateWithTheSnapshotAndShowsNoFault) {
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
        // The name screen's background picture comes by an asynchronous load.
        if (id == "ChangeName") {
            const auto* background = view->GetComponentInChildren<engine::ui::RawImage>();
            EXPECT_TRUE(loopback.Until([&] {
                return background != nullptr && background->texture() != nullptr;
            })) << "shows no background picture";
        }
        EXPECT_TRUE(loopback.Shown(id)) << "the screen did not open";
        if (loopback.Shown(id)) {
            CheckPicture(id, *view, *canvas);
            ++pictured;
        }
        // The gun screens show their gun's 3D model in the place their template gives it.
        if (id == "Gun" || id == "GunUpgrade" || id == "GunStageUp" || id == "GunPart") {
            const auto* model = view->GetComponentInChildren<UIWeaponTransfer>();
            const WeaponModel* weapon = model != nullptr ? model->weapon() : nullptr;
            EXPECT_TRUE(weapon != nullptr && weapon->tableGunModel() != nullptr) << "shows no gun model";
        }
        if (id == "Storage") {
            for (const std::string_view tab : kStorageTabs) {
                const std::string shown = "Storage-" + std::string(tab);
                SCOPED_TRACE(shown);
                {
                    const app::Client::CurrentScope current(loopback.client());
                    facade().HideModule(id);
                }
                loopback.Frames(3);
                {
                    const app::Client::CurrentScope current(loopback.client());
                    facade().ShowModule(id, std::string(tab));
                }
                loopback.Frames(15);  // the top bar's fade-in over the screen shown again ends
                CheckPicture(shown, *view, *canvas);
            }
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

INSTANTIATE_TEST_SUITE_P(SampleLanguages, ScreenGalleryTest,
                         ::testing::Values(GalleryLanguage{"English", ""}, GalleryLanguage{"French", "-FR"}),
                         [](const ::testing::TestParamInfo<GalleryLanguage>& info) {
                             return std::string(info.param.systemLanguage);
                         });

}  // namespace
}  // namespace kestrow::hall
