// The gameplay tips panel, the hall tutorial overlay and the HUD layout screen, over table
// fixtures and stand-ins for the faces they read (the match, the tutorial's running steps, the
// HUD's layout editor group).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/BattleEntryFaces.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/events/Payloads.h"
#include "app/login/HallSync.h"
#include "app/text/Localization.h"
#include "app/ui/UIShowQueue.h"
#include "config/rows/SharedRows.h"
#include "data/base/TutorialFacts.h"
#include "data/goods/RewardPayloads.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/CustomUIModule.h"
#include "hall/shell/GameplayTipsModule.h"
#include "hall/shell/HallTutorialModule.h"
#include "tests/hall/shell/ShellFixture.h"
#include "tests/hall/shell/WidgetFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::hall {
namespace {

using engine::ui::RectTransform;

// A language service without a text table: every text reads as its key.
void ReadTextsAsKeys() {
    // The service is a process-wide singleton, while the fixtures that call this are built anew
    // for each test, so a second call keeps the instance that is already there.
    if (app::Localization::instance() == nullptr) {
        app::Localization::CreateInstance();
    }
}

// Tests write mode directly before they open the panel. The panel asks for the mode through the
// match service, so a new value counts from the next opening.
struct FakeMatch final : app::IMatchService {
    std::int32_t mode = 0;
    std::int32_t matchModeID() const override { return mode; }
    void CancelMatch() override {}
    bool awaitsBattleStart() const override { return true; }
};

class GameplayTipsTest : public ::testing::Test {
protected:
    GameplayTipsTest() {
        ReadTextsAsKeys();
        testing::ShellFixture::Load<config::TableConst>(testing::columns::kTableConst,
                                                        R"([113, "", "int", "2"], [114, "", "int", "0"])");
        // Game mode 0 marks a tip shared by all modes. Mode 1 therefore has three candidates (rows
        // 1, 2 and 3), mode 5 has two (rows 3 and 4), and a mode without rows of its own has just
        // row 3.
        testing::ShellFixture::Load<config::TableGameplayTips>(
            R"(["id:int", "gamemode:int", "nameID:string"])",
            R"([1, 1, "TIP_TIME_A"], [2, 1, "TIP_TIME_B"],
                                                                  [3, 0, "TIP_ANY"], [4, 5, "TIP_KILL"])");
        auto hub = std::make_shared<app::HallInfoProxy>();
        // The picker ignores the number of candidates it is given and just counts up, so its
        // result can run past the list and is brought back into range by the caller: with three
        // candidates, 3 comes round to candidate 0.
        framework::GameFacade::instance()->RegisterProxy<app::HallInfoProxy>(hub);
        // Deterministic draws: each draw takes the candidates in turn.
        hub->SetTipPicker([this](std::size_t) { return m_draws++; });
        app::SetMatchService(match);

        auto& root = RectTransform::Create("GameplayTipsView");
        // The root stays inactive while its parts are wired, so the panel counts as closed until a
        // test opens it.
        root.gameObject().SetActive(false);
        view = &root.gameObject().AddComponent<GameplayTipsView>();
        auto& grid = RectTransform::Create("Tips", &root).gameObject().AddComponent<ui::GridLayoutGroup>();
        auto& row = RectTransform::Create("Row", &grid.rectTransform());
        // This one row is the template for the grid's cells. Its text must sit below the row
        // itself, because each copy has to point at its own text and not at the template's.
        auto& item = row.gameObject().AddComponent<GameplayTipsItem>();
        item.content = &RectTransform::Create("Text", &row).gameObject().AddComponent<engine::ui::Text>();
        grid.itemTemplate = &item;
        view->tipsGroup = &grid;
        module = framework::MediatorBase::Create<GameplayTipsModule>(view);
        framework::GameFacade::instance()->RegisterLogicController("GameplayTips", module, 0);
    }

    // Reads the tips back from the live cells. A grid that has not made any cells gives a null
    // list and so an empty result. Only the cell's own active flag is looked at, not its parents',
    // so cells left active still count after the panel has closed.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        if (const auto* items = view->tipsGroup->items<GameplayTipsItem>()) {
            for (const auto& item : *items) {
                if (item && item->gameObject().activeSelf()) {
                    texts.push_back(item->content->text());
                }
            }
        }
        return texts;
    }
    // One engine step follows the opening, so that work left to the frame is finished before a
    // test calls Shown().
    void OpenPanel() {
        module->Open();
        fx.engine().Step();
    }

    // Declared first, so it is built before the other members and destroyed after them: the module
    // is released while the engine fixture still exists.
    testing::WidgetFixture fx;  // row copies remap their text references
    std::shared_ptr<FakeMatch> match = std::make_shared<FakeMatch>();
    // Not owned here: the view belongs to the game object it was added to.
    GameplayTipsView* view = nullptr;
    std::shared_ptr<GameplayTipsModule> module;
    // Never set back between openings, so the candidates drawn depend on how often the panel has
    // been opened earlier in the same test.
    std::size_t m_draws = 0;
};

TEST_F(GameplayTipsTest, TipsAreDrawnForTheComingModeAndKeptWhenAModeHasTooFew) {
    // The four picks of this opening are 0, 1, 2 and 3. The last two are shown: candidate 2 is
    // TIP_ANY, and 3 wraps to candidate 0, TIP_TIME_A.
    match->mode = 1;
    OpenPanel();
    // The first draw (candidates 0 and 1) only checks; the grid shows the second (2, then 0).
    EXPECT_EQ(Shown(), (std::vector<std::string>{"TIP_ANY", "TIP_TIME_A"}));

    module->Close();
    match->mode = 5;  // one tip of its own and the shared one: enough
    OpenPanel();
    // Just the count and the membership are checked, not the order, which hangs on how far the
    // draw counter has moved by now.
    EXPECT_EQ(Shown().size(), 2u);
    for (const std::string& tip : Shown()) {
        EXPECT_TRUE(tip == "TIP_KILL" || tip == "TIP_ANY") << tip;
    }

    module->Close();
    // Taken after closing and before the mode changes, so it holds the two tips of mode 5 that the
    // next opening is expected to leave in place. The log capture also starts here, which limits
    // the count below to what that opening writes.
    const auto before = Shown();
    ::kestrow::testing::LogCapture log;
    match->mode = 7;  // no tips of its own: only the shared one for two places
    OpenPanel();
    EXPECT_EQ(Shown(), before) << "fewer candidates than places: no new tips";
    EXPECT_EQ(log.CountContaining("gameplay tips: mode 7 has fewer than 2 tips"), 1u);
}

TEST_F(GameplayTipsTest, WithoutTheOwnAccountTheGridIsNotFilled) {
    // Clears the account that the fixture set up. Mode 1 has enough tips, as the test above shows,
    // so an empty grid here can come only from the missing account.
    data::SetOwnAccount({});
    match->mode = 1;
    OpenPanel();
    EXPECT_TRUE(Shown().empty());
}

// The tutorial's running part as a list the test sets.
struct FakeRunningSteps final : data::ITutorialRunningSteps {
    // One inner list per running segment, holding its step ids in order. The list is handed out as
    // a copy, so a test may replace it between events.
    std::vector<std::vector<std::int32_t>> segments;
    std::vector<std::vector<std::int32_t>> runningSegmentSteps() const override { return segments; }
};

// Records each opening of the reward dialog.
class RecordingView : public engine::Cloneable<RecordingView, framework::ViewBase> {};
// Registered under the name "RewardDialog", so an opening of that dialog ends up here and leaves
// its payload behind for the test to look at.
class RewardRecorder final : public framework::UIMediator<RecordingView> {
public:
    explicit RewardRecorder(RecordingView* view) : UIMediator(view) {}
    void Open(const framework::Body& data) override {
        // The pointer form of any_cast gives null for a body of another type instead of throwing,
        // so such an opening is left out of the record.
        if (const auto* payload = std::any_cast<data::RewardDialogPtr>(&data)) {
            shown.push_back(*payload);
        }
    }
    std::vector<data::RewardDialogPtr> shown;
};

class HallTutorialTest : public ::testing::Test {
protected:
    HallTutorialTest() {
        ReadTextsAsKeys();
        // Step 10 gives nothing, step 11 gives one reward of amount 300, and step 12 gives two.
        // Step 13 names two reward types but just one sub type and one amount, so its three lists
        // cannot be paired up.
        testing::ShellFixture::Load<config::TableTeachStepData>(
            R"(["id:int", "segmentId:int", "description:string", "type:int", "gainsType:int[]",
                "gainsSubType:int[]", "gainsAmount:int[]", "accessoryId:int", "actionType:int",
                "jumpStepNum:int", "mainTitle:string", "subTitle:string", "uiHide:string[]",
                "uiShow:string[]", "jumpStepNumClient:int"])",
            R"([10, 0, "", 0, [], [], [], 0, 0, 0, "", "", [], [], 0],
               [11, 0, "", 0, [1], [2], [300], 0, 0, 0, "STEP_DONE", "STEP_GIFT", [], [], 0],
               [12, 0, "", 0, [1, 1], [1, 2], [5, 6], 0, 0, 0, "STEP_MORE", "", [], [], 0],
               [13, 0, "", 0, [1, 1], [1], [5], 0, 0, 0, "BROKEN", "", [], [], 0])");
        auto& recorderRoot = engine::GameObject::Create("RewardDialogView");
        // The recorder and the running steps are both in place before the tutorial module is made,
        // so the module never meets the real dialog or a missing list.
        recorder =
            framework::MediatorBase::Create<RewardRecorder>(&recorderRoot.AddComponent<RecordingView>());
        framework::GameFacade::instance()->RegisterLogicController("RewardDialog", recorder, 0);
        data::SetTutorialRunningSteps(steps);

        auto& root = RectTransform::Create("HallTutorialView");
        root.gameObject().SetActive(false);
        view = &root.gameObject().AddComponent<HallTutorialView>();
        auto& maskRect = RectTransform::Create("Mask", &root);
        // The colour has to be set before the object is activated and the module is made, because
        // the view remembers it as maskOriginColor and later goes back to it.
        maskRect.gameObject().AddComponent<engine::ui::Image>().SetColor({0, 0, 0, 0.6f});
        view->mask = &maskRect.gameObject().AddComponent<TutorialMask>();
        view->fullScreenTip = &RectTransform::Create("Tip", &root);
        view->fullScreenTipText = &RectTransform::Create("TipText", view->fullScreenTip.Get())
                                       .gameObject()
                                       .AddComponent<engine::ui::Text>();
        target = &RectTransform::Create("BtnBattle", &root);
        // Activated only now, when mask, tip and text are all assigned, so start-up code on the
        // components finds its references filled.
        root.gameObject().SetActive(true);
        module = framework::MediatorBase::Create<HallTutorialModule>(view);
        framework::GameFacade::instance()->RegisterLogicController("HallTutorial", module, 0);
    }
    // Sends an arrow over the event bus, as the game does, and runs a frame. enableDrag is the
    // opposite of useMask and followOnUpdate equals it, so one call with true and one with false
    // flip both flags, and a flag that was not copied shows up. The colour matters only when
    // changeColor is set.
    void Arrow(bool useMask, bool changeColor, engine::Color color = {}) {
        app::event::ArrowParameter p;
        p.rectTransform = target;
        p.isUseArrowMask = useMask;
        p.enableClick = true;
        p.enableDrag = !useMask;
        p.followOnUpdate = useMask;
        p.isChangeColor = changeColor;
        p.changedColor = color;
        fx.bus().Send(app::event::names::BattleTutorialEvent::SET_ARROW, framework::Body(p));
        fx.engine().Step();
        // Shows and hides are queued, and this call carries them out. Without it the mask's scale
        // would still be the one from before the arrow.
        app::UIShowQueue::UpdateShowTransform();  // the late frame shows and hides
    }
    // Reads the graphic that is drawn, not a field of the view, so a colour that was stored but
    // never applied would be noticed.
    engine::Color MaskColor() const { return view->mask->graphic()->color(); }

    testing::ShellFixture fx;
    ::kestrow::testing::LogCapture log;
    // Shared with the data layer, which was given the same object: assigning segments here is
    // enough for the next event to see them.
    std::shared_ptr<FakeRunningSteps> steps = std::make_shared<FakeRunningSteps>();
    std::shared_ptr<RewardRecorder> recorder;
    HallTutorialView* view = nullptr;
    RectTransform* target = nullptr;
    std::shared_ptr<HallTutorialModule> module;
};

TEST_F(HallTutorialTest, AnArrowSetsTheMaskFlagsTargetAndColour) {
    const engine::Color origin{0, 0, 0, 0.6f};
    EXPECT_EQ(view->maskOriginColor, origin);
    Arrow(true, true, {0.2f, 0.4f, 0.6f, 0.5f});
    TutorialMask& mask = *view->mask;
    EXPECT_TRUE(mask.enableClick);
    EXPECT_FALSE(mask.enableDrag);
    EXPECT_TRUE(mask.followOnUpdate);
    EXPECT_EQ(mask.targetForShow(), target);
    EXPECT_EQ(mask.targetForTouch(), target);
    EXPECT_EQ(MaskColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    // Visibility is read from the scale: a hidden mask has scale 0 in x, so testing the active
    // flag would say nothing here.
    EXPECT_NE(mask.transform().localScale().x, 0.0f) << "shown";

    // Without the mask flag: hidden, yet the flags are copied and it is aimed; no colour asked
    // for puts the creation colour back.
    Arrow(false, false);
    EXPECT_EQ(mask.transform().localScale().x, 0.0f);
    EXPECT_TRUE(mask.enableDrag);
    EXPECT_FALSE(mask.followOnUpdate);
    EXPECT_TRUE(mask.hasTouchRect()) << "aimed, though not following";
    EXPECT_EQ(mask.targetForShow(), nullptr) << "remembered only while following";
    EXPECT_EQ(MaskColor(), origin);
}

TEST_F(HallTutorialTest, ARewardEventOpensOneDialogPerRunningSegmentWithARewardedStep) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::int32_t>> segments;
        std::vector<std::string> titles;
        int logged;
    };
    // In the second case the first segment skips step 10, opens step 11 and stops, so step 12 is
    // opened just once, for the second segment. In the fourth, step 13 counts as the rewarded step
    // although its lists do not match: it is logged, and step 11 behind it is not tried.
    const Case cases[] = {
        {"no running step has rewards", {{10}, {10}}, {}, 0},
        {"the first rewarded step of each segment", {{10, 11, 12}, {12}}, {"STEP_DONE", "STEP_MORE"}, 0},
        {"a step without a row is passed by", {{99, 11}}, {"STEP_DONE"}, 1},
        {"rewards of unequal length open nothing", {{13, 11}}, {}, 1},
        {"nothing runs", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one module and one recorder, so both records are emptied first, or the
        // titles and log lines of an earlier case would be counted again.
        recorder->shown.clear();
        log.Clear();
        steps->segments = c.segments;
        // The event brings a text of its own, yet the expected titles come from the mainTitle
        // column of the step rows.
        fx.bus().SendT<std::string>(app::event::names::BattleTutorialEvent::SHOW_REWARD, "TITLE");
        std::vector<std::string> titles;
        for (const auto& payload : recorder->shown) {
            titles.push_back(payload->title);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(log.CountContaining("hall tutorial"), static_cast<std::size_t>(c.logged));
    }
    // A single step checks the content of the payload: the sub title and the one reward of 300
    // come from row 11.
    steps->segments = {{11}};
    recorder->shown.clear();
    fx.bus().SendT<std::string>(app::event::names::BattleTutorialEvent::SHOW_REWARD, "TITLE");
    // Must be an ASSERT, since the next lines index into the list and would read past its end if
    // no dialog had opened.
    ASSERT_EQ(recorder->shown.size(), 1u);
    EXPECT_EQ(recorder->shown[0]->subTitle, "STEP_GIFT");
    ASSERT_EQ(recorder->shown[0]->data.goods().size(), 1u);
    EXPECT_EQ(recorder->shown[0]->data.goods()[0]->amount(), 300);
}

TEST_F(HallTutorialTest, ABodyOfAnotherKindIsLoggedAndChangesNothing) {
    // The body holds an int, which matches neither the arrow parameter nor the tip text. Both
    // events are refused with one log line each, and the mask stays without a target.
    fx.bus().Send(app::event::names::BattleTutorialEvent::SET_ARROW, framework::Body(42));
    fx.bus().Send(app::event::names::BattleTutorialEvent::SHOW_TOP_TIP, framework::Body(42));
    EXPECT_EQ(log.CountContaining("came with a body of another kind"), 2u);
    EXPECT_EQ(view->mask->targetForShow(), nullptr);
}

TEST_F(HallTutorialTest, AnEmptyFullScreenTipHidesThePanel) {
    // Called on the view directly, past the bus, to look at the panel's own rule: a text shows it
    // and an empty text hides it.
    view->OnShowTopTip("TIP_MOVE");
    EXPECT_TRUE(view->fullScreenTip->gameObject().activeSelf());
    EXPECT_EQ(view->fullScreenTipText->text(), "TIP_MOVE");
    view->OnShowTopTip("");
    EXPECT_FALSE(view->fullScreenTip->gameObject().activeSelf());
}

// The HUD's editor group as the screen sees it: counts what it is asked.
class FakeEditGroup final : public engine::Cloneable<FakeEditGroup>, public data::IHudLayoutEditor {
public:
    void Select(std::string_view mode) override { selected = std::string(mode); }
    // Clears the changed flag, as stored and current layout are the same after a save.
    void SaveAll() override {
        ++saves;
        changed = false;
    }
    // A reset is a change that still has to be saved, but only if the layout differed from the
    // defaults. With differsFromDefault at its initial true, leaving after a reset has something
    // to ask about.
    void ResetAll() override {
        ++resets;
        changed = differsFromDefault;
    }
    bool CheckChanged() const override { return changed; }

    std::string selected;
    int saves = 0;
    int resets = 0;
    bool changed = false;
    bool differsFromDefault = true;
};

TEST(CustomUITest, LeavingAsksOnlyWhenSomethingIsNotStored) {
    struct Case {
        const char* name;
        bool reset;
        std::optional<app::event::EMessageBoxResult> answer;  // none: no box expected
        int saves;
    };
    using R = app::event::EMessageBoxResult;
    const Case cases[] = {
        {"no change closes at once", false, std::nullopt, 0},
        {"a reset asks; OK stores the defaults", true, R::OK, 1},
        {"Cancel leaves without storing", true, R::Cancel, 0},
        {"Close leaves without storing", true, R::Close, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so each case starts with a fresh bus, registry and module, and no
        // box listener is carried over from the case before.
        testing::ShellFixture fx;
        auto& root = RectTransform::Create("CustomUIView");
        root.gameObject().SetActive(false);  // a registered screen starts closed
        auto& view = root.gameObject().AddComponent<CustomUIView>();
        auto& group = RectTransform::Create("Group", &root).gameObject().AddComponent<FakeEditGroup>();
        view.group = &group;
        auto module = framework::MediatorBase::Create<CustomUIModule>(&view);
        framework::GameFacade::instance()->RegisterLogicController("CustomUI", module, 0);
        app::event::MessageBox::ResultCallback answer;
        std::string title;
        // Takes the place of the message box screen. The request arrives as a bare pointer, so
        // callback and title are copied out, and the test can answer after the event has returned.
        fx.bus().Register(framework::DispatchableKey(app::event::MessageBox::EVENT_SHOW),
                          framework::Callback<const framework::Body&>([&](const framework::Body& body) {
                              if (auto* const* request = std::any_cast<app::event::MessageBox*>(&body)) {
                                  answer = (*request)->callback;
                                  title = (*request)->title;
                                  EXPECT_EQ((*request)->style, app::event::EMessageBoxStyle::OKCancelClose);
                              }
                          }));
        module->Open();
        EXPECT_EQ(group.selected, "Move");
        if (c.reset) {
            // Goes through the lookup by handler name, so the name "OnClickReset" is tested along
            // with what it does.
            module->Invoke("OnClickReset", framework::UIArgs{});
            EXPECT_EQ(group.resets, 1);
        }
        module->OnClickQuit();
        // An empty callback means that no box was asked for. That must hold in exactly the cases
        // without an answer, and the ASSERT keeps the code below from calling an empty callback.
        ASSERT_EQ(static_cast<bool>(answer), c.answer.has_value());
        if (c.answer) {
            EXPECT_TRUE(module->IsActive()) << "open until answered";
            EXPECT_EQ(title, "GENRAL_SAVE");
            answer(app::event::MessageBoxResult(0, *c.answer));
        }
        // Only OK takes saves from 0 to 1; Cancel and Close drop the changes. In all four cases
        // the screen has closed by the end.
        EXPECT_EQ(group.saves, c.saves);
        EXPECT_FALSE(module->IsActive());
    }
}

TEST(CustomUITest, SaveStoresEveryLayoutAndClosesEvenWithoutChanges) {
    testing::ShellFixture fx;
    auto& root = RectTransform::Create("CustomUIView");
    root.gameObject().SetActive(false);  // a registered screen starts closed
    auto& view = root.gameObject().AddComponent<CustomUIView>();
    auto& group = RectTransform::Create("Group", &root).gameObject().AddComponent<FakeEditGroup>();
    view.group = &group;
    auto module = framework::MediatorBase::Create<CustomUIModule>(&view);
    framework::GameFacade::instance()->RegisterLogicController("CustomUI", module, 0);
    module->Open();
    // The group reports no change at this point, so the one save counted below shows that saving
    // does not depend on CheckChanged().
    module->OnClickSave();
    EXPECT_EQ(group.saves, 1);
    EXPECT_FALSE(module->IsActive());
    view.group = {};  // a template without its group: the buttons still close
    // There is now no group to select a mode in and none to ask about changes, so opening has to
    // cope with that and quitting closes without a question.
    module->Open();
    module->OnClickQuit();
    EXPECT_FALSE(module->IsActive());
}

}  // namespace
}  // namespace kestrow::hall
