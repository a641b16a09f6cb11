/*
 * Draws the event screen and leads the player from the enter button into the event's match. The
 * view reads the activity and account proxies afresh on each refresh and redraws the time left
 * between refreshes. The module checks the event's state on a click, then either begins the match
 * at once or asks the player to leave the team first. In that second case a waiting flag links the
 * dialog's answer to the later LEAVE_TEAM event, which begins the match; closing the screen drops
 * the flag.
 */
#include "hall/shop/ActivityModule.h"

#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "data/battle/MatchServices.h"
#include "data/shop/ShopData.h"
#include "data/social/TeamServices.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ActivityProxy.h"

namespace kestrow::hall {

namespace {

namespace names = app::event::names;
using State = data::ActivityData::ActivityState;

// The time left is redrawn on frames whose count divides by this, such as 10, 20 and 30. At 60
// frames a second that is six times a second.
constexpr std::int64_t kActivityCountdownFrames = 10;

}  // namespace

void ActivityItem::SetData(const std::string& des) {
    KESTROW_PATCHABLE(ActivityItem, SetData, des);
    SetText(desText, des);
}

ActivityProxy* ActivityView::proxy() const {
    KESTROW_PATCHABLE(ActivityView, proxy);
    return context().proxy<ActivityProxy>();
}

MainPlayerProxy* ActivityView::mainPlayerProxy() const {
    KESTROW_PATCHABLE(ActivityView, mainPlayerProxy);
    return context().proxy<MainPlayerProxy>();
}

// Redraws everything from the proxies. A missing proxy is not an error: its number shows as 0, and
// without the activity proxy the rule list is empty too.
void ActivityView::OnRefresh() {
    const ActivityProxy* activity = proxy();
    // The lines are a member and outlive the call, so without this clear each refresh would append
    // the rules again.
    m_lines.clear();
    if (activity != nullptr) {
        if (const auto row = activity->data().table()) {
            for (const std::string& key : row->description) {
                m_lines.push_back(app::LT::GetText(key));
            }
        }
    }
    if (ui::ListLayoutGroup* list = activityDesGroup.Get()) {
        if (ActivityItem* templ = activityItemTemplate.Get()) {
            // The list gets the lines even when there are none, so a refresh without a table row
            // does not skip the update.
            list->SetData<ActivityItem>(
                *templ, m_lines,
                [](int, ActivityItem& item, const std::string& line) { item.SetData(line); });
        }
    }
    SetText(challengeTimes,
            std::to_string(activity != nullptr ? activity->data().remainChallengeTimes() : 0));
    const MainPlayerProxy* account = mainPlayerProxy();
    SetText(ownEventTicketAmount, std::to_string(account != nullptr ? account->data().eventTicket() : 0));
    SetTimeRemain();
}

// Only the On state shows a remaining time. Every other state, and a missing proxy, shows the text
// of DEATH_MATCH_END.
void ActivityView::SetTimeRemain() {
    KESTROW_PATCHABLE(ActivityView, SetTimeRemain);
    const ActivityProxy* activity = proxy();
    if (activity != nullptr && activity->data().state() == State::On) {
        SetText(timeRemain, activity->data().onRemain().duoText());
    } else {
        SetText(timeRemain, app::LT::GetText("DEATH_MATCH_END"));
    }
}

void ActivityView::OnUpdate() {
    if (engine::Time::frameCount() % kActivityCountdownFrames == 0) {
        SetTimeRemain();
    }
}

void ActivityModule::OnInit() {
    KESTROW_PATCHABLE(ActivityModule, OnInit);
    StackMediator::OnInit();
    RegisterUIHandler("OnClickEnterActivity", [this](framework::UIArgs) { OnClickEnterActivity(); });
    RegisterUIHandler("OnClickReachShop", [this](framework::UIArgs) { OnClickReachShop(); });
    // The event only invalidates the view and leaves the drawing to its refresh. Without a view
    // there is nothing to do.
    eventObserver()->Register(names::ActivityEvent::ACTIVITY_REFRESH, framework::Callback<>([this] {
                                  if (ActivityView* view = innerView()) {
                                      view->Invalidate();
                                  }
                              }));
    // The wait for leaving the team lives until the event or the close.
    eventObserver()->Register(names::Team::LEAVE_TEAM, framework::Callback<>([this] {
                                  // LEAVE_TEAM can also come from a leave that this screen did not
                                  // ask for. Only a leave confirmed in the dialog of JoinBattle
                                  // may start a match.
                                  if (!m_waitLeaveTeam) {
                                      return;
                                  }
                                  // Cleared before the match begins, so a second LEAVE_TEAM event
                                  // finds no wait and starts no second match.
                                  m_waitLeaveTeam = false;
                                  if (ActivityView* view = innerView()) {
                                      view->Invalidate();
                                  }
                                  BeginMatch();
                              }));
}

// Passing an empty function brings the default back, since ShowToast tests it before each use.
void ActivityModule::SetToast(Toast toast) {
    KESTROW_PATCHABLE(ActivityModule, SetToast, toast);
    m_toast = std::move(toast);
}

bool ActivityModule::waitingToLeaveTeam() const {
    KESTROW_PATCHABLE(ActivityModule, waitingToLeaveTeam);
    return m_waitLeaveTeam;
}

void ActivityModule::ShowToast(std::string_view key) const {
    if (m_toast) {
        m_toast(key);
    } else if (app::Toast* toast = context().get<app::Toast>()) {
        toast->Show(key);
    }
}

// The proxy is reached through the view, so without a view the click does nothing. Off tells the
// player that the event starts soon, On with an entry available goes on to JoinBattle, and On
// without one reports the lack of challenges. Any other state is ignored silently.
void ActivityModule::OnClickEnterActivity() {
    KESTROW_PATCHABLE(ActivityModule, OnClickEnterActivity);
    const ActivityView* view = innerView();
    const ActivityProxy* activity = view != nullptr ? view->proxy() : nullptr;
    if (activity == nullptr) {
        return;
    }
    const data::ActivityData& data = activity->data();
    if (data.state() == State::Off) {
        ShowToast("DEATH_MATCH_START_SOON");
    } else if (data.state() == State::On && data.canEnter()) {
        JoinBattle();
    } else if (data.state() == State::On) {
        ShowToast("ERROR_MESSAGE_DEATH_MATCH_CHALLENGE_LACK");
    }
}

// Without a team service or a built team the match begins directly. Otherwise the method only puts
// up the question and returns; the match then follows from the LEAVE_TEAM handler in OnInit, not
// from here.
void ActivityModule::JoinBattle() {
    KESTROW_PATCHABLE(ActivityModule, JoinBattle);
    data::ITeamParty* team = data::TeamParty();
    if (team == nullptr || !team->isTeamBuilt()) {
        BeginMatch();
        return;
    }
    using app::event::MessageBox;
    auto& box = MessageBox::Get(
        "MSGBOX_TITLE_LEAVE_TEAM", "MSGBOX_EVENT_NOT_TEAM", "GENRAL_SURE", true,
        app::event::EMessageBoxType::Normal, app::event::EMessageBoxStyle::OKCancelClose,
        engine::ui::TextAnchor::MiddleCenter,
        MessageBox::ResultCallback([weak = weak_from_this()](app::event::MessageBoxResult result) {
            // Cancelling or closing the dialog changes nothing: the player stays in the team and
            // no wait begins.
            if (result.result != app::event::EMessageBoxResult::OK) {
                return;
            }
            // The dialog may be answered after the module is gone, so the callback holds a weak
            // pointer and not this. If the module has been destroyed, the lock gives an empty
            // pointer, the cast keeps it empty, and the answer is dropped.
            auto self = std::dynamic_pointer_cast<ActivityModule>(weak.lock());
            if (!self) {
                return;
            }
            // Set before LeaveTeam is called, because a LEAVE_TEAM event sent during that call
            // would otherwise find no wait and be ignored.
            self->m_waitLeaveTeam = true;
            if (data::ITeamParty* party = data::TeamParty()) {
                party->LeaveTeam();
            }
        }));
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

void ActivityModule::BeginMatch() {
    KESTROW_PATCHABLE(ActivityModule, BeginMatch);
    // Without a match service the missing service is reported once and nothing starts.
    if (data::IMatchService* match = data::MatchService()) {
        match->BeginMatch(data::ECompetition::Activity, data::EGameMode::PickWeapon);
    }
}

void ActivityModule::OnClickReachShop() {
    KESTROW_PATCHABLE(ActivityModule, OnClickReachShop);
    if (auto* facade = context().registryOrNull()) {
        facade->ShowModule(std::string(app::Modules::Shop), framework::Body(data::ShopType::Activity));
    }
}

// Ends the wait, so a team left after the screen has closed does not pull the player into a match.
void ActivityModule::OnClosed() {
    m_waitLeaveTeam = false;
    StackMediator::OnClosed();
}

}  // namespace kestrow::hall
