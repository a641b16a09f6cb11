#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Friend.pb.h"
#include "data/account/AvatarData.h"
#include "data/base/AccountFaces.h"
#include "data/social/SocialData.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// The own account's social graph: friends, the requests received, the black list, the last
// search and the last looked-up profile. The only sender of the friend requests; keeps the
// "Friends" badge at the number of pending requests. Each uid has one object per list, refilled
// in place, so a screen holding it sees the new values.
class FriendProxy : public HallFeatureProxy, public data::IFriendList {
public:
    using FriendPtr = std::shared_ptr<data::FriendData>;
    using FriendMap = std::map<std::int64_t, FriendPtr>;

    FriendProxy() { KESTROW_PATCHABLE_CONSTRUCTOR(FriendProxy); }

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    void ConnectHub(app::HallInfoProxy& hub) override;
    KESTROW_BASE_CALL(HallFeatureProxy, ConnectHub)

    // --- queries ---
    const FriendMap& friends() const;
    const FriendMap& blackList() const;
    const FriendMap& addRequestList() const;
    const FriendMap& searchList() const;
    const data::LookUpPlayerData& lookupData() const;
    std::int32_t maxFriendCount() const;
    std::int32_t totalFriendCount() const;
    std::int32_t onlineFriendCount() const;
    // Online first, then the shortest time offline; a new list each call.
    std::vector<FriendPtr> sortedFriends() const;
    FriendPtr GetFriend(std::int64_t id) const;
    bool IsFriend(std::int64_t uid) const override;

    // --- requests ---
    void FriendSystemRequest();
    void AddFriend(std::int64_t id, std::string_view gameServerAddr);
    void AgreeFriendAdd(std::int64_t id);
    void AgreeAllFriendAdd();
    void RefuseFriendAdd(std::int64_t id);
    void RefuseAllFriendAdd();
    void DeleteFriend(std::int64_t id);
    void DeleteBlackListedPlayer(std::int64_t id);
    void SearchFriend(std::string_view uidOrName);
    void AddToBlackList(std::int64_t id, std::string_view gameServerAddr);
    void SendLookUpPlayerInfo(std::int64_t playerUID, std::string_view gsAddress);
    void SendLookUpMainPlayerInfo();

    // --- replies and pushes ---
    void OnFriendInfoReply(const message::FriendInfoReply& reply);
    void OnAgreeFriendAddReply(const message::AgreeFriendAddReply& reply);
    void OnAgreeAllFriendAddReply(const message::AgreeAllFriendAddReply& reply);
    void OnRefuseFriendAddReply(const message::RefuseFriendAddReply& reply);
    void OnRefuseAllFriendAddReply();
    void OnDeleteBlackListedPlayerReply(std::int64_t id, const message::DeleteBlackListedPlayerReply& reply);
    void OnSearchFriendReply(const message::SearchFriendReply& reply);
    void OnAddToBlackListReply(const message::AddToBlackListReply& reply);
    void OnLookUpPlayerInfoReply(const message::LookUpPlayerInfoReply& reply, const std::string& gsAddress);
    void OnOtherRequestAddFriend(const message::OtherRequestAddFriend& push);
    void OnOtherAgreeAddFriend(const message::OtherAgreeAddFriend& push);
    void OnFriendStateUpdate(const message::FriendStateUpdate& push);
    void OnDeleteFriendReply(const message::DeleteFriendReply& push);

private:
    static void Add(FriendMap& map, const message::FriendInfo* info);
    static void Update(FriendMap& map, const message::FriendInfo& info);
    static void Reset(FriendMap& map, const google::protobuf::RepeatedPtrField<message::FriendInfo>& list);
    // The entry of a uid the caller took from that list; none is logged.
    const data::FriendData* Listed(const FriendMap& map, std::int64_t id, std::string_view operation) const;
    void SendReddot() const;

    FriendMap m_friends;
    FriendMap m_searchList;
    FriendMap m_blackList;
    FriendMap m_addRequestList;
    std::int32_t m_maxFriendCount = 0;
    data::LookUpPlayerData m_lookupData;
};

}  // namespace kestrow::hall
