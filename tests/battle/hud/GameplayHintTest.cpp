// The battle's hint layer: the hint line's choice by priority and its merging of held offers, and
// the hint module from its sample template over a world of the local player 7 (camp A), the enemy
// 8 and the teammate 9: the kill feed, the leave hint, pick-ups, hand-ins, destructions, the
// standing state hint and the multi-kill sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "SCP_DestructibleItemDead.pb.h"
#include "SCP_DestructibleItemStatusUpdate.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerScoreUpdate.pb.h"
#include "app/events/EventNames.h"
#include "app/text/EscapeRichText.h"
#include "app/text/GameText.h"
#include "app/text/Localization.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/GameplayHintModule.h"
#include "battle/hud/HudClasses.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerEvents.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/DestructibleItemProxy.h"
#include "battle/session/SuppliesItem.h"
#include "config/rows/BattleRows.h"
#include "data/battle/SkillBuffData.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSnapshot.h"
#include "engine/ui/UiTemplateTypes.h"
#include "framework/registry/MediatorBase.h"
#include "tests/battle/player/HudFixture.h"
#include "tests/battle/session/DropColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/support/EngineHarness.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::battle {
namespace {

// --- the hint line ---

class GameplayHintLineTest : public ::testing::Test {
protected:
    // The component is added while its object is off, and the object is then switched on for one
    // frame. With nothing to show, the line has switched itself off again by the end of that
    // frame, and the tests start from this idle state.
    GameplayHintLineTest() {
        engine::GameObject& object = engine::GameObject::Create("HintLine");
        object.SetActive(false);
        line = &object.AddComponent<BattleHintItem>();
        object.SetActive(true);
        harness.Step();
    }

    // The text on show each `step` seconds for `seconds`, consecutive repeats folded.
    std::vector<std::string> ShownFor(double seconds, double step = 0.1) {
        // Samples are taken after each step, so what was on show before the call appears only if
        // it survives the first step. A hint shorter than the step can fall between two samples.
        std::vector<std::string> shown;
        for (double t = 0; t < seconds; t += step) {
            harness.Step(step);
            // The cached text alone does not prove that a hint is on show, so the object must also
            // be active and time must be left on its cooldown. Anything else is recorded as an
            // empty string, which makes the gaps between hints visible in the list.
            const std::string now =
                line->gameObject().activeSelf() && line->cooldown() > 0 ? line->cachedText() : "";
            // The first sample is recorded even when it is empty, so front() is valid after any
            // call that takes at least one step.
            if (shown.empty() || shown.back() != now) {
                shown.push_back(now);
            }
        }
        return shown;
    }

    // Declared before the harness reference below, which is bound to the engine this member holds.
    // Members are initialised in declaration order, so swapping the two would read the fixture
    // before it is constructed.
    data::testing::DataFixture tables;
    kestrow::testing::EngineHarness& harness = tables.engine();
    // Not owned here: the component belongs to the game object made in the constructor.
    BattleHintItem* line = nullptr;
};

// In the calls to Show, the third argument is the duration in seconds and the fourth the priority.
// The three flags after them are the cut, the immediate replacement and the countdown, in that
// order.
TEST_F(GameplayHintLineTest, ChoosesByPriorityDropsCutHintsAndReplacesAtOnce) {
    // An idle line shows an offer at once.
    EXPECT_FALSE(line->gameObject().activeSelf());
    line->Show("first", -1, 1, 2, false, false, false);
    EXPECT_TRUE(line->gameObject().activeSelf());
    EXPECT_EQ(line->cachedText(), "first");

    // While it shows, priority 1 then 3 wait; the higher one comes next.
    line->Show("low", -1, 1, 1, false, false, false);
    // Offered after "low" but expected before it, so the order of waiting hints comes from the
    // priority and not from the time of the offer.
    line->Show("high", -1, 1, 3, false, false, false);
    EXPECT_EQ(line->cachedText(), "first");
    // Three hints of one second each, with an empty sample between them, fit into the 4 s. The
    // trailing empty entry shows that the queue has run dry and nothing is repeated.
    EXPECT_EQ(ShownFor(4), (std::vector<std::string>{"first", "", "high", "", "low", ""}));

    // A cut hint under a higher one on show is dropped; without the cut it waits.
    line->Show("site", -1, 1, 3, false, false, false);
    // Priority 1 against the 3 on show: the cut flag makes this offer one for now or not at all,
    // so the queue stays at 0. The same priority without the flag raises it to 1 below.
    line->Show("cut", -1, 1, 1, true, false, false);
    EXPECT_EQ(line->queuedCount(), 0u);
    line->Show("waits", -1, 1, 1, false, false, false);
    EXPECT_EQ(line->queuedCount(), 1u);
    // Drains the line: "site" and "waits" take one second each, so the next part starts with an
    // idle line. The samples themselves are not needed.
    ShownFor(3);

    // Immediate replaces the hint on show, which does not come back.
    line->Show("old", -1, 2, 1, false, false, false);
    // Both hints have priority 1, so it is the immediate flag and not a higher priority that
    // displaces "old".
    line->Show("new", -1, 1, 1, false, true, false);
    EXPECT_EQ(line->cachedText(), "new");
    // "old" had a duration of 2 s, and the 3 s sampled here would leave room for it to return
    // after the one second of "new".
    EXPECT_EQ(ShownFor(3), (std::vector<std::string>{"new", ""}));
}

TEST_F(GameplayHintLineTest, AHeldOfferRefreshesItsHintInsteadOfQueueingOneAFrame) {
    // A higher priority holds the line for the first half second, so the repeated offers below
    // meet both cases: their hint still waiting in the queue, and later their hint already on
    // show.
    line->Show("other", -1, 0.5, 5, false, false, false);
    // A condition that holds for 3 s offers its hint every frame.
    for (int frame = 0; frame < 90; ++frame) {
        // The same text is offered 90 times. Without merging, each offer would add another 2 s
        // hint, and the line would go on announcing the condition for minutes after it had ended.
        line->Show("zone contested", 0.5f, 2, 1, false, false, false);
        EXPECT_LE(line->queuedCount(), 1u) << frame;
        harness.Step();
    }
    // Once it ends, the line holds the hint its last 2 s and is then empty.
    const std::vector<std::string> after = ShownFor(3);
    EXPECT_EQ(after.front(), "zone contested");
    EXPECT_EQ(after.back(), "");
    // Exactly two entries mean one unbroken showing and then silence. A copy left in the queue
    // would add an empty sample and a second "zone contested".
    EXPECT_EQ(after.size(), 2u);
    EXPECT_FALSE(line->gameObject().activeSelf());
}

TEST_F(GameplayHintLineTest, EachPriorityKeepsItsNewestWaitingHints) {
    // Priority 9 for 5 s keeps the line busy, so none of the ten offers below can start and all of
    // them must go through the queue.
    line->Show("showing", -1, 5, 9, false, false, false);
    for (int i = 0; i < 10; ++i) {
        line->Show("wave " + std::to_string(i), -1, 1, 1, false, false, false);
    }
    // Ten offers of one priority leave only the permitted number waiting. The newcomers are
    // accepted and the oldest give way, as the text checked below shows.
    EXPECT_EQ(line->queuedCount(), BattleHintItem::kMaxQueuedPerPriority);
    const std::vector<std::string> shown = ShownFor(12);
    // Guards the index below: entry 0 is "showing", entry 1 the gap after it and entry 2 the first
    // wave to come up.
    ASSERT_GE(shown.size(), 3u);
    // With waves 0 to 9 offered, a first survivor of 6 means that 6, 7, 8 and 9 were kept, which
    // is a limit of four. Changing kMaxQueuedPerPriority changes the wave expected here.
    EXPECT_EQ(shown[2], "wave 6");  // the oldest kept
}

TEST_F(GameplayHintLineTest, ACountdownHintCountsTheWholeSecondsLeft) {
    // The instance is shared by the whole process and another test may have made it already, so it
    // is created only when there is none.
    if (app::Localization::instance() == nullptr) {
        app::Localization::CreateInstance();
    }
    data::testing::DataFixture::Load<config::TextData>(R"(["id:string", "n:int", "text:string"])",
                                                       R"(["UNLOCK_IN", 0, "opens in {0}"])");
    engine::GameObject& label = engine::GameObject::Create("Label");
    // The line gets a real label here because this test reads the formatted text drawn on it, not
    // the cached text the other tests look at.
    line->text = &label.AddComponent<engine::ui::Text>();
    // With the countdown flag set, the string works as a text id: its row is looked up and the
    // seconds left go into the {0} placeholder.
    line->Show("UNLOCK_IN", -1, 3, 1, false, false, true);
    std::vector<std::string> texts;
    // 120 frames are 4 s at the harness's 30 frames a second, one second more than the hint lasts,
    // so a text appearing after its end would be caught too.
    for (int frame = 0; frame < 4 * 30; ++frame) {
        // The label is read before the frame is stepped, so the first entry is the text that Show
        // itself put there. Only changes are recorded, which makes the result independent of how
        // many frames each number stays.
        if (texts.empty() || texts.back() != line->text->text()) {
            texts.push_back(line->text->text());
        }
        harness.Step();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"opens in 3", "opens in 2", "opens in 1", "opens in 0"}));
}

TEST_F(GameplayHintLineTest, ALineFirstWokenByItsHintShowsIt) {
    // A template may keep the line inactive: its first hint wakes it.
    engine::GameObject& object = engine::GameObject::Create("SleepingLine");
    // Unlike the fixture's line, this one has never been active when Show is called. Waking it and
    // starting the hint happen together, so its first activation must not switch it off as it does
    // for an idle line.
    object.SetActive(false);
    BattleHintItem& sleeping = object.AddComponent<BattleHintItem>();
    sleeping.Show("unlock", -1, 1, 1, false, false, false);
    harness.Step();
    EXPECT_TRUE(object.activeSelf());
    EXPECT_EQ(sleeping.cachedText(), "unlock");
}

TEST_F(GameplayHintLineTest, OffersWithoutADurationAreDropped) {
    // NaN is listed apart because every ordering comparison with it is false: a check for
    // "duration <= 0" alone would let it through, and a countdown from NaN would never reach its
    // end.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        line->Show("never", -1, duration, 1, false, false, false);
        EXPECT_FALSE(line->gameObject().activeSelf()) << duration;
    }
}

// --- the hint layer ---

constexpr const char* kTextRows = R"(
    ["IN_BATTLE_MSG_KILL_EXIT_GAME_TEAMMATE", 0, "mate {0} left"], ["IN_BATTLE_MSG_EXIT_GAME_ENEMY", 0, "foe {0} left"],
    ["PLAYER_RESOURCE_RECYCLE_SUCCESS", 0, "{0} handed in"], ["PLAYER_TAKE_RESOURCE", 0, "{0} took resources"],
    ["DESTRUCTIBLE_DESTROYED_BY_YOU", 0, "you broke {0}"], ["DESTRUCTIBLE_FUEL_BARREL", 0, "the barrel"],
    ["BATTLE_INFO_MINE_KILL", 0, "You eliminated"], ["HINT_LOW_HP", 0, "low"], ["HINT_RELOAD", 0, "reload"],
    ["ADD_SCORE_KILL", 0, "Kill"], ["ADD_SCORE_CONQUER_OCCUPIED", 0, "Capture"], ["ADD_SCORE_UNKNOWN", 0, "Score"],
    ["BATTLE_SCORE_ASSIST", 0, "Assist"], ["BATTLE_END_TIPS", 0, "over: {0}"], ["WIN", 0, "won"],
    ["LOSE", 0, "lost"], ["DRAW", 0, "drawn"])";

// Builds the whole hint layer for each test: template types, tables and players first, then the
// row templates, then the view, and last the module that connects the view to the registry's
// events. Tests send events through registry() and read the result from the view's lists.
class GameplayHintTest : public testing::HudWorldFixture {
protected:
    GameplayHintTest() {
        // The component types must be known to the engine before Template() reads the first asset,
        // since the sample templates are made of them.
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        app::RegisterGameTextTemplateType(types);
        RegisterBattleHudTemplateTypes(types);
        // The HUD's reference screen, so corner anchors place as on a phone.
        auto& scaler = canvas.gameObject().AddComponent<engine::ui::CanvasScaler>();
        scaler.uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1920, 1080};
        scaler.screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
        if (app::Localization::instance() == nullptr) {
            app::Localization::CreateInstance();
        }
        data::testing::DataFixture::Load<config::TextData>(R"(["id:string", "n:int", "text:string"])",
                                                           kTextRows);
        // These two shares set the limits of the standing state hints: 0.3 of the hit points for
        // "low" and 0.2 of the magazine for "reload".
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, R"(
            [6019, "showHpLowHintRatio", "float", "0.3"], [6020, "showHpLowMagazineRatio", "float", "0.2"])");
        data::testing::DataFixture::Load<config::TableBattleDrop>(testing::kTableBattleDrop, R"(
            {"id": 30, "nameId": "DROP_RESOURCE", "type": 3})");
        // The barrel has a text id and 1000 hit points. The crate has no name and 500, and is
        // there for the case of an object known from the table alone.
        data::testing::DataFixture::Load<config::TableDestructibleItem>(
            data::testing::columns::kTableDestructibleItem,
            R"([1, "barrel", "DESTRUCTIBLE_FUEL_BARREL", 1000], [2, "crate", "", 500])");
        // The enemy's name holds an unclosed colour tag on purpose. Printed as it is, it would
        // recolour the rest of a row, so each test that shows this name also tests the escaping.
        for (auto [id, camp, name] :
             {std::tuple{8, data::ECamp::TeamB, "<color=red>P8"}, {9, data::ECamp::TeamA, "Ann"}}) {
            players->Add(id, camp)->SetName(name);
            world->InstantiatePlayer(id, nullptr);
        }
        players->players.at(7)->SetName("Me");
        auto assets = std::dynamic_pointer_cast<testing::FakeAssets>(world->assets());
        // The row templates must be in the fake assets before the view is instantiated below. A
        // view made without one of them reports that its rows are not loaded.
        for (const char* row : {GameplayHintView::UI_SIDE_HINT_ITEM_PREFAB_PATH,
                                GameplayHintView::UI_TEAM_HINT_ITEM_PREFAB_PATH}) {
            assets->templates[row] = Template(row).GetHandle();
        }
        engine::GameObject& copy =
            engine::Object::Instantiate(Template("UI/Prefabs/Battle/GameplayHintView"), &canvas.transform());
        view = copy.GetComponent<GameplayHintView>();
        // The module is made over an existing view, registered, initialised and only then opened.
        // The frame that follows lets the opened layer run once before a test begins.
        module = framework::MediatorBase::Create<GameplayHintModule>(view);
        registry().RegisterLogicController("GameplayHint", module, 1);
        registry().InitAll();
        module->Open();
        Frame();
    }
    // A destructor's body runs before the members and the base class are destroyed, so the module
    // leaves the registry while the view and the world still exist.
    ~GameplayHintTest() override { registry().UnRegisterLogicController("GameplayHint"); }

    static framework::GameFacade& registry() { return *framework::GameFacade::instance(); }

    engine::GameObject& Template(const std::string& path) {
        const auto bytes = content.ReadBytes(path);
        // This cannot be an ASSERT, which returns without a value and so does not compile in a
        // function with a result. The check only records the failure, and the empty bytes below
        // avoid dereferencing a missing result.
        EXPECT_TRUE(bytes) << path << " is not in the sample content";
        const engine::Asset asset(path, engine::AssetKind::Template,
                                  bytes ? *bytes : std::vector<std::uint8_t>{});
        return const_cast<engine::GameObject&>(
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes()));
    }

    // The texts of a list's live rows, newest first.
    template <class Row>
    std::vector<std::string> Rows(const engine::Handle<ui::RollGroup>& group) const {
        std::vector<std::string> texts;
        // Rows whose transform is gone, that have finished or that are switched off are left out,
        // so the tests compare only what a player could see. The order is the group's own.
        for (const auto& item : group->items()) {
            const Row* row = item.transform && !item.isFinished
                                 ? item.transform->gameObject().GetComponent<Row>()
                                 : nullptr;
            if (row != nullptr && item.transform->gameObject().activeSelf()) {
                texts.push_back(row->textStr());
            }
        }
        return texts;
    }
    std::vector<std::string> Team() const { return Rows<TeamHintItem>(view->teamHintRollGroup); }
    std::vector<std::string> Side() const { return Rows<SideHintItem>(view->sideHintRollGroup); }
    std::vector<std::string> Centre() const { return Rows<CenterHintItem>(view->centerHintRollGroup); }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    // Not owned here: the view sits on the template copy under the canvas.
    GameplayHintView* view = nullptr;
    std::shared_ptr<GameplayHintModule> module;
};

TEST_F(GameplayHintTest, TheRowTemplatesLoadAndTheLayerIsReady) {
    EXPECT_TRUE(view->IsReady());
    EXPECT_TRUE(view->RowsLoaded());
    EXPECT_EQ(view->hitFlyItems().size(), 10u);
}

TEST_F(GameplayHintTest, AMissingRowTemplateHoldsNothingUpAndItsHintsStayOff) {
    auto assets = std::dynamic_pointer_cast<testing::FakeAssets>(world->assets());
    // Only the team row is removed. The side row still exists, yet neither list takes a hint
    // afterwards, so the layer treats the row templates as one set.
    assets->templates.erase(GameplayHintView::UI_TEAM_HINT_ITEM_PREFAB_PATH);
    engine::GameObject& copy =
        engine::Object::Instantiate(Template("UI/Prefabs/Battle/GameplayHintView"), &canvas.transform());
    GameplayHintView& second = *copy.GetComponent<GameplayHintView>();
    EXPECT_TRUE(second.IsReady()) << "battle loading does not wait for it";
    EXPECT_FALSE(second.RowsLoaded());
    // Both calls come while the rows are not loaded. They must do nothing, neither failing nor
    // keeping the hint for later.
    second.AddTeamHint("dropped");
    second.AddSideHint("dropped too", true);
    EXPECT_TRUE(second.teamHintRollGroup->items().empty());
    EXPECT_TRUE(second.sideHintRollGroup->items().empty());
}

TEST_F(GameplayHintTest, TheKillFeedEscapesNamesAndColoursTheSides) {
    // The enemy 8 kills the teammate 9: the killer in the enemy colour, the victim in the friend's.
    PlayerInternal::Dead(9, data::PlayerDeadInfo{8, 9, 0, 101, data::KillType{}, data::KillWay::killByGun})
        .Send(&registry());
    // The death info names the killer first and the victim second, so {8, 9} is a kill by the
    // enemy. It gives a single row for both players.
    ASSERT_EQ(Team().size(), 1u);
    const std::string row = Team().front();
    EXPECT_NE(row.find("<color=" + view->teamHintEnemyColorCode + ">" + app::EscapeRichText("<color=red>P8")),
              std::string::npos)
        << row;
    // The raw tag must not survive anywhere in the row, or the enemy's name could set the colours
    // of the text after it.
    EXPECT_EQ(row.find("<color=red>"), std::string::npos) << row;
    EXPECT_NE(row.find("<color=" + view->teamHintFriendColorCode + "> Ann"), std::string::npos) << row;
    // The local player had no part in this kill, so it stays out of the centre list, which
    // announces the player's own kills.
    EXPECT_TRUE(Centre().empty());

    // The local player kills 8: a feed row and a centre hint, the name escaped there too.
    PlayerInternal::Dead(8, data::PlayerDeadInfo{7, 8, 0, 101, data::KillType{}, data::KillWay::killByGun})
        .Send(&registry());
    ASSERT_EQ(Centre().size(), 1u);
    EXPECT_EQ(Centre().front(),
              "You eliminated <color=#CF2C29>" + app::EscapeRichText("<color=red>P8") + "</color>");
}

// A reader that looks once a frame (the headless player) finds every kill of the feed, by the
// names the server gave, however many came since it last looked, up to the kept ones.
TEST_F(GameplayHintTest, TheFeedKeepsItsLastKillNoticesAndCountsThemAll) {
    const std::size_t kept = GameplayHintView::kKeptKillNotices;
    for (std::size_t i = 0; i < kept + 2; ++i) {
        // Even rounds are 8 killing 9 and odd rounds 9 killing 8, so the names tell which notices
        // were kept.
        const bool enemyKills = i % 2 == 0;
        PlayerInternal::Dead(enemyKills ? 9 : 8,
                             data::PlayerDeadInfo{enemyKills ? 8 : 9, enemyKills ? 9 : 8, 0, 101,
                                                  data::KillType{}, data::KillWay::killByGun})
            .Send(&registry());
    }
    // The local player's own death is the death screen's, not the feed's.
    PlayerInternal::Dead(7, data::PlayerDeadInfo{8, 7, 0, 101, data::KillType{}, data::KillWay::killByGun})
        .Send(&registry());
    // The count goes on past the kept notices, so a reader can compare it with its last value to
    // learn how many are new. The two dropped ones are included and the local player's own death
    // is not.
    EXPECT_EQ(view->killNoticeCount(), static_cast<std::int64_t>(kept + 2));
    ASSERT_EQ(view->killNotices().size(), kept);
    // The two oldest made room; the names are kept as given, unescaped.
    EXPECT_EQ(view->killNotices().front().killer, "<color=red>P8");
    EXPECT_EQ(view->killNotices().front().victim, "Ann");
    // The last notice is round kept + 1. It is odd, with Ann as the killer, only because the kept
    // number is even; an odd limit would swap the two names expected here.
    EXPECT_EQ(view->killNotices().back().killer, "Ann");
    EXPECT_EQ(view->killNotices().back().victim, "<color=red>P8");
}

TEST_F(GameplayHintTest, OnlyTheLocalPlayersPickUpsAreCountedAsItsOwn) {
    engine::GameObject& drop = engine::GameObject::Create("Drop");
    auto& item = drop.AddComponent<SuppliesItem>();
    item.itemTable = config::TableBattleDrop::Get(30);
    // One item is reused and only its taker changes between the events. This works because the
    // event is handled inside SendEvent; handled later, all four would be read as the last taker,
    // 7.
    for (const std::int64_t taker : {9, 7, 8, 7}) {
        item.eatedByPlayerID = taker;
        registry().SendEvent(MessageDefine::eatItemSucceed,
                             framework::Body(engine::Handle<SuppliesItem>(&item)));
    }
    EXPECT_EQ(view->pickupCount(), 2);
    // The text table above has no row for this id. Comparing with the same lookup keeps the check
    // valid whatever a missing text gives.
    EXPECT_EQ(view->lastPickup(), app::LT::GetText("DROP_RESOURCE"));
}

TEST_F(GameplayHintTest, ALeaveIsAnnouncedFromTheLeaveItselfOnceTheDataIsGone) {
    struct Case {
        PlayerExitInfo exit;
        const char* expected;  // empty: no hint
    };
    // The expected text is split after the escape because "b" is itself a hex digit and would
    // otherwise be taken into \x8B. The three bytes are a zero-width space, which the escaping
    // puts after "<" to break up a tag.
    const Case cases[] = {
        {{8, "<b>P8", data::ECamp::TeamB},
         "foe <\xE2\x80\x8B"
         "b>P8 left"},
        {{9, "Ann", data::ECamp::TeamA}, "mate Ann left"},
        {{12, "Ghost", data::ECamp::NoTeam}, ""},  // its data was gone before the leave
    };
    for (const Case& c : cases) {
        // Removing the data first leaves the event as the only source of the name. The enemy's row
        // must therefore show "<b>P8" from the leave and not the name the fixture gave to player
        // 8.
        players->RemovePlayerData(c.exit.playerId);
        const std::size_t before = Team().size();
        c.exit.Send(&registry());
        if (*c.expected == '\0') {
            EXPECT_EQ(Team().size(), before) << c.exit.name;
        } else {
            ASSERT_EQ(Team().size(), before + 1) << c.exit.name;
            EXPECT_EQ(Team().front(), c.expected);
        }
    }
}

TEST_F(GameplayHintTest, PickUpsHandInsAndDestructionsReachTheHints) {
    // Another player's resource pick-up and hand-in go to the team feed.
    engine::GameObject& drop = engine::GameObject::Create("Drop");
    auto& item = drop.AddComponent<SuppliesItem>();
    item.itemTable = config::TableBattleDrop::Get(30);
    item.eatedByPlayerID = 9;
    registry().SendEvent(MessageDefine::eatItemSucceed, framework::Body(engine::Handle<SuppliesItem>(&item)));
    registry().SendEventT(kAnyRecoveryResourceSuccessEvent, RecoveryResourcesEventInfo{8, true, 5});
    // A hand-in of a player the battle does not know shows nothing.
    registry().SendEventT(kAnyRecoveryResourceSuccessEvent, RecoveryResourcesEventInfo{44, true, 5});
    // Newest first, so the hand-in comes before the earlier pick-up. Two rows also prove that the
    // unknown player 44 added none.
    EXPECT_EQ(Team(), (std::vector<std::string>{app::EscapeRichText("<color=red>P8") + " handed in",
                                                "Ann took resources"}));

    // Damage to and the destruction of a standing object, through their receiver: damage lowers
    // its hit points (an object the snapshot left out stands whole when the table has it), a
    // packet naming an object nobody knows changes nothing, and the local player's destruction
    // names the object, which stays gone.
    auto destructibles = std::make_shared<DestructibleItemProxy>();
    registry().RegisterProxy(destructibles);
    message::SCP_PlayerJoinLoadEnd end;
    // The snapshot names only the barrel. The crate, id 2, is left out so that its first damage
    // has to take the starting hit points from the table.
    auto& barrel = *end.add_destructibleiteminfolist();
    barrel.set_id(1);
    barrel.set_hp(1000);
    destructibles->OnInitItems(end);
    message::SCP_DestructibleItemStatusUpdate hit;
    hit.set_id(1);
    hit.set_damage(400);
    destructibles->OnStatusUpdate(hit);
    hit.set_id(2);
    // The message still carries the damage of 400 set above: the barrel falls from 1000 to 600 and
    // the crate from its table value of 500 to 100.
    destructibles->OnStatusUpdate(hit);
    hit.set_id(77);
    destructibles->OnStatusUpdate(hit);
    EXPECT_EQ(destructibles->hp(1), 600);
    EXPECT_EQ(destructibles->hp(2), 100);
    EXPECT_EQ(destructibles->hp(77), std::nullopt);
    message::SCP_DestructibleItemDead dead;
    dead.set_destructibleitemid(77);
    // The destroyer is the local player here too, so the empty side list can only come from the
    // object being unknown.
    dead.set_damageplayeruid(7);
    destructibles->OnItemDead(dead);
    EXPECT_TRUE(Side().empty());
    dead.set_destructibleitemid(1);
    destructibles->OnItemDead(dead);
    // The barrel is gone and the crate remains, so one object stands. The unknown id 77 was never
    // added to the count.
    EXPECT_EQ(destructibles->standingCount(), 1u);
    hit.set_id(1);
    // Damage arriving after the destruction must not bring the barrel back, although its table row
    // would supply hit points just as it did for the crate.
    destructibles->OnStatusUpdate(hit);
    EXPECT_EQ(destructibles->hp(1), std::nullopt);
    registry().UnRegisterProxy<DestructibleItemProxy>();
    EXPECT_EQ(Side(), (std::vector<std::string>{"you broke the barrel"}));
}

TEST_F(GameplayHintTest, TheStandingStateHintFollowsTheHitPoints) {
    data::PlayerData& own = *players->players.at(7);
    struct Step {
        float hp;
        const char* expected;
    };
    // 30 % of 1000 is the limit: below it the low hint; no gun in hand, no reload hint.
    for (const Step& step :
         {Step{200, "low"}, Step{299, "low"}, Step{300, ""}, Step{100, "low"}, Step{900, ""}}) {
        // The hit points are only set here; the hint follows them in the frame after.
        own.SetHp(step.hp);
        Frame();
        EXPECT_EQ(view->lastStateHintStr(), step.expected) << step.hp;
        const std::vector<std::string> side = Side();
        // Counts the rows as well as the stored text. Going from 200 to 299 keeps the condition
        // true over several frames and must still leave one row, not one a frame, and at 300 that
        // row must be gone.
        EXPECT_EQ(std::count(side.begin(), side.end(), "low"), *step.expected == '\0' ? 0 : 1) << step.hp;
    }
}

TEST_F(GameplayHintTest, TheReloadHintAsksBelowTheMagazineShareOrAtTheLastBullet) {
    data::testing::DataFixture::LoadBattleGuns(R"({"id": 101})");
    struct Case {
        int capacity;
        int bullets;
        const char* expected;
    };
    // A share of 0.2: below 6 of 30, and at one bullet whatever the capacity.
    const Case cases[] = {{30, 5, "reload"}, {30, 6, ""}, {4, 1, "reload"}, {4, 2, ""}, {30, 0, "reload"}};
    for (const Case& c : cases) {
        data::TGunInfo gun;
        gun.gunID = 101;
        gun.fireRate = 10;
        gun.magazineCapacity = c.capacity;
        gun.bulletNumInMagazine = c.bullets;
        // Replaces the whole set of carried weapons and puts gun 101 in hand, so no bullets carry
        // over from the case before.
        players->players.at(7)->SetCarriedWeaponsInfo({gun}, 101);
        Frame();
        EXPECT_EQ(view->lastStateHintStr(), c.expected) << c.bullets << " of " << c.capacity;
    }
}

TEST_F(GameplayHintTest, ADamageNumberDrawsEachDigitInItsKind) {
    struct Case {
        std::int64_t damage;
        EHitFlyType type;
        std::vector<std::string> sprites;
    };
    // Critical hits and head shots share one set of digit sprites, and a buff uses the cure set.
    // The sign is not drawn: -40 gives the digits 4 and 0.
    const Case cases[] = {
        {123, EHitFlyType::Crit, {"num_crit_1", "num_crit_2", "num_crit_3"}},
        {15, EHitFlyType::Buf, {"num_cure_1", "num_cure_5"}},
        {7, EHitFlyType::Hit, {"num_hit_7"}},  // fewer digits than the copy made before
        {-40, EHitFlyType::HeadShot, {"num_crit_4", "num_crit_0"}},
    };
    // One pooled number serves all the cases, so their order matters: 7 follows 15 and must switch
    // off the second digit that 15 left behind.
    HitFlyItem& number = *view->hitFlyItems().front();
    for (const Case& c : cases) {
        number.Show({10, 20}, c.damage, c.type);
        std::vector<std::string> drawn;
        for (const auto& digit : number.digits()) {
            if (digit->gameObject().activeSelf()) {
                drawn.push_back(digit->pooledImage()->spriteName());
            }
        }
        EXPECT_EQ(drawn, c.sprites) << c.damage;
    }
    // It shows for its duration, then goes back to the pool.
    EXPECT_TRUE(number.showing());
    // The extra tenth of a second takes the clock past the end of the duration, so the check does
    // not depend on how the last frame is rounded.
    tables.engine().StepSeconds(number.showDuration + 0.1);
    EXPECT_FALSE(number.showing());
}

TEST_F(GameplayHintTest, TheHudMarksFollowTheLocalPlayersWorkingBuffs) {
    // The signs are written "Move" and "move" on purpose, because both must reach the same HUD
    // item. Buff type 1 gives the upward mark and type 2 the downward one.
    data::testing::DataFixture::Load<config::TableSkillBuff>(data::testing::columns::kTableSkillBuff, R"(
        {"id": 1, "buffType": 1, "buffButtonSign": ["Move", "Magazine"]},
        {"id": 2, "buffType": 2, "buffButtonSign": ["move"]})");
    BattleInfoServices services;
    services.inGameplayState = [] { return true; };
    auto info = std::make_shared<BattleInfoProxy>(std::move(services));
    registry().RegisterProxy(info);
    data::battle::SkillBuffData& buffs = players->players.at(7)->skillBuffData();
    // Another player's buff marks nothing of the local player's HUD.
    players->players.at(8)->skillBuffData().AddBuff(30, 2, 8, 0, 10);
    buffs.AddBuff(10, 1, 9, 0, 10);
    // The sprites are worked out in Update, so each change of the buffs needs one before it is
    // read. Move is up here although player 8 holds buff 2, which would have turned it down.
    info->Update();
    EXPECT_EQ(info->GetSkillHUDItemSprite(ESkillHUDItem::Move), "hud_mark_move_up");
    EXPECT_EQ(info->GetSkillHUDItemSprite(ESkillHUDItem::Magazine), "hud_mark_magazine_up");
    buffs.AddBuff(20, 2, 8, 0, 10);
    info->Update();
    // The first buff is still working and also marks Move, but the downward mark of the newer one
    // is shown.
    EXPECT_EQ(info->GetSkillHUDItemSprite(ESkillHUDItem::Move), "hud_mark_move_down");
    buffs.Clear();
    info->Update();
    EXPECT_EQ(info->GetSkillHUDItemSprite(ESkillHUDItem::Move), "");
    EXPECT_EQ(info->GetSkillHUDItemSprite(ESkillHUDItem::Magazine), "");
    registry().UnRegisterProxy<BattleInfoProxy>();
}

TEST_F(GameplayHintTest, ScoreGainsAndTheBattlesEndAreWorded) {
    struct Gain {
        AddScoreType type;
        int score;
        const char* expected;
    };
    // The last gain has a type without wording of its own. It falls back to the general "Score"
    // text and still shows its points.
    for (const Gain& gain :
         {Gain{AddScoreType::ADD_SCORE_KILL, 100, "Kill <color=#50E46A>+100</color>"},
          Gain{AddScoreType::ADD_SCORE_CONQUER_OCCUPIED, 50, "Capture <color=#50E46A>+50</color>"},
          Gain{static_cast<AddScoreType>(9), 5, "Score <color=#50E46A>+5</color>"}}) {
        PlayerInternal::AddScore(7, gain.type, gain.score).Send(&registry());
        ASSERT_FALSE(Centre().empty());
        EXPECT_EQ(Centre().front(), gain.expected);
    }
    // Another player's gain is not the local player's to show.
    const std::size_t shown = Centre().size();
    PlayerInternal::AddScore(8, AddScoreType::ADD_SCORE_KILL, 100).Send(&registry());
    EXPECT_EQ(Centre().size(), shown);

    data::testing::DataFixture::Load<config::TableBattleScore>(data::testing::columns::kTableBattleScore,
                                                               R"({"id": 2, "name": "BATTLE_SCORE_ASSIST"})");
    message::SCP_PlayerScoreUpdate update;
    // Key 2 has a row in the score table and key 99 has none. The unknown one keeps its line with
    // an empty name, which leaves the two separating spaces before "+7".
    for (auto [key, value] : {std::pair{2, 50}, {99, 7}}) {
        auto& score = *update.add_battlescore();
        score.set_scorekey(key);
        score.set_scorevalue(value);
    }
    EXPECT_EQ(GameplayHintModule::ScoreHintTexts(update), (std::vector<std::string>{"Assist  +50", "  +7"}));

    // The winning camp against the local player's (camp A, 1); 0 is a draw.
    for (auto [winner, expected] : {std::pair{1, "over: won"}, {2, "over: lost"}, {0, "over: drawn"}}) {
        // The same tips root is reused for the three results, so each pass must replace the text
        // left by the one before.
        registry().SendEventT<int>(MessageDefine::showBattleEndTips, winner);
        EXPECT_TRUE(view->battleEndTipsRoot->activeSelf());
        EXPECT_EQ(view->battleEndTipsText->text(), expected) << winner;
    }
}

TEST_F(GameplayHintTest, TheHintLinesProgressTakesTheColoursOfTheCampAgainstTheLocalPlayers) {
    engine::GameObject& object = engine::GameObject::Create("ModeHintLine");
    BattleHintItem& line = object.AddComponent<BattleHintItem>();
    line.topIcon = &engine::GameObject::Create("TopIcon").AddComponent<ui::Image>();
    line.SetProgressCamp(data::ECamp::NoTeam);
    EXPECT_EQ(line.topIconSprite(), "");
    line.SetProgressCamp(data::ECamp::TeamA);  // the local player's camp
    // Blue stands for the local player's own side, not for camp A as such: player 7 is in camp A
    // here, and a player of camp B would see the two colours the other way round.
    EXPECT_EQ(line.topIconSprite(), BattleHintItem::kTopIconBlue);
    line.SetProgressCamp(data::ECamp::TeamB);
    EXPECT_EQ(line.topIconSprite(), BattleHintItem::kTopIconRed);
}

TEST_F(GameplayHintTest, AMultiKillPlaysItsSoundUpToTheLast) {
    // The sound id is 14000 plus the number of kills, up to ten: 2 gives 14002 and 10 gives 14010.
    // Twelve kills stay at 14010 and do not run on to an id past the last sound.
    for (auto [kills, sound] : {std::pair{2, 14002}, {10, 14010}, {12, 14010}}) {
        registry().SendEvent(app::event::names::Battle::PlayerInternal::MAIN_PLAYER_MULTI_KILL,
                             framework::Body(static_cast<std::int32_t>(kills)));
        EXPECT_EQ(view->lastUIAudio(), sound) << kills;
    }
}

TEST_F(GameplayHintTest, TheLocalPlayersDeathHidesTheLayerAndTheReviveShowsIt) {
    PlayerInternal::Dead(7, data::PlayerDeadInfo{8, 7, 0, 101, data::KillType{}, data::KillWay::killByGun})
        .Send(&registry());
    EXPECT_FALSE(view->cachedTransform->gameObject().activeSelf());
    // The layer is hidden at this point and must still receive the event, so hiding it must not
    // take its module out of the registry's events.
    PlayerInternal::Create(PlayerInternal::REVIVE, 7).Send(&registry());
    EXPECT_TRUE(view->cachedTransform->gameObject().activeSelf());
}

// With KESTROW_SNAPSHOT_DIR set, writes "GameplayHint.png": a kill feed, the local player's own
// kill and a side hint over the countdown's place.
TEST_F(GameplayHintTest, Gallery) {
    PlayerInternal::Dead(9, data::PlayerDeadInfo{8, 9, 0, 101, data::KillType{}, data::KillWay::killByGun})
        .Send(&registry());
    PlayerInternal::Dead(8, data::PlayerDeadInfo{7, 8, 0, 101, data::KillType{}, data::KillWay::killByGun})
        .Send(&registry());
    // 150 of 1000 is below the limit of 300, so the next frame adds the standing low hint to the
    // side list.
    players->players.at(7)->SetHp(150);
    view->AddSideHint("Supplies picked up", true);
    view->ShowBattleJoinTips("3/8");
    Frame();
    // The local player's own kill appears in the feed as well as in the centre, which makes two
    // rows from two kills.
    EXPECT_EQ(Team().size(), 2u);
    EXPECT_EQ(Side().size(), 2u) << "the side hint beside the standing low hint";
    const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
    // Without a directory the test still counts after the checks above; only the picture is
    // skipped.
    if (dir == nullptr || *dir == '\0') {
        return;
    }
    std::string error;
    const auto file = std::filesystem::path(dir) / "GameplayHint.png";
    ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(canvas, file, &error)) << error;
}

}  // namespace
}  // namespace kestrow::battle
