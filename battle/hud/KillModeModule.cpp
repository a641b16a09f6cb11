/*
 * Redraws the whole kill mode display from the current mode data and the room rule on every
 * OnUpdate, and Start runs the first pass itself. UpdateUI has to run before UpdateCheckHint
 * because it refreshes m_maxKills, which the hints are measured against. The texts, bars and
 * leader sprites follow the teams' scores, while the hints follow their kill counts. Apart from
 * this polling, the score bars call back through StartChange when they begin to move, and that
 * plays a particle effect.
 */
#include "battle/hud/KillModeModule.h"

#include "app/text/LT.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/ModeDataBase.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

using framework::StringTools;

// A handle that yields null is skipped. The fill is passed on as it is, without clamping.
void KillModeFill(const engine::Handle<engine::ui::Image>& image, float fill) {
    if (auto* shown = image.Get()) {
        shown->SetFillAmount(fill);
    }
}

void KillModeSprite(const engine::Handle<ui::Image>& image, const char* sprite) {
    if (auto* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

}  // namespace

void KillModeView::Start() {
    GameModeViewBase::Start();
    if (auto* bar = teammateScoreBarFill.Get()) {
        bar->StartChange = [this](ui::ImageFillAmountGradient&) { TeammateSocreChangeCallback(); };
    }
    if (auto* bar = enemyScoreBarFill.Get()) {
        bar->StartChange = [this](ui::ImageFillAmountGradient&) { EnemySocreChangeCallback(); };
    }
    // Draws at once, so the first picture does not wait for the next update.
    OnUpdate();
}

void KillModeView::OnBattleInfoInit() {
    KESTROW_PATCHABLE(KillModeView, OnBattleInfoInit);
    GameModeViewBase::OnBattleInfoInit();
}

void KillModeView::OnUpdate() {
    UpdateUI();
    UpdateCheckHint();
    GameModeViewBase::OnUpdate();
}

void KillModeView::UpdateUI() {
    const data::ModeDataBase* mode = curModeDataBase();
    if (mode == nullptr) {
        return;
    }
    const int a = mode->teammateScore();
    const int b = mode->enemyScore();
    engine::ui::SetText(scoreTeammateText, StringTools::IntToString(a));
    engine::ui::SetText(scoreEnemyText, StringTools::IntToString(b));
    const config::TableRoomRule* rule = roomRule();
    m_maxKills = rule != nullptr ? rule->maxKills : 0;
    // Guards the divisions below against a limit of 0. In that case the bars keep their last fill
    // and are not initialised yet.
    if (m_maxKills >= 1) {
        const float max = static_cast<float>(m_maxKills);
        // The casts matter: 12 points of 40 give 0.3, where integer division would give 0 until
        // the limit is reached.
        KillModeFill(scoreColorBgTeammate, static_cast<float>(a) / max);
        KillModeFill(teammateScoreImg, static_cast<float>(a) / max);
        KillModeFill(scoreColorBgEnemy, static_cast<float>(b) / max);
        KillModeFill(enemyScoreImg, static_cast<float>(b) / max);
        // Runs on the first pass that has both a limit and initialised battle info, after the
        // fills above are set. The flag is raised even if a bar is null, so there is no second
        // try.
        if (!m_isInitScoreBar && isBattleInfoInit()) {
            m_isInitScoreBar = true;
            if (auto* bar = teammateScoreBarFill.Get()) {
                bar->Init();
            }
            if (auto* bar = enemyScoreBarFill.Get()) {
                bar->Init();
            }
        }
    }
    // The sprites change only with the lead.
    const int leader = a < b ? 1 : 0;
    // A tie counts as the own team's lead: 3 to 3 gives 0, 3 to 4 gives 1.
    if (leader != m_leader) {
        m_leader = leader;
        KillModeSprite(zoneIcon, leader == 1 ? "occupy_team_icon_enemy" : "occupy_team_icon_teammate");
        KillModeSprite(zoneColorBg, leader == 1 ? "occupy_zone_icon_bg_red" : "occupy_zone_icon_bg_blue");
    }
    if (const data::BattleTimeData* clock = timeData()) {
        engine::ui::SetText(timeMinutesText, StringTools::IntToString(clock->minutes()));
        engine::ui::SetText(timeSecondsText,
                            StringTools::FormatStrInt(kModeClockSecondsFormat, clock->seconds()));
    }
    if (m_stateHint.empty()) {
        m_stateHint = app::LT::GetText("KILL_MODE_STATE_KILL");
    }
    engine::ui::SetText(stateHintText, m_stateHint);
    KillModeFill(stateHintFill, 0);
    ModeHudShow(*this, stateHintProgressGo.Get(), false);
}

void KillModeView::UpdateCheckHint() {
    const data::ModeDataBase* mode = curModeDataBase();
    if (mode == nullptr) {
        return;
    }
    const int own = mode->teammateKills();
    const int enemy = mode->enemyKills();
    // With a limit of 30 the hint is due at 25 kills. The comparison with the last count keeps it
    // from being offered again on every update while the score stays at 25. The own team is tested
    // first, and one update offers at most one hint.
    if (m_maxKills - own == 5 && own != m_lastTeammateKills) {
        OfferHint(app::LT::GetText("KILL_MODE_TEAMMATE_WILL_WIN"), -1, 2, 0, true, false, false);
    } else if (m_maxKills - enemy == 5 && enemy != m_lastEnemyKills) {
        OfferHint(app::LT::GetText("KILL_MODE_ENEMY_WILL_WIN"), -1, 2, 0, true, false, false);
    }
    // Stored after the tests, which would otherwise never see a change.
    m_lastTeammateKills = own;
    m_lastEnemyKills = enemy;
}

void KillModeView::TeammateSocreChangeCallback() {
    KESTROW_PATCHABLE(KillModeView, TeammateSocreChangeCallback);
    if (auto* effect = teammateScoreDecrease.Get()) {
        effect->Play();
    }
}

void KillModeView::EnemySocreChangeCallback() {
    KESTROW_PATCHABLE(KillModeView, EnemySocreChangeCallback);
    if (auto* effect = enemyScoreDecrease.Get()) {
        effect->Play();
    }
}

}  // namespace kestrow::battle
