#pragma once
// The event-mode screen (module "Activity"): the rules, the entries left, the tickets owned and
// the time left, the entry into the event's match (after leaving the team, when in one) and the
// way to the activity's shop.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/text/Format.h"
#include "framework/ui/StackMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

class ActivityProxy;
class MainPlayerProxy;

class ActivityItem final : public engine::Cloneable<ActivityItem, app::EventHandleItem> {
public:
    engine::Handle<engine::ui::Text> desText;

    void SetData(const std::string& des);
};

class ActivityView final : public engine::Cloneable<ActivityView, app::View> {
public:
    // Drawn on open: the state may have arrived before the screen.
    ActivityView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(ActivityView);
    }

    engine::Handle<engine::ui::Text> timeRemain;
    engine::Handle<engine::ui::Text> challengeTimes;
    engine::Handle<engine::ui::Text> ownEventTicketAmount;
    engine::Handle<ui::ListLayoutGroup> activityDesGroup;
    // The rule line the list copies.
    engine::Handle<ActivityItem> activityItemTemplate;

    void SetTimeRemain();
    ActivityProxy* proxy() const;
    MainPlayerProxy* mainPlayerProxy() const;

protected:
    void OnRefresh() override;
    void OnUpdate() override;

private:
    std::vector<std::string> m_lines;
};

class ActivityModule final : public framework::StackMediator<ActivityView> {
public:
    using Toast = std::function<void(std::string_view key)>;

    explicit ActivityModule(ActivityView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ActivityModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<ActivityView>, OnInit)

    void OnClickEnterActivity();
    void JoinBattle();
    void BeginMatch();
    void OnClickReachShop();
    // By default the scene's toast.
    void SetToast(Toast toast);
    // Waiting for the team to be left before the match begins.
    bool waitingToLeaveTeam() const;

protected:
    void OnClosed() override;

private:
    void ShowToast(std::string_view key) const;

    Toast m_toast;
    bool m_waitLeaveTeam = false;
};

}  // namespace kestrow::hall
