// The HUD layout: the editor's elements moved, scaled and faded on a 1920 x 1080 screen, their
// files in the local data store, and the battle controls' readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/ui/UIConfig.h"
#include "battle/hud/CustomUIData.h"
#include "battle/hud/CustomUIEdit.h"
#include "battle/hud/CustomUIReader.h"
#include "config/constants/CommonConfig.h"
#include "config/rows/SharedRows.h"
#include "config/table/TableManager.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "tests/data/DataFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/tablewriter/TableWriter.h"
#include "ui/UIEventListener.h"

namespace kestrow::battle {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// Fixture with a 1920 x 1080 screen, a local data store in the test's own folder, one scale and
// one alpha slider, and a record of each saved-layout event. Editor elements and battle readers
// meet in two places, the shared settings map and the files. A test therefore chooses through the
// order in which it makes them whether a reader finds a published layout or has to read the file.
class HudLayoutTest : public ::testing::Test {
protected:
    HudLayoutTest() {
        // The resolution comes first, because the UI's screen parameters are then brought up to
        // date from it.
        engine::Screen::SetResolution(1920, 1080);
        app::UIConfig::CheckUpdateScreenParameters();
        framework::IO::LocalDataUtil::SetHandler(
            std::make_unique<framework::IO::LocalDataSerializer>(folder));
        SetVersion("v1");
        // Registered before a test makes its first element, since elements already publish when
        // they are made.
        framework::EventManager::instance()->RegisterT<std::string>(
            app::event::names::Setting::CUSTOM_UI_SAVE,
            framework::Callback<const std::string&>(
                [this](const std::string& id) { published.push_back(id); }));
        // The sliders were made inactive by the member initialisers, before this body ran. They
        // are switched on only now that screen, store and version are ready.
        scaleSlider.gameObject().SetActive(true);
        alphaSlider.gameObject().SetActive(true);
    }

    // Loads a table with a single row holding the version. The text is spliced into the JSON
    // unescaped, so it must contain no quote or backslash. It has to be called before the first
    // control of a test if that control is to see the version.
    static void SetVersion(const std::string& version) {
        config::TableManager::LoadOneTableByContent<config::TableConst>(tools::WriteTableText(
            R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [[151, "buttonConfigVersion", "string", ")" +
            version + R"("]]})"));
    }

    static engine::ui::Slider& MakeSlider(const char* name) {
        auto& rect = RectTransform::Create(name);
        rect.gameObject().SetActive(false);
        return rect.gameObject().AddComponent<engine::ui::Slider>();
    }

    // The parts of one editor element. The pointers are borrowed; the engine's objects own what
    // they point to.
    struct Element {
        CustomUIEdit* edit = nullptr;
        RectTransform* target = nullptr;
        engine::ui::Image* image = nullptr;
        ui::UUIEventListener* listener = nullptr;
        engine::GameObject* frame = nullptr;
    };

    // A 200 x 100 control centred on the screen, its element made when `parent` is active.
    Element MakeElement(const std::string& id, RectTransform& parent, bool inGroup = true) {
        Element e;
        e.target = &RectTransform::Create(id, &parent);
        // The object is switched off while its components are added and filled in, because the
        // element starts working with its id, target and sliders once it becomes active.
        e.target->gameObject().SetActive(false);
        e.target->SetSizeDelta({200, 100});
        e.image = &e.target->gameObject().AddComponent<engine::ui::Image>();
        e.listener = &e.target->gameObject().AddComponent<ui::UUIEventListener>();
        e.frame = &RectTransform::Create("Selected", e.target).gameObject();
        e.edit = &e.target->gameObject().AddComponent<CustomUIEdit>();
        e.edit->id = id;
        e.edit->targetRect = e.target;
        e.edit->targetGraphic = e.image;
        e.edit->listener = e.listener;
        e.edit->selectedObj = e.frame;
        // With false the element looks for no group and therefore follows the sliders without
        // being selected.
        e.edit->findGroupInParent = inGroup;
        e.edit->scaleSlider = &scaleSlider;
        e.edit->alphaSlider = &alphaSlider;
        e.target->gameObject().SetActive(true);
        return e;
    }

    // Makes an editor area as large as the screen and points `group` at its group, replacing that
    // of an earlier call. It has to exist before the elements that are to join it.
    RectTransform& MakeScreen() {
        auto& screen = RectTransform::Create("Editor");
        screen.SetSizeDelta({1920, 1080});
        group = &screen.gameObject().AddComponent<CustomUIEditGroup>();
        return screen;
    }

    // A battle control under the root whose reader is made with it.
    CustomUIReader& MakeReader(const std::string& id) {
        auto& control = RectTransform::Create(id + "Control");
        // Inactive until the id and target are set, as the reader looks up its layout when it is
        // made.
        control.gameObject().SetActive(false);
        auto& reader = control.gameObject().AddComponent<CustomUIReader>();
        reader.id = id;
        reader.targetRect = &control;
        control.gameObject().SetActive(true);
        return reader;
    }

    // Goes through the listener as a real finger would, so the rules for selection apply. At this
    // resolution one pixel is one unit of the layout.
    void Drag(Element& e, Vector2 pixels) {
        engine::ui::PointerEventData data;
        data.delta = pixels;
        e.listener->OnDrag(data);
    }
    void Press(Element& e) {
        engine::ui::PointerEventData data;
        e.listener->OnPointerDown(data);
    }

    // Spells out the store's path independently of the code under test, so a changed file location
    // makes the tests fail.
    std::filesystem::path File(const std::string& version, const std::string& id) const {
        return folder / "CustomUI" / version / (id + ".json");
    }
    void WriteFile(const std::string& version, const std::string& id, const std::string& text) const {
        std::filesystem::create_directories(File(version, id).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a reader opens it.
        std::ofstream(File(version, id)) << text;
    }
    // A missing file gives an empty string.
    std::string ReadFile(const std::string& version, const std::string& id) const {
        std::ifstream in(File(version, id));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    CustomUISettings& settings() { return CustomUISettings::MakeIn(*framework::GameFacade::instance()); }

    // The order of the members matters: the folder asks this one for its path, and the sliders
    // need its engine to exist.
    data::testing::DataFixture data;
    std::filesystem::path folder = data.engine().persistentDir() / "LocalData";
    engine::ui::Slider& scaleSlider = MakeSlider("ScaleSlider");
    engine::ui::Slider& alphaSlider = MakeSlider("AlphaSlider");
    CustomUIEditGroup* group = nullptr;
    std::vector<std::string> published;
};

TEST_F(HudLayoutTest, DraggingAndScalingKeepTheControlOnTheScreen) {
    auto& screen = MakeScreen();
    Element fire = MakeElement("Fire", screen);
    // Selects the element; without it the group would ignore the drags and sliders that follow.
    Press(fire);
    ASSERT_EQ(group->current(), fire.edit);
    EXPECT_TRUE(fire.frame->activeSelf());

    Drag(fire, {100, -40});
    EXPECT_EQ(fire.target->anchoredPosition(), (Vector2{100, -40})) << "follows the finger inside the screen";
    // The right edge is 960 from the centre and the control 100 wide on each side.
    Drag(fire, {2000, 0});
    EXPECT_EQ(fire.target->anchoredPosition(), (Vector2{860, -40}));
    // Only the offending axis is cut: x would be 910 and y 960, and they stop at 960 - 100 = 860
    // and 540 - 50 = 490.
    Drag(fire, {50, 1000});
    EXPECT_EQ(fire.target->anchoredPosition(), (Vector2{860, 490})) << "stops at both edges";

    scaleSlider.SetValue(1.0f);  // the top of 0.5 .. 2
    EXPECT_FLOAT_EQ(fire.edit->uiScale(), 2.0f);
    // At scale 2 the control reaches 200 and 100 units from its centre, so the limits shrink to
    // 960 - 200 and 540 - 100.
    EXPECT_EQ(fire.target->anchoredPosition(), (Vector2{760, 440}))
        << "a larger control is pushed back inside";

    alphaSlider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(fire.image->color().a, 0.25f);
}

TEST_F(HudLayoutTest, OnlyTheSelectedElementOfAGroupFollowsTheSliders) {
    auto& screen = MakeScreen();
    Element fire = MakeElement("Fire", screen);
    Element jump = MakeElement("Jump", screen);
    Element loose = MakeElement("Loose", RectTransform::Create("Elsewhere"), false);
    // The explicit string_view picks the overload that selects by id; the other one takes an
    // index.
    group->Select(std::string_view("Jump"));
    EXPECT_FALSE(fire.frame->activeSelf());
    EXPECT_TRUE(jump.frame->activeSelf());

    alphaSlider.SetValue(0.5f);
    EXPECT_FLOAT_EQ(jump.image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(fire.image->color().a, 1.0f) << "not the group's selected element";
    EXPECT_FLOAT_EQ(loose.image->color().a, 0.5f) << "an element without a group is always edited";
    // A drag on an element that is not selected neither moves it nor selects it.
    Drag(fire, {30, 0});
    EXPECT_EQ(fire.target->anchoredPosition(), (Vector2{0, 0}));

    group->Select(5);
    EXPECT_EQ(group->current(), jump.edit) << "an index past the elements changes nothing";
    // A negative index clears the selection, unlike one past the end, which keeps it.
    group->Select(-1);
    EXPECT_EQ(group->current(), nullptr);
    group->Select(std::string_view("Nobody"));
    EXPECT_EQ(group->current(), nullptr);
}

TEST_F(HudLayoutTest, SavingWritesOnlyChangesAndPublishesThemToTheReaders) {
    auto& screen = MakeScreen();
    Element fire = MakeElement("Fire", screen);
    CustomUIReader& reader = MakeReader("Fire");
    EXPECT_EQ(published, std::vector<std::string>{"Fire"}) << "the element publishes its layout when made";
    // Dropped so that the checks below see the events of saving only.
    published.clear();

    group->SaveAll();
    EXPECT_FALSE(std::filesystem::exists(File("v1", "Fire"))) << "nothing changed: no file";
    EXPECT_TRUE(published.empty()) << "and no event";

    Press(fire);
    Drag(fire, {100, 50});
    alphaSlider.SetValue(0.5f);
    EXPECT_TRUE(group->CheckChanged());
    group->SaveAll();
    EXPECT_FALSE(group->CheckChanged());
    EXPECT_EQ(published, std::vector<std::string>{"Fire"});
    // Compares the whole text, so the names, their order and the number format are fixed. Changing
    // any of them also affects how layouts already stored on a device are read.
    EXPECT_EQ(ReadFile("v1", "Fire"),
              R"({"anchorPos":{"x":100.0,"y":50.0},"scale":1.0,"alpha":0.5,"anchorMin":{"x":0.5,"y":0.5},)"
              R"("anchorMax":{"x":0.5,"y":0.5}})");
    auto& control = *reader.targetRect;
    // The reader was never called directly; it moved because the save event carried its id.
    EXPECT_EQ(control.anchoredPosition(), (Vector2{100, 50}));
    ASSERT_NE(control.gameObject().GetComponent<engine::ui::CanvasGroup>(), nullptr)
        << "alpha 0.5 needs a group";
    EXPECT_FLOAT_EQ(control.gameObject().GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.5f);

    // A reset is unsaved until saved: the stored layout and the map stay.
    group->ResetAll();
    EXPECT_EQ(fire.target->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_TRUE(group->CheckChanged());
    EXPECT_EQ(settings().Find("Fire")->anchorPos, (Vector2{100, 50}));
}

TEST_F(HudLayoutTest, AReaderAppliesItsOwnFileWhenNoEditorRanAndLeavesOpaqueControlsAlone) {
    WriteFile(
        "v1", "Jump",
        R"({"anchorPos":{"x":-30,"y":12},"scale":1.5,"alpha":1,"anchorMin":{"x":1,"y":0},"anchorMax":{"x":1,"y":0}})");
    CustomUIReader& reader = MakeReader("Jump");
    RectTransform& control = *reader.targetRect;
    EXPECT_EQ(control.anchoredPosition(), (Vector2{-30, 12}));
    EXPECT_EQ(control.anchorMin(), (Vector2{1, 0}));
    EXPECT_FLOAT_EQ(control.transform().localScale().y, 1.5f);
    // Opaque controls must not gain a component they do not need.
    EXPECT_EQ(control.gameObject().GetComponent<engine::ui::CanvasGroup>(), nullptr)
        << "alpha 1 adds no group";
}

TEST_F(HudLayoutTest, ANewLayoutVersionIgnoresTheLayoutsSavedUnderTheFormerOne) {
    WriteFile(
        "v1", "Jump",
        R"({"anchorPos":{"x":-30,"y":12},"scale":1.5,"alpha":1,"anchorMin":{"x":1,"y":0},"anchorMax":{"x":1,"y":0}})");
    SetVersion("v2");  // the version is read once per run: before the first control is made
    // The reader is made before the element, so it has to look for a stored file itself and cannot
    // pick up a published layout.
    CustomUIReader& reader = MakeReader("Jump");
    auto& screen = MakeScreen();
    Element jump = MakeElement("Jump", screen);
    EXPECT_EQ(reader.targetRect->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(jump.edit->currentSetting, jump.edit->defaultSetting);
    EXPECT_EQ(jump.edit->filePath(), "CustomUI/v2/Jump.json");
}

TEST_F(HudLayoutTest, ADestroyedReaderNoLongerHearsSaves) {
    CustomUIReader& reader = MakeReader("Fire");
    // Taken beforehand, because only the reader component is destroyed; its control lives on and
    // can still be inspected.
    RectTransform& control = *reader.targetRect;
    engine::Object::DestroyImmediate(&reader);
    settings().Put("Fire", CustomUIData{{7, 7}, 1, 1, {0.5f, 0.5f}, {0.5f, 0.5f}});
    // The new layout is in the map before the event is sent, so a reader that still listened would
    // move the control to 7, 7.
    framework::GameFacade::instance()->SendEventT(app::event::names::Setting::CUSTOM_UI_SAVE,
                                                  std::string("Fire"));
    EXPECT_EQ(control.anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(HudLayoutTest, BadFilesFallBackToTheTemplateLayoutLoggedOnce) {
    // From the missing member on, each text breaks a single rule and is otherwise valid, so a
    // failure points at that rule. 1e300 is a proper JSON number and a finite double, but lies
    // beyond the range of a float.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"not JSON", "{\"anchorPos\":"},
        {"not an object", "[1, 2]"},
        {"a member missing", R"({"anchorPos":{"x":1,"y":2},"scale":1,"alpha":1,"anchorMin":{"x":0,"y":0}})"},
        {"a vector member missing",
         R"({"anchorPos":{"x":1},"scale":1,"alpha":1,"anchorMin":{"x":0,"y":0},"anchorMax":{"x":1,"y":1}})"},
        {"a text for a number",
         R"({"anchorPos":{"x":1,"y":2},"scale":"1","alpha":1,"anchorMin":{"x":0,"y":0},"anchorMax":{"x":1,"y":1}})"},
        {"a number too large for a float",
         R"({"anchorPos":{"x":1e300,"y":2},"scale":1,"alpha":1,"anchorMin":{"x":0,"y":0},"anchorMax":{"x":1,"y":1}})"},
        {"scale 0",
         R"({"anchorPos":{"x":1,"y":2},"scale":0,"alpha":1,"anchorMin":{"x":0,"y":0},"anchorMax":{"x":1,"y":1}})"},
        {"scale below 0",
         R"({"anchorPos":{"x":1,"y":2},"scale":-2,"alpha":1,"anchorMin":{"x":0,"y":0},"anchorMax":{"x":1,"y":1}})"},
        {"alpha above 1",
         R"({"anchorPos":{"x":1,"y":2},"scale":1,"alpha":1.5,"anchorMin":{"x":0,"y":0},"anchorMax":{"x":1,"y":1}})"},
        {"an anchor below 0",
         R"({"anchorPos":{"x":1,"y":2},"scale":1,"alpha":1,"anchorMin":{"x":-0.1,"y":0},"anchorMax":{"x":1,"y":1}})"},
        {"an anchor above 1",
         R"({"anchorPos":{"x":1,"y":2},"scale":1,"alpha":1,"anchorMin":{"x":0,"y":0},"anchorMax":{"x":1,"y":2}})"},
    };
    kestrow::testing::LogCapture log;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own id, so neither a published layout nor an earlier log entry of
        // another case can hide its result.
        const std::string id = "Bad" + std::to_string(n++);
        WriteFile("v1", id, c.text);
        // The battle's reader first, while no editor has published the id: it reads the file.
        CustomUIReader& reader = MakeReader(id);
        EXPECT_EQ(reader.targetRect->anchoredPosition(), (Vector2{0, 0}));
        auto& screen = MakeScreen();
        Element e = MakeElement(id, screen);
        EXPECT_EQ(e.edit->currentSetting, e.edit->defaultSetting) << "the template's layout";
        // Made again (the editor opened twice), the file is not reported again.
        const std::size_t lines = log.lines.size();
        MakeElement(id, screen);
        EXPECT_EQ(log.lines.size(), lines);
    }
    // The two that are not JSON are reported by the store; every other once by the layout.
    EXPECT_EQ(log.CountContaining("HUD layout \"CustomUI/v1/Bad"), std::size(cases) - 1);
}

TEST_F(HudLayoutTest, IdsAndVersionsThatAreNoPlainFileNameNeverReachTheDisk) {
    // Each text is tried as the id and as the version, since both become parts of the path. "x..y"
    // shows that two dots are refused even inside a name, while the single dot of "v1.2_b-3" below
    // is accepted.
    for (const char* id : {"../outside", "a/b", "..", "", "sp ace", "x..y"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(CustomUIFilePath("v1", id), std::nullopt);
        EXPECT_EQ(CustomUIFilePath(id, "Fire"), std::nullopt);
    }
    EXPECT_EQ(CustomUIFilePath("v1.2_b-3", "Fire_2"),
              std::optional<std::string>("CustomUI/v1.2_b-3/Fire_2.json"));

    kestrow::testing::LogCapture log;
    SetVersion("../..");
    auto& screen = MakeScreen();
    Element fire = MakeElement("Fire", screen);
    // An empty path marks an element that cannot be stored; dragging and saving still work on it.
    EXPECT_TRUE(fire.edit->filePath().empty());
    Press(fire);
    Drag(fire, {10, 0});
    group->SaveAll();
    EXPECT_EQ(settings().Find("Fire")->anchorPos, (Vector2{10, 0})) << "still published for this run";
    // This is where the path would have led: from CustomUI two steps up, out of the store's
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "Fire.json"));
    EXPECT_EQ(log.CountContaining("refused"), 1u) << "once for the id, not at each save";
}

}  // namespace
}  // namespace kestrow::battle
