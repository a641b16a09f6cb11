// The loading screen: the bar the loading code drives, the background by game state and map, the
// splash title of the first loading, and the matchmaking cancel button, over pictures in a content
// folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/base/BattleEntryFaces.h"
#include "app/base/GameStates.h"
#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "app/modules/LoadingModule.h"
#include "app/text/Localization.h"
#include "config/rows/BattleRows.h"
#include "config/table/TableManager.h"
#include "data/base/TutorialFacts.h"
#include "data/battle/BattleSelection.h"
#include "data/social/TeamServices.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "tests/app/assets/AssetRig.h"
#include "tests/data/DataFixture.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PngBytes.h"

namespace kestrow::app {
namespace {

using engine::ui::RectTransform;

struct FakeStates final : IGameStates {
    bool loadingBattle = false;
    // The battle loading state is entering: its flags still read false, as the state machine's do.
    bool entering = false;
    bool isInBattleOrLoadingBattle() const override { return loadingBattle && !entering; }
    bool isInHall() const override { return !loadingBattle; }
    bool isInBattle() const override { return false; }
    void ReturnToLogin() override {}
    void ChangeGameState(GameStateId, bool, bool) override {}
    std::optional<GameStateId> currentStateId() const override {
        return loadingBattle ? GameStateId::GameplayLoading : GameStateId::MainUI;
    }
    void ReturnToHallFromBattle(bool) override {}
};

struct FakeChoice final : IBattleChoice {
    std::int32_t roomRule = 0, mode = 0, map = 0;
    std::int32_t roomRuleID() const override { return roomRule; }
    std::int32_t modeID() const override { return mode; }
    std::int32_t mapID() const override { return map; }
};

struct FakeMatch final : IMatchService {
    int cancels = 0;
    std::int32_t matchModeID() const override { return 0; }
    void CancelMatch() override { ++cancels; }
    bool awaitsBattleStart() const override { return true; }
};

struct FakeParty final : IPartyStanding {
    bool built = false, leader = true;
    bool isTeamBuilt() override { return built; }
    bool isOrganiser() override { return leader; }
};

constexpr const char* kMapPicture = "Texture/Single/Loading/harbour";

// A registry with a table manager and an asset loader on a content folder holding the screen's
// pictures; Frames() steps the engine, the loader and the registry.
class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        framework::GameFacade::CreateInstance();
        facade = framework::GameFacade::instance();
        config::TableManager::CreateInstance();
        Localization::CreateInstance();  // no text table: texts read as their keys
        for (const char* path :
             {"Texture/Single/Splash/splash_bg", "Texture/Single/Splash/splash_text_en", kMapPicture}) {
            Write(std::string(path) + ".png", ::kestrow::testing::PngBytes(4, 2, 200, 100, 50));
        }
        Write("Preload/PreloadRules.json", R"({"rules":[],"items":[]})");
        rig.Start({}, /*withStorage=*/false);
        rig.loader().Init();
        SetFace<ResourceManager>(rig.loaderPtr());
        SetFace<IGameStates>(states);
        SetBattleChoice(choice);
        data::testing::DataFixture::Load<config::TableMap>(
            R"(["id:int", "name:string", "imagePath:string", "nameId:string", "levelHeight:float",
                "destructibleItemIdArray:int[]", "image:string", "isOpen:int"])",
            std::string(R"([1, "Map_Harbour", ")") + kMapPicture + R"(", "MAP", 0, [], "", 1],
                                                     [2, "Map_Bare", "", "MAP", 0, [], "", 1])");
    }
    ~LoadingScreenTest() override { framework::GameFacade::DestroyInstance(); }

    void Write(const std::string& path, const std::string& bytes) {
        const auto file = rig.contentDir() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void Frame() {
        harness.Step();
        rig.Frame();
        facade->Update();
    }

    // The screen as its template has it, woken with its parts in place.
    LoadingView& MakeView() {
        auto& root = RectTransform::Create("BattleLoading");
        root.gameObject().SetActive(false);
        auto& view = root.gameObject().AddComponent<LoadingView>();
        auto& bar = RectTransform::Create("Bar", &root).gameObject().AddComponent<engine::ui::Slider>();
        view.processBar = &bar;
        view.label = &RectTransform::Create("Label", &root).gameObject().AddComponent<engine::ui::Text>();
        view.bgImage = &RectTransform::Create("Bg", &root).gameObject().AddComponent<engine::ui::RawImage>();
        view.bgMaskImage =
            &RectTransform::Create("Mask", &root).gameObject().AddComponent<engine::ui::RawImage>();
        view.splashTextImage =
            &RectTransform::Create("Title", &root).gameObject().AddComponent<engine::ui::RawImage>();
        view.cancelButton = &RectTransform::Create("Cancel", &root).gameObject();
        view.battleLoadingColor = {0.5f, 0.5f, 1.0f, 1.0f};
        view.hallLoadingColor = {1.0f, 0.8f, 0.8f, 1.0f};
        root.gameObject().SetActive(true);
        return view;
    }
    std::shared_ptr<LoadingModule> MakeModule(LoadingView& view) {
        auto module = framework::MediatorBase::Create<LoadingModule>(&view);
        module->enableUIStack = false;
        facade->RegisterLogicController("Loading", module, 0);
        return module;
    }
    // The states show and hide the screen outside the screen stack; each close puts the stack back.
    static void Show(LoadingModule& module) {
        module.enableUIStack = false;
        module.Open();
    }
    static void Hide(LoadingModule& module) {
        module.enableUIStack = false;
        module.Close();
    }
    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    void Progress(std::string desc, float begin, float target, float speed, bool immediately,
                  framework::Callback<> done = nullptr) {
        event::GameState e;
        e.descKey = std::move(desc);
        e.begin = begin;
        e.target = target;
        e.speed = speed;
        e.immediately = immediately;
        e.onFinishedCallBack = std::move(done);
        event::GameState* body = &e;
        framework::EventManager::instance()->Send(event::GameState::LOADING_PROGRESS, framework::Body(body));
    }

    ::kestrow::testing::EngineHarness harness;
    ::kestrow::testing::AssetRig rig;
    framework::GameFacade* facade = nullptr;
    std::shared_ptr<FakeStates> states = std::make_shared<FakeStates>();
    std::shared_ptr<FakeChoice> choice = std::make_shared<FakeChoice>();
};

TEST_F(LoadingScreenTest, TheBarRunsToEachTargetAtItsSpeedAndFinishesEachStepOnce) {
    LoadingView& view = MakeView();
    auto module = MakeModule(view);
    Show(*module);
    view.SetProgress(0.2f);
    int first = 0, second = 0;
    Progress("LOADING_HALL", -1, 0.6f, 0.1f, false, [&] { ++first; });
    EXPECT_FLOAT_EQ(view.progress(), 0.2f) << "begin -1 keeps the bar";
    harness.StepSeconds(2.0);
    EXPECT_NEAR(view.progress(), 0.4f, 0.02f) << "0.1 a second";
    EXPECT_EQ(first, 0);
    harness.StepSeconds(3.0);
    EXPECT_FLOAT_EQ(view.progress(), 0.6f) << "stops at the target";
    EXPECT_EQ(first, 1);
    harness.StepSeconds(1.0);
    EXPECT_EQ(first, 1) << "the callback runs once";

    // A new step before the target: the previous step's callback first.
    Progress("LOADING_BATTLE", 0.0f, 0.9f, 0.01f, false, [&] { ++first; });
    Progress("", -1, 1.0f, 0.01f, false, [&] { ++second; });
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(view.label->text(), "LOADING_BATTLE") << "an empty description keeps the label";

    Progress("", -1, 1.0f, 0.0f, true, [&] { second += 10; });
    EXPECT_FLOAT_EQ(view.progress(), 1.0f) << "an immediate step puts the bar at its target";
    EXPECT_EQ(second, 11) << "the pending callback, then its own at once";
}

// What a loading state's early frames wait for: a step somebody waits on, on a screen that moves.
TEST_F(LoadingScreenTest, TheBarTellsHowLongItsWaitedStepHasLeft) {
    LoadingView& view = MakeView();
    auto module = MakeModule(view);
    Show(*module);
    view.SetProgress(0.2f);
    Progress("", -1, 0.6f, 0.5f, false);
    EXPECT_FALSE(view.SecondsToTarget()) << "nobody waits for this step";
    int done = 0;
    Progress("", -1, 0.6f, 0.5f, false, [&] { ++done; });
    ASSERT_TRUE(view.SecondsToTarget());
    EXPECT_NEAR(*view.SecondsToTarget(), 0.8f, 1e-5f);
    harness.StepSeconds(0.4);
    ASSERT_TRUE(view.SecondsToTarget());
    EXPECT_NEAR(*view.SecondsToTarget(), 0.4f, 0.04f);
    harness.StepSeconds(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(view.SecondsToTarget()) << "arrived";

    Progress("", 0.0f, 1.0f, 0.5f, false, [&] { ++done; });
    Hide(*module);
    EXPECT_FALSE(view.SecondsToTarget()) << "a hidden bar does not move";
    Show(*module);
    Progress("", 0.0f, 1.0f, 0.0f, false, [&] { ++done; });
    EXPECT_FALSE(view.SecondsToTarget()) << "a bar without speed never arrives";
}

TEST_F(LoadingScreenTest, TheBackgroundFollowsTheStateAndTheMap) {
    struct Case {
        const char* name;
        bool loadingBattle;
        std::int32_t mode, map;
        std::string picture;
        bool battleTint;
        bool logged;
    };
    const Case cases[] = {
        {"hall", false, 1, 1, "Texture/Single/Splash/splash_bg", false, false},
        {"battle with its map", true, 1, 1, kMapPicture, true, false},
        {"battle before the mode is known", true, 0, 1, "Texture/Single/Splash/splash_bg", true, false},
        {"map without a picture", true, 1, 2, "Texture/Single/Splash/splash_bg", true, true},
        {"map without a row", true, 1, 9, "Texture/Single/Splash/splash_bg", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        states->loadingBattle = c.loadingBattle;
        choice->mode = c.mode;
        choice->map = c.map;
        ::kestrow::testing::LogCapture log;
        LoadingView& view = MakeView();
        Frames();
        EXPECT_EQ(view.bgPath(), c.picture);
        ASSERT_NE(view.bgImage->texture(), nullptr);
        EXPECT_EQ(view.bgImage->color(), c.battleTint ? view.battleLoadingColor : view.hallLoadingColor);
        EXPECT_EQ(log.CountContaining("has no picture"), c.logged ? 1 : 0);
        EXPECT_TRUE(view.IsReady());
        engine::Object::DestroyImmediate(&view.gameObject());
    }
}

TEST_F(LoadingScreenTest, OnlyTheLatestBackgroundRequestIsShown) {
    LoadingView& view = MakeView();  // asks for the splash picture
    states->loadingBattle = true;
    choice->mode = 1;
    choice->map = 1;
    view.AutoSetBG();  // then the map's, before the first arrived
    EXPECT_FALSE(view.IsReady());
    Frames();
    EXPECT_EQ(view.bgPath(), kMapPicture);
    EXPECT_EQ(view.bgImage->color(), view.battleLoadingColor);
}

TEST_F(LoadingScreenTest, AScreenUpBeforeTheAssetLoaderShowsItsPicturesOnceTheLoaderIsThere) {
    SetFace<ResourceManager>({});
    LoadingView& view = MakeView();
    Frames();
    EXPECT_EQ(view.bgImage->texture(), nullptr);
    EXPECT_TRUE(view.IsReady()) << "nothing to wait for without a loader";
    SetFace<ResourceManager>(rig.loaderPtr());
    Frames(3);
    EXPECT_EQ(view.bgPath(), "Texture/Single/Splash/splash_bg");
    EXPECT_NE(view.bgImage->texture(), nullptr);
    EXPECT_EQ(view.splashTextPath(), "Texture/Single/Splash/splash_text_en");
    EXPECT_TRUE(view.splashTextImage->gameObject().activeSelf());
}

TEST_F(LoadingScreenTest, TheSplashTitleShowsOnTheFirstLoadingOnly) {
    LoadingView& view = MakeView();
    auto module = MakeModule(view);
    Show(*module);
    Frames();
    EXPECT_TRUE(view.isFirstLoading());
    EXPECT_TRUE(view.splashTextImage->gameObject().activeSelf());
    EXPECT_NE(view.splashTextImage->texture(), nullptr);
    Hide(*module);
    EXPECT_FALSE(view.isFirstLoading());
    EXPECT_FALSE(view.splashTextImage->gameObject().activeSelf());
    EXPECT_EQ(view.bgImage->texture(), nullptr) << "the background is released on closing";
    Show(*module);
    Frames();
    EXPECT_FALSE(view.splashTextImage->gameObject().activeSelf());
    EXPECT_NE(view.bgImage->texture(), nullptr);

    // A battle loading drops the title of a first loading too.
    LoadingView& other = MakeView();
    Frames();
    ASSERT_TRUE(other.splashTextImage->gameObject().activeSelf());
    states->loadingBattle = true;
    Frames();
    EXPECT_FALSE(other.isFirstLoading());
    EXPECT_FALSE(other.splashTextImage->gameObject().activeSelf());
    EXPECT_TRUE(other.bgMaskImage->gameObject().activeSelf()) << "the teaching battle is over";
}

TEST_F(LoadingScreenTest, TheCancelButtonShowsWhileAMatchIsBeingMadeAndCancelsForTheLeader) {
    LoadingView& view = MakeView();
    auto module = MakeModule(view);
    states->loadingBattle = true;
    Show(*module);
    EXPECT_FALSE(view.cancelButton->activeSelf()) << "no match service: hidden";

    auto match = std::make_shared<FakeMatch>();
    SetMatchService(match);
    Hide(*module);
    // The battle loading state opens the screen as it enters.
    states->entering = true;
    Show(*module);
    EXPECT_TRUE(view.cancelButton->activeSelf());
    states->entering = false;
    // The versus view comes under the screen after the cancel: the cancel stays in front.
    RectTransform::Create(
        "Versus", view.cancelButton->transform().parent()->gameObject().GetComponent<RectTransform>());
    Frames();
    const engine::Transform& cancel = view.cancelButton->transform();
    EXPECT_EQ(cancel.GetSiblingIndex(), cancel.parent()->childCount() - 1) << "covered by the versus view";
    framework::EventManager::instance()->Send(event::names::HallPlayer::MATCH_SUCCESS);
    EXPECT_FALSE(view.cancelButton->activeSelf()) << "the match is made";
    choice->roomRule = 3;
    choice->mode = 1;
    Hide(*module);
    Show(*module);
    EXPECT_FALSE(view.cancelButton->activeSelf()) << "room rule and mode known: matched";

    module->OnClickCancel();
    EXPECT_EQ(match->cancels, 1) << "alone";
    auto party = std::make_shared<FakeParty>();
    SetPartyStanding(party);
    party->built = true;
    party->leader = false;
    module->OnClickCancel();
    EXPECT_EQ(match->cancels, 1) << "a member who does not lead cannot cancel";
    party->leader = true;
    module->OnClickCancel();
    EXPECT_EQ(match->cancels, 2);
}

TEST_F(LoadingScreenTest, TheFacesAnswerForTheirImplementersAndDefaultWithoutThem) {
    SetBattleChoice({});
    EXPECT_EQ(BattleChoice(), nullptr);
    EXPECT_EQ(PartyStanding(), nullptr);
    EXPECT_EQ(MatchService(), nullptr);
    EXPECT_TRUE(IsOverTeachBattle());

    data::BattleSelection& selection = data::BattleSelection::CreateInstance();
    EXPECT_EQ(BattleChoice(), nullptr) << "nothing chosen yet";
    selection.SetData(1, 1, 1);
    ASSERT_EQ(BattleChoice(), &selection);
    EXPECT_EQ(BattleChoice()->mapID(), 1);
    data::BattleSelection::DestoryInstance();
    EXPECT_EQ(BattleChoice(), nullptr) << "gone with the registry's selection";

    struct Tutorial final : data::ITutorialFacts {
        bool isOver() const override { return false; }
        bool isOverTeachBattle() const override { return false; }
        bool IsOperationLocked() const override { return false; }
        bool canQuickAim() const override { return true; }
        bool isFirstSegOver() const override { return false; }
        bool isInLoginStep() const override { return false; }
    };
    auto tutorial = std::make_shared<Tutorial>();
    data::SetTutorialFacts(tutorial);
    EXPECT_FALSE(IsOverTeachBattle());
    tutorial.reset();
    EXPECT_TRUE(IsOverTeachBattle());
}

}  // namespace
}  // namespace kestrow::app
