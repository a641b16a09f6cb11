#pragma once
// The tutorial driver: loads the main and the tip graph, runs them each frame (the tip graph first),
// keeps the server's record of the main graph's progress and the graph in step (step reports and
// segment ends, the novice choice), relays the teaching battle's commands to the battle server,
// and answers what hall and battle code asks of the tutorial. Made once by the start-up and kept
// until the client ends.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Battle.pb.h"
#include "CSP_SendTeachCommandInfo.pb.h"
#include "CSP_UpdateTeach.pb.h"
#include "Player.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_SendTeachCommandInfo.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "app/base/TutorialPause.h"
#include "config/table/ITableAssetLoader.h"
#include "data/base/TutorialFacts.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "framework/events/CommonEventObserver.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"
#include "tutorial/TutorialHandleUI_ShowHide.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/graph/TutorialObjectNode.h"
#include "tutorial/ops/OperationHost.h"
#include "tutorial/steps/TutorialObject.h"

namespace kestrow::hall {
class MainPlayerProxy;
}

namespace kestrow::tutorial {

class BattleTutorialProxy : public app::Proxy,
                            public data::ITutorialFacts,
                            public data::ITutorialRunningSteps,
                            public app::ITutorialPause,
                            public data::ITutorialNoviceChoice,
                            public ITutorialGraphHost,
                            public ITutorialOperationHost,
                            public steps::IStepTutorialDriver {
public:
    static constexpr std::string_view TUTORIAL_TIP_PATH = TutorialObjectNode::TIP_PATH;
    static constexpr float kReportTimeout = 10.0f;
    static constexpr float kNoviceTimeout = 10.0f;

    // What the start-up hands the driver.
    struct Setup {
        // The local configuration's and the start scene's tutorial switches.
        bool configCloseTutorial = false;
        bool closeTutorial = false;
        bool closeTutorialTip = false;
        // Where the graph files come from; none: no graph is loaded.
        std::shared_ptr<config::ITableAssetLoader> loader;
        app::GameStatesHandle states;
    };

    explicit BattleTutorialProxy(Setup setup);
    ~BattleTutorialProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    void Update() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    KESTROW_BASE_CALL(app::Proxy, OnDestroy)
    KESTROW_BASE_CALL(app::Proxy, Update)

    // --- queries ---
    bool isOver() const override;
    bool isFirstSegOver() const override;
    bool isOverTeachBattle() const override;
    bool isInLoginStep() const override;
    bool IsStart() const override;
    bool IsPause() const override;
    bool IsOperationLocked() const override;
    bool canQuickAim() const override;
    // Whether the battle being played allows in-battle tips.
    CanEnterTutorialTip canEnterTutorialTip() const override;
    bool getKeyStepReply() const;
    // The teaching battle's end (step 999) went to the battle server in this battle.
    bool teachBattleEndSent() const;
    std::vector<std::vector<std::int32_t>> runningSegmentSteps() const override;
    // The highest sorting order of the scene's canvases without a message box, minus 500; computed
    // once (while no such canvas exists, again on each read).
    int maxCanvasSortingOrder() const override;
    // Every view under the UI root whose module is not left out (the message box), depth first;
    // rebuilt whenever views come or go.
    std::vector<engine::Handle<app::View>> AllViews() const override;
    app::View* GetViewWithModuleID(std::string_view moduleID) const override;
    // The players of the running battle; none outside a battle.
    std::vector<std::int32_t> BattlePlayerIDs() const override;
    std::optional<Magazine> MainPlayerMagazine() const override;

    TutorialObjectNode* tutorialObjNode() const;
    TutorialObjectNode* tutorialTip() const;
    TutorialHandleUI_ShowHide& handleUI();

    // --- operations ---
    void Start();
    void Stop(bool isResetShowParamList);
    void ResetShowParamList();
    void Pause_Resume_MessageBox(bool paused) override;
    void Pause_Resume_UI(bool paused);
    // The novice choice: true plays the teaching battle (1), false skips it (2).
    void SendNoviceState(bool yes_no) override;
    void UpdateKeyStepFrom_Server();
    void SetStepToServer(const std::vector<message::SegmentChange>& segChangeList) override;
    void SetToServerSegDone(std::int32_t segID) override;
    bool HasPendingResultScreen() const override;
    void SendRequestCommands(std::int32_t requestType, std::function<void()> replyCallback) override;
    void SendRecordCommand(std::int32_t commandID) override;
    void ResetTeachCommand_OnReconnect(std::int32_t commandID);
    void SendMessage(std::int32_t msgType, const google::protobuf::Message& msg);

    // unpatchable: they take file bytes or an owned graph, which scripts cannot hand over.
    // The graphs from their files' bytes (the loads call these; a bad file leaves the graph absent,
    // logged with the reader's message), or read graphs, prepared here for their kind.
    void SetMainGraph(std::span<const std::uint8_t> bytes);
    void SetTipGraph(std::span<const std::uint8_t> bytes);
    void UseMainGraph(std::unique_ptr<TutorialObjectNode> graph);
    void UseTipGraph(std::unique_ptr<TutorialObjectNode> graph);

    // --- the step-based tutorial ---
    // The running step list, or null: set by a script; dropped when the battle is left.
    steps::TutorialObject* tutorial() const;
    // Reads a step list (its text form) and runs it from the next update; false, keeping the
    // running one, for a list that does not read (logged with the reader's error).
    bool SetStepTutorial(const std::string& text);
    void ClearStepTutorial();
    // For scripts: a jump in the running list (false without one or outside it), and whether it
    // is over (true without one).
    bool StepTutorialGotoStep(std::int32_t stepIndex, std::int32_t opIndex);
    bool IsStepTutorialOver() const;
    // The step tutorial's key steps are not reported to the server.
    void SendKeyStepsTo_Server(const std::vector<std::int32_t>& currentKeySteps,
                               const std::vector<std::int32_t>& lastKeySteps) override;
    ITutorialOperationHost* operationHost() override;

    // --- handlers ---
    void OnTeachCommandExeOver(const message::SCP_SendTeachCommandInfo& msg);
    void OnSetNoviceState(const message::SCP_NoviceState& msg);
    void OnServiceTutorialKeyStepReply(const message::PlayerTutorialStepUpdateReply& msg);
    void OnPlayerJoinLoadEnd(const message::SCP_PlayerJoinLoadEnd& msg);
    void OnReconnectGamePlay(const message::SCP_ReconnectBattle& msg);
    void ReturnToBattleDone();
    void OnSyncInfo_Gateway();
    void OnServiceReplyStepDone();
    void OnGameStateChange(const framework::Body& previous);
    void OnLoginSuccess();
    void OnTutorialMissionChange();
    void OnBattleEnd();
    void OnCanQuickAim(const bool& value);
    void OnBattleBegin(const bool& yes_no);

private:
    void SendReport(std::vector<message::SegmentChange> changes);
    void ResendDueReports();
    void LoadGraphs();
    hall::MainPlayerProxy* Account() const;
    std::optional<app::GameStateId> CurrentState() const;
    void EnsureUiPriority() const;
    double Now() const;

    struct PendingReport {
        std::vector<message::SegmentChange> changes;
        double dueAt = 0.0;
    };

    Setup m_setup;
    std::unique_ptr<framework::CommonEventObserver> m_events;
    const std::vector<engine::Handle<app::View>>& CachedViews() const;
    mutable std::vector<engine::Handle<app::View>> m_allViews;
    mutable bool m_allViewsBuilt = false;
    bool m_canQuickAim = true;
    bool m_isStarted = false;
    bool m_isPausedByMessageBox = false;
    bool m_isPausedByUI = false;
    std::unique_ptr<TutorialHandleUI_ShowHide> m_handleUI;
    std::unique_ptr<TutorialObjectNode> m_tutorialObjNode;
    std::unique_ptr<TutorialObjectNode> m_tutorialTip;
    std::int32_t m_curWaitRequest = -1;
    std::function<void()> m_curWaitRequestCallback;
    // Confirmations (104) counted per request type: a resend whose type was confirmed after it
    // went out is not made, so a late confirmation ends every pending resend of its type.
    std::map<std::int32_t, std::uint32_t> m_teachConfirmations;
    bool m_isSyncFromLogin = false;
    bool m_canTutorialTipStart = false;
    mutable std::optional<std::vector<std::vector<std::int32_t>>> m_uiPriority;
    CanEnterTutorialTip m_canEnterTutorialTip = CanEnterTutorialTip::NotSet;
    bool m_getKeyStepReply = false;
    bool m_teachBattleEndSent = false;
    mutable int m_maxCanvasSortingOrder = -2147483648;
    void RunStepTutorial();
    std::unique_ptr<steps::TutorialObject> m_tutorial;
    // The step tutorial runs the driver's update after each step; it is not run again inside it,
    // and a list set or dropped while it runs (a step that leaves the battle) takes effect after.
    bool m_inStepTutorial = false;
    bool m_dropStepTutorial = false;
    std::unique_ptr<steps::TutorialObject> m_nextTutorial;
    // Reports whose wait ran out, sent again once 10 s have passed since their last send.
    std::vector<PendingReport> m_dueReports;
};

}  // namespace kestrow::tutorial
