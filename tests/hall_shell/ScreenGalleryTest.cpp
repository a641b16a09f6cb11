// The shell's screens opened on fixture data; with KESTROW_SNAPSHOT_DIR set each writes a picture
// of the UI as "<module id>.png" there, for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "config/rows/SharedRows.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSnapshot.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/FunctionUnlockModule.h"
#include "hall/shell/OptionModule.h"
#include "hall/shell/OptionProxy.h"
#include "tests/hall_shell/ShellFixture.h"

namespace kestrow::hall {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// Each test builds its view by hand from Screen, Box and Label, registers a module on it, opens
// the module, and then checks what the module wrote into the view.
class ScreenGallery : public ::testing::Test {
protected:
    // fx is declared before canvas, so the shell fixture already exists when the canvas is
    // created.
    ScreenGallery() : canvas(engine::ui::Canvas::Create("Canvas")) {
        // Row 12 is the one the unlock test uses: the account's lock 12 is filled under the same
        // id, and the module is opened with 12 as its body.
        testing::ShellFixture::Load<config::TableFunctionUnlock>(
            testing::columns::kTableFunctionUnlock,
            R"([12, "accessory", "FUNC_ACCESSORY", "FUNC_ACCESSORY_DESC", "icon_accessory", 1, 1, 8])");
        fx.account().Set(1001, 8, 0);
        fx.account().locks[12].SetData(12);
        // Values are written as strings next to the name of their type, and the name column may
        // stay empty.
        testing::ShellFixture::Load<config::TableConst>(
            testing::columns::kTableConst,
            R"([138, "", "float", "0.5"], [139, "", "float", "0.4"], [140, "", "float", "0.3"],
               [153, "", "float", "0.6"], [141, "", "bool", "true"], [142, "", "bool", "false"],
               [143, "", "bool", "true"], [152, "", "string", "v1"])");
    }

    // Returns the rectangle so that the caller can add more to the same object, as the option test
    // does with its sliders.
    RectTransform& Box(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                       engine::Color color) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        rect.gameObject().AddComponent<engine::ui::Image>().SetColor(color);
        return rect;
    }
    // The text is left unset on purpose of the checks: whatever a test later reads from a label
    // was put there by the module. The size is fixed at 600 by 60.
    engine::ui::Text& Label(const std::string& name, RectTransform& parent, Vector2 at) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta({600, 60});
        return rect.gameObject().AddComponent<engine::ui::Text>();
    }
    // Each root hangs under the one shared canvas, which is what Snapshot writes, and carries an
    // opaque background.
    RectTransform& Screen(const std::string& name) {
        RectTransform& root = RectTransform::Create(name, &canvas.rectTransform());
        root.SetSizeDelta({1400, 800});
        root.gameObject().AddComponent<engine::ui::Image>().SetColor({0.15f, 0.2f, 0.3f, 1.0f});
        return root;
    }
    // Registered closed, as the catalogue leaves a module until it is shown.
    template <class M, class V>
    std::shared_ptr<M> Register(const std::string& id, V& view) {
        auto module = framework::MediatorBase::Create<M>(&view);
        framework::GameFacade::instance()->RegisterLogicController(id, module, 0);
        // Switched off only after registration, so a view that shows in the picture was opened by
        // its module.
        view.gameObject().SetActive(false);
        return module;
    }

    // Draws the frame, then writes the picture when a folder is asked for.
    void Snapshot(std::string_view moduleID) {
        // The frame runs even when no picture is wanted, so the checks after Snapshot see the same
        // state in both cases.
        fx.engine().Step();
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        // An empty variable counts as unset.
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(moduleID) + ".png");
        // A failure here leaves only Snapshot, not the test that called it, so the text checks
        // still run. It also skips file_size, which throws when the file does not exist.
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(canvas, file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }

    testing::ShellFixture fx;
    engine::ui::Canvas& canvas;
};

TEST_F(ScreenGallery, FunctionUnlock) {
    RectTransform& root = Screen("FunctionUnlockView");
    auto& view = root.gameObject().AddComponent<FunctionUnlockView>();
    // The view's fields are wired by hand, and before Open, because the module writes through
    // them.
    view.title = &Label("Title", root, {0, 250});
    view.desc = &Label("Desc", root, {0, -200});
    Box("Picture", root, {0, 20}, {300, 300}, {0.9f, 0.7f, 0.2f, 1.0f});
    auto module = Register<FunctionUnlockModule>("FunctionUnlock", view);
    module->Open(framework::Body(12));
    Snapshot("FunctionUnlock");
    EXPECT_EQ(view.title->text(), fx.account().locks[12].name());
    EXPECT_EQ(view.desc->text(), fx.account().locks[12].description());
}

TEST_F(ScreenGallery, Option) {
    // The proxy has to be registered before Option::proxy() is used on the next line.
    framework::GameFacade::instance()->RegisterProxy(std::make_shared<OptionProxy>());
    // Set before Open, so the slider check at the end shows that the module copied the stored
    // volume into the view.
    Option::proxy()->data.musicVolume = 0.8f;
    RectTransform& root = Screen("OptionView");
    auto& view = root.gameObject().AddComponent<OptionView>();
    // Pairs the address of each slider field with a height, so one loop can create and assign all
    // six. The heights go down in steps of 100, from 300 to -200, which keeps the 40-high tracks
    // apart.
    const std::pair<engine::Handle<engine::ui::Slider>*, float> sliders[] = {
        {&view.musicSlider, 300},
        {&view.sfxSlider, 200},
        {&view.moveSensitivitySlider, 100},
        {&view.aimSensitivitySlider, 0},
        {&view.sniperSensitivitySlider, -100},
        {&view.assistSensitivitySlider, -200}};
    for (const auto& [slider, y] : sliders) {
        RectTransform& track = Box("Slider", root, {0, y}, {800, 40}, {0.4f, 0.4f, 0.4f, 1.0f});
        *slider = &track.gameObject().AddComponent<engine::ui::Slider>();
    }
    view.version = &Label("Version", root, {0, -330});
    auto module = Register<OptionModule>("Option", view);
    module->Open();
    Snapshot("Option");
    // Compares with a small tolerance, since the value has passed through float arithmetic in the
    // slider.
    EXPECT_FLOAT_EQ(view.musicSlider->value(), 0.8f);
    EXPECT_FALSE(view.version->text().empty());
}

}  // namespace
}  // namespace kestrow::hall
