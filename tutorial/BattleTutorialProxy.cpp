/*
 * Runs the battle tutorial's logic: a main graph and a graph of battle tips, both advanced from
 * Update, and beside them a step list supplied as text. OnInit starts loading the graphs and
 * registers for server messages and game events, which then reset, start or gate the graphs.
 * Progress goes to the gateway server as segment changes and teaching commands go to the gameplay
 * server, and both are sent again after a time-out. Two pause flags stop the ordinary updates but
 * not the part of a graph that ignores pauses. The proxy must be owned by a shared_ptr before
 * OnInit, because it hands out weak references to itself and passes itself to the graphs as their
 * host.
 */
#include "tutorial/BattleTutorialProxy.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "app/modules/MessageBoxModule.h"
#include "app/modules/Modules.h"
#include "app/modules/View.h"
#include "app/ui/GameSceneManager.h"
#include "battle/hud/BattleResultProxy.h"
#include "config/constants/TutorialConfig.h"
#include "config/rows/BattleRows.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/UIMediator.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "net/clock/GameTimer.h"
#include "tutorial/Helper.h"
#include "tutorial/graph/TutorialDeserializer.h"
#include "tutorial/ops/ActionOperations.h"
#include "tutorial/steps/StepTutorialFile.h"

namespace kestrow::tutorial {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using NoviceState = data::NoviceState;

// Segment ids, compared both with the segments of the loaded graph and with the changes reported
// to the server, so the graph and these values must stay in step.
constexpr std::int32_t kTeachSegment = 0;
constexpr std::int32_t kLoginSegment = 1;
// Used as both the old and the new step of a change to report a whole segment as done; see
// SetToServerSegDone.
constexpr std::int32_t kFinishedStep = -1;
// The smallest 32-bit int, so a canvas with any higher order beats it in the search for the
// maximum. Nothing may be subtracted from it, as that would overflow; maxCanvasSortingOrder tests
// for it first.
constexpr int kUnsetSortingOrder = -2147483648;
constexpr int kCanvasOrderBelow = 500;

// "10-20|35-35" -> [10, 20, 35, 35]; a text with a number that is not decimal, or with an odd
// count of numbers, locks nothing (logged once, when the ranges are built).
std::vector<std::int32_t> ParseRanges(std::string_view text) {
    std::vector<std::int32_t> numbers;
    std::size_t start = 0;
    // `<=` rather than `<` lets a text ending in a separator yield one last empty part, which is
    // then refused: "10-20|" reads 10, 20 and an empty part at position 6. An empty text is
    // refused the same way. After the last part, start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        // Both separators are treated alike, so only the order of the numbers makes the pairs. A
        // minus sign cannot be written: "-5" splits into an empty part and "5" and is refused.
        std::size_t end = text.find_first_of("|-", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view part = text.substr(start, end - start);
        std::int32_t value = 0;
        const auto [ptr, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars reports a number too large for 32 bits through `error` and stops early at a
        // stray character, as in "12a", which the pointer test catches. One bad part discards the
        // whole text, including the ranges already read.
        if (part.empty() || error != std::errc{} || ptr != part.data() + part.size()) {
            engine::LogWarning(
                fmt::format("tutorial: the locked step ranges \"{}\" hold \"{}\", which is no step id: "
                            "they lock nothing",
                            text, part));
            return {};
        }
        numbers.push_back(value);
        start = end + 1;
    }
    // The reader in IsOperationLocked takes the numbers two at a time as lowest and highest step
    // id, so an odd count has no valid reading.
    if (numbers.size() % 2 != 0) {
        engine::LogWarning(fmt::format(
            "tutorial: the locked step ranges \"{}\" end in half a range: they lock nothing", text));
        return {};
    }
    return numbers;
}

// A view of the string's bytes, not a copy: the string must outlive every use of the span. The
// load callbacks meet this because their text lives until the graph has been read.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

BattleTutorialProxy::BattleTutorialProxy(Setup setup) : m_setup(std::move(setup)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(BattleTutorialProxy, setup);
}

BattleTutorialProxy::~BattleTutorialProxy() = default;

// Needs a live shared_ptr to this object, since the graph callbacks and the published interfaces
// are all built from it. That is why this work is not done in the constructor.
void BattleTutorialProxy::OnInit() {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnInit);
    Proxy::OnInit();
    // Created before the graphs are loaded and the events registered: Start and several handlers
    // dereference it without a test.
    m_handleUI = std::make_unique<TutorialHandleUI_ShowHide>(context());
    LoadGraphs();
    using Row = app::HandlerRow<BattleTutorialProxy>;
    using net::EConnection;
    static const Row kHandlers[] = {
        {ids::SCP_SendTeachCommandInfo, &BattleTutorialProxy::OnTeachCommandExeOver},
        {EConnection::Gateway, ids::SCP_NoviceState, &BattleTutorialProxy::OnSetNoviceState},
        {EConnection::Gateway, ids::PlayerTutorialStepUpdateReply,
         &BattleTutorialProxy::OnServiceTutorialKeyStepReply},
        {ids::SCP_PlayerJoinLoadEnd, &BattleTutorialProxy::OnPlayerJoinLoadEnd},
        {ids::SCP_ReconnectBattle, &BattleTutorialProxy::OnReconnectGamePlay},
    };
    app::RegisterHandlers(*this, kHandlers);
    // The observer's callbacks are bound to a bare `this`, so OnDestroy has to clear them before
    // the proxy goes away.
    m_events =
        std::make_unique<framework::CommonEventObserver>(context().managerHandle<framework::EventManager>());
    using Tutorial = names::BattleTutorialEvent;
    m_events->Register(names::Battle::Login::LOADED,
                       framework::Callback<>::Bind<&BattleTutorialProxy::ReturnToBattleDone>(this));
    m_events->Register(names::HallInfo::INFO_SYNC,
                       framework::Callback<>::Bind<&BattleTutorialProxy::OnSyncInfo_Gateway>(this));
    // This event is sent by OnServiceTutorialKeyStepReply in this same class, so a server reply
    // comes back here once the account has been updated.
    m_events->Register(Tutorial::SERVICE_KEYSTEP_REPLY,
                       framework::Callback<>::Bind<&BattleTutorialProxy::OnServiceReplyStepDone>(this));
    m_events->Register(
        names::GameState::STATE_CHANGED,
        framework::Callback<const framework::Body&>::Bind<&BattleTutorialProxy::OnGameStateChange>(this));
    m_events->Register(names::Login::SUCCEEDED,
                       framework::Callback<>::Bind<&BattleTutorialProxy::OnLoginSuccess>(this));
    m_events->Register(names::TutorialMission::REFRESH_MISSION,
                       framework::Callback<>::Bind<&BattleTutorialProxy::OnTutorialMissionChange>(this));
    m_events->Register(names::Battle::Info::ENDED,
                       framework::Callback<>::Bind<&BattleTutorialProxy::OnBattleEnd>(this));
    m_events->RegisterT<bool>(
        Tutorial::CAN_QUICK_AIM,
        framework::Callback<const bool&>::Bind<&BattleTutorialProxy::OnCanQuickAim>(this));
    m_events->RegisterT<bool>(
        names::Battle::Info::INIT,
        framework::Callback<const bool&>::Bind<&BattleTutorialProxy::OnBattleBegin>(this));
    // Views come and go with their modules: the cached list is rebuilt on the next read.
    for (const char* event : {framework::ModuleEvent::Open, framework::ModuleEvent::Close}) {
        m_events->RegisterT<std::string>(event, framework::Callback<const std::string&>(
                                                    [this](const std::string&) { m_allViewsBuilt = false; }));
    }
    // The registry gets weak references, so publishing the proxy under these interfaces does not
    // keep it alive. Users have to cope with the reference having expired.
    auto self = std::static_pointer_cast<BattleTutorialProxy>(shared_from_this());
    framework::GameFacade* registry = context().registryOrNull();
    app::SetFace<const data::ITutorialFacts>(registry, std::weak_ptr<const data::ITutorialFacts>(self));
    app::SetFace<const app::ITeachBattleProgress>(registry,
                                                  std::weak_ptr<const app::ITeachBattleProgress>(self));
    app::SetFace<const data::ITutorialRunningSteps>(registry,
                                                    std::weak_ptr<const data::ITutorialRunningSteps>(self));
    app::SetTutorialPause(registry, std::weak_ptr<app::ITutorialPause>(self));
    data::SetTutorialNoviceChoice(registry, std::weak_ptr<data::ITutorialNoviceChoice>(self));
}

void BattleTutorialProxy::OnDestroy() {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnDestroy);
    Proxy::OnDestroy();
    // The observer exists only after OnInit, so a proxy destroyed without it has nothing to clear.
    if (m_events) {
        m_events->ClearAll();
        m_events.reset();
    }
}

// Requests the main graph and, unless tips are closed, the tip graph. Each arrives through its own
// callback, so either may be missing while the other runs. The main graph is requested even when
// the tutorial is switched off; isOver then keeps it from running.
void BattleTutorialProxy::LoadGraphs() {
    if (!m_setup.loader) {
        return;
    }
    // The callbacks hold only a weak reference: a text that arrives after the proxy is gone is
    // dropped, and a pending load does not prolong the proxy's life.
    std::weak_ptr<framework::ProxyBase> weak = weak_from_this();
    m_setup.loader->LoadText(std::string(TutorialObjectNode::PATH), [weak](std::optional<std::string> text) {
        auto alive = weak.lock();
        if (!alive) {
            return;
        }
        if (!text) {
            engine::LogWarning(fmt::format("tutorial: no graph file {}: the tutorial does not run",
                                           TutorialObjectNode::PATH));
            return;
        }
        static_cast<BattleTutorialProxy&>(*alive).SetMainGraph(BytesOf(*text));
    });
    if (m_setup.closeTutorialTip) {
        return;
    }
    m_setup.loader->LoadText(std::string(TUTORIAL_TIP_PATH), [weak](std::optional<std::string> text) {
        auto alive = weak.lock();
        if (!alive) {
            return;
        }
        if (!text) {
            engine::LogWarning(fmt::format("tutorial: no graph file {}: no battle tips", TUTORIAL_TIP_PATH));
            return;
        }
        static_cast<BattleTutorialProxy&>(*alive).SetTipGraph(BytesOf(*text));
    });
}

void BattleTutorialProxy::SetMainGraph(std::span<const std::uint8_t> bytes) {
    GraphLoad load = LoadTutorialGraph(GraphFile::Main, bytes);
    if (!load.graph) {
        engine::LogError(
            fmt::format("tutorial: {} cannot be read: {}", TutorialObjectNode::PATH, load.error));
    }
    // A graph that cannot be read is passed on as null on purpose: it replaces any earlier graph,
    // and isOver then answers true, so the tutorial counts as finished instead of running on stale
    // data.
    UseMainGraph(std::move(load.graph));
}

void BattleTutorialProxy::SetTipGraph(std::span<const std::uint8_t> bytes) {
    GraphLoad load = LoadTutorialGraph(GraphFile::Tip, bytes);
    if (!load.graph) {
        engine::LogError(fmt::format("tutorial: {} cannot be read: {}", TUTORIAL_TIP_PATH, load.error));
    }
    UseTipGraph(std::move(load.graph));
}

// Takes ownership of the graph and hands it its services before anything can update it. Null is
// allowed and leaves the tutorial without a graph.
void BattleTutorialProxy::UseMainGraph(std::unique_ptr<TutorialObjectNode> graph) {
    m_tutorialObjNode = std::move(graph);
    if (m_tutorialObjNode) {
        m_tutorialObjNode->Prepare(
            ETutorialContextType::TutorialCommon,
            TutorialGraphServices{.context = context(),
                                  .host = std::static_pointer_cast<BattleTutorialProxy>(shared_from_this())});
    }
}

// Same as for the main graph, but prepared under the tip context type. With null, Update and the
// battle handlers skip the tips.
void BattleTutorialProxy::UseTipGraph(std::unique_ptr<TutorialObjectNode> graph) {
    m_tutorialTip = std::move(graph);
    if (m_tutorialTip) {
        m_tutorialTip->Prepare(
            ETutorialContextType::TutorialTip,
            TutorialGraphServices{.context = context(),
                                  .host = std::static_pointer_cast<BattleTutorialProxy>(shared_from_this())});
    }
}

// --- the frame ---

void BattleTutorialProxy::Update() {
    KESTROW_PATCHABLE(BattleTutorialProxy, Update);
    // Runs before and outside the pause tests, so unanswered progress reports are still sent again
    // while a message box or a screen holds the tutorial.
    ResendDueReports();
    // Tips depend on their own switch and on a battle having begun, not on Start or isOver, so
    // they can run when the main tutorial is closed or finished.
    if (!m_setup.closeTutorialTip && m_tutorialTip && m_canTutorialTipStart) {
        if (!IsPause()) {
            m_tutorialTip->Update();
        }
        m_tutorialTip->UpdateIgnorePause();
    }
    if (m_isStarted && m_tutorialObjNode && !isOver()) {
        if (!IsPause()) {
            m_tutorialObjNode->Update();
        }
        // Called in paused and unpaused frames alike, and after the ordinary update in an unpaused
        // one. Work that must go on during a pause belongs there.
        m_tutorialObjNode->UpdateIgnorePause();
    }
    RunStepTutorial();
}

// --- queries ---

bool BattleTutorialProxy::isFirstSegOver() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, isFirstSegOver);
    return m_setup.configCloseTutorial || m_setup.closeTutorial;
}

// False guarantees that the main graph exists. Several methods here rely on that and dereference
// m_tutorialObjNode right after this test, so the null check must stay part of it.
bool BattleTutorialProxy::isOver() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, isOver);
    // Without its graph the tutorial has nothing to run.
    return isFirstSegOver() || !m_tutorialObjNode || m_tutorialObjNode->IsOver();
}

// True whenever the teaching segment is not among the current ones: when the tutorial is over, and
// also when that segment was removed or is not running while others are.
bool BattleTutorialProxy::isOverTeachBattle() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, isOverTeachBattle);
    if (isOver()) {
        return true;
    }
    for (const Segment* segment : m_tutorialObjNode->curSegments) {
        if (segment->ID == kTeachSegment) {
            return false;
        }
    }
    return true;
}

bool BattleTutorialProxy::isInLoginStep() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, isInLoginStep);
    if (isOver()) {
        return false;
    }
    for (const Segment* segment : m_tutorialObjNode->curSegments) {
        if (segment->ID == kLoginSegment) {
            return true;
        }
    }
    return false;
}

bool BattleTutorialProxy::IsStart() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, IsStart);
    return m_isStarted;
}

// The two flags are kept apart so that closing a message box does not lift a pause set by a
// screen, and the other way round. The tutorial resumes only when both are down.
bool BattleTutorialProxy::IsPause() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, IsPause);
    return m_isPausedByMessageBox || m_isPausedByUI;
}

bool BattleTutorialProxy::canQuickAim() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, canQuickAim);
    return m_canQuickAim;
}

CanEnterTutorialTip BattleTutorialProxy::canEnterTutorialTip() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, canEnterTutorialTip);
    return m_canEnterTutorialTip;
}

bool BattleTutorialProxy::getKeyStepReply() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, getKeyStepReply);
    return m_getKeyStepReply;
}

// Parses the locked ranges once, on first need. A bad text still adds an empty list, which matches
// no step, so its warning is logged once rather than at every query.
void BattleTutorialProxy::EnsureUiPriority() const {
    if (m_uiPriority) {
        return;
    }
    const std::vector<std::string>& texts = config::TutorialConfig::tutorialUIPriority();
    // A row not read yet (tables still loading, or a bad row) is asked again on the next use.
    if (texts.empty()) {
        return;
    }
    std::vector<std::vector<std::int32_t>> lists;
    for (const std::string& text : texts) {
        lists.push_back(ParseRanges(text));
    }
    m_uiPriority = std::move(lists);
}

// Tells whether a running step falls in a locked range. Both ends count: with 10-20, steps 10 and
// 20 lock and step 21 does not; 35-35 locks step 35 alone. A range written backwards, such as
// 20-10, matches nothing. As long as the table gives no ranges, nothing is locked.
bool BattleTutorialProxy::IsOperationLocked() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, IsOperationLocked);
    if (isOver()) {
        return false;
    }
    EnsureUiPriority();
    if (!m_uiPriority) {
        return false;
    }
    for (const std::vector<std::int32_t>& ranges : *m_uiPriority) {
        for (const Segment* segment : m_tutorialObjNode->curSegments) {
            for (const StepNodeBase* step : segment->curSteps) {
                for (std::size_t k = 0; k + 1 < ranges.size(); k += 2) {
                    if (ranges[k] <= step->ID && step->ID <= ranges[k + 1]) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// One inner list per current segment, in their order, and empty for a segment without current
// steps. Segments running steps {3} and {7, 8} give [[3], [7, 8]]. It tests only for the graph,
// not for isOver, so it can list steps even when the tutorial is switched off.
std::vector<std::vector<std::int32_t>> BattleTutorialProxy::runningSegmentSteps() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, runningSegmentSteps);
    std::vector<std::vector<std::int32_t>> running;
    if (!m_tutorialObjNode) {
        return running;
    }
    for (const Segment* segment : m_tutorialObjNode->curSegments) {
        std::vector<std::int32_t>& steps = running.emplace_back();
        for (const StepNodeBase* step : segment->curSteps) {
            steps.push_back(step->ID);
        }
    }
    return running;
}

// Gives a sorting order 500 below the highest canvas: with orders 100 and 1200 the answer is 700.
// Canvases whose object carries a message box are left out, so they cannot raise the result. The
// maximum is kept once found, and later calls do not search again.
int BattleTutorialProxy::maxCanvasSortingOrder() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, maxCanvasSortingOrder);
    if (m_maxCanvasSortingOrder != kUnsetSortingOrder) {
        return m_maxCanvasSortingOrder - kCanvasOrderBelow;
    }
    for (const engine::ui::Canvas* canvas : engine::Object::FindObjectsOfType<engine::ui::Canvas>(true)) {
        if (canvas->gameObject().GetComponent<app::MessageBox>() == nullptr &&
            canvas->sortingOrder() > m_maxCanvasSortingOrder) {
            m_maxCanvasSortingOrder = canvas->sortingOrder();
        }
    }
    // No canvas yet: the overlay goes to the bottom until one exists.
    if (m_maxCanvasSortingOrder == kUnsetSortingOrder) {
        // Returned as it is, because subtracting 500 from the smallest int would overflow. Nothing
        // has been cached at this point, so the next call searches again.
        return kUnsetSortingOrder;
    }
    return m_maxCanvasSortingOrder - kCanvasOrderBelow;
}

// Returns a copy, so a caller may keep or walk the list while modules open and close. The
// reference from CachedViews changes under its holder at the next rebuild.
std::vector<engine::Handle<app::View>> BattleTutorialProxy::AllViews() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, AllViews);
    return CachedViews();
}

// Rebuilds the list when a module has opened or closed since the last build, or when any cached
// view has died, since the death of a view need not come with a module event.
const std::vector<engine::Handle<app::View>>& BattleTutorialProxy::CachedViews() const {
    bool stale = !m_allViewsBuilt;
    for (const auto& view : m_allViews) {
        stale = stale || view.Get() == nullptr;
    }
    if (!stale) {
        return m_allViews;
    }
    m_allViews.clear();
    // Set before the search for the root, so when there is no UI root the empty list counts as
    // built and is kept until the next module event.
    m_allViewsBuilt = true;
    engine::GameObject* root = engine::GameObject::Find(app::GameSceneManager::kUIRoot);
    if (root == nullptr) {
        return m_allViews;
    }
    for (app::View* view : root->GetComponentsInChildren<app::View>(true)) {
        // Views without an owner have no module id to be found by, and message boxes are kept out,
        // so GetViewWithModuleID does not find them either.
        const framework::MediatorBase* owner = view->owner();
        if (owner != nullptr && owner->ID() != app::Modules::MessageBox) {
            m_allViews.emplace_back(view);
        }
    }
    return m_allViews;
}

app::View* BattleTutorialProxy::GetViewWithModuleID(std::string_view moduleID) const {
    KESTROW_PATCHABLE(BattleTutorialProxy, GetViewWithModuleID, moduleID);
    if (moduleID.empty()) {
        return nullptr;
    }
    for (const auto& handle : CachedViews()) {
        app::View* view = handle.Get();
        // The owner is tested again although the list held only owned views when it was built: a
        // cached view can have lost its owner since.
        if (view != nullptr && view->owner() != nullptr && view->owner()->ID() == moduleID) {
            return view;
        }
    }
    return nullptr;
}

std::vector<std::int32_t> BattleTutorialProxy::BattlePlayerIDs() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, BattlePlayerIDs);
    std::vector<std::int32_t> players;
    if (const auto* world = context().get<data::GameDataManager>()) {
        for (const data::PlayerData* player : world->GetAllPlayerData()) {
            players.push_back(player->id);
        }
    }
    return players;
}

// Any missing link on the way (no battle data, no local player, no current weapon) gives nullopt,
// which callers can tell apart from a magazine with zero bullets.
std::optional<ITutorialOperationHost::Magazine> BattleTutorialProxy::MainPlayerMagazine() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, MainPlayerMagazine);
    const auto* world = context().get<data::GameDataManager>();
    const data::PlayerData* own = world != nullptr ? world->mainPlayerData() : nullptr;
    const data::battle::GunData* gun = own != nullptr ? own->GetCurrentWeaponData() : nullptr;
    if (gun == nullptr) {
        return std::nullopt;
    }
    return Magazine{gun->remainMagazineBullets(), gun->magazineCapacity()};
}

TutorialObjectNode* BattleTutorialProxy::tutorialObjNode() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, tutorialObjNode);
    return m_tutorialObjNode.get();
}

TutorialObjectNode* BattleTutorialProxy::tutorialTip() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, tutorialTip);
    return m_tutorialTip.get();
}

// Valid only after OnInit, which creates the object; there is no null test.
TutorialHandleUI_ShowHide& BattleTutorialProxy::handleUI() {
    KESTROW_PATCHABLE(BattleTutorialProxy, handleUI);
    return *m_handleUI;
}

// --- operations ---

void BattleTutorialProxy::Start() {
    KESTROW_PATCHABLE(BattleTutorialProxy, Start);
    if (!m_tutorialObjNode || isOver()) {
        return;
    }
    m_isStarted = true;
    m_handleUI->ShowHideGameObjct();
    m_tutorialObjNode->TryEnter_Process(true);
}

// Only stops Update from advancing the main graph. Its current segments and steps are kept, and
// the tips and the step list carry on.
void BattleTutorialProxy::Stop(bool isResetShowParamList) {
    KESTROW_PATCHABLE(BattleTutorialProxy, Stop, isResetShowParamList);
    m_isStarted = false;
    if (isResetShowParamList) {
        ResetShowParamList();
    }
}

void BattleTutorialProxy::ResetShowParamList() {
    KESTROW_PATCHABLE(BattleTutorialProxy, ResetShowParamList);
    // The step-based tutorial's show parameters have no sender in this client: nothing is held.
}

void BattleTutorialProxy::Pause_Resume_MessageBox(bool paused) {
    KESTROW_PATCHABLE(BattleTutorialProxy, Pause_Resume_MessageBox, paused);
    m_isPausedByMessageBox = paused;
}

void BattleTutorialProxy::Pause_Resume_UI(bool paused) {
    KESTROW_PATCHABLE(BattleTutorialProxy, Pause_Resume_UI, paused);
    m_isPausedByUI = paused;
}

// True is sent as New and false as Old. The request has no handler of its own: the answer is taken
// by OnSetNoviceState, which OnInit registered for the same message id.
void BattleTutorialProxy::SendNoviceState(bool yes_no) {
    KESTROW_PATCHABLE(BattleTutorialProxy, SendNoviceState, yes_no);
    message::CSP_NoviceState request;
    request.set_novicestate(static_cast<std::int32_t>(yes_no ? NoviceState::New : NoviceState::Old));
    SendNetworkMessage(Request<message::SCP_NoviceState>{.serverType = EConnection::Gateway,
                                                         .requestProto = ids::CSP_NoviceState,
                                                         .msg = request,
                                                         .responseProto = ids::SCP_NoviceState,
                                                         .handler = nullptr,
                                                         .showTimeout = true,
                                                         .timeout = kNoviceTimeout,
                                                         .timeOutHandler = nullptr,
                                                         .refusalHandler = nullptr});
}

// Resets the graph to the progress stored in the account. It has no effect once the tutorial is
// over, unlike the resets in OnSetNoviceState and OnSyncInfo_Gateway, which test only for the
// graph.
void BattleTutorialProxy::UpdateKeyStepFrom_Server() {
    KESTROW_PATCHABLE(BattleTutorialProxy, UpdateKeyStepFrom_Server);
    hall::MainPlayerProxy* account = Account();
    if (account == nullptr || !m_tutorialObjNode || isOver()) {
        return;
    }
    m_tutorialObjNode->ResetFromServer(&account->data().Seg_StepList());
}

void BattleTutorialProxy::SetStepToServer(const std::vector<message::SegmentChange>& segChangeList) {
    KESTROW_PATCHABLE(BattleTutorialProxy, SetStepToServer, segChangeList);
    // Steps of the teaching battle are never reported one by one.
    if (segChangeList.empty() || segChangeList.front().segmentid() == kTeachSegment) {
        return;
    }
    for (const message::SegmentChange& change : segChangeList) {
        engine::LogInfo(fmt::format("tutorial: segment {} step {} -> {}", change.segmentid(),
                                    change.oldstepid(), change.newstepid()));
    }
    SendReport(segChangeList);
}

// Reports a finished segment as a change from -1 to -1. It goes straight to SendReport, past the
// filter in SetStepToServer, so the end of the teaching segment can be reported although its
// single steps are not.
void BattleTutorialProxy::SetToServerSegDone(std::int32_t segID) {
    KESTROW_PATCHABLE(BattleTutorialProxy, SetToServerSegDone, segID);
    message::SegmentChange done;
    done.set_segmentid(segID);
    done.set_oldstepid(kFinishedStep);
    done.set_newstepid(kFinishedStep);
    engine::LogInfo(fmt::format("tutorial: segment {} done", segID));
    SendReport({done});
}

bool BattleTutorialProxy::HasPendingResultScreen() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, HasPendingResultScreen);
    // The teaching battle's own result never holds the key step back.
    const auto* result = GetProxy<battle::BattleResultProxy>();
    return result != nullptr && result->needShow() && result->competition() != data::ECompetition::Tutorial;
}

// Report deadlines are both stamped and compared with this clock, in seconds. Changing it in one
// place only would make resends come at the wrong time.
double BattleTutorialProxy::Now() const {
    return engine::Time::realtimeSinceStartup();
}

// Needs at least one change, because the refusal handler reads entry 0. The callers keep to this:
// SetStepToServer turns empty lists away, SetToServerSegDone passes one entry, and a resend reuses
// a list that was sent before.
void BattleTutorialProxy::SendReport(std::vector<message::SegmentChange> changes) {
    message::PlayerTutorialStepUpdateRequest request;
    for (const message::SegmentChange& change : changes) {
        *request.add_segmentchange() = change;
    }
    const double sentAt = Now();
    // The standing handler takes the reply; the wait only watches for the time-out. A report is
    // given up only when the server refuses it: until then it goes again every 10 seconds.
    SendNetworkMessage(Request<message::PlayerTutorialStepUpdateReply>{
        .serverType = EConnection::Gateway,
        .requestProto = ids::PlayerTutorialStepUpdateRequest,
        .msg = request,
        .responseProto = ids::PlayerTutorialStepUpdateReply,
        .handler = nullptr,
        .showTimeout = false,
        .timeout = kReportTimeout,
        .timeOutHandler =
            [this, changes = std::move(changes), sentAt]() mutable {
                // The due time counts from the sending, not from this call. With a time-out of 10,
                // a report sent at 100 is due at 110, even if the handler is called sooner. The
                // report is queued rather than sent from here, and ResendDueReports picks it up in
                // a later Update.
                m_dueReports.push_back(PendingReport{std::move(changes), sentAt + kReportTimeout});
            },
        .refusalHandler =
            [first = request.segmentchange(0)](int resultCode) {
                engine::LogWarning(
                    fmt::format("tutorial: the server refused the report of segment {} (result {})",
                                first.segmentid(), resultCode));
            }});
}

void BattleTutorialProxy::ResendDueReports() {
    if (m_dueReports.empty()) {
        return;
    }
    const double now = Now();
    // Walks by index because the list changes on the way: after an erase the next entry has moved
    // into slot i, so i advances only past entries that stay. An index also stays valid if sending
    // adds a new entry at the end.
    for (std::size_t i = 0; i < m_dueReports.size();) {
        if (m_dueReports[i].dueAt <= now) {
            // Moved out and erased before sending, so the report is either waiting in the list or
            // under way, not both. If this attempt times out as well, its handler puts it back.
            std::vector<message::SegmentChange> changes = std::move(m_dueReports[i].changes);
            m_dueReports.erase(m_dueReports.begin() + static_cast<std::ptrdiff_t>(i));
            SendReport(std::move(changes));
        } else {
            ++i;
        }
    }
}

// Sends every usable command row of one request type to the battle server as a single message and
// keeps the callback until the server confirms that type. On a time-out the whole request is built
// and sent again.
void BattleTutorialProxy::SendRequestCommands(std::int32_t requestType, std::function<void()> replyCallback) {
    KESTROW_PATCHABLE(BattleTutorialProxy, SendRequestCommands, requestType, replyCallback);
    // There is one waiting slot: a new request with a callback replaces the one still waiting. A
    // request without a callback leaves the slot alone, so it cannot cancel someone else's wait.
    if (replyCallback) {
        m_curWaitRequest = requestType;
        m_curWaitRequestCallback = replyCallback;
    }
    message::CSP_SendTeachCommandInfo request;
    request.set_requesttype(requestType);
    std::vector<std::shared_ptr<const config::TableBattleTutorialRequestCommand>> rows;
    if (const auto* all = config::TableBattleTutorialRequestCommand::GetIntAll()) {
        for (const auto& [id, row] : *all) {
            // A refused row (numbers that are not decimal) was named at load and is never sent.
            if (row->requestType == requestType && !row->refused) {
                rows.push_back(row);
            }
        }
    }
    // Puts the commands in ascending row id whatever order the table yields them in, so the server
    // gets the same sequence on each send.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    for (const auto& row : rows) {
        auto* info = request.add_info();
        info->set_type(row->commandType);
        for (float number : row->numbers) {
            info->add_info(number);
        }
    }
    // A confirmation of this type arriving before the time-out ends the resend: the set must not
    // run twice, nor its callback.
    const std::uint32_t confirmedBefore = m_teachConfirmations[requestType];
    SendNetworkMessage(Request<message::SCP_SendTeachCommandInfo>{
        .serverType = EConnection::Gameplay,
        .requestProto = ids::CSP_SendTeachCommandInfo,
        .msg = request,
        .responseProto = ids::SCP_SendTeachCommandInfo,
        .handler = nullptr,
        .showTimeout = false,
        .timeout = kReportTimeout,
        .timeOutHandler =
            [this, requestType, replyCallback, confirmedBefore] {
                if (m_teachConfirmations[requestType] != confirmedBefore) {
                    return;
                }
                SendRequestCommands(requestType, replyCallback);
            },
        .refusalHandler = nullptr});
}

// Sent once with the server's time and without waiting for an answer, so there is no resend. The
// end step also sets a flag that stays up until OnPlayerJoinLoadEnd clears it for the next battle.
void BattleTutorialProxy::SendRecordCommand(std::int32_t commandID) {
    KESTROW_PATCHABLE(BattleTutorialProxy, SendRecordCommand, commandID);
    message::CSP_UpdateTeach request;
    request.set_servertime(net::GameTimer::Of(context().registry()).ServerTime());
    request.set_teachstep(commandID);
    Proxy::SendNetworkMessage(EConnection::Gameplay, ids::CSP_UpdateTeach, request);
    if (commandID == SendEventOperation::kTeachBattleEndStep) {
        m_teachBattleEndSent = true;
        engine::LogInfo("teaching battle: its end is reported");
    }
}

bool BattleTutorialProxy::teachBattleEndSent() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, teachBattleEndSent);
    return m_teachBattleEndSent;
}

// Completes the pending wait as a confirmation would. The argument is compared with the request
// type given to SendRequestCommands; another value, or no waiting callback, leaves everything as
// it is.
void BattleTutorialProxy::ResetTeachCommand_OnReconnect(std::int32_t commandID) {
    KESTROW_PATCHABLE(BattleTutorialProxy, ResetTeachCommand_OnReconnect, commandID);
    if (commandID == m_curWaitRequest && m_curWaitRequestCallback) {
        // The slot is emptied before the call because the callback may itself send a request with
        // a callback. Clearing it afterwards would wipe out that new wait.
        auto callback = std::move(m_curWaitRequestCallback);
        m_curWaitRequestCallback = nullptr;
        m_curWaitRequest = -1;
        callback();
    }
}

void BattleTutorialProxy::SendMessage(std::int32_t msgType, const google::protobuf::Message& msg) {
    KESTROW_PATCHABLE(BattleTutorialProxy, SendMessage, msgType, msg);
    Proxy::SendNetworkMessage(EConnection::Gameplay, msgType, msg);
}

// --- handlers ---

void BattleTutorialProxy::OnTeachCommandExeOver(const message::SCP_SendTeachCommandInfo& msg) {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnTeachCommandExeOver, msg);
    const auto* rows = config::TableBattleTutorialRequestCommand::GetIntAll();
    const bool known = rows != nullptr && std::any_of(rows->begin(), rows->end(), [&msg](const auto& entry) {
                           return entry.second->requestType == msg.requesttype();
                       });
    // A type is accepted if a table row names it or if it was requested before. Refusing the rest
    // keeps the counter map from growing with whatever the server sends.
    if (!known && m_teachConfirmations.find(msg.requesttype()) == m_teachConfirmations.end()) {
        engine::LogWarning(fmt::format(
            "tutorial: the battle server confirmed teaching request type {}, which no command names: refused",
            msg.requesttype()));
        return;
    }
    // Counted even when nobody waits for this type, since the time-out handler of
    // SendRequestCommands relies on the count to drop its resend.
    ++m_teachConfirmations[msg.requesttype()];
    if (msg.requesttype() != m_curWaitRequest || !m_curWaitRequestCallback) {
        return;
    }
    // As in ResetTeachCommand_OnReconnect, the slot is cleared before the callback runs so that
    // the callback can start the next request.
    m_curWaitRequest = -1;
    auto callback = std::move(m_curWaitRequestCallback);
    m_curWaitRequestCallback = nullptr;
    callback();
}

void BattleTutorialProxy::OnSetNoviceState(const message::SCP_NoviceState& msg) {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnSetNoviceState, msg);
    const std::int32_t state = msg.novicestate();
    // Checked before the cast, so only values from None to Old become a NoviceState and reach the
    // account and the event.
    if (state < static_cast<std::int32_t>(NoviceState::None) ||
        state > static_cast<std::int32_t>(NoviceState::Old)) {
        engine::LogWarning(
            fmt::format("tutorial: the server's novice state {} is none the client knows: refused", state));
        return;
    }
    hall::MainPlayerProxy* account = Account();
    if (account != nullptr) {
        account->SetNoviceState(static_cast<NoviceState>(state));
        // Only the answer Old resets the graph to the stored progress; the other accepted states
        // leave the running segments alone.
        if (state == static_cast<std::int32_t>(NoviceState::Old) && m_tutorialObjNode) {
            m_tutorialObjNode->ResetFromServer(&account->data().Seg_StepList());
        }
    }
    // Sent last, so listeners find the account and the graph already updated. It goes out even
    // when there is no account to update.
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<std::int32_t>(names::BattleTutorialEvent::NOVICE_CHOICE, state);
    }
}

// Applies the server's answer to a progress report: first the rewards, then the new segment list,
// then the event. Rewards are granted even if entries of the segment list are refused.
void BattleTutorialProxy::OnServiceTutorialKeyStepReply(const message::PlayerTutorialStepUpdateReply& msg) {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnServiceTutorialKeyStepReply, msg);
    hall::MainPlayerProxy* account = Account();
    if (msg.has_accessory()) {
        if (auto* professions = GetProxy<hall::ProfessionProxy>()) {
            professions->AddAccessory(msg.accessory());
        }
    }
    if (account != nullptr) {
        for (const message::GainModel& gain : msg.gain()) {
            account->Gain(gain);
        }
    }
    m_getKeyStepReply = true;
    if (account != nullptr) {
        // Entries naming a segment the graph does not hold are refused one by one.
        google::protobuf::RepeatedPtrField<message::SegmentMsg> known;
        for (const message::SegmentMsg& segment : msg.segmentinfo()) {
            // Without a graph there is nothing to check against, and all entries are passed on to
            // the account.
            if (m_tutorialObjNode && m_tutorialObjNode->GetSegmentWithID(segment.id()) == nullptr) {
                engine::LogWarning(
                    fmt::format("tutorial: the server lists segment {}, which the graph does not hold: "
                                "left out",
                                segment.id()));
                continue;
            }
            *known.Add() = segment;
        }
        account->SetTutorStepFromServer(known);
    }
    // Comes after the account has the new steps because listeners, this proxy's
    // OnServiceReplyStepDone among them, react to the updated progress.
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(names::BattleTutorialEvent::SERVICE_KEYSTEP_REPLY);
    }
}

void BattleTutorialProxy::OnPlayerJoinLoadEnd(const message::SCP_PlayerJoinLoadEnd& msg) {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnPlayerJoinLoadEnd, msg);
    // Each join starts a fresh battle as far as this flag goes: without the reset, the end
    // reported in an earlier teaching battle would still count in the next one.
    m_teachBattleEndSent = false;
    m_canEnterTutorialTip =
        msg.ismodeteach() ? CanEnterTutorialTip::CanEnter : CanEnterTutorialTip::CanNotEnter;
}

void BattleTutorialProxy::OnReconnectGamePlay(const message::SCP_ReconnectBattle& msg) {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnReconnectGamePlay, msg);
    if (msg.responsecode() == 1) {
        if (auto* facade = context().registryOrNull()) {
            facade->SendEvent(names::BattleTutorialEvent::GO_TO_STEP);
        }
    }
}

void BattleTutorialProxy::ReturnToBattleDone() {
    KESTROW_PATCHABLE(BattleTutorialProxy, ReturnToBattleDone);
    if (m_tutorialObjNode) {
        m_tutorialObjNode->AddKeyStepsOnceFromServerSpecial(ETutorialStepActionType::BattleDone);
    }
}

void BattleTutorialProxy::OnSyncInfo_Gateway() {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnSyncInfo_Gateway);
    // The first sync after a login resets the graph to the account's stored progress. Later ones
    // leave the graph alone and only send GO_TO_STEP, and that only in the main menu state.
    if (m_isSyncFromLogin) {
        m_isSyncFromLogin = false;
        hall::MainPlayerProxy* account = Account();
        if (account == nullptr || !m_tutorialObjNode) {
            return;
        }
        m_tutorialObjNode->ResetFromServer(&account->data().Seg_StepList());
        if (account->data().noviceState == NoviceState::Old) {
            auto& segments = m_tutorialObjNode->curSegments;
            // Takes the teaching segment off the running list for a player who chose Old, after
            // which isOverTeachBattle answers true. The segment itself is not destroyed:
            // allSegments owns it and curSegments holds plain pointers.
            segments.erase(
                std::remove_if(segments.begin(), segments.end(),
                               [](const Segment* segment) { return segment->ID == kTeachSegment; }),
                segments.end());
        }
        return;
    }
    if (CurrentState() == app::GameStateId::MainUI) {
        if (auto* facade = context().registryOrNull()) {
            facade->SendEvent(names::BattleTutorialEvent::GO_TO_STEP);
        }
    }
}

void BattleTutorialProxy::OnServiceReplyStepDone() {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnServiceReplyStepDone);
    m_handleUI->ShowHideGameObjct();
}

void BattleTutorialProxy::OnGameStateChange(const framework::Body& previous) {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnGameStateChange, previous);
    // The state is asked for anew; the event's body is not read. An unknown state differs from
    // Gameplay and so counts as being outside a battle.
    const std::optional<app::GameStateId> state = CurrentState();
    if (state != app::GameStateId::Gameplay) {
        // Also clears the flag during GameplayLoading, so tips wait for OnBattleBegin in each
        // battle. Entering Gameplay leaves the flag as it is, so the two events may come in either
        // order.
        m_canTutorialTipStart = false;
    }
    if (m_tutorialTip && state == app::GameStateId::GameplayLoading) {
        // Every battle starts all tips afresh.
        m_tutorialTip->Reset();
        // The list is rebuilt from all segments, each put back to its original state, so tips
        // finished in the last battle can run again. Without the clear, segments still running
        // would be listed twice.
        m_tutorialTip->curSegments.clear();
        for (const auto& segment : m_tutorialTip->allSegments) {
            segment->SetOriginal();
            m_tutorialTip->curSegments.push_back(segment.get());
        }
    }
    if (m_tutorialObjNode) {
        m_tutorialObjNode->tutorialHandler().GameStateChanged();
    }
    // The step list is a script's: nothing here reads its file.
    if (state != app::GameStateId::Gameplay) {
        ClearStepTutorial();
    }
}

void BattleTutorialProxy::OnLoginSuccess() {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnLoginSuccess);
    // Only marks the next info sync as the one that follows a login; the graph is reset in
    // OnSyncInfo_Gateway, when the account's data has arrived.
    m_isSyncFromLogin = true;
}

void BattleTutorialProxy::OnTutorialMissionChange() {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnTutorialMissionChange);
    m_handleUI->ShowHideGameObjct();
}

void BattleTutorialProxy::OnBattleEnd() {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnBattleEnd);
}

void BattleTutorialProxy::OnCanQuickAim(const bool& value) {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnCanQuickAim, value);
    m_canQuickAim = value;
}

void BattleTutorialProxy::OnBattleBegin(const bool& yes_no) {
    KESTROW_PATCHABLE(BattleTutorialProxy, OnBattleBegin, yes_no);
    // False is ignored and does not stop the tips: they are stopped by leaving the Gameplay state,
    // in OnGameStateChange.
    if (!yes_no) {
        return;
    }
    m_canTutorialTipStart = true;
    if (m_tutorialTip) {
        m_tutorialTip->TryEnter_Process(false);
    }
}

// Null when no account proxy is available, so callers have to test the result.
hall::MainPlayerProxy* BattleTutorialProxy::Account() const {
    return GetProxy<hall::MainPlayerProxy>();
}

// Nothing when the state source is gone or has no current state. Comparing that with a state id is
// simply unequal, so callers need no separate test.
std::optional<app::GameStateId> BattleTutorialProxy::CurrentState() const {
    auto states = m_setup.states.lock();
    return states ? states->currentStateId() : std::nullopt;
}

// --- the step-based tutorial ---

steps::TutorialObject* BattleTutorialProxy::tutorial() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, tutorial);
    return m_tutorial.get();
}

// Replaces the running step list. A text that cannot be read returns false and leaves the current
// list running. When called from within a running step, the new list is only stored and takes over
// once Execute has returned.
bool BattleTutorialProxy::SetStepTutorial(const std::string& text) {
    KESTROW_PATCHABLE(BattleTutorialProxy, SetStepTutorial, text);
    steps::StepTutorialLoad load = steps::ReadStepTutorial(text, context(), this);
    if (!load.tutorial) {
        engine::LogWarning(fmt::format("tutorial: step list refused: {}", load.error));
        return false;
    }
    engine::LogInfo(fmt::format("tutorial: step list of {} steps running", load.tutorial->steps.size()));
    if (m_inStepTutorial) {
        // Replacing m_tutorial here would destroy the object whose Execute is still on the call
        // stack. Lowering the drop flag makes a clear followed by a set end with the new list.
        m_nextTutorial = std::move(load.tutorial);
        m_dropStepTutorial = false;
    } else {
        m_tutorial = std::move(load.tutorial);
    }
    return true;
}

void BattleTutorialProxy::ClearStepTutorial() {
    KESTROW_PATCHABLE(BattleTutorialProxy, ClearStepTutorial);
    // Discards a list that was set but has not taken over yet, so a set followed by a clear in the
    // same step leaves no list at all.
    m_nextTutorial.reset();
    if (m_inStepTutorial) {
        m_dropStepTutorial = true;
    } else {
        m_tutorial.reset();
    }
}

// False when no list is loaded; otherwise the list decides whether the jump is possible.
bool BattleTutorialProxy::StepTutorialGotoStep(std::int32_t stepIndex, std::int32_t opIndex) {
    KESTROW_PATCHABLE(BattleTutorialProxy, StepTutorialGotoStep, stepIndex, opIndex);
    return m_tutorial != nullptr && m_tutorial->GotoStep(stepIndex, opIndex, false);
}

// Having no list counts as over, so a caller waiting for the end is not left hanging after a
// clear.
bool BattleTutorialProxy::IsStepTutorialOver() const {
    KESTROW_PATCHABLE(BattleTutorialProxy, IsStepTutorialOver);
    return m_tutorial == nullptr || m_tutorial->IsOver();
}

void BattleTutorialProxy::SendKeyStepsTo_Server(const std::vector<std::int32_t>& currentKeySteps,
                                                const std::vector<std::int32_t>& lastKeySteps) {
    KESTROW_PATCHABLE(BattleTutorialProxy, SendKeyStepsTo_Server, currentKeySteps, lastKeySteps);
}

// Hands out this proxy itself as a plain pointer, valid only while the proxy lives.
ITutorialOperationHost* BattleTutorialProxy::operationHost() {
    KESTROW_PATCHABLE(BattleTutorialProxy, operationHost);
    return this;
}

void BattleTutorialProxy::RunStepTutorial() {
    // The m_inStepTutorial test stops a step that leads back to Update from entering Execute a
    // second time. A paused or finished list is kept but not run.
    if (!m_tutorial || m_inStepTutorial || IsPause() || m_tutorial->IsOver()) {
        return;
    }
    m_inStepTutorial = true;
    m_tutorial->Execute();
    m_inStepTutorial = false;
    // Changes asked for during Execute are carried out here, when no code of the list is running
    // any more. The drop comes before the replacement, so a new list stored after a clear
    // survives; its first Execute comes with a later Update.
    if (m_dropStepTutorial) {
        m_dropStepTutorial = false;
        m_tutorial.reset();
    }
    if (m_nextTutorial) {
        m_tutorial = std::move(m_nextTutorial);
    }
}

KESTROW_SCRIPT_METHOD(BattleTutorialProxy, SetStepTutorial);
KESTROW_SCRIPT_METHOD(BattleTutorialProxy, ClearStepTutorial);
KESTROW_SCRIPT_METHOD(BattleTutorialProxy, StepTutorialGotoStep);
KESTROW_SCRIPT_METHOD(BattleTutorialProxy, IsStepTutorialOver);

}  // namespace kestrow::tutorial
