/*
 * Holds the types behind the chat screen and the state they share. ChatView keeps what is on show:
 * the channel, the private partner, the ordered friends and the line the popup menu was opened on.
 * Its rows, ChatMessageItem and ChatFriendItem, receive their data through SetData and report
 * clicks through callbacks whose parameters match OnChatMsgItemClick and OnFriendClick. ChatModule
 * is the mediator over that view: it takes the open data, the new lines that ChatProxy announces
 * and the button clicks.
 */
#pragma once
// The chat screen (module "Chat"): the world channel and the private conversations with friends,
// the friend column, sending, and a popup menu on another player's line (add as friend, profile,
// black list). Every name and line is escaped before it reaches a rich text.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Friend.pb.h"
#include "app/modules/View.h"
#include "common/Const.pb.h"
#include "data/social/ChatData.h"
#include "data/social/SocialData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "hall/social/ChatProxy.h"
#include "hall/social/FriendProxy.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/FlexibleListLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/SelectButton.h"

namespace kestrow::hall {

// One row carries two parallel sets of widgets, self and other, each with a root object, name,
// content, head icon and bubble transform. A widget added to one side needs its twin on the other
// if both looks are to stay alike.
class ChatMessageItem final : public engine::Cloneable<ChatMessageItem, app::EventHandleItem> {
public:
    // The bubble is this much larger than the text it holds.
    static constexpr engine::Vector2 kBubblePadding{38.0f, 22.0f};
    using ClickCallback = std::function<void(ChatMessageItem&, const data::ChatMessageData&)>;

    ChatMessageItem() { KESTROW_PATCHABLE_CONSTRUCTOR(ChatMessageItem); }

    engine::Handle<engine::GameObject> selfObj;
    engine::Handle<engine::ui::Text> selfPlayerName;
    engine::Handle<engine::ui::Text> selfContent;
    engine::Handle<ui::Image> selfHeadIcon;
    engine::Handle<engine::ui::RectTransform> selfMsgBgTrans;
    engine::Handle<engine::GameObject> otherObj;
    engine::Handle<engine::ui::Text> otherPlayerName;
    engine::Handle<engine::ui::Text> otherContent;
    engine::Handle<ui::Image> otherHeadIcon;
    engine::Handle<engine::ui::RectTransform> otherMsgBgTrans;

    // The callback hands back the row as well as the message, so the click handler has an object
    // on screen to place the popup menu by.
    void SetData(const data::ChatMessageData& msg, ClickCallback onClickcallback);
    void SetMsgTransSize(engine::Vector2 size);
    void SetAlign(engine::ui::TextAnchor alignment);
};

class ChatFriendItem final : public engine::Cloneable<ChatFriendItem, app::EventHandleItem> {
public:
    using ClickCallback = std::function<void(const FriendProxy::FriendPtr&)>;

    ChatFriendItem() { KESTROW_PATCHABLE_CONSTRUCTOR(ChatFriendItem); }

    engine::Handle<engine::ui::Text> playerName;
    engine::Handle<ui::Image> headIcon;
    engine::Handle<engine::GameObject> headBg;
    engine::Handle<engine::GameObject> selectedTag;
    engine::Handle<engine::ui::Graphic> changeColor;

    void SetData(const FriendProxy::FriendPtr& friendData, bool isSelected, ClickCallback onClickCallback);
};

class ChatPopupMenu final : public engine::Cloneable<ChatPopupMenu> {
public:
    static constexpr float kRightOfAnchor = 60.0f;

    ChatPopupMenu() {}

    // Takes only a place to appear at. Whose line the menu acts on is kept apart from it, in
    // ChatView::popupMenuSelectTarget, so the two have to be set together.
    void Show(const engine::Transform& anchor);
    void Hide();
};

class ChatView final : public engine::Cloneable<ChatView, app::View> {
public:
    using ChatChannel = message::Const::ChatChannel;
    static constexpr float kWorldLeftOffset = 140.0f;
    static constexpr float kPrivateLeftOffset = 530.0f;
    static constexpr float kTextMargin = 330.0f;
    static constexpr float kRowExtraHeight = 67.0f;
    // With kBubblePadding added, a text of this size sits in a bubble of 138 by 77.
    static constexpr engine::Vector2 kMinTextSize{100.0f, 55.0f};
    static constexpr float kMaxTextHeight = 1000.0f;

    ChatView() {
        // The member is inherited, so it is assigned in the body; an initialiser list can't name
        // it.
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(ChatView);
    }

    engine::Handle<engine::ui::InputField> input;
    engine::Handle<engine::ui::RectTransform> msgAreaRoot;
    engine::Handle<ui::FlexibleListLayoutGroup> msgPanel;
    engine::Handle<ChatMessageItem> msgTemplate;
    engine::Handle<engine::GameObject> friendSelectionRoot;
    engine::Handle<ui::ListLayoutGroup> friendGroup;
    engine::Handle<ui::SelectButtonGroup> channelGroup;
    engine::Handle<ChatPopupMenu> popupMenu;
    engine::Handle<engine::ui::Text> forCalculateMsgSize;
    engine::Handle<engine::ui::Text> onlineFriends;
    engine::Handle<engine::GameObject> noMsgTag;

    ChatChannel channel{message::Const::WorldChat};
    // 0 means no partner, the same convention as OpenData::targetUID and
    // ChatProxy::FirstUnreadPartner.
    std::int64_t privateChatTargetUID{0};
    // Held by value, so the menu's actions don't depend on the clicked row still showing that
    // message. Empty until a line is chosen.
    std::optional<data::ChatMessageData> popupMenuSelectTarget;
    // An ordered list of the view's own; FriendProxy keeps its friends keyed by uid, which is no
    // display order.
    std::vector<FriendProxy::FriendPtr> sortedFriends;

    // The view stores no proxy pointer; it reaches both proxies through these accessors.
    ChatProxy* chat() const;
    FriendProxy* friends() const;

    void OnChannelChanged(int index);
    void SetContent(ChatChannel channelToShow, std::int64_t targetUID);
    void ResetUI();
    void SortP2pFriends();
    void FixPrivateTargetUID();
    void RefreshFriendSelection();
    void RefreshMenu();
    void RefreshMsgPanel();
    void RefreshNoMessageTag();
    void NewWorldMessage(const data::ChatMessageData& msg);
    void NewPrivateMessage(const data::ChatMessageData& msg);
    void PanelAddNewMsg(const data::ChatMessageData& msg);
    void ScrollToBottom();
    void OnFriendClick(const FriendProxy::FriendPtr& friendData);
    void OnChatMsgItemClick(ChatMessageItem& item, const data::ChatMessageData& msg);
    float GetChatAreaWidth() const;
    engine::Vector2 GetTextSize(float maxWidth, std::string_view content);
    // The row's look for a measured text: upper left once it reached the width (wrapped).
    static engine::ui::TextAnchor AlignFor(engine::Vector2 measured, float maxWidth);

protected:
    void Awake() override;
    void OnRefresh() override;

private:
    void BindMessage(ChatMessageItem& item, const data::ChatMessageData& msg);
    // Works from the message alone, without a row object, so a size can be had before any item is
    // bound to the message.
    engine::Vector2 RowSize(const data::ChatMessageData& msg);
    float MaxTextWidth() const;
};

class ChatModule final : public framework::UIMediator<ChatView> {
public:
    // The same text as kChatModule in ChatProxy.cpp, under which the badges are sent. They are
    // separate literals, so a change to one must be made to the other.
    static constexpr std::string_view kModuleId = "Chat";
    static constexpr std::string_view kNeedAFriend = "FRIEND_NEED_A_FRIEND_TO_CHAT";

    // Opening data left at its defaults asks for the world channel with no partner; targetUID has
    // a meaning only for a private conversation.
    struct OpenData {
        message::Const::ChatChannel channel = message::Const::WorldChat;
        std::int64_t targetUID = 0;
    };

    explicit ChatModule(ChatView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ChatModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<ChatView>, OnInit)
    void OnNewWorldMessage(const data::ChatMessageData& msg);
    // The message is a reference to the line ChatProxy has just stored; copy it if it must outlive
    // the call.
    void OnNewPrivateMessage(const data::ChatMessageData& msg);
    void OnFriendChange();
    // Static, so it judges the text without the view or the proxy. ChatProxy still runs its own
    // length check before a line goes out.
    static bool CheckValidate(std::string_view text);
    void OnClickSend();
    void OnClickAddFriend();
    void OnClickLookUpInfo();
    void OnClickAddToBlackList();
    void OnClickPopupMenuClose();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    void HidePopup();
};

}  // namespace kestrow::hall
