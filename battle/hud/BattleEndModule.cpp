/*
 * Carries a finished battle from its result banner to the next screen. Show asks the registry to
 * open the module, and OnOpen fills the view; a tap then either moves it on to the posed winners
 * or closes it. The view's isModelView flag separates these two stages, and the hall's result may
 * arrive in either, so it is read from its proxy when needed and not stored here. Closing leads to
 * the rank screen or to GoHome, which leaves the battle through a delayed task.
 */
#include "battle/hud/BattleEndModule.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/base/BattleEndScreen.h"
#include "app/base/BattleEntryFaces.h"
#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "app/modules/Modules.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/actions/PlayerSightMachine.h"
#include "battle/hud/BattleResultProxy.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/PlayerCameraFollowCtrl.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/rows/BattleRows.h"
#include "data/base/TutorialFacts.h"
#include "data/battle/BattleModes.h"
#include "data/battle/PlayerData.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"

namespace kestrow::battle {

namespace {

// The end screen face the battle's result packet finds; it goes with its module.
class BattleEndScreenFace final : public app::IBattleEndScreen {
public:
    // The face keeps a plain reference to its module, so it must not be called once the module is
    // gone; OnDestroy takes it out of the registry for that reason.
    explicit BattleEndScreenFace(BattleEndModule& module) : m_module(module) {}
    void Show(std::int32_t winTeam) override { m_module.Show(winTeam); }

private:
    BattleEndModule& m_module;
};

const data::ITutorialFacts* EndTutorial(const framework::Context& client) {
    return app::FindFace<const data::ITutorialFacts>(client.registryOrNull());
}

// The teaching battle is behind the player and no login step runs: the result screens may show.
bool EndResultScreensAllowed(const framework::Context& client) {
    const data::ITutorialFacts* tutorial = EndTutorial(client);
    // With no tutorial facts registered, nothing holds the result screens back.
    return tutorial == nullptr || (tutorial->isOverTeachBattle() && !tutorial->isInLoginStep());
}

const BattleResultProxy* EndResult(const framework::Context& client) {
    return client.proxy<BattleResultProxy>();
}

void EndShow(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

// The main player's camp, whatever entity the world has for it.
data::ECamp ShowcaseOwnCamp(const framework::Context& client) {
    const auto* world = client.proxy<BattleSceneProxy>();
    const PlayerEntity* own = world != nullptr ? world->mainPlayer() : nullptr;
    const data::PlayerDataFace* data = own != nullptr ? own->playerData() : nullptr;
    // NoTeam also stands for a missing scene, player or player data, so callers have to expect it.
    return data != nullptr ? data->camp() : data::ECamp::NoTeam;
}

data::ECamp ShowcaseOtherCamp(data::ECamp camp) {
    // Every camp but TeamA maps to TeamA, NoTeam included, so the answer is an opponent only for a
    // camp known to be a real team.
    return camp == data::ECamp::TeamA ? data::ECamp::TeamB : data::ECamp::TeamA;
}

}  // namespace

// --- name panel ---

void BattleEndScorePanel::Awake() {
    mRectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
}

void BattleEndScorePanel::SetData(const PlayerScore* score) {
    if (score == nullptr) {
        // Dropping the player along with the panel stops LateUpdate from following whoever it
        // showed before.
        player = {};
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    engine::ui::SetText(nameText, app::EscapeRichText(score->playerName));
    engine::ui::SetText(scoreText, "");
    EndShow(mvpTag, score->isMvp);
    const auto* world = framework::ContextOf(transform()).proxy<BattleSceneProxy>();
    // The lookup can fail even with a score. The panel then stays visible with its name, and
    // LateUpdate leaves it where it is.
    player = world != nullptr ? AsBattlePlayer(world->GetPlayer(score->playerId)) : nullptr;
}

void BattleEndScorePanel::LateUpdate() {
    const IBattlePlayer* followed = player.Get();
    engine::ui::RectTransform* rect = mRectTransform.Get();
    if (followed == nullptr || rect == nullptr) {
        return;
    }
    constexpr float kHeadRise = 0.3f;
    // The point followed is 0.3 above the player's transform: a position with y at 1.2 gives 1.5.
    // It is worked out anew each time, so the panel keeps up with both the player and the camera.
    const engine::Vector3 head = followed->transform().position() + engine::Vector3{0.0f, kHeadRise, 0.0f};
    const engine::Vector3 ui = app::UIScreenSpace::WorldToUIPos(head);
    rect->SetAnchoredPosition({ui.x, ui.y});
}

// --- view ---

void BattleEndView::Awake() {
    GameplayView::Awake();
    if (BattleEndScorePanel* templ = scoreTemplate.Get()) {
        // The template only serves to be copied by SetSocres and must not show itself; SetData
        // activates the copies.
        templ->gameObject().SetActive(false);
    }
    battleResultTimeout = kBattleResultTimeout;
}

bool BattleEndView::isBattleResultGot() const {
    KESTROW_PATCHABLE(BattleEndView, isBattleResultGot);
    const BattleResultProxy* result = EndResult(context());
    // True only when the proxy exists and has a result to show, so a missing proxy reads the same
    // as a result that has not come.
    return result != nullptr && result->needShow();
}

void BattleEndView::SetContent(std::int32_t winTeam) {
    KESTROW_PATCHABLE(BattleEndView, SetContent, winTeam);
    engine::ui::SetText(textContinue, app::LT::GetText("GENRAL_TAP_TO_CONTINUE"));
    PlayAni(static_cast<data::ECamp>(winTeam));
    mWinTeam = static_cast<data::ECamp>(winTeam);
    EndShow(continueButton, true);
    EndShow(closeButton, false);
    EndShow(playersRoot, false);
    if (ui::UIAnimator* banner = uiAni.Get()) {
        banner->gameObject().SetActive(true);
    }
    // The wait for the hall's result starts when the screen opens, not when the winners are shown.
    // A player who taps after 3 seconds waits at most about 2 more for the close button.
    battleResultTimeout = kBattleResultTimeout;
    isModelView = false;
    // Cancels a panel fill still pending from an earlier showcase; -1 means none is due.
    m_scoresDueFrames = -1;
}

void BattleEndView::PlayAni(data::ECamp winCamp) {
    KESTROW_PATCHABLE(BattleEndView, PlayAni, winCamp);
    const data::ECamp ownCamp = ShowcaseOwnCamp(context());
    // Draw is also the fallback when the own camp is unknown, since neither a win nor a loss can
    // be told then.
    const char* trigger = "Draw";
    if (winCamp != data::ECamp::NoTeam && winCamp == ownCamp) {
        trigger = "Win";
    } else if (winCamp != data::ECamp::NoTeam && ownCamp != data::ECamp::NoTeam &&
               winCamp == ShowcaseOtherCamp(ownCamp)) {
        trigger = "Lose";
    }
    if (ui::UIAnimator* banner = uiAni.Get()) {
        banner->Trigger(trigger);
    }
}

float BattleEndView::CameraView(float aspect, float fov) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(BattleEndView,
                                      static_cast<float (*)(float, float)>(&BattleEndView::CameraView),
                                      "CameraViewOfScreen", aspect, fov);
    return CameraView(aspect, fov, engine::Screen::width(), engine::Screen::height());
}

float BattleEndView::CameraView(float aspect, float fov, int screenWidth, int screenHeight) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        BattleEndView, static_cast<float (*)(float, float, int, int)>(&BattleEndView::CameraView),
        "CameraViewOfSize", aspect, fov, screenWidth, screenHeight);
    constexpr float kDegrees = 57.29578f;
    const float t = std::tan(fov / 2.0f / kDegrees);
    // A portrait screen (or none) would give a quotient of 0 and a field of view of 0.
    const int q = screenHeight > 0 ? std::max(screenWidth / screenHeight, 1) : 1;
    const float safeAspect = aspect > 0.0f ? aspect : 1.0f;
    // At a field of view of 55, t is about 0.521. A 1920 by 1080 screen with a matching aspect
    // scales it by 0.9, giving about 50.2 degrees; 2400 by 1080 scales it by 1.44, giving about
    // 73.7.
    return 2.0f * std::atan(t * 3200.0f * static_cast<float>(q) / safeAspect * 0.5f / 1000.0f) * kDegrees;
}

void BattleEndView::ShowModels() {
    KESTROW_PATCHABLE(BattleEndView, ShowModels);
    isModelView = true;
    EndShow(continueButton, false);
    // If the result is not here yet the button stays hidden, until OnBattleResult shows it or the
    // wait in OnUpdate runs out.
    EndShow(closeButton, isBattleResultGot());
    if (ui::UIAnimator* banner = uiAni.Get()) {
        banner->gameObject().SetActive(false);
    }
    EndShow(playersRoot, true);
    // Camera changes apply only when the main player is a local one; without it the winners are
    // still posed and named, under the camera as it stands.
    if (auto* local = AsLocalPlayer(m_mainPlayer())) {
        if (engine::Camera* camera = engine::Camera::main()) {
            camera->fieldOfView = CameraView(camera->aspect(), kShowcaseFov);
        }
        if (auto* sight = dynamic_cast<PlayerSightMachine*>(local->sightBehaviour())) {
            if (PlayerCameraFollowCtrl* follow = sight->CameraFollowCtrl()) {
                follow->SetFollowMode(CameraFollowMode::ShowWinTeam);
            }
        }
    }
    const char* title = "BATTLE_RESULT_WINTEAM";
    // A draw has no winning camp, so the player's own team is shown instead. This must come before
    // PoseWinners and the later panel fill, which both pick their players by mWinTeam.
    if (mWinTeam == data::ECamp::NoTeam) {
        mWinTeam = ShowcaseOwnCamp(context());
        title = "BATTLE_RESULT_DRAWTEAM";
    }
    engine::ui::SetText(winTeamText, app::LT::GetText(title));
    PoseWinners();
    DelaySetScores();
}

void BattleEndView::PoseWinners() {
    auto* world = context().proxy<BattleSceneProxy>();
    if (world == nullptr) {
        return;
    }
    std::vector<IBattlePlayer*> winners;
    for (const auto& handle : world->GetPlayersByCamp(mWinTeam)) {
        auto* player = AsBattlePlayer(handle.Get());
        // Players without data or with id 0 are left out here, which lets the code below read the
        // data's id without checking again.
        if (player != nullptr && player->data != nullptr && player->data->id != 0) {
            winners.push_back(player);
        }
    }
    // A winner without a running score counts as no MVP.
    const auto isMvp = [this](const IBattlePlayer* player) {
        const PlayerScore* score = GetInGameScore(player->data->id);
        return score != nullptr && score->isMvp;
    };
    // MVPs move to the front and so get the first places, while the order within each group is
    // kept: A, B, C with C as MVP becomes C, A, B.
    std::stable_partition(winners.begin(), winners.end(), isMvp);
    const app::IBattleChoice* choice = app::BattleChoice(context().registryOrNull());
    const auto ruleRow = choice != nullptr ? config::TableRoomRule::Get(choice->roomRuleID()) : nullptr;
    const config::TableRoomRule* rule = ruleRow.get();
    // A place needs both a position and a direction, so the shorter list decides: 3 positions and
    // 4 directions make 3 places. Without a rule there are 0, which also keeps the loop below from
    // reading through a null rule.
    const std::size_t places = rule != nullptr ? std::min(rule->battleResultPlayerPosition.size(),
                                                          rule->battleResultPlayerDirection.size())
                                               : 0;
    for (std::size_t i = 0; i < winners.size(); ++i) {
        IBattlePlayer& player = *winners[i];
        if (i >= places) {
            // The flag holds the warning to one per view, however many winners lack a place.
            if (!m_unposedReported) {
                m_unposedReported = true;
                engine::LogWarning(fmt::format(
                    "End screen: {} winners but {} showcase places in the room rule; the others stay unposed",
                    winners.size(), places));
            }
            continue;
        }
        const config::Vector3& at = rule->battleResultPlayerPosition[i];
        const float yaw = rule->battleResultPlayerDirection[i].y;
        // Only the y of the configured direction is used, as a turn in degrees about the up axis;
        // 0 leaves the player facing forward.
        const engine::Vector3 direction =
            engine::Quaternion::AngleAxis(yaw, engine::Vector3::up()) * engine::Vector3::forward();
        const data::PlayerData* own = player.playerData();
        const auto* primary = own != nullptr ? own->primaryGun() : nullptr;
        player.Reset({at.x, at.y, at.z}, direction, 0, 0, 0, 0, 0,
                     primary != nullptr ? primary->weaponID() : 0, false, false);
        player.IsBattleEnd();
    }
    for (const auto& handle : world->GetPlayersByCamp(ShowcaseOtherCamp(mWinTeam))) {
        if (PlayerEntity* loser = handle.Get()) {
            // A zero scale makes the other camp vanish from the scene while its entities stay
            // active in the world.
            loser->transform().SetLocalScale(engine::Vector3{});
        }
    }
    // Comes after the last use of both camps' lists, and SetSocres keeps the same order.
    world->ReleasePool();
}

void BattleEndView::DelaySetScores() {
    KESTROW_PATCHABLE(BattleEndView, DelaySetScores);
    // Counted down by this view's own frames: a view gone takes the fill with it.
    m_scoresDueFrames = kScoresDelayFrames;
}

void BattleEndView::SetSocres() {
    KESTROW_PATCHABLE(BattleEndView, SetSocres);
    // Stays empty until the hall's result is there, in which case the loop at the end hides every
    // panel already made.
    std::vector<const PlayerScore*> shown;
    if (isBattleResultGot()) {
        if (auto* world = context().proxy<BattleSceneProxy>()) {
            for (const auto& handle : world->GetPlayersByCamp(mWinTeam)) {
                const PlayerEntity* player = handle.Get();
                if (player != nullptr && player->data != nullptr && player->data->id != 0) {
                    // A winner without a running score adds a null, which takes up a panel that
                    // SetData then hides.
                    shown.push_back(GetInGameScore(player->data->id));
                }
            }
            world->ReleasePool();
        }
    }
    const BattleEndScorePanel* templ = scoreTemplate.Get();
    // Panels are only ever added, and reused on later fills, so running this again makes no
    // duplicates. With 3 panels and 5 winners, 2 more are copied; a missing template adds none.
    while (templ != nullptr && mScores.size() < shown.size()) {
        engine::Transform* parent = scoreRoot.Get() != nullptr ? scoreRoot.Get() : &transform();
        mScores.emplace_back(&engine::Object::Instantiate(*templ, parent));
    }
    for (std::size_t i = 0; i < mScores.size(); ++i) {
        if (BattleEndScorePanel* panel = mScores[i].Get()) {
            if (i < shown.size()) {
                panel->SetData(shown[i]);
            } else {
                // Panels beyond the current winners are hidden, not destroyed, and remain ready
                // for a later fill.
                panel->SetData(nullptr);
            }
        }
    }
}

const PlayerScore* BattleEndView::GetInGameScore(int playerId) const {
    KESTROW_PATCHABLE(BattleEndView, GetInGameScore, playerId);
    const auto* info = context().proxy<BattleInfoProxy>();
    if (info == nullptr) {
        return nullptr;
    }
    return info->scores().Find(playerId);
}

void BattleEndView::OnBattleResult() {
    KESTROW_PATCHABLE(BattleEndView, OnBattleResult);
    // Nothing is lost by leaving before the showcase: ShowModels and SetSocres ask the proxy again
    // when their turn comes.
    if (!isModelView) {
        return;
    }
    // This may run before the delayed fill is due. That one still follows and simply writes the
    // same panels again.
    SetSocres();
    EndShow(closeButton, isBattleResultGot());
}

void BattleEndView::OnUpdate() {
    KESTROW_PATCHABLE(BattleEndView, OnUpdate);
    battleResultTimeout = std::max(0.0f, battleResultTimeout - engine::Time::deltaTime());
    const engine::GameObject* close = closeButton.Get();
    // Once the wait is over the player can leave even if no result ever arrives. Before the
    // showcase the wait runs too, but the button is held back until isModelView is set.
    if (battleResultTimeout <= 0.0f && isModelView && close != nullptr && !close->activeSelf()) {
        EndShow(closeButton, true);
    }
    // The test reads the count before lowering it: from 2, two updates bring it to 0 and the third
    // fills the panels, leaving -1 so that it happens once.
    if (m_scoresDueFrames >= 0 && m_scoresDueFrames-- == 0) {
        SetSocres();
    }
}

// --- module ---

BattleEndModule::BattleEndModule(BattleEndView* view)
    : HUDMediator(view), m_face(std::make_shared<BattleEndScreenFace>(*this)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(BattleEndModule, view);
}

BattleEndModule::~BattleEndModule() = default;

void BattleEndModule::OnInit() {
    KESTROW_PATCHABLE(BattleEndModule, OnInit);
    HUDMediator::OnInit();
    eventObserver()->Register(BattleResultProxy::kBattleResultEvent,
                              framework::Callback<>::Bind<&BattleEndModule::OnBattleResult>(this));
    RegisterUIHandler("OnClickContinue", [this](framework::UIArgs) { OnClickContinue(); });
    RegisterUIHandler("OnClickClose", [this](framework::UIArgs) { OnClickClose(); });
    // Registered at init, before the screen is open, because a call to Show through this face is
    // what opens it.
    app::SetBattleEndScreen(context().registryOrNull(), m_face);
}

void BattleEndModule::OnDestroy() {
    KESTROW_PATCHABLE(BattleEndModule, OnDestroy);
    auto* registry = context().registryOrNull();
    // The slot is cleared only while it still holds this module's face, so a face set by another
    // owner since then stays in place.
    if (app::BattleEndScreen(registry) == m_face.get()) {
        app::SetBattleEndScreen(registry, {});
    }
    // The layer is shown again here and not in OnClosed, so it remains hidden while the rank
    // screen or the way home follows. The handle is empty if OnOpen hid nothing.
    if (engine::ui::RectTransform* layer = m_hiddenLayer.Get()) {
        layer->gameObject().SetActive(true);
    }
    HUDMediator::OnDestroy();
}

void BattleEndModule::Show(std::int32_t winTeam) {
    KESTROW_PATCHABLE(BattleEndModule, Show, winTeam);
    // A battle has one end: a repeated result packet opens nothing more.
    if (m_shown) {
        engine::LogWarning("End screen: already open; a second opening ignored");
        return;
    }
    // Set before the module is shown, so a call that comes back into Show during the opening is
    // turned away as well.
    m_shown = true;
    if (auto* registry = context().registryOrNull()) {
        registry->ShowModule(std::string(app::Modules::BattleEnd),
                             framework::Body(static_cast<int>(winTeam)));
    }
}

void BattleEndModule::OnOpen(const framework::Body& data) {
    HUDMediator::OnOpen(data);
    // any_cast matches the exact type, so Show has to pack an int. A body holding anything else
    // opens the screen with 0.
    const int* winTeam = std::any_cast<int>(&data);
    if (BattleEndView* view = innerView()) {
        view->SetContent(winTeam != nullptr ? *winTeam : 0);
    }
    if (auto* scenes = context().get<app::GameSceneManager>()) {
        if (engine::ui::RectTransform* layer = scenes->GetUILayer(0)) {
            layer->gameObject().SetActive(false);
            // Remembered only once it has really been hidden, so OnDestroy reactivates no layer
            // this screen left alone.
            m_hiddenLayer = layer;
        }
    }
}

void BattleEndModule::OnBattleResult() {
    KESTROW_PATCHABLE(BattleEndModule, OnBattleResult);
    if (BattleEndView* view = innerView()) {
        view->OnBattleResult();
    }
}

void BattleEndModule::OnClickContinue() {
    KESTROW_PATCHABLE(BattleEndModule, OnClickContinue);
    // During the teaching battle or a login step the showcase is skipped: the screen closes, and
    // OnClosed, making the same check, goes straight home.
    if (EndResultScreensAllowed(context())) {
        if (BattleEndView* view = innerView()) {
            view->ShowModels();
        }
        return;
    }
    Close();
}

void BattleEndModule::OnClickClose() {
    KESTROW_PATCHABLE(BattleEndModule, OnClickClose);
    Close();
}

void BattleEndModule::OnClosed() {
    HUDMediator::OnClosed();
    const BattleResultProxy* result = EndResult(context());
    // Needs both a result to show and a finished tutorial step; a close after the wait ran out
    // with no result therefore goes home.
    if (result != nullptr && result->needShow() && EndResultScreensAllowed(context())) {
        if (auto* registry = context().registryOrNull()) {
            registry->ShowModule(std::string(app::Modules::BattleResultRank));
        }
        return;
    }
    GoHome(context());
}

void BattleEndModule::GoHome(const framework::Context& client) {
    KESTROW_PATCHABLE_STATIC(BattleEndModule, GoHome, client);
    auto* states = app::FindFace<app::IGameStates>(client.registryOrNull());
    // Only a check that there is somewhere to go; the pointer is not kept, as the task looks the
    // states up again when it runs.
    if (states == nullptr) {
        engine::LogWarning("End screen: no game states to go home with");
        return;
    }
    const data::ITutorialFacts* tutorial = EndTutorial(client);
    const BattleResultProxy* result = EndResult(client);
    // A lost teaching battle while its tutorial runs starts over from the login. Only a battle of
    // the teaching mode is one: any other battle lost before the teaching segment is passed goes
    // home like every other.
    const auto* info = client.proxy<BattleInfoProxy>();
    const bool teaching = info != nullptr && info->gameMode() == data::EGameMode::Teach;
    // Every condition must hold, so a missing tutorial or result counts as no lost teaching battle
    // and leads to the ordinary return.
    const bool lostTeaching = teaching && tutorial != nullptr && result != nullptr &&
                              result->winState() == protocol::hall::EWinState::Lose && !tutorial->isOver() &&
                              !tutorial->isOverTeachBattle();
    auto* registry = client.registryOrNull();
    if (registry == nullptr) {
        return;
    }
    // On the next frame: leaving the battle destroys its screens, among them the one that is
    // closing now and calls from its close.
    // (A task's first step may come as it starts: two steps put it past this frame.)
    registry->StartTask(framework::Task::Updates(
        2, framework::Callback<>([client, lostTeaching] {
            if (auto* live = app::FindFace<app::IGameStates>(client.registryOrNull())) {
                live->ReturnToHallFromBattle(lostTeaching);
            }
        })));
}

}  // namespace kestrow::battle
