/*
 * Declares a view that reads the conquer mode data and keeps enough of the previous update to spot
 * changes, plus a module that merely wraps it. The public handles are the widgets the view writes
 * to; they may be empty, so Get() is tested before a call into one. FortAFill and the three
 * TakeAll handlers write the stronghold state, which ShowFortInfo displays and later clears.
 */
#pragma once
// The conquer mode's HUD (module "ConquerMode"): the clock, both scores with bars filling towards
// the room rule's winning score, a badge and a progress ring per stronghold (A, B, C), the line
// naming the stronghold just taken, lost or neutralised, the taking banner and the hints.

#include <array>
#include <string>
#include <vector>

#include "battle/hud/GameModeModuleBase.h"
#include "battle/hud/GameModeViewBase.h"
#include "data/battle/EntityData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/Fade.h"
#include "ui/UIImage.h"
#include "ui/visuals/ImageFillAmountGradient.h"

namespace kestrow::config {
struct TableRoomRule;
}
namespace kestrow::data {
class ConquerModeData;
class OccupationPointInfo;
}  // namespace kestrow::data

namespace kestrow::battle {

class ConquerModeView final : public engine::Cloneable<ConquerModeView, GameModeViewBase> {
public:
    // Selects the message of the stronghold line. The values 1 to 3 name a single point and start
    // the display timer; AllOccupy and AllLose concern the whole set of points and do not start
    // it.
    enum class EfortState : int {
        none = 0,
        fortOccupy = 1,
        fortFall = 2,
        fortNeutrality = 3,
        AllOccupy = 4,
        AllLose = 5
    };
    static constexpr const char* teammateColor = "#0096d4";
    static constexpr const char* enemyColor = "#d5180a";
    static constexpr const char* hideColor = "#00000000";
    // Completed with the zero-based point index, so the third point uses
    // perception_occupationpoint_2.
    static constexpr const char* kPointIconPrefix = "perception_occupationpoint_";

    ConquerModeView() { KESTROW_PATCHABLE_CONSTRUCTOR(ConquerModeView); }

    engine::Handle<engine::ui::Text> timeMinutesText;
    engine::Handle<engine::ui::Text> timeSecondsText;
    engine::Handle<engine::ui::Text> scoreTeammateText;
    engine::Handle<engine::ui::Text> scoreEnemyText;
    engine::Handle<engine::ui::Text> takingHintText;
    engine::Handle<engine::ui::Text> hintText;
    engine::Handle<engine::ui::Text> fortOccupyText;
    engine::Handle<ui::Image> fortA;
    engine::Handle<ui::Image> fortB;
    engine::Handle<ui::Image> fortC;
    engine::Handle<engine::ui::Image> progressA;
    engine::Handle<engine::ui::Image> progressB;
    engine::Handle<engine::ui::Image> progressC;
    engine::Handle<engine::GameObject> fortOccupyObj;
    engine::Handle<engine::ui::Image> teammateScoreBar;
    engine::Handle<engine::ui::Image> enemyScoreBar;
    engine::Handle<ui::ImageFillAmountGradient> teammateScoreBarFill;
    engine::Handle<ui::ImageFillAmountGradient> enemyScoreBarFill;
    engine::Handle<engine::effects::ParticleSystem> teammateScoreDecrease;
    engine::Handle<engine::effects::ParticleSystem> enemyScoreDecrease;
    engine::Handle<ui::FadeGroup> takingHintFade;
    engine::Handle<ui::FadeGroup> alreadyTakeFade;
    engine::Handle<engine::ui::Image> takeingHintFill;
    engine::Handle<engine::GameObject> panel3D;

    const data::ConquerModeData* conquerModeData() const;
    // The first point whose box holds the main player (with the player radius); null for none.
    const data::OccupationPointInfo* inZonePointInfo() const;
    // False whenever the main player stands in no zone, whatever happens at the points.
    bool isShowTakingPossession() const;
    data::ECamp mainCamp() const;
    data::ECamp enemyCamp() const;
    const config::TableRoomRule* roomRule() const;
    // Depends on server time, so the answer can change without new point data.
    bool FortIsLock(const data::OccupationPointInfo& point) const;

    // These three are the handlers of the rules that OnInit adds; their conditions exclude one
    // another.
    void TeammateTakeAll();
    void NoneTeamTakeAll();
    void EnemyTakeAll();
    // Takes a zero-based index and ignores one outside the point list.
    void FortAFill(int i);
    void TeammateSocreChangeCallback();
    void EnemySocreChangeCallback();

    EfortState fortState() const {
        KESTROW_PATCHABLE(ConquerModeView, fortState);
        return m_fortState;
    }
    float FortShowTime() const {
        KESTROW_PATCHABLE(ConquerModeView, FortShowTime);
        return m_fortShowTime;
    }
    int pointInfoNum() const {
        KESTROW_PATCHABLE(ConquerModeView, pointInfoNum);
        return m_pointInfoNum;
    }

protected:
    void Start() override;
    void OnInit() override;
    void OnUpdate() override;

private:
    void UpdateText();
    void UpdateCheckHint();
    void UpdateTakingHint();
    void UpdateFortProgressInfo();
    void ShowFortInfo();
    // The ring of point i: progressA, B or C; null beyond them.
    engine::ui::Image* ProgressRing(int i) const;
    // Follows the same index rule as ProgressRing, so callers must test for null.
    ui::Image* FortBadge(int i) const;

    std::string m_takingHint;
    EfortState m_fortState{EfortState::none};
    // How long a stronghold message stays: 2 by default, 180 while one side holds all the points.
    float m_fortShowTime{2};
    // Frame time gathered while m_isAugmentFortTime is set; goes back to 0 when the message ends.
    float m_fortShowCounter{0};
    bool m_isAugmentFortTime{false};
    // Zero-based index of the point the message names; -1 until a first one is recorded, and kept
    // after the message ends.
    int m_pointInfoNum{-1};
    bool m_isInitScoreBar{false};
    const data::OccupationPointInfo* m_lastPointInfo{nullptr};
    // Banner state of the previous update, so that a fade starts on a change.
    bool m_isLastShowTakingPossession{false};
    // -1 is no real score, so without seeding in Start the first score counts as a change.
    int m_lastTeammateScore{-1};
    int m_lastEnemyScore{-1};
    // This and the next two hold the clock values of the previous update, used by the hints to
    // detect a crossing.
    float m_lastBattleTime{0};
    float m_lastElapse{0};
    float m_lastTime{0};
    // What the badges and the stronghold line show now.
    std::array<const std::string*, 3> m_badgeSprites{};
    // Compared by address and null when no stronghold message is on the line; together with the
    // point below it prevents formatting the same text again.
    const char* m_shownFortKey{nullptr};
    int m_shownFortPoint{-1};
};

class ConquerModeModule final : public GameModeModuleBase<ConquerModeView> {
public:
    explicit ConquerModeModule(ConquerModeView* view) : GameModeModuleBase(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ConquerModeModule, view);
    }
};

}  // namespace kestrow::battle
