/*
 * Builds everything a result test needs around one fake hall and records what the code under test
 * sends out. The constructor loads the tables, opens the gateway, registers the two proxies and
 * joins the room; a test that needs screens then calls PlaceScreens, and OpenSeason when the
 * reward screen is to be filled. A reply from SeasonWin enters through FeedResult, which passes it
 * over the gateway connection and runs a frame. Effects are read from the recorders:
 * states->returns, applied and lastLevels. The figures of the level table, the own account and
 * SeasonWin agree with each other, so changing one means changing the others.
 */
#pragma once

// The battle's end and its result screens from the sample templates, over the battle players'
// proxy: the local player 7 (camp 1, hall uid 9001) and player 8 (camp 2) in the room, the
// hall's result proxy fed through the gateway, the own account and the season through fakes of
// the hall's faces, texts read as their keys, and game states that record where they were sent.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Battle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleScorePanel.pb.h"
#include "Season.pb.h"
#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "app/text/Localization.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/hud/BattleResultProxy.h"
#include "battle/hud/BattleResultRankModule.h"
#include "battle/hud/BattleResultRewardModule.h"
#include "battle/session/BattleInfoProxy.h"
#include "config/rows/AccountRows.h"
#include "data/base/TutorialFacts.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/BattleTimeData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/SeasonFixtures.h"

namespace kestrow::battle::testing {

// Where the result screens sent the game: each return from the battle, true for the login.
class ResultsStates final : public app::IGameStates {
public:
    bool isInBattleOrLoadingBattle() const override { return true; }
    bool isInHall() const override { return false; }
    bool isInBattle() const override { return true; }
    // Does nothing and leaves no trace, as does ChangeGameState; only ReturnToHallFromBattle is
    // recorded, so an empty returns list does not prove that no other state change was asked for.
    void ReturnToLogin() override {}
    void ChangeGameState(app::GameStateId, bool, bool) override {}
    std::optional<app::GameStateId> currentStateId() const override { return app::GameStateId::Gameplay; }
    void ReturnToHallFromBattle(bool returnToLogin) override { returns.push_back(returnToLogin); }
    std::vector<bool> returns;
};

// A tutorial that has not yet passed the teaching battle.
class ResultsTeachingTutorial final : public data::ITutorialFacts {
public:
    bool isOverTeachBattle() const override { return false; }
    bool isOver() const override { return false; }
    bool IsOperationLocked() const override { return false; }
    bool canQuickAim() const override { return true; }
    bool isFirstSegOver() const override { return false; }
    bool isInLoginStep() const override { return false; }
};

class ResultsFixture : public ::testing::Test {
protected:
    // One id ties the parts together: the fake account, the ownUid service, the hall's main player
    // and the own row in SeasonWin all use it, and the result proxy finds the own team by it.
    static constexpr std::int64_t kOwnUid = 9001;

    ResultsFixture() {
        // The instance is shared by the whole process, so a later test in the same run finds the
        // one made earlier and must not create a second.
        if (app::Localization::instance() == nullptr) {
            app::Localization::CreateInstance();
        }
        // The fifth value of a row is the exp its level needs: 500 at level 3, and 0 at level 5,
        // which marks the last level. The level before a gain and the exp bar are both worked out
        // from these.
        data::testing::DataFixture::Load<config::TablePlayerLevel>(data::testing::columns::kTablePlayerLevel,
                                                                   R"(
            [1, 1, 1, 1, 100, "PLAYER_LEVEL_1", "", "", 0, [], [], [], [], 0, "", [], [], [], []],
            [2, 2, 1, 2, 300, "PLAYER_LEVEL_2", "", "", 0, [], [], [], [], 0, "", [], [], [], []],
            [3, 3, 1, 3, 500, "PLAYER_LEVEL_3", "", "", 0, [], [], [], [], 0, "", [], [], [], []],
            [4, 4, 1, 4, 600, "PLAYER_LEVEL_4", "", "", 0, [], [], [], [], 0, "", [], [], [], []],
            [5, 5, 1, 5, 0, "PLAYER_LEVEL_5", "", "", 0, [], [], [], [], 0, "", [], [], [], []])");
        data::testing::LoadDans();
        // FeedResult looks this connection up by its kind, so it has to be open before any reply
        // is fed.
        f.network->Connect(net::EConnection::Gateway, "127.0.0.1", 9002);
        app::SetFace<app::IGameStates>(f.facade, states);
        // The starting point of SeasonWin's gain: level 3 with 40 exp.
        account.account->Set(kOwnUid, 3, 40);
        account.account->BuildLevels();
        BattleResultServices services;
        // Records the reply's account without passing it to the fake one. A test that wants the
        // screens to see another level or exp sets it on account.account itself.
        services.applyAccount = [this](const message::PlayerInfo& info) { applied.push_back(info); };
        services.setLastLevel = [this](std::int32_t level) { lastLevels.push_back(level); };
        services.ownUid = [] { return kOwnUid; };
        result = std::make_shared<BattleResultProxy>(std::move(services));
        f.facade->RegisterProxy(result);
        BattleInfoServices infoServices;
        // The weak pointer is empty, so the time data has no game timer behind it in these tests.
        infoServices.timeData = std::make_unique<data::BattleTimeData>(std::weak_ptr<const net::GameTimer>());
        // The same object stays in the fixture's selection member, so a test can choose a mode
        // after the proxy is built.
        infoServices.selection = selection;
        info = std::make_shared<BattleInfoProxy>(std::move(infoServices));
        f.facade->RegisterProxy(info);
        JoinRoom();
    }
    // Takes out the screens' controllers before the proxies they work over, and last the face
    // whose object this fixture owns. It also runs for tests that never called PlaceScreens, where
    // group 1 holds nothing from here.
    ~ResultsFixture() override {
        f.facade->UnRegisterLogicControllerByGroup(1);
        f.facade->UnRegisterProxy<BattleResultProxy>();
        f.facade->UnRegisterProxy<BattleInfoProxy>();
        app::SetFace<app::IGameStates>(f.facade, {});
    }

    // Player 7, the local one, in camp 1; player 8 in camp 2.
    void JoinRoom() {
        // Names the local player before the join reply, whose playerid 7 is then the local
        // player's id in the room.
        f.players.SetMainPlayerFromHall(kOwnUid, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(7);
        reply.set_result(true);
        for (int id : {7, 8}) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.set_teamside(id == 7 ? 1 : 2);
            // Player 8's name carries angle brackets, so a screen that took names for markup would
            // not show it as written.
            info.set_playername(id == 8 ? "P<8>" : "Me");
        }
        f.Feed(protocol::ids::SCP_PlayerJoinRoom, reply);
        // The reply is handled in this step, so both players are known before the scene is marked
        // loaded and their objects are made.
        f.Frame();
        f.proxy->SetSceneLoaded();
        for (int id : {7, 8}) {
            f.world->InstantiatePlayer(id, nullptr);
        }
    }

    // The hall's push, through the gateway connection as the server sends it.
    void FeedResult(const message::BattleResultReply& reply) {
        // Unlike a direct HandleResult call, this covers the message id, the parsing and the
        // dispatch as well. The bytes are framed, handed to the gateway's connection and
        // dispatched in the frame below, so the result is in the proxy when this returns.
        const std::string bytes = reply.SerializeAsString();
        auto frame = kestrow::testing::LoopbackPeer::Frame(protocol::ids::BattleResultReply, 0,
                                                           {bytes.begin(), bytes.end()}, 0);
        auto connection = f.network->Connections().FindConnection(net::Kind(net::EConnection::Gateway));
        // The cast is unchecked: it relies on the test network making its gateway connection a
        // FakeConnection.
        std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->Feed(frame);
        Frame();
    }

    // A scoreboard row of `uid`.
    static void AddRow(message::BattleResultTeamScore& team, std::int64_t uid, std::string name,
                       bool mvp = false) {
        auto* row = team.add_playerscores();
        row->set_playeruid(uid);
        row->set_playername(std::move(name));
        // The counts are the same in each row, so rows differ only by uid, name and the MVP mark.
        row->set_killcount(5);
        row->set_deadcount(2);
        row->set_assistscount(1);
        row->set_ismvp(mvp);
    }
    // A season win of the own team 1 over team 2, with `drops` diamond drops (the second a fund
    // drop) and a metal quota of `quota` (none: no quota record).
    static message::BattleResultReply SeasonWin(int drops = 0, std::optional<std::int64_t> quota = 100) {
        message::BattleResultReply reply;
        reply.set_battlemode(message::GlobalConst::SEASON_MODE);
        reply.set_playeraddexp(480);
        // Tests change this team and its rows by index: it must stay teamscore(0), with the own
        // row first and the mate second.
        auto* own = reply.mutable_battleresultscore()->add_teamscore();
        own->set_teamid(1);
        own->set_teambattlescore(30);
        own->set_iswin(true);
        AddRow(*own, kOwnUid, "Me", true);
        // The tag in the name is there for the check that a player's name is not read as markup.
        AddRow(*own, 9002, "Mate<b>");
        // The win flag is left unset, which reads as false; with both teams set to won the outcome
        // would be a draw.
        auto* enemy = reply.mutable_battleresultscore()->add_teamscore();
        enemy->set_teamid(2);
        enemy->set_teambattlescore(18);
        AddRow(*enemy, 3001, "Rival");
        auto* fund = reply.add_gains();
        fund->set_gainstype(message::Const::CURRENCY);
        fund->set_smalltype(1);
        fund->set_amount(150);
        // For drops = 3 this gives 5 diamonds, 30 fund and 5 diamonds: only index 1 is a fund
        // drop, so any count from two up has both kinds.
        for (int i = 0; i < drops; ++i) {
            auto* drop = reply.add_dropgains();
            drop->set_gainstype(message::Const::CURRENCY);
            drop->set_smalltype(i == 1 ? 1 : 2);
            drop->set_amount(i == 1 ? 30 : 5);
        }
        // A quota of 0 still creates the record; only nullopt leaves it out, and the proxy then
        // holds no metal info.
        if (quota) {
            reply.mutable_metallimit()->set_curmetalquota(*quota);
        }
        // The account as it stands after the gain: 40 + 480 = 520 exp at level 3, less the 500
        // that level needs, is level 4 with 20. The proxy goes back from here to find the level
        // before, 3.
        auto* info = reply.mutable_playerinfo();
        info->set_playeruid(kOwnUid);
        info->set_player_level(4);
        info->set_exp_value(20);
        info->set_fund(1350);
        return reply;
    }

    template <class T>
    T& Place(const std::string& path) {
        // A missing template is reported with its path, and the read goes on with empty bytes, so
        // the first failure in the log is the one to look at.
        const auto bytes = content.ReadBytes(path);
        EXPECT_TRUE(bytes) << path << " is not in the sample content";
        const engine::Asset asset(path, engine::AssetKind::Template,
                                  bytes ? *bytes : std::vector<std::uint8_t>{});
        const engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
        // The copy goes under the canvas, which gives it a place on the screen to be measured and
        // drawn.
        engine::GameObject& copy = engine::Object::Instantiate(templ, &canvas.transform());
        T* component = copy.GetComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }

    // The three screens as battle loading registers them: closed, then initialised together.
    void PlaceScreens() {
        // Each view is placed before its module is created over it. The names given at
        // registration are the ones tests pass to ShowModule, and group 1 is the one the
        // destructor removes.
        endView = &Place<BattleEndView>("UI/Prefabs/Battle/BattleEndView");
        end = framework::MediatorBase::Create<BattleEndModule>(endView);
        f.facade->RegisterLogicController("BattleEnd", end, 1);
        rankView = &Place<BattleResultRankView>("UI/Prefabs/Battle/BattleResultRankView");
        rank = framework::MediatorBase::Create<BattleResultRankModule>(rankView);
        f.facade->RegisterLogicController("BattleResultRank", rank, 1);
        // The rank view makes its rows from this object. It is switched off so that it does not
        // show as a row itself, and handed over before InitAll runs.
        auto& row = Place<BattleResultRankItem>(BattleResultPrefabView::kRowTemplate);
        row.gameObject().SetActive(false);
        rankView->view->resultRankItemTemplate = &row;
        rewardView = &Place<BattleResultRewardView>("UI/Prefabs/Battle/BattleResultRewardView");
        reward = framework::MediatorBase::Create<BattleResultRewardModule>(rewardView);
        f.facade->RegisterLogicController("BattleResultReward", reward, 1);
        // The list's type is written out because the three pointers have different types, from
        // which none could be deduced.
        for (framework::ViewBase* view :
             std::initializer_list<framework::ViewBase*>{endView, rankView, rewardView}) {
            view->Close();
        }
        // Runs once, after all three controllers are registered and their views closed, so no
        // screen starts out open.
        f.facade->InitAll();
    }
    // An open season, whose dan the table has.
    void OpenSeason(data::ESeasonState state = data::ESeasonState::Open) {
        message::SeasonInfo info;
        info.set_seasonid(1);
        // Converts by number, so the values of ESeasonState have to match those of the protocol's
        // season status.
        info.set_seasonstatus(static_cast<message::Const_SeasonStatus>(state));
        account.season->season.SetData(&info);
    }
    // Frames of the client: the registry's step, then the engine's, whose views redraw.
    void Frame(double seconds = 0.0) {
        // The registry goes first, so a message handled in this step is already drawn by the
        // engine's frame after it; the other way round the views would lag one frame behind.
        f.Frame(seconds);
        f.client.engine().Frame();
    }
    // Moves the registry's time on by count times seconds: Frames(3) is three steps of 0.1, 0.3
    // seconds in all. Frame alone passes no time by default.
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) {
            Frame(seconds);
        }
    }

    // Has to stay the first member: it brings up the client and engine before the canvas below is
    // created, and goes down after everything declared after it.
    PlayersFixture f;
    data::testing::AccountFakes account;
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create("Canvas");
    std::shared_ptr<ResultsStates> states = std::make_shared<ResultsStates>();
    // Held here as well as by the facade, so a test can take the proxy out of the registry and put
    // it back.
    std::shared_ptr<BattleResultProxy> result;
    // The battle's mode: none unless a test chooses one.
    std::shared_ptr<data::BattleSelection> selection = std::make_shared<data::BattleSelection>();
    std::shared_ptr<BattleInfoProxy> info;
    std::vector<message::PlayerInfo> applied;
    std::vector<std::int32_t> lastLevels;
    // The views and modules stay null until PlaceScreens is called; tests of the proxy alone never
    // set them.
    BattleEndView* endView = nullptr;
    std::shared_ptr<BattleEndModule> end;
    BattleResultRankView* rankView = nullptr;
    std::shared_ptr<BattleResultRankModule> rank;
    BattleResultRewardView* rewardView = nullptr;
    std::shared_ptr<BattleResultRewardModule> reward;
};

}  // namespace kestrow::battle::testing
