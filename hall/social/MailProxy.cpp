/*
 * Keeps the player's mails in a map by id and is where that map changes. The hall snapshot and the
 * list reply enter through UpdateData, which first drops deleted mails and then merges the new
 * ones; read, reward and delete replies have handlers of their own. Requests change nothing here:
 * the held state moves when the reply arrives. After a change the mail events tell the listeners,
 * and SetReddot sends the unread count to the badges. That count adds the mails the hub has been
 * told of but that are not fetched yet.
 */
#include "hall/social/MailProxy.h"

#include <algorithm>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "engine/Log.h"
#include "framework/pool/ListPool.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using MailPtr = std::shared_ptr<data::MailData>;
constexpr auto kMailDot = message::Const::REDDOT_TYPE_MAIL;

// The predicates and the order, made once: reading a counter allocates nothing.
constexpr auto kNotRead = [](const auto& entry) { return !entry.second->isRead(); };
constexpr auto kRewardWaiting = [](const auto& entry) { return entry.second->isRewardNotReceived(); };
// A mail with exactly zero time left already counts as overdue.
constexpr auto kOverdue = [](const auto& entry) { return entry.second->remain().remain() <= 0.0f; };
constexpr auto kNewestFirst = [](const auto& a, const auto& b) { return a->createTime() > b->createTime(); };

// Callers add up in 64 bits and narrow here, so a sum above the 32-bit range stops at 2147483647
// instead of wrapping to a negative count.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX));
}

}  // namespace

// Without a context m_hub is not set and ServerCount gives 0, yet the receiver is still placed on
// the hub passed in. A push leaves the mail map as it is; only the hub's part of the count moves
// the badges.
void MailProxy::ConnectHub(app::HallInfoProxy& hub) {
    KESTROW_PATCHABLE(MailProxy, ConnectHub, hub);
    if (context()) {
        m_hub = context().proxyHandle<app::HallInfoProxy>();
    }
    hub.SetReddotReceiver(kMailDot, WhileAlive<MailProxy>([](MailProxy& self) { self.SetReddot(); }));
}

void MailProxy::OnSnapshotMails(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(MailProxy, OnSnapshotMails, reply);
    UpdateData(reply.mailinfo());
}

// --- look-ups ---

std::shared_ptr<const data::MailData> MailProxy::GetMail(std::int64_t mailID) const {
    KESTROW_PATCHABLE(MailProxy, GetMail, mailID);
    const auto it = m_mails.find(mailID);
    return it != m_mails.end() ? it->second : nullptr;
}

const std::map<std::int64_t, std::shared_ptr<data::MailData>>& MailProxy::GetAll() const {
    KESTROW_PATCHABLE(MailProxy, GetAll);
    return m_mails;
}

// The list shares ownership of the mails, so an entry stays valid after its mail is erased from
// the map. The sort is not stable: mails with the same creation time may come in either order.
std::unique_ptr<MailProxy::SortedMails> MailProxy::GetAllSorted() const {
    KESTROW_PATCHABLE(MailProxy, GetAllSorted);
    auto list = framework::ListPool<std::shared_ptr<const data::MailData>>::Get();
    for (const auto& [id, mail] : m_mails) {
        list->push_back(mail);
    }
    std::sort(list->begin(), list->end(), kNewestFirst);
    return list;
}

// --- counters ---

std::int32_t MailProxy::ServerCount() const {
    auto hub = m_hub.lock();
    return hub ? hub->GetReddot(kMailDot) : 0;
}

// With 3 mails held and 2 pushed but not fetched, the total is 5.
std::int32_t MailProxy::totalMailCount() const {
    KESTROW_PATCHABLE(MailProxy, totalMailCount);
    return Saturated(static_cast<std::int64_t>(m_mails.size()) + ServerCount());
}

std::int32_t MailProxy::notReadMailCount() const {
    KESTROW_PATCHABLE(MailProxy, notReadMailCount);
    return Saturated(std::count_if(m_mails.begin(), m_mails.end(), kNotRead) +
                     static_cast<std::int64_t>(ServerCount()));
}

// Pushed mails are left out, unlike in the two counters above: whether they carry a reward is
// known only once they are fetched.
std::int32_t MailProxy::notReceiveRewardMailCount() const {
    KESTROW_PATCHABLE(MailProxy, notReceiveRewardMailCount);
    return Saturated(std::count_if(m_mails.begin(), m_mails.end(), kRewardWaiting));
}

bool MailProxy::existNotReceviedMail() const {
    KESTROW_PATCHABLE(MailProxy, existNotReceviedMail);
    return notReceiveRewardMailCount() > 0;
}

bool MailProxy::existOverdueMail() const {
    KESTROW_PATCHABLE(MailProxy, existOverdueMail);
    return std::any_of(m_mails.begin(), m_mails.end(), kOverdue);
}

// --- requests ---

void MailProxy::SendReqestMails() {
    KESTROW_PATCHABLE(MailProxy, SendReqestMails);
    Ask<message::MailInfoReply>(
        ids::MailInfoRequest, message::MailInfoRequest(), ids::MailInfoReply,
        [this](const message::MailInfoReply& reply) { UpdateData(reply); }, false);
}

// The mail keeps its status until OnMailReadReply, so the unread count does not drop on sending.
void MailProxy::SendMailRead(std::int64_t mailID) {
    KESTROW_PATCHABLE(MailProxy, SendMailRead, mailID);
    message::MailReadRequest request;
    request.set_mailid(mailID);
    Ask<message::MailReadReply>(ids::MailReadRequest, request, ids::MailReadReply,
                                [this](const message::MailReadReply& reply) { OnMailReadReply(reply); });
}

void MailProxy::SendReceiveReward(std::int64_t mailID) {
    KESTROW_PATCHABLE_OVERLOAD(MailProxy,
                               static_cast<void (MailProxy::*)(std::int64_t)>(&MailProxy::SendReceiveReward),
                               "SendReceiveRewardOne", mailID);
    SendReceiveReward(mailID, false);
}

void MailProxy::SendReceiveRewardAll() {
    KESTROW_PATCHABLE(MailProxy, SendReceiveRewardAll);
    // The id is -1 here, while delete-all sends 0; in both requests the flag is what marks the
    // whole mailbox.
    SendReceiveReward(-1, true);
}

void MailProxy::SendReceiveReward(std::int64_t mailID, bool receiveAll) {
    KESTROW_PATCHABLE_OVERLOAD(
        MailProxy, static_cast<void (MailProxy::*)(std::int64_t, bool)>(&MailProxy::SendReceiveReward),
        "SendReceiveReward", mailID, receiveAll);
    message::MailRewardReceiveRequest request;
    request.set_allreceive(receiveAll);
    request.set_mailid(mailID);
    Ask<message::MailRewardReceiveReply>(
        ids::MailRewardReceiveRequest, request, ids::MailRewardReceiveReply,
        [this](const message::MailRewardReceiveReply& reply) { OnMailRewardReceiveReply(reply); });
}

void MailProxy::SendDelete(std::int64_t mailID) {
    KESTROW_PATCHABLE(MailProxy, SendDelete, mailID);
    SendDeleteMail(false, mailID);
}

void MailProxy::SendDeleteAll() {
    KESTROW_PATCHABLE(MailProxy, SendDeleteAll);
    SendDeleteMail(true, 0);
}

void MailProxy::SendDeleteMail(bool all, std::int64_t mailID) {
    KESTROW_PATCHABLE(MailProxy, SendDeleteMail, all, mailID);
    message::MailDeleteRequest request;
    request.set_all(all);
    request.set_mailid(mailID);
    Ask<message::MailDeleteReply>(ids::MailDeleteRequest, request, ids::MailDeleteReply,
                                  [this](const message::MailDeleteReply& reply) { OnMailDelete(reply); });
}

// --- data and replies ---

void MailProxy::RemoveMails(const google::protobuf::RepeatedField<std::int64_t>& ids) {
    // Ids not held are skipped. However many mails go, MAIL_DELETE is announced once, and not at
    // all when none was held.
    bool removed = false;
    for (const std::int64_t id : ids) {
        // The erase has to stand left of the ||. The other way round, the first hit would
        // short-circuit the rest: for ids 4 and 9, both held, 9 would stay in the map.
        removed = m_mails.erase(id) > 0 || removed;
    }
    if (removed) {
        Announce(names::MailEvent::MAIL_DELETE);
    }
}

void MailProxy::UpdateMails(const google::protobuf::RepeatedPtrField<message::MailInfo>& mails) {
    for (const message::MailInfo& info : mails) {
        // The look-up inserts an empty pointer for a new id, which is filled at once. A known mail
        // is updated in its own object, so whoever holds the pointer, such as the open mail
        // screen, sees the new data.
        MailPtr& mail = m_mails[info.mailid()];
        if (!mail) {
            mail = std::make_shared<data::MailData>();
        }
        mail->SetData(info);
    }
}

// The hub's count is cleared before SetReddot reads it. The fetched list now holds the pushed
// mails, and 2 pushed mails that arrive unread would otherwise be counted as 4.
void MailProxy::ApplyMails(const google::protobuf::RepeatedPtrField<message::MailInfo>& mails) {
    UpdateMails(mails);
    if (auto hub = m_hub.lock()) {
        hub->ClearReddot(kMailDot);
    }
    SetReddot();
    Announce(names::MailEvent::INFO_UPDATE);
}

void MailProxy::UpdateData(const message::MailInfoReply& reply) {
    KESTROW_PATCHABLE(MailProxy, UpdateData, reply);
    // Removal comes first, so an id named in both lists ends up held, in a fresh object.
    RemoveMails(reply.deletedmails());
    ApplyMails(reply.mails());
}

void MailProxy::SetReddot() {
    KESTROW_PATCHABLE(MailProxy, SetReddot);
    const std::int32_t count = notReadMailCount();
    SendReddot(Reddot::Single("Mail", count));
    SendReddot(Reddot::Get(MenuReddot::MENU, MenuReddot::MENU_MAIL, count));
}

void MailProxy::OnMailReadReply(const message::MailReadReply& reply) {
    KESTROW_PATCHABLE(MailProxy, OnMailReadReply, reply);
    const auto it = m_mails.find(reply.mailid());
    if (it != m_mails.end()) {
        // Reading does not finish a mail with rewards: it moves on to NOT_RECEIVE_REWARD, and
        // other types to READ.
        it->second->SetStatus(it->second->type() == data::MailType::REWARD
                                  ? data::MailStatus::NOT_RECEIVE_REWARD
                                  : data::MailStatus::READ);
        Announce(names::MailEvent::MAIL_READ);
    } else {
        engine::LogWarning(fmt::format("Mailbox: read reply for mail {} not held", reply.mailid()));
    }
    SetReddot();
}

// The mails are merged and the gains booked before REWARD_RECEIVED goes out, so its listeners find
// both up to date. INFO_UPDATE, sent by ApplyMails, comes before the gains. Without an account the
// gains are only logged as missing, and the event still follows.
void MailProxy::OnMailRewardReceiveReply(const message::MailRewardReceiveReply& reply) {
    KESTROW_PATCHABLE(MailProxy, OnMailRewardReceiveReply, reply);
    ApplyMails(reply.mailinfos());
    if (auto* account = GetProxy<MainPlayerProxy>()) {
        account->Gain(reply.gains());
    } else {
        engine::LogWarning("Mailbox: no own account to receive the mail's rewards");
    }
    Announce<message::MailRewardReceiveReply>(names::MailEvent::REWARD_RECEIVED, reply);
}

void MailProxy::OnMailDelete(const message::MailDeleteReply& reply) {
    KESTROW_PATCHABLE(MailProxy, OnMailDelete, reply);
    // RemoveMails can only shrink the map, so comparing sizes shows whether anything went. No list
    // is applied here, so the hub's count of pushed mails stays.
    const std::size_t before = m_mails.size();
    RemoveMails(reply.deletedmailid());
    // The badges follow the mails that went.
    if (m_mails.size() != before) {
        SetReddot();
    }
}

}  // namespace kestrow::hall
