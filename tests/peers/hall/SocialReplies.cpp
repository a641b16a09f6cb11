// The loopback hall server's social answers: the mailbox, chat and friends, over lists of their
// own that start as the social fixture.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "Chat.pb.h"
#include "Friend.pb.h"
#include "Mail.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/peers/hall/PlayerStates.h"

namespace kestrow::testing {
namespace {

namespace ids = protocol::ids;
using Answer = HallTestServer::Answer;
using Received = HallTestServer::Received;
using Const = message::Const;

// Answers mail, chat and friend requests and builds the fixtures they start from.
// ServeSocialRequests registers the handlers; those for mail, and those that read or change the
// friend lists, look up the asking player's SocialState, take its lock, change it and reply. The
// mailbox is filled from the same AddSocialFixture that fills a snapshot, so both start with equal
// mails. The remaining handlers answer from the request, the account or fixed data and keep
// nothing. PushChatLine and PushFriendState send messages unasked and leave the kept lists alone.
constexpr std::int64_t kDay = 24LL * 3600 * 1000;
// Shared by the reward a mail shows and the gain paid on receipt, so the two amounts cannot drift
// apart.
constexpr std::int64_t kRewardFunds = 100;

message::GainModel Funds(std::int64_t amount) {
    message::GainModel gain;
    gain.set_gainstype(Const::CURRENCY);
    gain.set_smalltype(1);  // funds
    gain.set_amount(amount);
    return gain;
}

// Only a REWARD mail carries a reward entry, which starts with the mail's own status. Any type but
// NOTICE gets the gift title.
message::MailInfo Mail(std::int64_t id, Const::MailType type, Const::MailStatus status,
                       std::int64_t created) {
    message::MailInfo mail;
    mail.set_mailid(id);
    mail.set_mailtype(type);
    mail.set_status(status);
    mail.set_title(type == Const::NOTICE ? "Maintenance tonight" : "A gift for you");
    mail.set_content("The loopback hall's mail");
    // A fixed 604,800,000 ms, which is not counted down between requests.
    mail.set_remaintime(7 * kDay);
    mail.set_createtime(created);
    if (type == Const::REWARD) {
        auto* reward = mail.add_mailrewards();
        reward->set_status(status);
        *reward->mutable_reward() = Funds(kRewardFunds);
    }
    return mail;
}

message::FriendInfo Player(std::int64_t uid, const char* name, bool online) {
    message::FriendInfo info;
    info.set_playeruid(uid);
    info.set_name(name);
    info.set_level(5);
    info.set_isonline(online);
    // An online player has no offline time; an offline one shows 3,600,000, an hour in
    // milliseconds.
    info.set_offlinetime(online ? 0 : 3600 * 1000);
    info.set_gameserveraddr("loopback-gs");
    info.set_avatarid(2);
    return info;
}

// A line as the server forwards it; other players show the fixture friends' avatar.
message::ChatMessageInfo Line(std::int64_t sender, const char* name, std::int64_t time,
                              const std::string& text, std::int32_t avatar = 2) {
    message::ChatMessageInfo line;
    line.mutable_sender()->set_senderuid(sender);
    line.mutable_sender()->set_sendername(name);
    line.mutable_sender()->set_avatarid(avatar);
    line.mutable_sender()->set_gsaddress("loopback-gs");
    // The callers pass constant times, so the same request gives the same line on every run.
    line.set_sendtime(time);
    line.set_content(text);
    return line;
}

// What the social answers change, shared by the handlers (the server's thread).
struct SocialState {
    // Held by a handler for as long as it uses the mails or the friends, including pointers and
    // references into them.
    std::mutex lock;
    // Empty on construction; the factory in ServeSocialRequests fills it, while the friends get
    // their fixture from the initializer below.
    std::vector<message::MailInfo> mails;
    message::FriendInfoReply friends = HallTestServer::FriendsFixture();

    // Null when no mail has the id. The pointer goes into the vector, so it holds only until mails
    // are added or erased, and the caller must have the lock.
    message::MailInfo* Find(std::int64_t id) {
        const auto it =
            std::find_if(mails.begin(), mails.end(), [id](const auto& m) { return m.mailid() == id; });
        return it != mails.end() ? &*it : nullptr;
    }
};

// Handlers return a list of answers; this wraps the usual case of exactly one.
template <class Reply>
std::vector<Answer> One(int msgType, const Reply& reply) {
    return {Answer::Of(msgType, reply)};
}

}  // namespace

// Gives each starting point of the mail handlers: an unread notice, an unread reward and a reward
// already read but not received. It appends, so a second call on the same snapshot would double
// the mails.
void HallTestServer::AddSocialFixture(message::SyncInfoReply& snapshot) {
    auto* mails = snapshot.mutable_mailinfo();
    *mails->add_mails() = Mail(1, Const::NOTICE, Const::NOT_READ, 1'700'000'000'000);
    *mails->add_mails() = Mail(2, Const::REWARD, Const::NOT_READ, 1'700'000'100'000);
    *mails->add_mails() = Mail(3, Const::REWARD, Const::NOT_RECEIVE_REWARD, 1'700'000'200'000);
}

// Also the initial value of each player's friends, so accepting, refusing or deleting works on
// these uids: 2001 to 2003 are friends, 2101 waits for an answer and 2201 is blocked.
message::FriendInfoReply HallTestServer::FriendsFixture() {
    message::FriendInfoReply reply;
    *reply.add_friends() = Player(2001, "Bea", true);
    *reply.add_friends() = Player(2002, "Cid", false);
    *reply.add_friends() = Player(2003, "Dot", false);
    *reply.add_addrequestlist() = Player(2101, "Eve", true);
    *reply.add_blacklist() = Player(2201, "Fox", false);
    reply.set_maxfriendcount(50);
    return reply;
}

// Both lines come from 2002, a friend in FriendsFixture, so the client can match the sender to its
// list. They are ordered oldest first, 100 seconds apart.
message::OfflineChatMessageReply HallTestServer::OfflineChatFixture() {
    message::OfflineChatMessageReply reply;
    *reply.add_infos() = Line(2002, "Cid", 1'700'000'300'000, "Are you there?");
    *reply.add_infos() = Line(2002, "Cid", 1'700'000'400'000, "A battle tonight?");
    return reply;
}

// The handlers capture the shared pointer by value, which keeps the states alive after this method
// returns. Each player's lists are made at its first request that needs them, so one player's
// changes do not show up for another.
void HallTestServer::ServeSocialRequests() {
    auto states = std::make_shared<PlayerStates<SocialState>>([] {
        auto state = std::make_shared<SocialState>();
        // A scratch snapshot: only its mails are wanted, and they are copied into the state before
        // it goes out of scope.
        message::SyncInfoReply fixture;
        AddSocialFixture(fixture);
        state->mails.assign(fixture.mailinfo().mails().begin(), fixture.mailinfo().mails().end());
        return state;
    });
    // --- mail ---
    Handle(ids::MailInfoRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        // Taken after Of has returned, so the lock on the table of players is not held while this
        // player's lists are in use.
        std::lock_guard guard(state->lock);
        message::MailInfoReply reply;
        for (const auto& mail : state->mails) {
            *reply.add_mails() = mail;
        }
        return One(ids::MailInfoReply, reply);
    });
    Handle(ids::MailReadRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::MailReadRequest>(received);
        std::lock_guard guard(state->lock);
        // Only an unread mail moves on. Without the status test, reading a mail whose reward was
        // received would set it back to waiting and let the reward be paid again.
        if (auto* mail = state->Find(request.mailid());
            mail != nullptr && mail->status() == Const::NOT_READ) {
            // An opened reward mail still has something to collect, so it goes to
            // NOT_RECEIVE_REWARD, while a notice is simply READ.
            mail->set_status(mail->mailtype() == Const::REWARD ? Const::NOT_RECEIVE_REWARD : Const::READ);
        }
        message::MailReadReply reply;
        // The id is echoed even when the mailbox has no such mail.
        reply.set_mailid(request.mailid());
        return One(ids::MailReadReply, reply);
    });
    Handle(ids::MailRewardReceiveRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::MailRewardReceiveRequest>(received);
        std::lock_guard guard(state->lock);
        message::MailRewardReceiveReply reply;
        for (auto& mail : state->mails) {
            // A reward can be collected without opening the mail first, so both unread and opened
            // mails qualify. One already received does not, which makes a repeated request come
            // back empty.
            const bool waiting =
                mail.mailtype() == Const::REWARD &&
                (mail.status() == Const::NOT_READ || mail.status() == Const::NOT_RECEIVE_REWARD);
            // With allreceive the mail id is ignored: on the fresh fixture mails 2 and 3 are paid,
            // 100 each. Asking for mail 1, a notice, pays nothing.
            if (!waiting || (!request.allreceive() && mail.mailid() != request.mailid())) {
                continue;
            }
            // Set before the mail is copied into the reply, so the client gets the new status.
            mail.set_status(Const::RECEIVE_REWARD);
            *reply.add_mailinfos() = mail;
            *reply.add_gains()->add_gains() = Funds(kRewardFunds);
        }
        return One(ids::MailRewardReceiveReply, reply);
    });
    Handle(ids::MailDeleteRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::MailDeleteRequest>(received);
        std::lock_guard guard(state->lock);
        message::MailDeleteReply reply;
        // erase_if calls the predicate once per mail, so collecting the ids inside it lists each
        // deleted mail exactly once.
        std::erase_if(state->mails, [&](const message::MailInfo& mail) {
            // Deleting all spares mails whose reward is still waiting: on the fresh fixture only
            // notice 1 goes, read or not. Deleting by id has no such check and removes the named
            // mail in any status.
            const bool settled = mail.mailtype() == Const::NOTICE || mail.status() == Const::RECEIVE_REWARD;
            const bool named = request.all() ? settled : mail.mailid() == request.mailid();
            if (named) {
                reply.add_deletedmailid(mail.mailid());
            }
            return named;
        });
        return One(ids::MailDeleteReply, reply);
    });
    // --- chat ---
    Handle(ids::ChatRequest, [this](const Received& received) {
        const auto request = Parse<message::ChatRequest>(received);
        message::ChatReply echo;
        // The sender is the session's player, whatever the request claims, under the name it has.
        const std::int64_t player = PlayerOf(received);
        // The fallback name: the served account's, or the first sample name when no account is
        // served. A name kept in the player's own record takes precedence.
        std::string name = m_servedAccount ? m_servedAccount->playername() : kSampleOwnTeam[0];
        if (const auto record = AccountOf(player)) {
            // Held just long enough to copy the name out; the line is built after the record is
            // released.
            std::lock_guard guard(record->lock);
            name = record->name.value_or(name);
        }
        *echo.mutable_chatinfo() =
            Line(player, name.c_str(), 1'700'000'500'000, request.content(), m_servedAvatar);
        // Channel and receiver return as sent, so the client can place its own line in the right
        // conversation.
        echo.set_channel(request.channel());
        echo.set_receiver(request.receiver());
        return One(ids::ChatReply, echo);
    });
    Handle(ids::ChooseChatLangReq, [](const Received& received) {
        message::ChooseChatLangRep reply;
        reply.set_language(Parse<message::ChooseChatLangReq>(received).language());
        return One(ids::ChooseChatLangRep, reply);
    });
    // The same two lines are returned on every request; asking for them does not use them up.
    Handle(ids::OfflineChatMessageRequest,
           [](const Received&) { return One(ids::OfflineChatMessageReply, OfflineChatFixture()); });
    // --- friends ---
    Handle(ids::FriendInfoRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        std::lock_guard guard(state->lock);
        return One(ids::FriendInfoReply, state->friends);
    });
    // Sending a request changes no list: the reply is empty and the target does not become a
    // friend here.
    Handle(ids::AddFriendRequest,
           [](const Received&) { return One(ids::AddFriendReply, message::AddFriendReply()); });
    Handle(ids::AgreeFriendAddRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::AgreeFriendAddRequest>(received);
        std::lock_guard guard(state->lock);
        message::AgreeFriendAddReply reply;
        // Points into the kept list, so deleting through it changes what later friend replies
        // show.
        auto* pending = state->friends.mutable_addrequestlist();
        for (int i = 0; i < pending->size(); ++i) {
            if (pending->Get(i).playeruid() == request.playeruid()) {
                *reply.mutable_newfriend() = pending->Get(i);
                *state->friends.add_friends() = pending->Get(i);
                // Comes after both copies, because Get(i) refers to the element being removed. The
                // loop then stops, as the later entries have shifted down by one. An unknown uid
                // matches nothing and the reply carries no new friend.
                pending->DeleteSubrange(i, 1);
                break;
            }
        }
        return One(ids::AgreeFriendAddReply, reply);
    });
    Handle(ids::AgreeAllFriendAddRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        std::lock_guard guard(state->lock);
        message::AgreeAllFriendAddReply reply;
        for (const auto& pending : state->friends.addrequestlist()) {
            *reply.add_newfriend() = pending;
            *state->friends.add_friends() = pending;
        }
        // Cleared only after the loop has copied the requests into the reply and the friends. With
        // none waiting, the reply is empty and the friends stay as they were.
        state->friends.clear_addrequestlist();
        return One(ids::AgreeAllFriendAddReply, reply);
    });
    Handle(ids::RefuseFriendAddRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::RefuseFriendAddRequest>(received);
        std::lock_guard guard(state->lock);
        auto* pending = state->friends.mutable_addrequestlist();
        for (int i = 0; i < pending->size(); ++i) {
            if (pending->Get(i).playeruid() == request.playeruid()) {
                // The request is dropped without touching the friends. The reply names the uid
                // whether or not it was waiting, so refusing twice gives the same answer.
                pending->DeleteSubrange(i, 1);
                break;
            }
        }
        message::RefuseFriendAddReply reply;
        reply.set_playeruid(request.playeruid());
        reply.set_gameserveraddr(request.gameserveraddr());
        return One(ids::RefuseFriendAddReply, reply);
    });
    Handle(ids::RefuseAllFriendAddRequeset, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        std::lock_guard guard(state->lock);
        // The reply does not say who was refused, so the client has to empty its own list.
        state->friends.clear_addrequestlist();
        return One(ids::RefuseAllFriendAddReply, message::RefuseAllFriendAddReply());
    });
    Handle(ids::DeleteFriendRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::DeleteFriendRequest>(received);
        std::lock_guard guard(state->lock);
        auto* friends = state->friends.mutable_friends();
        for (int i = 0; i < friends->size(); ++i) {
            if (friends->Get(i).playeruid() == request.playeruid()) {
                // Removes the first match and leaves the loop, since the indexes after it have
                // moved. Deleting 2002 from the fixture leaves 2001 and 2003.
                friends->DeleteSubrange(i, 1);
                break;
            }
        }
        message::DeleteFriendReply reply;
        reply.set_playeruid(request.playeruid());
        reply.set_gameserveraddr(request.gameserveraddr());
        return One(ids::DeleteFriendReply, reply);
    });
    // Answered from the request alone, without a lock, because no kept state is read or changed.
    Handle(ids::DeleteBlackListedPlayerRequest, [](const Received& received) {
        const auto request = Parse<message::DeleteBlackListedPlayerRequest>(received);
        message::DeleteBlackListedPlayerReply reply;
        reply.set_playeruid(request.playeruid());
        reply.set_gameserveraddr(request.gameserveraddr());
        return One(ids::DeleteBlackListedPlayerReply, reply);
    });
    // Whatever is searched for, the one hit is 2301, a uid found in none of the fixture's lists,
    // so the client sees a stranger it could add.
    Handle(ids::SearchFriendRequest, [](const Received&) {
        message::SearchFriendReply reply;
        *reply.add_playerlist() = Player(2301, "Gil", true);
        return One(ids::SearchFriendReply, reply);
    });
    // The uid comes from the request and the rest is fixed, so a test can recognise the entry by
    // its uid.
    Handle(ids::AddToBlackListRequeset, [](const Received& received) {
        const auto request = Parse<message::AddToBlackListRequeset>(received);
        message::AddToBlackListReply reply;
        *reply.mutable_blacklistedplayerinfo() = Player(request.playeruid(), "Blocked", false);
        return One(ids::AddToBlackListReply, reply);
    });
    // Any uid gets this name and level; no list or account is consulted.
    Handle(ids::LookUpPlayerInfoRequest, [](const Received& received) {
        const auto request = Parse<message::LookUpPlayerInfoRequest>(received);
        message::LookUpPlayerInfoReply reply;
        reply.set_playeruid(request.playeruid());
        reply.set_name("Looked-up");
        reply.set_level(7);
        return One(ids::LookUpPlayerInfoReply, reply);
    });
}

// Goes out under the same message id as the echo of a player's own line, so the client takes it
// through the same path. Sender and receiver are used as given, so a test can speak as any player.
void HallTestServer::PushChatLine(message::Const::ChatChannel channel, std::int64_t senderUid,
                                  std::int64_t receiver, const std::string& text) {
    message::ChatReply line;
    *line.mutable_chatinfo() = Line(senderUid, "Pusher", 1'700'000'600'000, text);
    line.set_channel(channel);
    line.set_receiver(receiver);
    Push(ids::ChatReply, line);
}

// Sends a whole player entry in which only uid, online flag and offline time vary. The kept
// friends are not updated: a later friend list still shows the state it had before the push.
void HallTestServer::PushFriendState(std::int64_t uid, bool online) {
    message::FriendStateUpdate push;
    *push.mutable_friend_() = Player(uid, "State", online);
    Push(ids::FriendStateUpdate, push);
}

}  // namespace kestrow::testing
