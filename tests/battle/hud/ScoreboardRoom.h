#pragma once

// The held scoreboard of a battle from the sample templates over the battle state's running
// scores: `kPlayers` players in the room (the local player 1; odd ids on camp 1, even ids on camp
// 2), the button (module "ShowBattleInfo", open as the battle state opens it) and the board
// (module "BattleRecord", closed) with the result rank screen's row.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SCP_BattleScorePanel.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerJoinRoom.pb.h"
#include "battle/hud/BattleRecordModule.h"
#include "battle/hud/BattleResultRankModule.h"
#include "battle/hud/ShowBattleInfoModule.h"
#include "battle/session/BattleInfoProxy.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/battle/BattleDataFakes.h"

namespace kestrow::battle::testing {

class ScoreboardRoom {
public:
    explicit ScoreboardRoom(int players) {
        BattleInfoServices services;
        services.timeData = std::make_unique<data::BattleTimeData>(battleClock.timer);
        services.selection = selection;
        services.battle = f.battle->Handle();
        services.inGameplayState = [] { return true; };
        // The mode reads the own camp from the players, for the own and the enemy score.
        services.modeContext.players = f.players.shared_from_this();
        f.facade->RegisterProxy(std::make_shared<BattleInfoProxy>(std::move(services)));
        info = f.facade->GetProxy<BattleInfoProxy>();
        info->InitModeData(data::EGameMode::Kill);

        f.players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= players; ++id) {
            auto& player = *reply.add_playerinfolist();
            player.set_playerid(id);
            player.set_playername(id == 4 ? "<color=red>Four</color>" : "P" + std::to_string(id));
            player.set_teamside(id % 2 == 1 ? 1 : 2);
        }
        f.proxy->OnInitPlayerList(reply);

        buttonView = &Place<ShowBattleInfoView>("UI/Prefabs/Battle/ShowBattleInfoView");
        button = framework::MediatorBase::Create<ShowBattleInfoModule>(buttonView);
        f.facade->RegisterLogicController("ShowBattleInfo", button, 1);
        boardView = &Place<BattleRecordView>("UI/Prefabs/Battle/BattleRecordView");
        boardView->resultRankItemTemplate = &Place<BattleResultRankItem>(BattleRecordView::kRowTemplate);
        boardView->resultRankItemTemplate->gameObject().SetActive(false);
        board = framework::MediatorBase::Create<BattleRecordModule>(boardView);
        f.facade->RegisterLogicController("BattleRecord", board, 1);
        buttonView->Close();
        boardView->Close();
        f.facade->InitAll();
        f.facade->ShowModule("ShowBattleInfo");
    }
    ~ScoreboardRoom() { f.facade->UnRegisterProxy<BattleInfoProxy>(); }

    template <class T>
    T& Place(const std::string& path) {
        const auto bytes = content.ReadBytes(path);
        if (!bytes) {
            throw std::runtime_error(path + " is not in the sample content");
        }
        const engine::Asset asset(path, engine::AssetKind::Template, *bytes);
        const engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
        T* component = engine::Object::Instantiate(templ, &canvas.transform()).GetComponent<T>();
        if (component == nullptr) {
            throw std::runtime_error(path + " has no component of the asked type at its root");
        }
        return *component;
    }

    // The running scores of `ids` (kills 10 × id, deaths id, assists 2 × id), as a load end
    // reports them.
    void Scores(const std::vector<int>& ids) {
        message::SCP_PlayerJoinLoadEnd end;
        for (int id : ids) {
            auto& score = *end.add_playerscores();
            score.set_playeridinroom(id);
            score.set_killcount(10 * id);
            score.set_deadcount(id);
            score.set_assistscount(2 * id);
        }
        info->InitBattleScorePanel(end);
    }
    // One player's running score changed, as the battle server reports it.
    void Update(int id, int kills) {
        panel.clear_playerscores();
        auto& score = *panel.add_playerscores();
        score.set_playeridinroom(id);
        score.set_killcount(kills);
        info->OnUpdateScores(panel);
    }

    PlayersFixture f;
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create("ScoreboardCanvas");
    data::testing::ManualBattleClock battleClock;
    std::shared_ptr<data::BattleSelection> selection = std::make_shared<data::BattleSelection>();
    message::SCP_BattleScorePanel panel;
    BattleInfoProxy* info = nullptr;
    ShowBattleInfoView* buttonView = nullptr;
    std::shared_ptr<ShowBattleInfoModule> button;
    BattleRecordView* boardView = nullptr;
    std::shared_ptr<BattleRecordModule> board;
};

}  // namespace kestrow::battle::testing
