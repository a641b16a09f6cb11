// The message box module on the sample content: registered under the loading layer through the
// catalogue, boxes asked for by the show event, answered by touches on their buttons through the
// event system, texts through the language service.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/base/CurrencyPages.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/events/TutorialQueryPayloads.h"
#include "app/modules/MessageBoxModule.h"
#include "app/modules/ModuleTemplateTypes.h"
#include "app/modules/Modules.h"
#include "app/modules/TaskExtends.h"
#include "app/modules/UnattendedBoxes.h"
#include "app/ui/Purse.h"
#include "app/ui/UIQualityTables.h"
#include "config/rows/GoodsRows.h"
#include "config/table/TableManager.h"
#include "engine/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTemplateTypes.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "ui/Button.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::app {
namespace {

using engine::Vector2;
using event::EMessageBoxResult;
using event::EMessageBoxStyle;

// Goes through the underlying 32-bit value and back, so combined flags keep the enum type and can
// be handed to Request or compared with a box's style().
EMessageBoxStyle operator|(EMessageBoxStyle a, EMessageBoxStyle b) {
    return static_cast<EMessageBoxStyle>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// The touch points below are absolute pixels on this screen, so changing the size moves the
// centred box away from them.
engine::EngineConfig Screen() {
    engine::EngineConfig config;
    config.screen.width = 1920;
    config.screen.height = 1080;
    config.screen.dpi = 320.0f;
    return config;
}

// Screen points of the box template's buttons (the box is centred on the 1920 x 1080 screen).
constexpr Vector2 kOK(1160, 320);
// With the screen's centre at (960, 540), OK and Cancel mirror each other: 1160 and 760 are 200 to
// either side of 960, both at height 320.
constexpr Vector2 kCancel(760, 320);
constexpr Vector2 kClose(1320, 800);

// System boxes are placed relative to this value: the first is expected at 50 + 1000 + 1 = 1051,
// the next at 1052.
constexpr int kLoadingOrder = 50;

// Drives the real module from request to answer: Show sends a request as an event, Touch presses a
// button by screen point, and the request's callback fills the answers list that Answers() reads
// and empties. Time moves only when a test steps frames.
class MessageBoxTest : public ::testing::Test {
protected:
    // The loader is copied from the language fixture, so `language` has to be declared before
    // `loader`; members are initialised in declaration order, whatever the order written here.
    MessageBoxTest() : harness(Screen()), loader(language.loader) {
        EXPECT_TRUE(language.ready);
        framework::GameFacade::CreateInstance();
        facade = framework::GameFacade::instance();
        // Template types and module classes go in before the module is registered below, because
        // registering builds its view from templates that name those types.
        engine::ui::RegisterUiTemplateTypes(harness.engine().templateTypes());
        RegisterModuleTemplateTypes(harness.engine().templateTypes());
        ui::RegisterUiKitTemplateTypes(harness.engine().templateTypes());  // the message is a rich text
        AddModuleClasses(classes);

        // The layer needs a raycaster for touches to find its buttons, and the event system with
        // its input module turns the harness's touches into clicks on them.
        loadingLayer = &engine::ui::Canvas::Create("LoadingUI");
        loadingLayer->SetSortingOrder(kLoadingOrder);
        loadingLayer->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<engine::ui::StandaloneInputModule>();
        events.AddComponent<engine::ui::EventSystem>();

        ModuleServices services;
        services.loader = loader.get();
        services.templateTypes = &harness.engine().templateTypes();
        services.classes = &classes;
        // Only the loading layer exists in this fixture; a request for another layer gets null.
        // The lambda captures `this` and reads loadingLayer at the time of the call.
        services.uiLayer = [this](int layer) -> engine::Transform* {
            return layer == MessageBoxView::kLoadingLayer ? &loadingLayer->transform() : nullptr;
        };
        // The services hold plain pointers to the loader, the template types and the class table,
        // which the fixture owns, so those must outlive the facade that uses them.
        RegisterModuleCatalogue(*facade, std::move(services));
        // Registration is a task that spans frames, so Run steps the loop until it ends. The box
        // manager is parented to the loading layer, which is why the view is then looked up
        // beneath it.
        EXPECT_TRUE(
            Run(TaskExtends::RegisterModule(facade->context(), -1, std::string(Modules::MessageBox),
                                            engine::Handle<engine::Transform>(&loadingLayer->transform()))));
        view = loadingLayer->GetComponentInChildren<MessageBoxView>(true);
    }
    // Runs before the members are destroyed, so the facade and its modules go while the loader,
    // the class table and the engine they point to are still alive.
    ~MessageBoxTest() override { framework::GameFacade::DestroyInstance(); }

    // One whole frame: the engine first, then the loader, then the facade, so tasks and routines
    // run after the loader's update of the same frame.
    void Frame(double dt = ::kestrow::testing::EngineHarness::kFrame) {
        harness.Step(dt);
        loader->Update();
        facade->Update();
    }
    // Wraps the task in a routine that sets a flag once the task has ended, and steps up to 30
    // frames. False means that it was still waiting after those frames.
    bool Run(const framework::TaskPtr& task) {
        bool done = false;
        // The task and the flag are passed as parameters instead of captured: a coroutine keeps
        // copies of its parameters in its frame, while the lambda object, with its captures, is
        // gone after this statement.
        facade->StartTask(framework::MakeRoutine([](framework::TaskPtr t, bool* d) -> framework::Routine {
            co_yield t;
            *d = true;
        }(task, &done)));
        for (int i = 0; i < 30 && !done; ++i) {
            Frame();
        }
        return done;
    }
    // Lets the scale tweens finish.
    void Settle() {
        for (int i = 0; i < 8; ++i) {
            Frame();
        }
    }
    // Press and release fall in separate frames at the same point, which makes a click. Settling
    // afterwards lets a closed box finish shrinking, so that a second touch at the same point
    // reaches the box below it.
    void Touch(Vector2 at) {
        harness.input().TouchDown(0, at);
        Frame();
        harness.input().TouchUp(0, at);
        Frame();
        Settle();
    }

    // A fresh request recording every answer as "result id".
    event::MessageBox& Request(std::string_view message, EMessageBoxStyle style, bool isSystem = false) {
        // The empty title leaves the choice to the module, which shows its default, "Message". The
        // callback stores the whole result, so tests can also read the generation that Answers()
        // leaves out.
        return event::MessageBox::Get(
            "", message, std::nullopt, isSystem, event::EMessageBoxType::Normal, style,
            engine::ui::TextAnchor::MiddleCenter,
            event::MessageBox::ResultCallback([this](event::MessageBoxResult r) { answers.push_back(r); }));
    }
    // The body carries a pointer to the request, not the request itself, so the request must stay
    // alive while the event is handled.
    void Send(std::string_view name, event::MessageBox& request) {
        facade->SendEvent(name, framework::Body(&request));
        Settle();
    }
    void Show(event::MessageBox& request) { Send(event::MessageBox::EVENT_SHOW, request); }
    // Writes the result's number, then the box's id: OK on box 1 becomes "0 1". The list is
    // emptied on reading, so each call returns only what came in since the one before.
    std::vector<std::string> Answers() {
        std::vector<std::string> out;
        for (const auto& a : answers) {
            out.push_back(std::to_string(static_cast<int>(a.result)) + " " + std::to_string(a.id));
        }
        answers.clear();
        return out;
    }
    MessageBox& Box(int id) {
        MessageBox* box = view->GetMessageBox(id);
        EXPECT_NE(box, nullptr) << id;
        return *box;
    }
    static std::string MessageOf(MessageBox& box) { return box.message->text(); }
    // The buy button's own click, as its game button raises it.
    void PressBuy() {
        // Calls the button's handler directly, so the price tests do not depend on where the
        // button lies on the screen.
        auto* buy = Box(0).btnBuy->GetComponent<ui::BuyButton>();
        ASSERT_NE(buy, nullptr);
        buy->OnClickBuy();
    }
    std::string PriceOf(MessageBox& box) {
        auto* buy = box.btnBuy->GetComponent<ui::BuyButton>();
        return buy != nullptr && buy->buyText ? buy->buyText->text() : "no price text";
    }

    ::kestrow::testing::EngineHarness harness;
    // Supplies the sample content, the texts behind the message keys and the loader that the
    // fixture shares.
    testing::SampleLanguage language;
    std::shared_ptr<ResourceManager> loader;
    ModuleClassTable classes;
    framework::GameFacade* facade = nullptr;
    engine::ui::Canvas* loadingLayer = nullptr;
    MessageBoxView* view = nullptr;
    std::vector<event::MessageBoxResult> answers;
};

// These are the result numbers as Answers() writes them, kept as strings so that an expected
// answer reads as OK + " 1". ID is the answer a box with the ReturnID style gives as soon as it is
// shown.
const std::string OK = "0";
const std::string Cancel = "1";
const std::string Close = "2";
const std::string ID = "3";

// Ids are handed out from 0 and become free again when a box hides. FIRST takes 0 and SECOND takes
// 1; once both are closed, THIRD takes 0 again.
TEST_F(MessageBoxTest, BoxesTakeTheLowestFreeIdAndTheLatestLiesOnTop) {
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsReady());
    EXPECT_EQ(view->gameObject().name(), "MessBoxManager");
    EXPECT_TRUE(view->owner()->IsActive());  // the module stays open; boxes show inside it

    // A body that is not a request is ignored.
    facade->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(std::string("first")));
    EXPECT_TRUE(view->GetAllMessageBox().empty());

    Show(Request("FIRST", EMessageBoxStyle::OKClose | EMessageBoxStyle::ReturnID));
    Show(Request("SECOND", EMessageBoxStyle::OKClose | EMessageBoxStyle::ReturnID));
    EXPECT_EQ(Answers(), (std::vector<std::string>{ID + " 0", ID + " 1"}));
    // Of two siblings the later one is drawn over the earlier one, so the newer box must have the
    // higher index.
    EXPECT_LT(Box(0).transform().GetSiblingIndex(), Box(1).transform().GetSiblingIndex());
    // Texts through the language service: the default title and button texts, unknown keys as they are.
    EXPECT_EQ(Box(1).title->text(), "Message");
    EXPECT_EQ(Box(1).btnOKText->text(), "OK");
    EXPECT_EQ(MessageOf(Box(1)), "SECOND");
    // A shown box has grown to scale 1; a hidden one has shrunk to 0, as checked after the
    // touches.
    EXPECT_EQ(Box(1).boxTrans->transform().localScale().x, 1.0f);

    Touch(kOK);  // the later box is on top and takes the touch
    Touch(kOK);
    EXPECT_EQ(Answers(), (std::vector<std::string>{OK + " 1", OK + " 0"}));
    EXPECT_FALSE(Box(0).gameObject().activeSelf());
    EXPECT_FALSE(Box(1).gameObject().activeSelf());
    EXPECT_EQ(Box(0).boxTrans->transform().localScale().x, 0.0f);

    Show(Request("THIRD", EMessageBoxStyle::OKClose | EMessageBoxStyle::ReturnID));
    EXPECT_EQ(Answers(), (std::vector<std::string>{ID + " 0"}));
    // Still two boxes: the third request refilled hidden box 0 instead of creating another.
    EXPECT_EQ(view->GetAllMessageBox().size(), 2u);
    EXPECT_EQ(MessageOf(Box(0)), "THIRD");
}

// An id alone does not name a showing, because ids are reused. The generation in the answer tells
// them apart: both showings here have id 0, and only a request with the current generation may
// change or hide the box.
TEST_F(MessageBoxTest, AnIdOfAnEarlierShowingNeitherHidesNorUpdatesTheBoxThatReusedIt) {
    ::kestrow::testing::LogCapture log;
    Show(Request("EARLY", EMessageBoxStyle::OKClose | EMessageBoxStyle::ReturnID));
    ASSERT_EQ(answers.size(), 1u);
    const std::uint32_t early = answers[0].generation;
    Touch(kOK);
    Show(Request("LATE", EMessageBoxStyle::OKCancelClose | EMessageBoxStyle::ReturnID));
    // Three answers so far: the id of EARLY, its OK from the touch, and the id of LATE at index 2.
    ASSERT_EQ(answers.size(), 3u);
    const std::uint32_t late = answers[2].generation;
    EXPECT_EQ(answers[2].id, 0);
    EXPECT_NE(early, late);

    Send(event::MessageBox::EVENT_HIDE, event::MessageBox::Update(0, early));
    event::MessageBox& stale = event::MessageBox::Update(0, early);
    stale.message = "OVERWRITTEN";
    Show(stale);
    EXPECT_TRUE(Box(0).isShowing());
    EXPECT_EQ(MessageOf(Box(0)), "LATE");
    // One line for the stale hide and one for the stale update, so both are dropped with a trace
    // in the log.
    EXPECT_EQ(log.CountContaining("ignored"), 2u);

    // The current showing's id updates only the texts it carries, and hides it.
    event::MessageBox& update = event::MessageBox::Update(0, late);
    // The new message is a key and shows as its translation, "Cancel". The emptied title leaves
    // the old title standing, and the style set below is not taken over.
    update.message = "GENRAL_CANCEL";
    update.title.clear();
    update.style = EMessageBoxStyle::OK;
    Show(update);
    EXPECT_EQ(MessageOf(Box(0)), "Cancel");
    EXPECT_EQ(Box(0).title->text(), "Message");
    // The update asked for OK alone, yet the box keeps the style and buttons it was opened with.
    EXPECT_EQ(Box(0).style(), EMessageBoxStyle::OKCancelClose | EMessageBoxStyle::ReturnID);
    Send(event::MessageBox::EVENT_HIDE, event::MessageBox::Update(0, late));
    EXPECT_FALSE(Box(0).gameObject().activeSelf());
    // An id that names no box does nothing.
    Send(event::MessageBox::EVENT_HIDE, event::MessageBox::Update(5, late));
}

// A system box gets a canvas of its own, sorted above the loading layer, while a plain box stays
// in the layer's canvas. The order of touches therefore follows the canvases first and the time of
// asking second.
TEST_F(MessageBoxTest, SystemBoxesLieAboveTheLoadingLayerAndEachOther) {
    Show(Request("SYSTEM", EMessageBoxStyle::OKClose, /*isSystem=*/true));
    Show(Request("PLAIN", EMessageBoxStyle::OKClose));
    Show(Request("SYSTEM2", EMessageBoxStyle::OKClose, /*isSystem=*/true));
    auto* first = Box(0).gameObject().GetComponent<engine::ui::Canvas>();
    auto* second = Box(2).gameObject().GetComponent<engine::ui::Canvas>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->sortingOrder(), kLoadingOrder + 1000 + 1);
    // The plain box asked for in between does not use up a number: the second system box is 1052,
    // not 1053.
    EXPECT_EQ(second->sortingOrder(), kLoadingOrder + 1000 + 2);
    EXPECT_EQ(Box(1).gameObject().GetComponent<engine::ui::Canvas>(), nullptr);

    // Touches reach the newer system box, the older one, then the plain box made after it.
    Touch(kOK);
    Touch(kOK);
    Touch(kOK);
    EXPECT_EQ(Answers(), (std::vector<std::string>{OK + " 2", OK + " 0", OK + " 1"}));

    // A system box reused for a plain request loses its own canvas.
    Show(Request("PLAIN AGAIN", EMessageBoxStyle::OKClose));
    // Box 0 is the lowest free id, so the plain request lands on a former system box. Were its
    // canvas and raycaster left on, this plain box would still lie above the loading layer.
    EXPECT_EQ(Box(0).gameObject().GetComponent<engine::ui::Canvas>(), nullptr);
    EXPECT_EQ(Box(0).gameObject().GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
}

// The count is added to the translated message, in whole seconds rounded down: after 3.05 seconds
// it reads 3.
TEST_F(MessageBoxTest, TheSecondsStyleCountsTheTimeShown) {
    Show(Request("GENRAL_OK", EMessageBoxStyle::OK | EMessageBoxStyle::Seconds));
    EXPECT_EQ(MessageOf(Box(0)), "OK(0s)");
    // The extra 0.05 keeps the check clear of the exact change from 2 to 3, and the frames already
    // spent in Show are too few to reach 4.
    harness.StepSeconds(3.05);
    EXPECT_EQ(MessageOf(Box(0)), "OK(3s)");
    EXPECT_TRUE(Box(0).isShowing());  // no time-out of its own
}

TEST_F(MessageBoxTest, EachButtonAnswersWithItsResult) {
    const auto kAll = EMessageBoxStyle::OKCancelClose;
    const auto kKeep = EMessageBoxStyle::OKCancelClose | EMessageBoxStyle::DontCloseByButton;
    // Each row shows a box of the given style, touches one point, and lists the answers expected
    // and whether the box is still up.
    struct Case {
        EMessageBoxStyle style;
        Vector2 touch;
        std::vector<std::string> answers;
        bool stillShowing;
    };
    const Case cases[] = {
        {kAll, kOK, {OK + " 0"}, false},
        {kAll, kCancel, {Cancel + " 0"}, false},
        {kAll, kClose, {Close + " 0"}, false},
        {kKeep, kOK, {OK + " 0"}, true},
        {kKeep, kCancel, {Cancel + " 0"}, true},
        {kKeep, kClose, {Close + " 0"}, false},    // close hides even so
        {EMessageBoxStyle::OK, kClose, {}, true},  // no close button: the touch hits the panel
        {EMessageBoxStyle::OK, kCancel, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Show(Request("PICK", c.style));
        Touch(c.touch);
        EXPECT_EQ(Answers(), c.answers);
        EXPECT_EQ(Box(0).isShowing(), c.stillShowing);
        // Closes the boxes that a row leaves showing, so the next row gets id 0 again. It must
        // give no answer itself, or that answer would turn up in the next row's list.
        facade->SendEvent(event::MessageBox::EVENT_HIDE_ALL);
        Settle();
        EXPECT_FALSE(Box(0).gameObject().activeSelf());
    }
    // Eight rows, one box: each request reused box 0.
    EXPECT_EQ(view->GetAllMessageBox().size(), 1u);
}

// Unattended, a box that informs or offers is logged once and closed through its close button
// (its OK button without one) by a touch; a pending run-command press leaves boxes alone.
TEST_F(MessageBoxTest, AnUnattendedRunLogsAndClosesInformingBoxes) {
    // pressPending is what the helper is told about a waiting press, and lines is how many report
    // lines the box should cause.
    struct Case {
        EMessageBoxStyle style;
        bool pressPending;
        std::vector<std::string> answers;
        bool stillShowing;
        int lines;
    };
    const Case cases[] = {
        {EMessageBoxStyle::OKCancelClose, false, {Close + " 0"}, false, 1},
        {EMessageBoxStyle::OK, false, {OK + " 0"}, false, 1},
        {EMessageBoxStyle::OKCancelClose | EMessageBoxStyle::DontCloseByButton,
         false,
         {Close + " 0"},
         false,
         1},
        {EMessageBoxStyle::ReturnID, false, {ID + " 0"}, true, 1},  // nothing to press
        {EMessageBoxStyle::OKCancelClose, true, {}, true, 0},       // someone is still to press
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        std::vector<std::string> lines;
        auto& object = engine::GameObject::Create("Unattended");
        auto& unattended = object.AddComponent<UnattendedBoxes>();
        // The callback holds a reference to the row, which lives in the array for the whole test
        // and so outlasts the helper.
        unattended.SetPressPending([&c] { return c.pressPending; });
        unattended.SetReport([&lines](std::string_view line) { lines.emplace_back(line); });
        bool ended = false;
        unattended.SetOnEnd([&ended](std::string) { ended = true; });

        Show(Request("GENRAL_OK", c.style));
        // Three settle spells leave time to notice the box, press it and let it close, and would
        // also show a second report for a box that stays up, such as the ReturnID one.
        for (int i = 0; i < 3 * UnattendedBoxes::kSettleFrames; ++i) {
            Frame();
        }
        EXPECT_EQ(Answers(), c.answers);
        EXPECT_EQ(Box(0).isShowing(), c.stillShowing);
        ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
        if (c.lines == 1) {
            EXPECT_EQ(lines[0], "message box Message: OK") << "the texts as shown, not their keys";
        }
        // A box that merely informs must neither call the end callback nor ask the application to
        // quit.
        EXPECT_FALSE(ended);
        EXPECT_FALSE(engine::Application::isQuitRequested());
        // Destroyed at once because its callbacks refer to locals of this pass; it also leaves the
        // next row with a single helper.
        engine::Object::DestroyImmediate(&object);
        facade->SendEvent(event::MessageBox::EVENT_HIDE_ALL);
        Settle();
    }
}

// A message of several lines lies in the box's text area whatever its alignment: the text's block
// starts at the area's top, so no line is scrolled out of sight above it.
TEST_F(MessageBoxTest, AMessageOfSeveralLinesShowsFromTheTopOfItsArea) {
    Show(Request("MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION", EMessageBoxStyle::OK));
    // Gives the text and the layout around it time to reach their final size before the corners
    // are read.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    MessageBox& box = Box(0);
    ASSERT_TRUE(box.messageRootTrans && box.messageContentTrans);
    // Corner 0 is at the bottom and corner 1 at the top, with y growing upwards, so "no lower than
    // the area" means a bottom y at least as large as the area's.
    const auto area = box.messageRootTrans->GetWorldCorners();
    const auto content = box.messageContentTrans->GetWorldCorners();
    EXPECT_NEAR(content[1].y, area[1].y, 0.5f) << "the content's top at the area's top";
    EXPECT_GE(content[0].y, area[0].y - 0.5f) << "and no lower than the area";
    ASSERT_TRUE(box.message);
    // Checked separately, because a content block in the right place would not help if the text
    // inside it were shifted or cut.
    const auto text = box.message->rectTransform().GetWorldCorners();
    EXPECT_NEAR(text[1].y, content[1].y, 0.5f) << "the text fills its content";
    EXPECT_NEAR(text[0].y, content[0].y, 0.5f);
}

// Between changes the helper does not look; a box asked for after a long quiet spell is still
// logged and closed.
TEST_F(MessageBoxTest, AnUnattendedRunFindsABoxAskedForAfterAQuietSpell) {
    std::vector<std::string> lines;
    auto& unattended = engine::GameObject::Create("Unattended").AddComponent<UnattendedBoxes>();
    unattended.SetReport([&lines](std::string_view line) { lines.emplace_back(line); });
    // Several look intervals pass with nothing on screen, so the helper is at rest when the box is
    // asked for.
    for (int i = 0; i < 5 * UiChangeWatch::kLookFrames; ++i) {
        Frame();
    }
    Show(Request("GENRAL_OK", EMessageBoxStyle::OKCancelClose));
    for (int i = 0; i < 3 * UnattendedBoxes::kSettleFrames; ++i) {
        Frame();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"message box Message: OK"}));
    // The style offers OK, Cancel and Close, and the helper takes Close.
    EXPECT_EQ(Answers(), (std::vector<std::string>{Close + " 0"}));
    EXPECT_FALSE(Box(0).isShowing());
}

// A box that ends the run is logged, answered by nobody, and ends the run with its text.
TEST_F(MessageBoxTest, AnUnattendedRunEndsWithTheTextOfABoxThatEndsIt) {
    std::vector<std::string> lines;
    std::vector<std::string> ends;
    auto& unattended = engine::GameObject::Create("Unattended").AddComponent<UnattendedBoxes>();
    unattended.SetReport([&lines](std::string_view line) { lines.emplace_back(line); });
    unattended.SetOnEnd([&ends](std::string text) { ends.push_back(std::move(text)); });
    Show(Request("GENRAL_CANCEL", EMessageBoxStyle::OKClose));
    // The ending box comes second, while the first still waits; the first is logged too, but the
    // end of the run leaves it unanswered.
    Show(Request("GENRAL_QUIT", EMessageBoxStyle::OKClose).EndsRun());
    for (int i = 0; i < 3 * UnattendedBoxes::kSettleFrames; ++i) {
        Frame();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"message box Message: Cancel", "message box Message: Quit"}));
    // The end callback gets title and message without the "message box" prefix of the report line,
    // and gets them once.
    EXPECT_EQ(ends, (std::vector<std::string>{"Message: Quit"}));
    // The quit is requested even though an end callback is set; the callback adds to it and does
    // not replace it.
    EXPECT_TRUE(engine::Application::isQuitRequested());
    EXPECT_TRUE(Answers().empty()) << "nothing is pressed once the run ends";
    EXPECT_TRUE(Box(1).isShowing());
}

// 1000 of any currency covers the prices of 100 and 120 used below, while the empty purse falls
// short of both.
struct FullPurse : IPurse {
    std::int64_t GetCurrencyAmount(CurrencyType) const override { return 1000; }
};
struct EmptyPurse : IPurse {
    std::int64_t GetCurrencyAmount(CurrencyType) const override { return 0; }
};
// The hall's pages of a short currency: diamonds have one.
struct RecordingPages : ICurrencyPages {
    // Only currency 2 has a page, so 3 can stand for a currency that leads nowhere.
    bool HasCurrencyPage(std::int32_t currencyType) const override { return currencyType == 2; }
    void ShowCurrencyPage(std::int32_t currencyType) override { shown.push_back(currencyType); }
    std::vector<std::int32_t> shown;
};

// A buy button the player cannot pay: a currency with a page closes the box and shows it; any
// other keeps the box up. Neither answers OK.
TEST_F(MessageBoxTest, AShortBuyButtonLeadsToThePageOfItsCurrency) {
    auto wallet = std::make_shared<EmptyPurse>();
    auto pages = std::make_shared<RecordingPages>();
    SetPurse(wallet);
    SetCurrencyPages(pages);
    struct Case {
        std::int32_t currency;
        std::vector<std::int32_t> shown;
        bool closed;
    };
    // Currency 2 has a page: page 2 is shown and the box closes. Currency 3 has none: nothing is
    // shown and the box stays up.
    const Case cases[] = {{2, {2}, true}, {3, {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        pages->shown.clear();
        event::MessageBox::Show(
            facade->context(), "", "GENRAL_OK", c.currency, 100,
            event::MessageBox::ResultCallback([this](event::MessageBoxResult r) { answers.push_back(r); }));
        Settle();
        PressBuy();
        Settle();
        EXPECT_EQ(pages->shown, c.shown);
        const auto given = Answers();
        // Closing does send an answer, so the caller is not left waiting, but the loop below makes
        // sure that it does not begin with OK's "0". A box that stays up sends none.
        EXPECT_EQ(given.empty(), !c.closed);
        for (const std::string& answer : given) {
            EXPECT_NE(answer.rfind(OK, 0), 0u) << "a short price is never an OK";
        }
        facade->SendEvent(event::MessageBox::EVENT_HIDE_ALL);
        Settle();
        // Drops whatever is left, so the next row starts with an empty list.
        Answers();
    }
    // The pages are registered outside the fixture, so they are taken back here and do not carry
    // over into a later test.
    SetCurrencyPages({});
}

// The buy button shows the price: the currency's inline icon before the amount, or its name
// where the currency has no icon; a player who can pay gets OK for the press.
TEST_F(MessageBoxTest, ABuyButtonShowsItsPriceInItsCurrency) {
    // The currency's icon and name come from this table, so it must be loaded before a price is
    // built.
    config::TableManager::LoadOneTableByContent<config::TableCurrency>(
        *language.content.ReadBytes("xml/TableCurrency"));
    auto wallet = std::make_shared<FullPurse>();
    SetPurse(wallet);
    struct Case {
        std::int32_t currency;
        bool icon;
    };
    // Currency 2 shows an inline "<quad" icon before 120; currency 4 has no icon and shows its
    // name, a space and 120.
    for (const Case c : {Case{2, true}, Case{4, false}}) {
        SCOPED_TRACE(c.currency);
        event::MessageBox::Show(
            facade->context(), "", "GENRAL_OK", c.currency, 120,
            event::MessageBox::ResultCallback([this](event::MessageBoxResult r) { answers.push_back(r); }));
        Settle();
        const std::string price = PriceOf(Box(0));
        EXPECT_EQ(price.find("<quad") != std::string::npos, c.icon) << price;
        // The amount comes last in both forms, so the final three characters must be the price.
        EXPECT_EQ(price.substr(price.size() - 3), "120") << price;
        if (!c.icon) {
            EXPECT_EQ(price, UIQualityTables::GetCurrencyName(c.currency) + " 120");
            // Without this check an empty name would pass the line above, since both sides would
            // then be " 120".
            EXPECT_NE(price, " 120") << "the currency is named";
        }
        PressBuy();
        Settle();
        const auto given = Answers();
        ASSERT_EQ(given.size(), 1u);
        // Only the start of the answer is compared, so the id does not matter. The OK must also
        // close the box: nothing else hides it, and the next row reads its price from box 0 again.
        EXPECT_EQ(given[0].rfind(OK, 0), 0u) << given[0];
    }
}

// A buy button shows only once a purse is registered.
TEST_F(MessageBoxTest, ABuyBoxShowsItsBuyButtonOnlyWithAPurse) {
    auto wallet = std::make_shared<FullPurse>();
    // The pass without a purse has to come first, because the second pass registers one and the
    // loop does not take it back.
    for (const bool purse : {false, true}) {
        SCOPED_TRACE(purse);
        if (purse) {
            SetPurse(wallet);
        }
        event::MessageBox::Show(
            facade->context(), "", "GENRAL_OK", 2, 100,
            event::MessageBox::ResultCallback([this](event::MessageBoxResult r) { answers.push_back(r); }));
        Settle();
        ASSERT_TRUE(Box(0).btnBuy);
        EXPECT_EQ(Box(0).btnBuy->gameObject().activeSelf(), purse);
        // The cancel button is there in both passes, so a box without its buy button can still be
        // left.
        EXPECT_TRUE(Box(0).btnCancel->activeSelf());
        facade->SendEvent(event::MessageBox::EVENT_HIDE_ALL);
        Settle();
    }
}

}  // namespace
}  // namespace kestrow::app

namespace kestrow::app {
namespace {

// The tutorial asks by event and reads the reply from the query itself. The parameter must be a
// whole number that names an existing box: "1" and "0" do, "5" is out of range, "1x" has a
// trailing letter, and a query for another module is left alone.
TEST_F(MessageBoxTest, TheStepTutorialIsAnsweredWithTheOKButtonOfTheBoxAtItsPosition) {
    Show(Request("FIRST", EMessageBoxStyle::OKClose));
    Show(Request("SECOND", EMessageBoxStyle::OKClose));
    struct Case {
        const char* module;
        const char* param;
        int box;  // -1: no answer
    };
    for (const Case c : {Case{"MessageBox", "1", 1}, Case{"MessageBox", "0", 0}, Case{"MessageBox", "5", -1},
                         Case{"MessageBox", "1x", -1}, Case{"Home", "0", -1}}) {
        // A new query for each row, so a target filled in by an earlier row cannot pass for an
        // answer to this one.
        event::TutorialObjectQuery query;
        query.targetModuleID = c.module;
        query.param = c.param;
        facade->SendEventT<event::TutorialObjectQuery>(event::names::BattleTutorialEvent::GET_GO_IN_MODULE,
                                                       query);
        // For the rows marked -1 the target must still be null, as nobody filled it in.
        EXPECT_EQ(query.TargetGameObj.Get(), c.box < 0 ? nullptr : Box(c.box).btnOK.Get())
            << c.module << " " << c.param;
    }
}

}  // namespace
}  // namespace kestrow::app
