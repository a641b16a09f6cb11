#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "Chat.pb.h"
#include "Friend.pb.h"
#include "common/Const.pb.h"
#include "data/social/ChatData.h"
#include "data/social/SocialServices.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// World and private chat: sends lines without waiting, receives every line the server sends,
// keeps the world lines of this login (the newest ones) and each partner's conversation in its
// history file, fetches the lines that came while offline, tells the server the chat language,
// and keeps one badge per partner.
class ChatProxy : public HallFeatureProxy, public data::IChatService {
public:
    using ChatChannel = message::Const::ChatChannel;

    ChatProxy() { KESTROW_PATCHABLE_CONSTRUCTOR(ChatProxy); }

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    void ConnectHub(app::HallInfoProxy& hub) override;
    KESTROW_BASE_CALL(HallFeatureProxy, ConnectHub)

    // --- data ---
    // The partner's conversation, made (and its file read) on first use.
    data::PrivateChatData& GetPrivateChat(std::int64_t targetUID);
    const data::WorldChatData& worldChatData() const;
    message::Const::ChatLanguage language() const;
    std::int32_t notReadPrivateMsgCount() const;
    // The partner of a held conversation with unread lines (the lowest uid), 0 when none.
    std::int64_t FirstUnreadPartner() const;

    // --- sending ---
    void SendWorldMessage(std::string_view msg);
    void SendPrivateMessage(std::int64_t targetUID, std::string_view msg);
    void SendChatMessage(std::string_view content, ChatChannel chanel, std::int64_t targetUID);
    // True when the text may be sent; else toasts why.
    bool CheckMsgInvalid(std::string_view msg) const;
    void SendChooseLanguage() override;
    void SendOfflineMessageRequest();

    // --- badges and conversations ---
    void SetRead(std::int64_t uid);
    void ResetPrivateChatRecord(std::int64_t playerUID);
    void RefreshStatus();
    void SendReddot(std::int64_t uid, const data::PrivateChatData& data) const;

    // --- replies ---
    void OnChatReply(const message::ChatReply& reply);
    void OnChooseChatLangRep(const message::ChooseChatLangRep& reply);
    void OnOfflineChatMessageReply(const message::OfflineChatMessageReply& reply);
    // A friendship that begins keeps the conversation: only its badge is sent again.
    void OnFriendshipBegun(std::int64_t playerUID);

private:
    // The friendships the gateway reports begun or ended.
    void OnAgreeFriendAddReply(const message::AgreeFriendAddReply& reply);
    void OnAgreeAllFriendAddReply(const message::AgreeAllFriendAddReply& reply);
    void OnOtherAgreeAddFriend(const message::OtherAgreeAddFriend& push);
    void OnDeleteFriendReply(const message::DeleteFriendReply& reply);

    std::map<std::int64_t, data::PrivateChatData> m_privateChatDatas;
    data::WorldChatData m_worldChatData;
    message::Const::ChatLanguage m_language = message::Const::ChatLanguage_unknown;
};

}  // namespace kestrow::hall
