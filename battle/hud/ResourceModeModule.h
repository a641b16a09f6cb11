#pragma once
// The resource mode HUD (module "ResourceMode"): the clock, both scores with the leader's badge,
// the state line, the hints of the resource waves and of the recovery point, and the hand-in bar
// with its messages. Its hand-in button hands in while the main player carries resources inside
// the open recovery zone, and cancels while a hand-in runs.

#include <span>
#include <string>
#include <string_view>

#include "battle/hud/GameModeModuleBase.h"
#include "battle/hud/GameModeViewBase.h"
#include "battle/player/PlayerEvents.h"
#include "data/battle/PlayerRecords.h"
#include "data/battle/ZoneModeData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/text/Format.h"
#include "scripting/PatchSlot.h"
#include "ui/Button.h"
#include "ui/UIImage.h"

namespace kestrow::data {
class PlayerData;
}  // namespace kestrow::data

namespace kestrow::battle {

class ResourceModeView final : public engine::Cloneable<ResourceModeView, GameModeViewBase> {
public:
    static constexpr const char* teammateColor = "#2b70fb";
    static constexpr const char* enemyColor = "#ff0000";
    static constexpr const char* hideColor = "#00000000";
    // How long the hand-in messages of a running or failed hand-in stay, seconds.
    static constexpr float kTakingTextSeconds = 0.8f;

    ResourceModeView() { KESTROW_PATCHABLE_CONSTRUCTOR(ResourceModeView); }

    engine::Handle<engine::GameObject> takingHintProgressGo;
    engine::Handle<ui::Image> takeingHintFill;
    engine::Handle<engine::ui::Text> takingHintText;
    engine::Handle<engine::ui::Text> timeMinutesText;
    engine::Handle<engine::ui::Text> timeSecondsText;
    engine::Handle<engine::ui::Text> scoreTeammateText;
    engine::Handle<engine::ui::Text> scoreEnemyText;
    engine::Handle<engine::ui::Text> stateHintText;
    engine::Handle<engine::GameObject> stateHintProgressGo;
    engine::Handle<ui::Image> stateHintFill;
    engine::Handle<ui::Image> zoneIcon;
    engine::Handle<ui::Image> zoneColorBg;
    engine::Handle<ui::Image> scoreColorBgTeammate;
    engine::Handle<ui::Image> scoreColorBgEnemy;
    // The hand-in control and its caption.
    engine::Handle<ui::Button> submitBtn;
    engine::Handle<engine::ui::Text> submitBtnText;

    // The mode's data, or null outside this mode.
    data::ResourceModeData* modeData() const;

    // The server accepted the main player's hand-in at `beginTime` (server clock).
    void OnRecycle(float beginTime);
    void OnRecycleEnd(const RecoveryResourcesEventInfo& info);
    void OnMainPlayerHurt(const data::PlayerHurtInfo& hit);
    void ShowTakingText(std::string_view text, float duration,
                        std::span<const framework::FormatArg> placeHolder);
    // Hands in, or cancels a running hand-in; nothing when neither is possible.
    void OnClickSubmit();
    // The hand-in bar's fill for now: the share of the hand-in run, less the damage correction;
    // 0 when the rule gives no hand-in length.
    float SubmitFill() const;
    // Whether the hand-in control offers a hand-in now (carrying, inside the open zone, alive).
    bool CanSubmit() const;

    float recycleBeginTime() const {
        KESTROW_PATCHABLE(ResourceModeView, recycleBeginTime);
        return m_recycleBeginTime;
    }
    float takingHintTextShowTime() const {
        KESTROW_PATCHABLE(ResourceModeView, takingHintTextShowTime);
        return m_takingHintTextShowTime;
    }
    float submitingHurtOffset() const {
        KESTROW_PATCHABLE(ResourceModeView, submitingHurtOffset);
        return m_submitingHurtOffset;
    }

protected:
    void Start() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void UpdateUI();
    void UpdateCheckHint();
    void UpdateCheckHint2();
    void UpdateSubmitButton();
    const data::PlayerData* OwnData() const;

    float m_recycleBeginTime{0};
    float m_takingHintTextShowTime{0};
    float m_submitingHurtOffset{0};
    data::ResourceModeData::EState m_lastModeState{data::ResourceModeData::EState::None};
    float m_lastModeCoolDown{0};
    int m_lastTeamScore{0};
    int m_lastEnemyScore{0};
    // The badge last drawn: -1 none yet, 0 the own team leads or ties, 1 the enemy leads.
    int m_shownLeader{-1};
    const char* m_stateHintKey{nullptr};
    // The control's caption last set: 0 none, 1 hand in, 2 cancel.
    int m_submitMode{0};
    framework::Callback<> m_submitClick;
    engine::Handle<ui::Button> m_boundSubmit;
};

class ResourceModeModule final : public GameModeModuleBase<ResourceModeView> {
public:
    explicit ResourceModeModule(ResourceModeView* view) : GameModeModuleBase(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ResourceModeModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(GameModeModuleBase<ResourceModeView>, OnInit)
    void OnRecycleBegin(const float& beginTime);
    void OnRecycleEnd(const RecoveryResourcesEventInfo& info);
    void OnMainPlayerHurt(const framework::Body& evt);
};

}  // namespace kestrow::battle
