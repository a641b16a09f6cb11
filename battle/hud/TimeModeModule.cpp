/*
 * Drives a timed mode's HUD by polling: each update reads the mode and clock data, rewrites a text
 * only when its string has changed, then checks whether a countdown hint is due. Weapon hints come
 * the other way, from a status event that the module receives and forwards to its view. When the
 * mode or clock data is missing, the matching texts keep what they last showed.
 */
#include "battle/hud/TimeModeModule.h"

#include "app/events/EventNames.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/ModeDataBase.h"
#include "data/battle/PlayerData.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

using framework::StringTools;

// Writes `value` into `text` when it differs from what was shown last.
void TimeModeText(const engine::Handle<engine::ui::Text>& text, std::string& shown,
                  const std::string& value) {
    if (shown != value) {
        // The comparison is with this cached string, not with the text itself, so a string written
        // to the same text from elsewhere stays until the value next changes.
        shown = value;
        engine::ui::SetText(text, value);
    }
}

}  // namespace

void TimeModeView::Start() {
    GameModeViewBase::Start();
    // Runs one update straight away, after the base has started, so the clock and scores are
    // filled in from the start.
    OnUpdate();
}

void TimeModeView::OnUpdate() {
    UpdateUI();
    UpdateCheckHint();
    GameModeViewBase::OnUpdate();
}

void TimeModeView::UpdateUI() {
    if (const data::ModeDataBase* mode = curModeDataBase()) {
        TimeModeText(scoreTeammateText, m_scoreTeammate, StringTools::IntToString(mode->teammateKills()));
        TimeModeText(scoreEnemyText, m_scoreEnemy, StringTools::IntToString(mode->enemyKills()));
    }
    if (const data::BattleTimeData* clock = timeData()) {
        TimeModeText(timeMinutesText, m_timeMinutes, StringTools::IntToString(clock->minutes()));
        TimeModeText(timeSecondsText, m_timeSeconds,
                     StringTools::FormatStrInt(kModeClockSecondsFormat, clock->seconds()));
    }
    // The state line does not change during the mode, so it is looked up and written once per
    // view.
    if (!m_isSetText) {
        m_isSetText = true;
        engine::ui::SetText(stateHintText, app::LT::GetText("KILL_MODE_STATE_KILL"));
    }
    if (auto* fill = stateHintFill.Get()) {
        fill->SetFillAmount(0);
    }
    ModeHudShow(*this, stateHintProgressGo.Get(), false);
}

void TimeModeView::UpdateCheckHint() {
    const data::BattleTimeData* clock = timeData();
    // The limit is compared as a float: 15.0 seconds left offers nothing, 14.9 does.
    if (clock == nullptr || clock->remain() >= 15.0f) {
        return;
    }
    const int remainInt = clock->remainInt();
    // Gives one hint per whole second, however many updates fall within it. m_lastTime starts at
    // 0, so a first reading of 0 offers nothing, while a 0 that follows a 1 does.
    if (remainInt == m_lastTime) {
        return;
    }
    m_lastTime = remainInt;
    const framework::FormatArg seconds(remainInt);
    OfferHint(app::LT::GetText("TIME_MODE_WILL_END_HINT", std::span(&seconds, 1)), -1, 2, 1, false, true,
              false);
}

void TimeModeView::OnPickWeaponShowKillHint(int playerUID) {
    KESTROW_PATCHABLE(TimeModeView, OnPickWeaponShowKillHint, playerUID);
    const auto* players = context().get<data::GameDataManager>();
    const data::PlayerData* player = players != nullptr ? players->GetPlayerData(playerUID) : nullptr;
    // The event reports a status change in general, so the player's own flag decides whether there
    // is a hint to show. An unknown UID ends here too.
    if (player == nullptr || !player->pickWeaponShowKillHint()) {
        return;
    }
    const std::string escaped = app::EscapeRichText(player->name());
    const framework::FormatArg name(escaped);
    OfferHint(app::LT::GetText("BATTLE_MSG_STOP_MONSTER_KILL", std::span(&name, 1)), -1, 2, -1, false, false,
              false);
}

void TimeModeModule::OnInit() {
    KESTROW_PATCHABLE(TimeModeModule, OnInit);
    GameModeModuleBase::OnInit();
    if (framework::IEventObserver* observer = eventObserver()) {
        // The callback is bound to this module, which therefore has to outlive the registration.
        observer->RegisterT<int>(
            app::event::names::Battle::Player::STATUS_UPDATE,
            framework::Callback<const int&>::Bind<&TimeModeModule::OnPickWeaponShowKillHint>(this));
    }
}

void TimeModeModule::OnPickWeaponShowKillHint(const int& playerUID) {
    KESTROW_PATCHABLE(TimeModeModule, OnPickWeaponShowKillHint, playerUID);
    if (TimeModeView* view = innerView()) {
        view->OnPickWeaponShowKillHint(playerUID);
    }
}

}  // namespace kestrow::battle
