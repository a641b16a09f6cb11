/*
 * Keeps the player's friend, request, black and search lists in step with the server. A screen
 * calls a request method, which checks the local lists, fills a protobuf message and sends it. The
 * reply callback or a pushed message then changes the maps. Where a map changes, it changes before
 * the event goes out, since listeners such as FriendsModule read the maps back when they hear it.
 * Paths that alter the pending requests also resend the badge. Until the first friend info reply
 * the lists are empty and the friend limit is 0.
 */
#include "hall/social/FriendProxy.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "data/account/MainPlayerData.h"
#include "engine/Log.h"
#include "hall/social/ChatProxy.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using FriendEvents = names::FriendEvent;

// Module key under which the badge count is reported; SendReddot is its one user here.
constexpr std::string_view kFriendsModule = "Friends";

}  // namespace

// Needs the proxy to be owned by a shared_ptr already, because shared_from_this fails otherwise;
// that is why this work cannot sit in the constructor.
void FriendProxy::OnInit() {
    KESTROW_PATCHABLE(FriendProxy, OnInit);
    HallFeatureProxy::OnInit();
    // The table holds member pointers and no instance, so one static copy serves any later proxy
    // as well. DeleteFriendReply is listed here because DeleteFriend sends without waiting for a
    // reply of its own.
    static const app::GatewayRow<FriendProxy> kHandlers[] = {
        {ids::OtherRequestAddFriend, &FriendProxy::OnOtherRequestAddFriend},
        {ids::OtherAgreeAddFriend, &FriendProxy::OnOtherAgreeAddFriend},
        {ids::FriendStateUpdate, &FriendProxy::OnFriendStateUpdate},
        {ids::DeleteFriendReply, &FriendProxy::OnDeleteFriendReply},
    };
    app::RegisterHandlers(*this, kHandlers);
    // The inner cast goes down to FriendProxy first: IFriendList is a second base, with no direct
    // static cast to it from the HallFeatureProxy side. The resulting pointer shares ownership
    // with the proxy's own.
    data::SetFriendList(std::static_pointer_cast<const data::IFriendList>(
        std::static_pointer_cast<FriendProxy>(shared_from_this())));
}

// The base is torn down first, then the published friend list is withdrawn if it is still this
// object. The cast matters for that test, since the IFriendList part may lie at another address
// than the proxy itself.
void FriendProxy::OnDestroy() {
    KESTROW_PATCHABLE(FriendProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    // Only our own face: a later login's proxy may already have set its own.
    if (app::FindFace<const data::IFriendList>() == static_cast<const data::IFriendList*>(this)) {
        data::SetFriendList({});
    }
}

// Hooks the first load of the lists to the hub's FriendInfo follow-up. The callback is handed the
// proxy as self and captures nothing, so it holds no raw pointer to it.
void FriendProxy::ConnectHub(app::HallInfoProxy& hub) {
    KESTROW_PATCHABLE(FriendProxy, ConnectHub, hub);
    hub.SetFollowUp(app::HallInfoProxy::FollowUp::FriendInfo,
                    WhileAlive<FriendProxy>([](FriendProxy& self) { self.FriendSystemRequest(); }));
}

// --- queries ---

const FriendProxy::FriendMap& FriendProxy::friends() const {
    KESTROW_PATCHABLE(FriendProxy, friends);
    return m_friends;
}
const FriendProxy::FriendMap& FriendProxy::blackList() const {
    KESTROW_PATCHABLE(FriendProxy, blackList);
    return m_blackList;
}
const FriendProxy::FriendMap& FriendProxy::addRequestList() const {
    KESTROW_PATCHABLE(FriendProxy, addRequestList);
    return m_addRequestList;
}
const FriendProxy::FriendMap& FriendProxy::searchList() const {
    KESTROW_PATCHABLE(FriendProxy, searchList);
    return m_searchList;
}
const data::LookUpPlayerData& FriendProxy::lookupData() const {
    KESTROW_PATCHABLE(FriendProxy, lookupData);
    return m_lookupData;
}
// The limit from the last friend info reply, 0 before it. Callers compare with >=, so with 0
// friends and a limit of 0 the list counts as full.
std::int32_t FriendProxy::maxFriendCount() const {
    KESTROW_PATCHABLE(FriendProxy, maxFriendCount);
    return m_maxFriendCount;
}
std::int32_t FriendProxy::totalFriendCount() const {
    KESTROW_PATCHABLE(FriendProxy, totalFriendCount);
    return static_cast<std::int32_t>(m_friends.size());
}
// Counted anew from the entries on each call, so there is no separate counter to keep in step when
// OnFriendStateUpdate refills one of them.
std::int32_t FriendProxy::onlineFriendCount() const {
    KESTROW_PATCHABLE(FriendProxy, onlineFriendCount);
    return static_cast<std::int32_t>(std::count_if(m_friends.begin(), m_friends.end(),
                                                   [](const auto& e) { return e.second->isOnline(); }));
}

// Copies the pointers, pairs each with its elapsed time, sorts the pairs and writes the order
// back. The entries are shared with m_friends, while the vector belongs to the caller.
std::vector<FriendProxy::FriendPtr> FriendProxy::sortedFriends() const {
    KESTROW_PATCHABLE(FriendProxy, sortedFriends);
    std::vector<FriendPtr> sorted;
    sorted.reserve(m_friends.size());
    for (const auto& [uid, entry] : m_friends) {
        sorted.push_back(entry);
    }
    // The elapsed times are taken once: they move while sorting otherwise.
    std::vector<std::pair<float, FriendPtr>> keyed;
    keyed.reserve(sorted.size());
    for (auto& entry : sorted) {
        keyed.emplace_back(entry->offlineTime().elapse(), entry);
    }
    // Online state decides first and elapsed time breaks the tie. Offline 300, online 50 and
    // offline 10 come out as online 50, offline 10, offline 300. Equal keys have no fixed order,
    // since std::sort is not stable.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->isOnline() != b.second->isOnline()) {
            return a.second->isOnline();
        }
        return a.first < b.first;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // Writes over the uid order collected above. Both vectors have the same length, so each
        // slot of sorted is refilled exactly once.
        sorted[i] = std::move(keyed[i].second);
    }
    return sorted;
}

// Null when the uid is no friend. The returned pointer keeps the entry alive even if a deletion
// removes it from the map afterwards.
FriendProxy::FriendPtr FriendProxy::GetFriend(std::int64_t id) const {
    KESTROW_PATCHABLE(FriendProxy, GetFriend, id);
    const auto it = m_friends.find(id);
    return it != m_friends.end() ? it->second : nullptr;
}

bool FriendProxy::IsFriend(std::int64_t uid) const {
    KESTROW_PATCHABLE(FriendProxy, IsFriend, uid);
    return m_friends.count(uid) != 0;
}

// --- list maintenance ---

void FriendProxy::Add(FriendMap& map, const message::FriendInfo* info) {
    // Callers pass null when the message lacks its player field. That is logged and the map stays
    // as it was, so no entry is made from an empty message.
    if (info == nullptr) {
        engine::LogError("add friendinfo is null!");
        return;
    }
    // operator[] inserts a null pointer for a new uid, which the check below fills. For a known
    // uid the same object is refilled, so anyone holding it sees the new values.
    FriendPtr& entry = map[info->playeruid()];
    if (!entry) {
        entry = std::make_shared<data::FriendData>();
    }
    entry->SetData(*info);
}

// Unlike Add, never inserts: a state update for a uid outside the map must not turn that player
// into a friend.
void FriendProxy::Update(FriendMap& map, const message::FriendInfo& info) {
    const auto it = map.find(info.playeruid());
    if (it != map.end()) {
        it->second->SetData(info);
    }
}

// Replaces the whole content. The clear drops the old entries, so Add makes new objects even for
// uids that were there before, and a pointer held from earlier no longer follows updates. If a uid
// occurs twice in the list, the later entry wins.
void FriendProxy::Reset(FriendMap& map, const google::protobuf::RepeatedPtrField<message::FriendInfo>& list) {
    map.clear();
    for (const message::FriendInfo& info : list) {
        Add(map, &info);
    }
}

// Guards the requests that need the stored server address. The raw pointer is valid only while the
// entry stays in the map, so callers read it at once and do not keep it for the reply.
const data::FriendData* FriendProxy::Listed(const FriendMap& map, std::int64_t id,
                                            std::string_view operation) const {
    const auto it = map.find(id);
    if (it == map.end()) {
        engine::LogWarning(fmt::format("Friends: {} for player {}, who is not in its list", operation, id));
        return nullptr;
    }
    return it->second.get();
}

// Sends the absolute number of pending requests, not a difference, so calling it twice does no
// harm. It has to follow the change to m_addRequestList, or the badge shows the old number.
void FriendProxy::SendReddot() const {
    HallFeatureProxy::SendReddot(
        Reddot::Single(kFriendsModule, static_cast<std::int32_t>(m_addRequestList.size())));
}

// --- requests ---

void FriendProxy::FriendSystemRequest() {
    KESTROW_PATCHABLE(FriendProxy, FriendSystemRequest);
    Ask<message::FriendInfoReply>(
        ids::FriendInfoRequest, message::FriendInfoRequest(), ids::FriendInfoReply,
        [this](const message::FriendInfoReply& reply) { OnFriendInfoReply(reply); });
}

// Both checks run on local data and end in a toast with nothing sent. The reply is only announced:
// m_friends does not change here, and the player joins it later, for instance through
// OnOtherAgreeAddFriend.
void FriendProxy::AddFriend(std::int64_t id, std::string_view gameServerAddr) {
    KESTROW_PATCHABLE(FriendProxy, AddFriend, id, gameServerAddr);
    if (m_friends.count(id) != 0) {
        Toast("TOAST_FRIEND_ALREADY_FRIENDED_CANT_ADD");
        return;
    }
    // With 50 friends and a limit of 50 the request is refused here; with 49 it goes out.
    if (totalFriendCount() >= m_maxFriendCount) {
        Toast("FRIEND_ENOUGH");
        return;
    }
    message::AddFriendRequest request;
    request.set_playeruid(id);
    request.set_gameserveraddr(std::string(gameServerAddr));
    Ask<message::AddFriendReply>(
        ids::AddFriendRequest, request, ids::AddFriendReply, [this](const message::AddFriendReply& reply) {
            Announce<message::AddFriendReply>(FriendEvents::ADD_FRIEND_REQUEST, reply);
        });
}

// The server address comes from the pending entry, so the caller needs only the uid. A uid without
// a pending request is logged and nothing is sent. The entry stays pending until the reply.
void FriendProxy::AgreeFriendAdd(std::int64_t id) {
    KESTROW_PATCHABLE(FriendProxy, AgreeFriendAdd, id);
    const data::FriendData* pending = Listed(m_addRequestList, id, "agree");
    if (pending == nullptr) {
        return;
    }
    message::AgreeFriendAddRequest request;
    request.set_playeruid(id);
    request.set_gameserveraddr(pending->gameServerAddr());
    Ask<message::AgreeFriendAddReply>(
        ids::AgreeFriendAddRequest, request, ids::AgreeFriendAddReply,
        [this](const message::AgreeFriendAddReply& reply) { OnAgreeFriendAddReply(reply); });
}

// Names no uids: the server picks from its own list and reports which requests were left
// unanswered.
void FriendProxy::AgreeAllFriendAdd() {
    KESTROW_PATCHABLE(FriendProxy, AgreeAllFriendAdd);
    Ask<message::AgreeAllFriendAddReply>(
        ids::AgreeAllFriendAddRequest, message::AgreeAllFriendAddRequest(), ids::AgreeAllFriendAddReply,
        [this](const message::AgreeAllFriendAddReply& reply) { OnAgreeAllFriendAddReply(reply); });
}

// Takes the same path as AgreeFriendAdd: the address comes from the pending entry, which is
// removed when the reply confirms the refusal.
void FriendProxy::RefuseFriendAdd(std::int64_t id) {
    KESTROW_PATCHABLE(FriendProxy, RefuseFriendAdd, id);
    const data::FriendData* pending = Listed(m_addRequestList, id, "refuse");
    if (pending == nullptr) {
        return;
    }
    message::RefuseFriendAddRequest request;
    request.set_playeruid(id);
    request.set_gameserveraddr(pending->gameServerAddr());
    Ask<message::RefuseFriendAddReply>(
        ids::RefuseFriendAddRequest, request, ids::RefuseFriendAddReply,
        [this](const message::RefuseFriendAddReply& reply) { OnRefuseFriendAddReply(reply); });
}

void FriendProxy::RefuseAllFriendAdd() {
    KESTROW_PATCHABLE(FriendProxy, RefuseAllFriendAdd);
    Ask<message::RefuseAllFriendAddReply>(
        ids::RefuseAllFriendAddRequeset, message::RefuseAllFriendAddRequeset(), ids::RefuseAllFriendAddReply,
        [this](const message::RefuseAllFriendAddReply&) { OnRefuseAllFriendAddReply(); });
}

// The friend stays in m_friends until OnDeleteFriendReply erases it, so screens go on showing the
// row while the request is under way.
void FriendProxy::DeleteFriend(std::int64_t id) {
    KESTROW_PATCHABLE(FriendProxy, DeleteFriend, id);
    const data::FriendData* entry = Listed(m_friends, id, "delete");
    if (entry == nullptr) {
        return;
    }
    message::DeleteFriendRequest request;
    request.set_playeruid(id);
    request.set_gameserveraddr(entry->gameServerAddr());
    // The result arrives as the deletion message, handled as a push.
    Tell(ids::DeleteFriendRequest, request);
}

// The uid is captured for the reply, because the handler erases by the requested id and does not
// take it from the message.
void FriendProxy::DeleteBlackListedPlayer(std::int64_t id) {
    KESTROW_PATCHABLE(FriendProxy, DeleteBlackListedPlayer, id);
    const data::FriendData* entry = Listed(m_blackList, id, "black-list removal");
    if (entry == nullptr) {
        return;
    }
    message::DeleteBlackListedPlayerRequest request;
    request.set_playeruid(id);
    request.set_gameserveraddr(entry->gameServerAddr());
    Ask<message::DeleteBlackListedPlayerReply>(
        ids::DeleteBlackListedPlayerRequest, request, ids::DeleteBlackListedPlayerReply,
        [this, id](const message::DeleteBlackListedPlayerReply& reply) {
            OnDeleteBlackListedPlayerReply(id, reply);
        });
}

void FriendProxy::SearchFriend(std::string_view uidOrName) {
    KESTROW_PATCHABLE(FriendProxy, SearchFriend, uidOrName);
    message::SearchFriendRequest request;
    request.set_playeruidorname(std::string(uidOrName));
    Ask<message::SearchFriendReply>(
        ids::SearchFriendRequest, request, ids::SearchFriendReply,
        [this](const message::SearchFriendReply& reply) { OnSearchFriendReply(reply); });
}

// The check uses the local black list, so a player already on it gets a toast and no event
// follows. A caller waiting for ADD_TO_BLACK_LIST must test for this first, as ReportModule does.
void FriendProxy::AddToBlackList(std::int64_t id, std::string_view gameServerAddr) {
    KESTROW_PATCHABLE(FriendProxy, AddToBlackList, id, gameServerAddr);
    if (m_blackList.count(id) != 0) {
        Toast("TOAST_FRIEND_IN_BLACKLIST");
        return;
    }
    message::AddToBlackListRequeset request;
    request.set_playeruid(id);
    request.set_gsaddress(std::string(gameServerAddr));
    Ask<message::AddToBlackListReply>(
        ids::AddToBlackListRequeset, request, ids::AddToBlackListReply,
        [this](const message::AddToBlackListReply& reply) { OnAddToBlackListReply(reply); });
}

// The address is copied into the callback: the view may point to text that is gone by the time the
// reply arrives, and OnLookUpPlayerInfoReply stores it together with the profile.
void FriendProxy::SendLookUpPlayerInfo(std::int64_t playerUID, std::string_view gsAddress) {
    KESTROW_PATCHABLE(FriendProxy, SendLookUpPlayerInfo, playerUID, gsAddress);
    message::LookUpPlayerInfoRequest request;
    request.set_playeruid(playerUID);
    request.set_gameserveraddr(std::string(gsAddress));
    Ask<message::LookUpPlayerInfoReply>(
        ids::LookUpPlayerInfoRequest, request, ids::LookUpPlayerInfoReply,
        [this, address = std::string(gsAddress)](const message::LookUpPlayerInfoReply& reply) {
            OnLookUpPlayerInfoReply(reply, address);
        });
}

// Looks up the own profile by the same route as another player's, so it overwrites m_lookupData
// too. Without an own account nothing is sent.
void FriendProxy::SendLookUpMainPlayerInfo() {
    KESTROW_PATCHABLE(FriendProxy, SendLookUpMainPlayerInfo);
    const data::IOwnAccount* account = data::OwnAccount();
    if (account == nullptr) {
        return;
    }
    SendLookUpPlayerInfo(account->data().id(), account->data().gameServerAddress());
}

// --- replies and pushes ---

void FriendProxy::OnFriendInfoReply(const message::FriendInfoReply& reply) {
    KESTROW_PATCHABLE(FriendProxy, OnFriendInfoReply, reply);
    // Lists and limit are all in place before the event, because a refreshing screen reads them
    // together, for example for the "count/limit" text. The chat proxy is refreshed last and may
    // be absent.
    Reset(m_friends, reply.friends());
    Reset(m_addRequestList, reply.addrequestlist());
    Reset(m_blackList, reply.blacklist());
    m_maxFriendCount = reply.maxfriendcount();
    Announce(FriendEvents::FRIEND_SYSTEM_REQUEST);
    SendReddot();
    if (auto* chat = GetProxy<ChatProxy>()) {
        chat->RefreshStatus();
    }
}

void FriendProxy::OnAgreeFriendAddReply(const message::AgreeFriendAddReply& reply) {
    KESTROW_PATCHABLE(FriendProxy, OnAgreeFriendAddReply, reply);
    // The other side has no room: nothing was added, so the request stays pending and neither
    // event nor badge update is needed.
    if (reply.istargetfriendlistfull()) {
        const framework::FormatArg args[] = {reply.newfriend().playeruid()};
        Toast("FRIEND_ID_FRIENDS_ENOUGH", args);
        return;
    }
    // An unset newfriend goes in as null, which Add logs. The friend is added and the request
    // erased before the event, so a refresh shows the player in one list only.
    Add(m_friends, reply.has_newfriend() ? &reply.newfriend() : nullptr);
    m_addRequestList.erase(reply.newfriend().playeruid());
    Announce<message::AgreeFriendAddReply>(FriendEvents::AGREE_FRIEND_ADD, reply);
    SendReddot();
}

void FriendProxy::OnAgreeAllFriendAddReply(const message::AgreeAllFriendAddReply& reply) {
    KESTROW_PATCHABLE(FriendProxy, OnAgreeAllFriendAddReply, reply);
    // Collects the requests the server left open, sharing the existing objects. With 1, 2 and 3
    // pending and 2 and 9 reported as not added, only 2 remains; 9 was never pending and is
    // skipped.
    FriendMap stillPending;
    for (const std::int64_t uid : reply.notaddfriends()) {
        const auto it = m_addRequestList.find(uid);
        if (it != m_addRequestList.end()) {
            stillPending.emplace(uid, it->second);
        }
    }
    for (const message::FriendInfo& info : reply.newfriend()) {
        Add(m_friends, &info);
    }
    // Must come after the lookups above, which still need the old list, and before the event,
    // since FriendsModule checks the remaining requests when it hears it.
    m_addRequestList = std::move(stillPending);
    for (const auto& [uid, entry] : m_addRequestList) {
        if (m_blackList.count(uid) != 0) {
            Toast("TOAST_AGREE_ALL_PLAYER_IN_BLACKLIST");
        }
    }
    SendReddot();
    Announce<message::AgreeAllFriendAddReply>(FriendEvents::AGREE_ALL_FRIEND_ADD, reply);
}

void FriendProxy::OnRefuseFriendAddReply(const message::RefuseFriendAddReply& reply) {
    KESTROW_PATCHABLE(FriendProxy, OnRefuseFriendAddReply, reply);
    m_addRequestList.erase(reply.playeruid());
    Announce(FriendEvents::REFUSE_FRIEND_ADD);
    SendReddot();
}

void FriendProxy::OnRefuseAllFriendAddReply() {
    KESTROW_PATCHABLE(FriendProxy, OnRefuseAllFriendAddReply);
    m_addRequestList.clear();
    Announce(FriendEvents::REFUSE_ALL_FRIEND_ADD);
    SendReddot();
}

void FriendProxy::OnDeleteBlackListedPlayerReply(std::int64_t id,
                                                 const message::DeleteBlackListedPlayerReply& reply) {
    KESTROW_PATCHABLE(FriendProxy, OnDeleteBlackListedPlayerReply, id, reply);
    // The second event carries no data and tells the personal info screen to redraw, as that
    // screen does not depend on the friend event's payload.
    m_blackList.erase(id);
    Announce<message::DeleteBlackListedPlayerReply>(FriendEvents::DELETE_BLACK_LISTED_PLAYER, reply);
    Announce(names::PersonalinfoEvent::REFRESH_UI);
}

void FriendProxy::OnSearchFriendReply(const message::SearchFriendReply& reply) {
    KESTROW_PATCHABLE(FriendProxy, OnSearchFriendReply, reply);
    // Each search replaces the last result; an empty reply leaves an empty list.
    Reset(m_searchList, reply.playerlist());
    Announce<message::SearchFriendReply>(FriendEvents::SEARCH_FRIEND, reply);
}

void FriendProxy::OnAddToBlackListReply(const message::AddToBlackListReply& reply) {
    KESTROW_PATCHABLE(FriendProxy, OnAddToBlackListReply, reply);
    Add(m_blackList, reply.has_blacklistedplayerinfo() ? &reply.blacklistedplayerinfo() : nullptr);
    Announce<message::AddToBlackListReply>(FriendEvents::ADD_TO_BLACK_LIST, reply);
    Announce(names::PersonalinfoEvent::REFRESH_UI);
    SendReddot();
}

void FriendProxy::OnLookUpPlayerInfoReply(const message::LookUpPlayerInfoReply& reply,
                                          const std::string& gsAddress) {
    KESTROW_PATCHABLE(FriendProxy, OnLookUpPlayerInfoReply, reply, gsAddress);
    m_lookupData.SetData(reply, gsAddress);
    Announce(FriendEvents::LOOK_UP_INFO_REPLY);
}

// A repeated request from the same player refills the existing entry, so the badge counts that
// player once.
void FriendProxy::OnOtherRequestAddFriend(const message::OtherRequestAddFriend& push) {
    KESTROW_PATCHABLE(FriendProxy, OnOtherRequestAddFriend, push);
    Add(m_addRequestList, push.has_friend_() ? &push.friend_() : nullptr);
    Announce<message::FriendInfo>(FriendEvents::OTHER_REQUEST_ADD_FRIEND, push.friend_());
    SendReddot();
}

void FriendProxy::OnOtherAgreeAddFriend(const message::OtherAgreeAddFriend& push) {
    KESTROW_PATCHABLE(FriendProxy, OnOtherAgreeAddFriend, push);
    Add(m_friends, push.has_newfriend() ? &push.newfriend() : nullptr);
    Announce<message::FriendInfo>(FriendEvents::OTHER_AGREE_ADD_FRIEND, push.newfriend());
}

void FriendProxy::OnFriendStateUpdate(const message::FriendStateUpdate& push) {
    KESTROW_PATCHABLE(FriendProxy, OnFriendStateUpdate, push);
    // An unknown uid is logged and Update leaves the map alone, but the event below still goes
    // out.
    if (m_friends.count(push.friend_().playeruid()) == 0) {
        engine::LogInfo(
            fmt::format("Friends: state of player {}, who is no friend", push.friend_().playeruid()));
    }
    Update(m_friends, push.friend_());
    Announce<message::FriendInfo>(FriendEvents::FRIEND_STATE_UPDATE, push.friend_());
}

// Handles the answer to DeleteFriend as well as a deletion that arrives unasked. Erasing a uid
// that is no longer there has no effect, so a repeated message does no harm.
void FriendProxy::OnDeleteFriendReply(const message::DeleteFriendReply& push) {
    KESTROW_PATCHABLE(FriendProxy, OnDeleteFriendReply, push);
    m_friends.erase(push.playeruid());
    Announce<message::DeleteFriendReply>(FriendEvents::DELETE_FRIEND, push);
}

}  // namespace kestrow::hall
