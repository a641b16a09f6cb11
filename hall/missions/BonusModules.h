/*
 * Declares the list cells, views and mediators behind two reward pop-ups, with the views drawing
 * through handles to scene objects. Each module is built around its view, takes the claim click in
 * OnClickReceive and gets the server's reply in a handler of its own, OnBonusReceived or
 * OnReceived. Views repaint in OnRefresh, and a cell is filled from one bonus record through
 * SetData. The calendar's view also keeps state between repaints: whether data is still awaited,
 * whether to scroll to today, and the countdown text.
 */
#pragma once
// The two sign-in bonus pop-ups: the month's calendar ("LoginBonus") and the seven-day row
// ("SevenDaysBonus"). Each claims today's reward, closes, and shows what was gained.

#include <cstdint>
#include <string>
#include <vector>

#include "LoginBonus.pb.h"
#include "app/modules/View.h"
#include "data/bonus/BonusData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "hall/missions/MissionScreenParts.h"
#include "hall/shell/GoodsItem.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::hall {

class LoginBonusProxy;

class LoginBonusItem final : public engine::Cloneable<LoginBonusItem, app::EventHandleItem> {
public:
    LoginBonusItem() { KESTROW_PATCHABLE_CONSTRUCTOR(LoginBonusItem); }

    // Handles can resolve to null, so test what Get() returns before using it.
    engine::Handle<GoodsItem> goods;
    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::GameObject> selectedImage;
    engine::Handle<engine::GameObject> mask;
    engine::Handle<engine::GameObject> receivedTag;

    void SetData(const data::LoginBonusItemData& data);
};

class LoginBonusView final : public engine::Cloneable<LoginBonusView, app::View> {
public:
    static constexpr std::int32_t kWaitingTotalDays = 30;
    // Counted in frames and not in seconds, so the real interval follows the frame rate: 10 frames
    // last about a sixth of a second at 60 frames per second and a third at 30.
    static constexpr int kCountdownFrames = 10;

    LoginBonusView() { KESTROW_PATCHABLE_CONSTRUCTOR(LoginBonusView); }

    engine::Handle<ui::GridLayoutGroup> listGroup;
    engine::Handle<engine::GameObject> receiveBtn;
    engine::Handle<engine::GameObject> hasReceivedBtn;
    engine::Handle<engine::ui::Text> nextDayLeft;
    // Read by name by the screen's texts.
    std::string resetLeft;
    std::int32_t signedDays{0};
    std::int32_t totalDays{0};

    void SetContent(bool isWaitForData, bool needScrollToToday);
    void ScrollToToday();
    // The index of today's cell the calendar was last scrolled to.
    int scrolledDay() const {
        KESTROW_PATCHABLE(LoginBonusView, scrolledDay);
        return m_scrolledDay;
    }

protected:
    void OnRefresh() override;
    // The countdown changes with time and not with data, so the calendar needs a per-frame hook
    // beside OnRefresh.
    void OnUpdate() override;

private:
    // Starts true, so until content is first set the view counts as waiting and not as a calendar
    // with no days.
    bool m_isWaitForData{true};
    bool m_needScrollToToday{false};
    // -1 is no valid cell index and so means that no scroll has happened yet.
    int m_scrolledDay{-1};
    std::string m_countdown;
};

class LoginBonusModule final : public framework::UIMediator<LoginBonusView> {
public:
    explicit LoginBonusModule(LoginBonusView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(LoginBonusModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<LoginBonusView>, OnInit)
    void RequestForData();
    void OnListRefresh();
    void OnClickReceive();
    void OnBonusReceived(const message::LoginBonusReceiveReply& reply);

protected:
    void OnOpen(const framework::Body& data) override;
};

class SevenDaysBonusItem final : public engine::Cloneable<SevenDaysBonusItem> {
public:
    SevenDaysBonusItem() = default;

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> selectedTitle;
    engine::Handle<engine::GameObject> normalTitleBg;
    engine::Handle<engine::GameObject> selectedTitleBg;
    engine::Handle<engine::GameObject> selectedObj;
    engine::Handle<GoodsItemGroup> goodsIns;
    engine::Handle<GoodsItem> goods;
    engine::Handle<engine::GameObject> mask;
    engine::Handle<engine::GameObject> receivedObj;
    engine::Handle<engine::GameObject> notReceiveObj;

    void SetData(const data::SevenDaysBonusItemData& data);
};

class SevenDaysBonusView final : public engine::Cloneable<SevenDaysBonusView, app::View> {
public:
    SevenDaysBonusView() { KESTROW_PATCHABLE_CONSTRUCTOR(SevenDaysBonusView); }

    // The length comes from whatever fills the vector, and nothing in the type ties it to seven.
    // Compare it with the number of data records before indexing one by the other.
    std::vector<engine::Handle<SevenDaysBonusItem>> items;
    engine::Handle<engine::GameObject> receivedBtn;
    engine::Handle<engine::GameObject> notReceivedBtn;

protected:
    void OnRefresh() override;
};

class SevenDaysBonusModule final : public framework::UIMediator<SevenDaysBonusView> {
public:
    explicit SevenDaysBonusModule(SevenDaysBonusView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(SevenDaysBonusModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<SevenDaysBonusView>, OnInit)
    void OnDataChanged();
    void OnClickReceive();
    void OnReceived(const message::SevenDaysBonusReceiveReply& msg);

    screen::ToastSink showToast;
};

}  // namespace kestrow::hall
