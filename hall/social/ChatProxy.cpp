/*
 * Carries chat between the server and the stored conversations. Outgoing lines pass
 * CheckMsgInvalid and are sent without being stored; a line enters the records only when the
 * server delivers it, through OnChatReply or the offline reply. Private lines are filed in a map
 * by partner uid, world lines in one shared record. Code that changes a private record sends that
 * partner's badge afterwards, since the badge is built from the record's unread count at that
 * moment. OnInit must run first, as it registers the handlers and publishes the proxy as the chat
 * service.
 */
#include "hall/social/ChatProxy.h"

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/text/Localization.h"
#include "config/constants/CommonConfig.h"
#include "config/rows/SharedRows.h"
#include "data/base/AccountFaces.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Utf16.h"
#include "hall/social/FriendProxy.h"
#include "protocol/hall/ChatLanguage.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using Const = message::Const;

constexpr std::string_view kChatModule = "Chat";

}  // namespace

void ChatProxy::OnInit() {
    KESTROW_PATCHABLE(ChatProxy, OnInit);
    HallFeatureProxy::OnInit();
    // Built once and shared: the rows hold member function pointers and no object, and the
    // instance is supplied by the RegisterHandlers call.
    static const app::GatewayRow<ChatProxy> kHandlers[] = {
        {ids::ChatReply, &ChatProxy::OnChatReply},
        {ids::AgreeFriendAddReply, &ChatProxy::OnAgreeFriendAddReply},
        {ids::AgreeAllFriendAddReply, &ChatProxy::OnAgreeAllFriendAddReply},
        {ids::OtherAgreeAddFriend, &ChatProxy::OnOtherAgreeAddFriend},
        {ids::DeleteFriendReply, &ChatProxy::OnDeleteFriendReply},
    };
    app::RegisterHandlers(*this, kHandlers);
    // shared_from_this needs an owning shared_ptr to exist already, so this can't move into the
    // constructor. The cast brings the base pointer it returns back to ChatProxy.
    data::SetChatService(std::static_pointer_cast<ChatProxy>(shared_from_this()));
}

void ChatProxy::OnAgreeFriendAddReply(const message::AgreeFriendAddReply& reply) {
    // With the target's friend list full no friendship has begun, so newfriend is not read and no
    // badge is sent.
    if (!reply.istargetfriendlistfull()) {
        OnFriendshipBegun(reply.newfriend().playeruid());
    }
}

void ChatProxy::OnAgreeAllFriendAddReply(const message::AgreeAllFriendAddReply& reply) {
    for (const auto& info : reply.newfriend()) {
        OnFriendshipBegun(info.playeruid());
    }
}

void ChatProxy::OnOtherAgreeAddFriend(const message::OtherAgreeAddFriend& push) {
    OnFriendshipBegun(push.newfriend().playeruid());
}

void ChatProxy::OnDeleteFriendReply(const message::DeleteFriendReply& reply) {
    ResetPrivateChatRecord(reply.playeruid());
}

void ChatProxy::OnDestroy() {
    KESTROW_PATCHABLE(ChatProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    // The service is cleared only if it is still this object; a proxy that has since registered
    // itself in its place is left alone. The cast matters because the IChatService base may sit at
    // another address than the ChatProxy itself.
    if (data::ChatService() == static_cast<data::IChatService*>(this)) {
        data::SetChatService({});
    }
}

void ChatProxy::ConnectHub(app::HallInfoProxy& hub) {
    KESTROW_PATCHABLE(ChatProxy, ConnectHub, hub);
    using FollowUp = app::HallInfoProxy::FollowUp;
    // Neither request is sent here. Both are handed to the hub, which runs them when it reaches
    // the matching follow-up.
    hub.SetFollowUp(FollowUp::OfflineChat,
                    WhileAlive<ChatProxy>([](ChatProxy& self) { self.SendOfflineMessageRequest(); }));
    hub.SetFollowUp(FollowUp::ChatLanguage,
                    WhileAlive<ChatProxy>([](ChatProxy& self) { self.SendChooseLanguage(); }));
}

// --- data ---

data::PrivateChatData& ChatProxy::GetPrivateChat(std::int64_t targetUID) {
    KESTROW_PATCHABLE(ChatProxy, GetPrivateChat, targetUID);
    // try_emplace leaves an existing record untouched, so SetData runs once for each partner, on
    // the first request. The returned reference stays valid while other partners are added,
    // because std::map doesn't move its nodes.
    auto [it, made] = m_privateChatDatas.try_emplace(targetUID);
    if (made) {
        it->second.SetData(targetUID);
    }
    return it->second;
}

const data::WorldChatData& ChatProxy::worldChatData() const {
    KESTROW_PATCHABLE(ChatProxy, worldChatData);
    return m_worldChatData;
}

message::Const::ChatLanguage ChatProxy::language() const {
    KESTROW_PATCHABLE(ChatProxy, language);
    return m_language;
}

std::int32_t ChatProxy::notReadPrivateMsgCount() const {
    KESTROW_PATCHABLE(ChatProxy, notReadPrivateMsgCount);
    std::int32_t sum = 0;
    // Counts only conversations already in the map; a partner whose record has not been made yet
    // adds nothing.
    for (const auto& [uid, record] : m_privateChatDatas) {
        sum += record.notReadMessageCount();
    }
    return sum;
}

std::int64_t ChatProxy::FirstUnreadPartner() const {
    KESTROW_PATCHABLE(ChatProxy, FirstUnreadPartner);
    // The map is ordered by uid, so the first hit is the lowest: with unread lines from 30 and 12,
    // the result is 12. A hash map here would make the choice arbitrary.
    for (const auto& [uid, record] : m_privateChatDatas) {
        if (record.notReadMessageCount() > 0) {
            return uid;
        }
    }
    return 0;
}

// --- sending ---

void ChatProxy::SendWorldMessage(std::string_view msg) {
    KESTROW_PATCHABLE(ChatProxy, SendWorldMessage, msg);
    SendChatMessage(msg, Const::WorldChat, 0);
}

void ChatProxy::SendPrivateMessage(std::int64_t targetUID, std::string_view msg) {
    KESTROW_PATCHABLE(ChatProxy, SendPrivateMessage, targetUID, msg);
    SendChatMessage(msg, Const::P2PChat, targetUID);
}

bool ChatProxy::CheckMsgInvalid(std::string_view msg) const {
    KESTROW_PATCHABLE(ChatProxy, CheckMsgInvalid, msg);
    // The limit is in UTF-16 units, as the server counts: a character beyond the basic plane is 2.
    const std::size_t length = engine::Utf16Length(msg);
    if (length == 0) {
        Toast("TOAST_CHAT_SEND_MESSAGE_EMPTY");
        return false;
    }
    const std::int32_t limit = config::CommonConfig::chatMaxChars();
    // The clamp comes before the cast because a negative limit would turn into a huge unsigned
    // number and let any length through. Clamped to 0, it refuses every text instead. A length
    // equal to the limit passes: with a limit of 50, 50 units are sent and 51 are not.
    if (length > static_cast<std::size_t>(std::max(limit, 0))) {
        Toast("TOAST_CHAT_SEND_MESSAGE_TOO_LONG");
        return false;
    }
    return true;
}

void ChatProxy::SendChatMessage(std::string_view content, ChatChannel chanel, std::int64_t targetUID) {
    KESTROW_PATCHABLE(ChatProxy, SendChatMessage, content, chanel, targetUID);
    if (!CheckMsgInvalid(content)) {
        return;
    }
    message::ChatRequest request;
    // Wire compatibility only: the server takes the sender from the session.
    request.set_senderuid(data::OwnUID());
    request.set_content(std::string(content));
    request.set_channel(chanel);
    // World lines carry receiver 0 whatever targetUID the caller passed.
    request.set_receiver(chanel == Const::WorldChat ? 0 : targetUID);
    request.set_systemlanguage(engine::Device::info().systemLanguage);
    // The language id may have no row in the table; the missing name is then passed on as nullopt,
    // and the row is not dereferenced.
    const auto row = config::TableLanguage::Get(app::Localization::GetLanguageID());
    request.set_language(
        protocol::hall::ChatRequestLanguage(row ? std::optional<std::string_view>(row->name) : std::nullopt));
    // Nothing is added to a record here. The sender's own line comes back as a ChatReply, and
    // storing it here as well would show it twice.
    Tell(ids::ChatRequest, request);
}

void ChatProxy::SendChooseLanguage() {
    KESTROW_PATCHABLE(ChatProxy, SendChooseLanguage);
    message::ChooseChatLangReq request;
    request.set_language(protocol::hall::ChatLanguageFromName(app::Localization::GetLanguageName()));
    Ask<message::ChooseChatLangRep>(
        ids::ChooseChatLangReq, request, ids::ChooseChatLangRep,
        [this](const message::ChooseChatLangRep& reply) { OnChooseChatLangRep(reply); }, false);
}

void ChatProxy::SendOfflineMessageRequest() {
    KESTROW_PATCHABLE(ChatProxy, SendOfflineMessageRequest);
    Ask<message::OfflineChatMessageReply>(
        ids::OfflineChatMessageRequest, message::OfflineChatMessageRequest(), ids::OfflineChatMessageReply,
        [this](const message::OfflineChatMessageReply& reply) { OnOfflineChatMessageReply(reply); });
}

// --- badges and conversations ---

void ChatProxy::SetRead(std::int64_t uid) {
    KESTROW_PATCHABLE(ChatProxy, SetRead, uid);
    data::PrivateChatData& record = GetPrivateChat(uid);
    record.SetRead();
    SendReddot(uid, record);
}

// Empties the conversation but keeps its entry in the map, then sends the badge again so that it
// doesn't go on showing the old unread count. For a partner without a record, one is made first.
void ChatProxy::ResetPrivateChatRecord(std::int64_t playerUID) {
    KESTROW_PATCHABLE(ChatProxy, ResetPrivateChatRecord, playerUID);
    data::PrivateChatData& record = GetPrivateChat(playerUID);
    record.Reset();
    SendReddot(playerUID, record);
}

void ChatProxy::OnFriendshipBegun(std::int64_t playerUID) {
    KESTROW_PATCHABLE(ChatProxy, OnFriendshipBegun, playerUID);
    SendReddot(playerUID, GetPrivateChat(playerUID));
}

void ChatProxy::RefreshStatus() {
    KESTROW_PATCHABLE(ChatProxy, RefreshStatus);
    auto* friends = GetProxy<FriendProxy>();
    if (friends == nullptr) {
        return;
    }
    // Goes through the friends, not the held conversations, so a friend without a record gets one
    // made here, and a partner who is not a friend gets no badge from this pass.
    for (const auto& [uid, entry] : friends->friends()) {
        SendReddot(uid, GetPrivateChat(uid));
    }
}

void ChatProxy::SendReddot(std::int64_t uid, const data::PrivateChatData& data) const {
    KESTROW_PATCHABLE(ChatProxy, SendReddot, uid, data);
    HallFeatureProxy::SendReddot(Reddot::Get(kChatModule, uid, data.notReadMessageCount()));
}

// --- replies ---

void ChatProxy::OnChatReply(const message::ChatReply& reply) {
    KESTROW_PATCHABLE(ChatProxy, OnChatReply, reply);
    // A remaining ban means the reply is a refusal: its chat info is not read and nothing is
    // stored. The time is divided by 1000 for the toast, so 5000 is shown as 5 seconds.
    if (reply.chatforbidremaintime() >= 1) {
        const framework::FormatArg args[] = {reply.chatforbidremaintime() / 1000};
        Toast("TOAST_CHAT_SEND_MESSAGE_TOO_FREQUENTLY_WAIT_FOR_SECONDS", args);
        return;
    }
    const message::ChatMessageInfo& info = reply.chatinfo();
    if (reply.channel() == Const::P2PChat) {
        const std::int64_t sender = info.sender().senderuid();
        const std::int64_t own = data::OwnUID();
        // The conversation is filed under the other player, whichever side wrote the line. With
        // own uid 7, a line from 7 to 9 and a line from 9 to 7 both go to record 9. While the own
        // uid is 0 it can't identify anyone, so the sender is used.
        const std::int64_t partner = sender == own && own != 0 ? reply.receiver() : sender;
        data::PrivateChatData& record = GetPrivateChat(partner);
        const data::ChatMessageData& added = record.AddData(info);
        // The line is stored before it is announced, so listeners that read the record find it
        // there. The badge comes last: if a listener marks the conversation read during the
        // announcement, the count sent is the one after that.
        Announce<data::ChatMessageData>(names::Chat::NEW_PRIVATE_MESSAGE, added);
        SendReddot(partner, record);
    } else if (reply.channel() == Const::WorldChat) {
        const data::ChatMessageData& added = m_worldChatData.AddData(info);
        Announce<data::ChatMessageData>(names::Chat::NEW_WORLD_MESSAGE, added);
    } else {
        engine::LogInfo(fmt::format("Chat: a line on channel {} ignored", static_cast<int>(reply.channel())));
    }
}

void ChatProxy::OnChooseChatLangRep(const message::ChooseChatLangRep& reply) {
    KESTROW_PATCHABLE(ChatProxy, OnChooseChatLangRep, reply);
    // Takes the language the server answered with, not the one requested; until a reply arrives,
    // language() reports ChatLanguage_unknown.
    m_language = reply.language();
}

void ChatProxy::OnOfflineChatMessageReply(const message::OfflineChatMessageReply& reply) {
    KESTROW_PATCHABLE(ChatProxy, OnOfflineChatMessageReply, reply);
    // Offline lines are filed by sender and not announced one by one. The badges follow in a
    // single pass after the loop, so a friend with ten waiting lines gets one update carrying the
    // final count.
    for (const message::ChatMessageInfo& info : reply.infos()) {
        GetPrivateChat(info.sender().senderuid()).AddData(info);
    }
    RefreshStatus();
}

}  // namespace kestrow::hall
