#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Mail.pb.h"
#include "data/social/SocialData.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// The mailbox: the mails by id, the mail requests, the counters the mail screen shows and the
// mail badges. Mails the server announced by red-dot pushes but the client has not fetched
// count as unread until the next applied list.
class MailProxy : public HallFeatureProxy {
public:
    using SortedMails = std::vector<std::shared_ptr<const data::MailData>>;

    MailProxy() { KESTROW_PATCHABLE_CONSTRUCTOR(MailProxy); }

    // Keeps the hub and takes its mail red dot.
    void ConnectHub(app::HallInfoProxy& hub) override;
    KESTROW_BASE_CALL(HallFeatureProxy, ConnectHub)
    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotMails(const message::SyncInfoReply& reply);

    // --- look-ups ---
    std::shared_ptr<const data::MailData> GetMail(std::int64_t mailID) const;
    const std::map<std::int64_t, std::shared_ptr<data::MailData>>& GetAll() const;
    // Newest first, in a pooled list the caller gives back (framework::ListPool).
    std::unique_ptr<SortedMails> GetAllSorted() const;

    // --- counters, from the data on each read ---
    std::int32_t totalMailCount() const;
    std::int32_t notReadMailCount() const;
    std::int32_t notReceiveRewardMailCount() const;
    bool existNotReceviedMail() const;
    bool existOverdueMail() const;

    // --- requests ---
    void SendReqestMails();
    void SendMailRead(std::int64_t mailID);
    void SendReceiveReward(std::int64_t mailID);
    void SendReceiveRewardAll();
    void SendReceiveReward(std::int64_t mailID, bool receiveAll);
    void SendDelete(std::int64_t mailID);
    void SendDeleteAll();
    void SendDeleteMail(bool all, std::int64_t mailID);

    // --- data entry points and replies ---
    void UpdateData(const message::MailInfoReply& reply);
    void SetReddot();
    void OnMailReadReply(const message::MailReadReply& reply);
    void OnMailRewardReceiveReply(const message::MailRewardReceiveReply& reply);
    void OnMailDelete(const message::MailDeleteReply& reply);

private:
    std::int32_t ServerCount() const;
    void UpdateMails(const google::protobuf::RepeatedPtrField<message::MailInfo>& mails);
    void ApplyMails(const google::protobuf::RepeatedPtrField<message::MailInfo>& mails);
    void RemoveMails(const google::protobuf::RepeatedField<std::int64_t>& ids);

    std::map<std::int64_t, std::shared_ptr<data::MailData>> m_mails;
    std::weak_ptr<app::HallInfoProxy> m_hub;
};

}  // namespace kestrow::hall
