// Options: the file through the proxy, the facade's effects, and the screen's quality and close.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/QualityLimitSwitch.h"
#include "config/rows/SharedRows.h"
#include "data/social/SocialServices.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/OptionModule.h"
#include "hall/shell/OptionProxy.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/quality/QualityConfig.h"
#include "presentation/quality/QualityManager.h"
#include "tests/hall/shell/ShellFixture.h"

namespace kestrow::hall {
namespace {

using presentation::Quality;

// Device() feeds memory 4000 or 1500 against the lowM, middleM and highM thresholds of 1000, 2000
// and 3000, and shader level 40 or 50 against lowSL 30 and HighSL 45. Changing a number here can
// move the rating that Device() expects.
constexpr const char* kQualityRules = R"({
  "Android": {"lowM": 1000, "middleM": 2000, "highM": 3000, "lowSL": 30, "HighSL": 45,
              "SL": true, "PB": true, "ETC2": false, "GL20": false},
  "androidConfigs": [
    {"maxP": 5, "pPoolSize": 2, "shaderH": 100, "shaderB": 101},
    {"maxP": 10, "pPoolSize": 3, "shaderH": 200, "shaderB": 201},
    {"maxP": 20, "pPoolSize": 4, "shaderH": 300, "shaderB": 301},
    {"maxP": 30, "pPoolSize": 5, "shaderH": 400, "shaderB": 401}
  ]
})";

// Each test gets a fresh ShellFixture with the constants loaded, and no proxy until it calls
// Register(). That gap lets a test put an option file or another version constant in place first.
class OptionTest : public ::testing::Test {
protected:
    // Version "3" is why the tests look for Option_3.json.
    OptionTest() { Constants("3"); }

    // The version is spliced between the quotes of row 152 without escaping, so it must hold no
    // quote or backslash. Calling this again loads a new table over the one from the constructor.
    static void Constants(std::string_view version) {
        testing::ShellFixture::Load<config::TableConst>(
            testing::columns::kTableConst,
            std::string(R"([138, "", "float", "0.3"], [139, "", "float", "0.4"], [140, "", "float", "0.6"],
                [153, "", "float", "0.7"], [141, "", "bool", "true"], [142, "", "bool", "false"],
                [143, "", "bool", "true"], [152, "", "string", ")") +
                std::string(version) + R"("])");
    }
    // The reference is to the proxy the registry holds, so it must not be used after the proxy is
    // unregistered.
    OptionProxy& Register() {
        framework::GameFacade::instance()->RegisterProxy(std::make_shared<OptionProxy>());
        return *Options().proxy();
    }
    // A new facade is built for every call. A value set through one and read through the next, as
    // with the music volume below, therefore has to live in the proxy and not in the facade.
    static Option Options() { return Option(framework::GameFacade::instance()->context()); }
    // A device whose highest level is `max`: memory and shader level pick the rating.
    presentation::QualityManager& Device(Quality max) {
        engine::DeviceInfo& device = engine::Engine::Current().device();
        // Middle and Low share 1500, which lies between lowM and middleM, so only the shader level
        // tells them apart: 40 is under HighSL 45 and 50 is over it. High needs both 4000, above
        // highM, and 50.
        device.systemMemorySize = max == Quality::High ? 4000 : 1500;
        device.graphicsShaderLevel = max == Quality::Low ? 40 : 50;
        device.supportsInstancing = true;
        device.supportsMultithreadedRendering = true;
        auto& quality = presentation::QualityManager::CreateInstance();
        std::string error;
        quality.CheckQuality(*presentation::QualityConfig::Parse(kQualityRules, &error));
        // A rating that no longer follows from the rules fails here, before it can confuse the
        // expectations of the calling test.
        EXPECT_EQ(quality.MaxSettings(), max);
        // The current level starts at the limit, so a later reading below or above it must come
        // from the code under test.
        quality.SetQuality(max, true, false);
        return quality;
    }
    // An output stream does not create folders, hence the first step. The temporary stream closes
    // at the end of its statement, so the text is on disk when the caller goes on to register a
    // proxy.
    void WriteFile(std::string_view name, std::string_view text) const {
        std::filesystem::create_directories((fx.folder() / name).parent_path());
        std::ofstream(fx.folder() / name, std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, so a search in the result finds nothing
    // and the test fails without an exception.
    std::string ReadFile(std::string_view name) const {
        std::ifstream in(fx.folder() / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(std::string_view name) const { return std::filesystem::exists(fx.folder() / name); }

    // As a member of the base class this is built before either constructor body runs, and
    // destroyed after the members of OptionScreenTest, so the module is released while the fixture
    // still exists.
    testing::ShellFixture fx;
};

// Each bad value falls back on its own terms: a volume of 3.5 is cut to 1.0, the unknown level
// "Ultra" becomes an empty name, and text that does not parse gives a volume of 0.5 and no level.
TEST_F(OptionTest, TheProxyReadsTheFileThroughItsChecks) {
    struct Case {
        const char* what;
        const char* file;
        float music;
        std::string quality;
    };
    const Case cases[] = {
        {"a stored file", R"({"musicVolume":0.25,"quality":"Middle"})", 0.25f, "Middle"},
        {"not JSON: the defaults", "{musicVolume:", 0.5f, ""},
        {"out of range: clamped", R"({"musicVolume":3.5,"quality":"Ultra"})", 1.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text must be written before Register(), so that the new proxy finds this row's
        // content and not that of the row before.
        WriteFile("Option/Option_3.json", c.file);
        OptionProxy& proxy = Register();
        EXPECT_FLOAT_EQ(Options().musicVolume(), c.music);
        EXPECT_EQ(proxy.data.quality, c.quality);
        // None of the files holds a sensitivity, so 0.3 has to come from the constants, where only
        // row 138 has that value.
        EXPECT_FLOAT_EQ(Options().moveSensitivityValue(), 0.3f);
        // Without this the next round would meet a proxy that already holds this round's data.
        framework::GameFacade::instance()->UnRegisterProxy<OptionProxy>();
    }
}

TEST_F(OptionTest, AutoFireWritesAtOnceOnlyWhenItChanges) {
    Register();
    Options().SetAutoFire(false);  // the default: nothing written
    EXPECT_FALSE(Exists("Option/Option_3.json"));
    Options().SetAutoFire(true);
    // Nothing is closed or flushed between the setter and this read, so the setter itself must
    // have written the file.
    EXPECT_NE(ReadFile("Option/Option_3.json").find(R"("autoFire":true)"), std::string::npos);
}

TEST_F(OptionTest, AVersionThatIsNoPlainNameUsesTheSafeFileName) {
    Constants("../x");  // before anything reads the constant
    Register();
    Options().SetAutoFire(true);
    // The refused version leaves the part after the underscore empty instead of stopping the
    // write.
    EXPECT_TRUE(Exists("Option/Option_.json"));
    EXPECT_FALSE(Exists("x.json"));
    EXPECT_EQ(fx.log().CountContaining("not a plain file name part"), 1u);
}

TEST_F(OptionTest, VolumesReachTheSoundManagerOnlyWhenTheyChange) {
    Register();
    auto& audio = presentation::AudioManager::CreateInstance();
    // 0.9 differs from the stored 0.5 on purpose: if setting an unchanged volume were passed on,
    // the manager would read 0.5 afterwards.
    audio.SetBkgAudioVolume(0.9f);
    Options().SetMusicVolume(0.5f);  // the stored value
    EXPECT_FLOAT_EQ(audio.bkgAudioVolume(), 0.9f);
    Options().SetMusicVolume(0.2f);
    Options().SetSfxVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.bkgAudioVolume(), 0.2f);
    EXPECT_FLOAT_EQ(audio.sfxAudioVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Options().musicVolume(), 0.2f);
}

// There is no option file, so the stored name starts empty and the limit of Middle is read in its
// place.
TEST_F(OptionTest, AnEmptyOrUnknownStoredQualityReadsAsTheDeviceLimit) {
    OptionProxy& proxy = Register();
    Device(Quality::Middle);
    EXPECT_EQ(Options().quality(), Quality::Middle);
    proxy.data.quality = "high";  // names are exact
    EXPECT_EQ(Options().quality(), Quality::Middle);
    Options().SetQualityDataOnly(Quality::Low);
    EXPECT_EQ(proxy.data.quality, "Low");
    // Storing a level alone leaves the manager at the Middle that Device() set.
    EXPECT_EQ(presentation::QualityManager::instance()->CurrentSetting(), Quality::Middle);
    Options().SetQuality(Quality::High);  // the facade may pass the limit
    EXPECT_EQ(presentation::QualityManager::instance()->CurrentSetting(), Quality::High);
}

// Adds the screen to the fixture: a view with only a music slider, its registered module, and a
// list of the toast keys the module sends.
class OptionScreenTest : public OptionTest {
protected:
    OptionScreenTest() {
        Register();
        engine::GameObject& root = engine::ui::RectTransform::Create("OptionView").gameObject();
        view = &root.AddComponent<OptionView>();
        // The slider is not placed under the view, which is why the drag test can hang it on a
        // canvas of its own.
        engine::GameObject& sliderObject = engine::ui::RectTransform::Create("Music").gameObject();
        view->musicSlider = &sliderObject.AddComponent<engine::ui::Slider>();
        module = framework::MediatorBase::Create<OptionModule>(view);
        module->SetToast([this](std::string_view key) { toasts.emplace_back(key); });
        framework::GameFacade::instance()->RegisterLogicController("Option", module, 0);
        root.SetActive(false);  // closed until opened, as registered modules are
    }

    // The component belongs to its game object, so this is only a borrowed pointer.
    OptionView* view = nullptr;
    std::shared_ptr<OptionModule> module;
    std::vector<std::string> toasts;
};

// Opening caches the manager's current level, a toggle changes only that cache, and closing
// applies it. With limit Middle, choosing High keeps the cache at Middle and sends the medium
// toast; with limit High, choosing Low is accepted silently.
TEST_F(OptionScreenTest, ALevelAboveTheDeviceLimitIsRefusedWithTheLimitToast) {
    struct Case {
        Quality max, chosen, cached;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {Quality::Middle, Quality::High, Quality::Middle, {"MESSAGE_SETING_GRAPH_LIMIT_MEDIUM"}},
        {Quality::Low, Quality::Middle, Quality::Low, {"MESSAGE_SETING_GRAPH_LIMIT_LOW"}},
        {Quality::Low, Quality::High, Quality::Low, {"MESSAGE_SETING_GRAPH_LIMIT_LOW"}},
        {Quality::High, Quality::Low, Quality::Low, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chosen));
        Device(c.max);
        toasts.clear();
        module->Open();
        EXPECT_EQ(view->cachedQuality, c.max);
        module->OnToggleQuality(c.chosen);
        EXPECT_EQ(view->cachedQuality, c.cached);
        EXPECT_EQ(toasts, c.toasts);
        module->Close();
        EXPECT_EQ(presentation::QualityManager::instance()->CurrentSetting(), c.cached);
        // The manager is a singleton, so it is removed for the next row to start from its own
        // device and limit.
        presentation::QualityManager::DestoryInstance();
    }
}

struct LiftedLimit : app::IQualityLimitSwitch {
    bool isFullQualityEnabled() const override { return true; }
};

// Uses the same pair as the first refused row above, limit Middle and choice High, so only the
// switch can explain the other outcome.
TEST_F(OptionScreenTest, TheDeveloperSwitchLiftsTheDeviceLimit) {
    auto& quality = Device(Quality::Middle);
    const auto lifted = std::make_shared<const LiftedLimit>();
    app::SetQualityLimitSwitch(lifted);
    module->Open();
    module->OnToggleQuality(Quality::High);
    EXPECT_TRUE(toasts.empty());
    module->Close();
    EXPECT_EQ(quality.CurrentSetting(), Quality::High);
}

// The stored name and the running level part ways here: the proxy holds "Low" while the manager
// stays at High.
TEST_F(OptionScreenTest, InBattleTheChosenLevelIsStoredOnCloseAndNotApplied) {
    auto& quality = Device(Quality::High);
    fx.shell().inBattle = true;
    module->Open();
    module->OnToggleQuality(Quality::Low);
    EXPECT_EQ(toasts, std::vector<std::string>{"SETTING_GRAPHIC_NOTICE_TOAST"});
    module->Close();
    EXPECT_EQ(Options().proxy()->data.quality, "Low");
    EXPECT_EQ(quality.CurrentSetting(), Quality::High);
}

TEST_F(OptionScreenTest, ASliderReachesTheSoundManagerAndClosingWritesTheFileEvenUnchanged) {
    auto& audio = presentation::AudioManager::CreateInstance();
    module->Open();
    EXPECT_FALSE(Exists("Option/Option_3.json"));
    module->Close();
    EXPECT_TRUE(Exists("Option/Option_3.json"));

    module->Open();
    view->musicSlider->SetValue(0.75f);
    // Checked before Close(), which shows that the slider acts at once and does not wait for the
    // file. 0.75 is exact in binary, so the text searched for below has no rounding digits.
    EXPECT_FLOAT_EQ(audio.bkgAudioVolume(), 0.75f);
    module->Close();
    EXPECT_NE(ReadFile("Option/Option_3.json").find(R"("musicVolume":0.75)"), std::string::npos);
}

// Through the event system: a finger on the music slider's track drags the volume.
TEST_F(OptionScreenTest, AFingerDragOnTheMusicSliderReachesTheSoundManager) {
    auto& audio = presentation::AudioManager::CreateInstance();
    auto& canvas = engine::ui::Canvas::Create("Canvas");
    canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    engine::GameObject& events = engine::GameObject::Create("EventSystem");
    events.AddComponent<engine::ui::StandaloneInputModule>();
    events.AddComponent<engine::ui::EventSystem>();
    auto& track = *view->musicSlider->gameObject().GetComponent<engine::ui::RectTransform>();
    // Passing false keeps the local placement, which leaves the track in the middle of the canvas,
    // where the touch lands.
    track.transform().SetParent(&canvas.transform(), false);
    track.SetSizeDelta({400, 40});
    // The raycaster needs a graphic to hit, and the bare slider has none.
    track.gameObject().AddComponent<engine::ui::Image>();
    module->Open();
    fx.engine().Step();

    // The track is 400 wide, so its centre stands for 200/400 = 0.5 and a move of 100 to the right
    // for 300/400 = 0.75. Each touch change gets its own Step() so that the input module sees it
    // as a separate frame.
    const engine::Vector2 centre(static_cast<float>(engine::Screen::width()) / 2,
                                 static_cast<float>(engine::Screen::height()) / 2);
    fx.engine().input().TouchDown(0, centre);
    fx.engine().Step();
    fx.engine().input().TouchMove(0, centre + engine::Vector2(100, 0));
    fx.engine().Step();
    fx.engine().input().TouchUp(0, centre + engine::Vector2(100, 0));
    fx.engine().Step();
    EXPECT_NEAR(audio.bkgAudioVolume(), 0.75f, 0.01f);
    EXPECT_NEAR(Options().musicVolume(), 0.75f, 0.01f);
}

struct CountingChat : data::IChatService {
    int languages = 0;
    void SendChooseLanguage() override { ++languages; }
};

TEST_F(OptionScreenTest, AnotherLanguageIsToldToTheChatAndTheSameOneIsNot) {
    testing::ShellFixture::Load<config::TableLanguage>(
        R"(["id:string", "name:string", "text:string", "fileName:string", "fontStyleName:string",
            "fontName:string", "fontBoldName:string"])",
        R"(["EN", "English", "English", "", "", "", ""], ["FR", "French", "Francais", "", "", "", ""])");
    const auto chat = std::make_shared<CountingChat>();
    data::SetChatService(chat);
    module->Open();
    module->OnSelectLanguage(0);
    // Whether the first selection counts depends on the language in force before it, so counting
    // starts only once EN is known to be chosen.
    chat->languages = 0;
    module->OnSelectLanguage(0);
    EXPECT_EQ(chat->languages, 0);
    module->OnSelectLanguage(1);
    EXPECT_EQ(chat->languages, 1);
    data::SetChatService({});
    // With no chat service the choice still goes through.
    module->OnSelectLanguage(0);
    EXPECT_EQ(Options().language(), "EN");
    module->Close();
}

}  // namespace
}  // namespace kestrow::hall
