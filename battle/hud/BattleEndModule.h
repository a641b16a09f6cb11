#pragma once
// The battle's end screen (module "BattleEnd"), opened by the battle's final result packet: the
// win, lose or draw banner; on a tap the showcase of the winning team posed in the battle scene
// with a name panel over each head; then the result rank screen when the hall's result is there,
// else the way home.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/hud/GameplayView.h"
#include "battle/hud/HUDMediator.h"
#include "battle/session/BattleInfoProxy.h"
#include "data/battle/EntityData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "framework/registry/ViewBase.h"
#include "scripting/PatchSlot.h"
#include "ui/UIAnimator.h"

namespace kestrow::app {
class IBattleEndScreen;
}

namespace kestrow::battle {

class IBattlePlayer;

// The name panel over one shown winner's head.
class BattleEndScorePanel final : public engine::Cloneable<BattleEndScorePanel> {
public:
    BattleEndScorePanel() = default;

    engine::Handle<engine::ui::Text> nameText;
    engine::Handle<engine::ui::Text> scoreText;
    engine::Handle<engine::GameObject> mvpTag;
    engine::Handle<engine::ui::RectTransform> mRectTransform;
    engine::Handle<IBattlePlayer> player;

    // Shows the panel over the registry's player of `score`; no score hides it.
    void SetData(const PlayerScore* score);

protected:
    void Awake() override;
    void LateUpdate() override;
};

class BattleEndView final : public engine::Cloneable<BattleEndView, GameplayView> {
public:
    static constexpr float kBattleResultTimeout = 5.0f;
    // The showcase camera's field of view before the screen's correction, degrees.
    static constexpr float kShowcaseFov = 55.0f;
    // Frames between the showcase's posing and its name panels.
    static constexpr int kScoresDelayFrames = 2;

    // The close button's caption is a keyed text a redraw fills, so the screen is redrawn when
    // it opens.
    BattleEndView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(BattleEndView);
    }

    engine::Handle<engine::ui::Text> textContinue;
    engine::Handle<ui::UIAnimator> uiAni;
    engine::Handle<engine::GameObject> continueButton;
    engine::Handle<engine::GameObject> closeButton;
    engine::Handle<engine::ui::Text> winTeamText;
    engine::Handle<engine::GameObject> playersRoot;
    engine::Handle<engine::Transform> scoreRoot;
    engine::Handle<BattleEndScorePanel> scoreTemplate;
    std::vector<engine::Handle<BattleEndScorePanel>> mScores;
    data::ECamp mWinTeam{data::ECamp::NoTeam};
    float battleResultTimeout{kBattleResultTimeout};
    bool isModelView{false};

    // The hall's battle result has arrived.
    bool isBattleResultGot() const;

    void SetContent(std::int32_t winTeam);
    void PlayAni(data::ECamp winCamp);
    void ShowModels();
    void OnBattleResult();
    void SetSocres();
    // The name panels two frames from now; nothing once the view is gone.
    void DelaySetScores();
    const PlayerScore* GetInGameScore(int playerId) const;
    // The showcase's field of view for a camera of that aspect: the screen's whole-number
    // width-to-height quotient (at least 1) widens it.
    static float CameraView(float aspect, float fov);
    static float CameraView(float aspect, float fov, int screenWidth, int screenHeight);

    void OnUpdate() override;
    KESTROW_BASE_CALL(GameplayView, OnUpdate)

protected:
    void Awake() override;

private:
    // Puts the winners on the room rule's places; winners past them stay where they are.
    void PoseWinners();
    int m_scoresDueFrames{-1};
    bool m_unposedReported{false};
};

class BattleEndModule final : public HUDMediator<BattleEndView> {
public:
    explicit BattleEndModule(BattleEndView* view);
    ~BattleEndModule() override;

    bool ManualInit() const override {
        KESTROW_PATCHABLE(BattleEndModule, ManualInit);
        return true;
    }
    KESTROW_BASE_CALL(HUDMediator<BattleEndView>, ManualInit)
    void OnInit() override;
    KESTROW_BASE_CALL(HUDMediator<BattleEndView>, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(HUDMediator<BattleEndView>, OnDestroy)

    // The end screen face: opens the screen with the winning camp, once per battle.
    void Show(std::int32_t winTeam);
    void OnBattleResult();
    void OnClickContinue();
    void OnClickClose();

    // Leaves the battle: to the login after a lost teaching battle while its tutorial runs, else
    // to the hall.
    static void GoHome(const framework::Context& client);

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    std::shared_ptr<app::IBattleEndScreen> m_face;
    // The HUD's layer this screen hid, shown again when the screen goes.
    engine::Handle<engine::ui::RectTransform> m_hiddenLayer;
    bool m_shown = false;
};

}  // namespace kestrow::battle
