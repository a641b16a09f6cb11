#pragma once
// The mail screen (module "Mail"): the mails newest first, the selected mail with its texts,
// lifetime and rewards, and receive, delete, receive-all and delete-all. All data comes from the
// mailbox; the screen asks before it deletes everything, sends one read request per mail until
// its reply or time-out, and asks for the list at most once every ten seconds while it stays open.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "Mail.pb.h"
#include "app/modules/View.h"
#include "data/social/SocialData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackMediator.h"
#include "hall/social/MailProxy.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

class MailTitleItem final : public engine::Cloneable<MailTitleItem, app::EventHandleItem> {
public:
    using MailPtr = std::shared_ptr<const data::MailData>;
    using ClickCallback = std::function<void(const MailPtr&)>;

    MailTitleItem() { KESTROW_PATCHABLE_CONSTRUCTOR(MailTitleItem); }

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> date;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::GameObject> selcetedObj;

    void SetData(const MailPtr& mail, bool isSelected, ClickCallback callback);
    // The row icon for a mail's rewards and state.
    static std::string_view IconOf(const data::MailData& mail);
};

class MailView final : public engine::Cloneable<MailView, app::View> {
public:
    using MailPtr = std::shared_ptr<const data::MailData>;
    // A read or list request is not repeated sooner than this (the requests' own time-out).
    static constexpr float kRequestInterval = 10.0f;

    MailView() { KESTROW_PATCHABLE_CONSTRUCTOR(MailView); }

    engine::Handle<ui::RadioObjects> mailPanelRadio;
    engine::Handle<engine::GameObject> contentObj;
    engine::Handle<engine::GameObject> rewardObj;
    engine::Handle<ui::ListLayoutGroup> listGroup;
    engine::Handle<ui::GridLayoutGroup> rewardGroup;
    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> content;
    engine::Handle<engine::ui::Text> notRead;
    engine::Handle<engine::ui::Text> total;
    engine::Handle<engine::ui::Text> deleteHint;
    engine::Handle<engine::ui::Text> mailCountHint;
    engine::Handle<ui::RadioObjects> receiveRadio;
    engine::Handle<ui::RadioObjects> receiveAllRadio;

    MailProxy* proxy() const;
    const MailPtr& curMail() const;
    const MailProxy::SortedMails& sortedMails() const;

    void SetContent(std::int64_t mailID);
    void ResetUI();
    void CheckRefreshData();
    void RefreshMailList();
    void RefreshContent();
    void RefreshContentRewards();
    void OnClockMailItem(const MailPtr& mail);
    // Read requests sent and not yet answered or timed out.
    bool IsReadPending(std::int64_t mailID) const;

protected:
    void OnRefresh() override;
    void OnUpdate() override;

private:
    void SetDeleteHint();
    void RequestMails();

    MailPtr m_curMail;
    std::unique_ptr<MailProxy::SortedMails> m_sortedMails;
    // Mail id → when its read request went out.
    std::map<std::int64_t, float> m_readSent;
    float m_lastListRequest{-kRequestInterval};
    // The days shown in the lifetime hint, so an unchanged value is not formatted again.
    int m_shownDays{-1};
    std::int64_t m_shownDaysMail{0};
};

class MailModule final : public framework::StackMediator<MailView> {
public:
    static constexpr std::string_view kModuleId = "Mail";
    static constexpr std::string_view kDeleteAllTitle = "GENRAL_DELATE_ATTATION";
    static constexpr std::string_view kDeleteAllText = "MAIL_DELETE_ALL_CONFIRM";

    struct Context final : framework::StackContext {
        std::int64_t mailId = 0;
    };

    explicit MailModule(MailView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(MailModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<MailView>, OnInit)
    void OnDataChanged();
    void OnReceived(const message::MailRewardReceiveReply& reply);
    void OnClickReceive();
    void OnClickDelete();
    void OnClickReceiveAll();
    void OnClickDeleteAll();
    framework::StackContextPtr GetContext() override;
    KESTROW_BASE_CALL(framework::StackMediator<MailView>, GetContext)
    void SetContext(const framework::StackContextPtr& context) override;
    KESTROW_BASE_CALL(framework::StackMediator<MailView>, SetContext)

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::hall
