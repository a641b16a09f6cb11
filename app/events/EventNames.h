/*
 * Defines the vocabulary of event names that the game's parts use to talk over the event bus, and
 * ties each name to the C++ type of its body. The lists are macros that take a row macro X, so one
 * list can be expanded into different things. Here it becomes typed constants inside a holder
 * struct; the functions at the end offer the same rows as data: the whole vocabulary, a lookup by
 * name, and the form table that the bus checks against. A change to a row therefore reaches the
 * constants and the tables together. Everything here is constant, so no call order matters.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "framework/events/EventKinds.h"
#include "net/health/NetworkStatus.h"

// The typed bodies of layers above this one, named here so the table can hold their forms.
namespace com::vantrell::kestrow::protocol::gameserver {
// Declarations are enough here because a body type is only used as the template argument of an
// EventId. Code that builds or reads such a body still has to include the header that defines it.
// Keeping those includes out spares every user of an event name from compiling the protocol
// messages.
class PlayerLevelChestReceiveRep;
class GunPartComposeReply;
class GunPartFragmentDecomposeReply;
class DailyMissionStarRewardRep;
class LoginBonusReceiveReply;
class SevenDaysBonusReceiveReply;
class MailRewardReceiveReply;
class SeasonRankBonusReply;
class AddFriendReply;
class AddToBlackListReply;
class AgreeAllFriendAddReply;
class AgreeFriendAddReply;
class DeleteBlackListedPlayerReply;
class DeleteFriendReply;
class FriendInfo;
class SearchFriendReply;
// An enum can be declared ahead of its definition only with a fixed underlying type, and the
// definition must repeat the same one. If the protocol's enum ever changed from int, this line
// would stop compiling next to it.
enum Const_RankType : int;
}  // namespace com::vantrell::kestrow::protocol::gameserver
namespace message {
using namespace com::vantrell::kestrow::protocol::gameserver;
}  // namespace message
namespace kestrow::data {
// The row types are written relative to the enclosing namespace: data::TeamPlayerData in a list is
// looked up from kestrow::app::event::names outwards and found as kestrow::data::TeamPlayerData.
// Moving a declaration to another namespace breaks the rows that name it.
class TeamPlayerData;
struct ChatMessageData;
class GoodsDataCollection;
// The underlying type must stay equal to the one in the enum's definition. Unlike the classes
// above, this type is already complete here, so a ShopType can be passed by value with only this
// header.
enum class ShopType : std::int32_t;
}  // namespace kestrow::data
namespace kestrow::hall {
struct ShopPurchasedData;
}  // namespace kestrow::hall
namespace kestrow::data::battle {
// Rows reach this as data::battle::TSkillInfoFull. It lives in a different namespace from
// kestrow::battle, which the rows write as plain battle::, so the two prefixes can't be exchanged.
struct TSkillInfoFull;
}  // namespace kestrow::data::battle
namespace kestrow::battle {
struct THitInfo;
struct RecoveryResourcesEventInfo;
struct DestructibleItemDeadInfo;
}  // namespace kestrow::battle
namespace com::vantrell::kestrow::protocol::battle {
// The message namespace is opened a second time below to take in the battle protocol too. Rows can
// then write message:: for hall and battle messages alike, but a name declared in both protocol
// namespaces would be ambiguous when written that way.
class SCP_PlayerScoreUpdate;
}  // namespace com::vantrell::kestrow::protocol::battle
namespace message {
using namespace com::vantrell::kestrow::protocol::battle;
}  // namespace message
namespace kestrow::app::event {
// These three are declared in the namespace where the lists are expanded, so their rows name them
// without a qualifier. An expansion of the tutorial list in some other namespace would not find
// them.
struct TutorialObjectQuery;
struct TutorialJumpQuery;
struct TutorialShowParameter;
}  // namespace kestrow::app::event

// The game's event names, one holder per area, each written once: one list per holder, one row
// per name with its constant, its name, who uses it, what travels with it and, for a keyed send,
// its key; the holders' constants and the vocabulary table are both made from these lists. Code
// names an event through its constant, never by retyping the string; the payload classes of
// app/events/ derive from their area's holder so that they carry the names of their own events.
// X(holder, constant, name, EventUse, body type, what the body holds, key): the body type is
// framework::NoBody for an event without a body, framework::Body for an untyped one, else the typed
// body's type; it is the one place an event's form is written.
#define KESTROW_EVENTS_Application(X, H)                                 \
    X(H, PAUSE, "Event.System.Pause", Sent, framework::NoBody, "", "")   \
    X(H, QUIT, "Event.System.Quit", Sent, framework::NoBody, "", "")     \
    X(H, RESUME, "Event.System.Resume", Sent, framework::NoBody, "", "") \
    X(H, START, "Event.System.Start", Sent, framework::NoBody, "", "")

// Both bodies are untyped, so the compiler can't check what a receiver takes them for; the
// description text is the record of it. LOADING_PROGRESS passes a shared instance, which a handler
// should read at once rather than keep, as the same object serves other sends. A STATE_CHANGED
// handler has to cope with having no previous state the first time.
#define KESTROW_EVENTS_GameState(X, H)                                           \
    X(H, LOADING_PROGRESS, "Event.GameState.LoadingDesc", Sent, framework::Body, \
      "GameState (shared instance)", "")                                         \
    X(H, STATE_CHANGED, "Event.GameState.StateChanged", Sent, framework::Body,   \
      "the previous game state (absent on the first change)", "")

// CONNECT stands for the string "Event.Login.Login", so the constant's name can't be used to guess
// the string. Because that event comes from layouts and scripts, changing its string here would
// cut them off with no compile error to show it.
#define KESTROW_EVENTS_Login(X, H)                                            \
    X(H, CONNECT, "Event.Login.Login", Listened, framework::NoBody, "", "")   \
    X(H, SUCCEEDED, "Event.Login.Succeeded", Sent, framework::NoBody, "", "") \
    X(H, SYNC_INFO, "Event.Login.SyncInfo", Sent, framework::NoBody, "", "")

// BIND and LOGIN come from layouts or scripts with an int, while the results are sent by the
// client. The two login successes carry the same reply under different names, so a handler that
// wants every success needs both. "Event.Account.LoginSucceeded" is also the beginning of the
// same-IP name, so names must be compared whole, not by prefix.
#define KESTROW_EVENTS_Account(X, H)                                                               \
    X(H, BIND, "Event.Account.Bind", Listened, std::int32_t, "int", "")                            \
    X(H, BIND_FAILED, "Event.Account.BindFailed", Sent, framework::NoBody, "", "")                 \
    X(H, BIND_SUCCEEDED, "Event.Account.BindSucceeded", Sent, framework::NoBody, "", "")           \
    X(H, LOGIN, "Event.Account.Login", Listened, std::int32_t, "int", "")                          \
    X(H, LOGIN_SUCCEEDED, "Event.Account.LoginSucceeded", Sent, framework::Body,                   \
      "the account login reply (AccountLoginReply)", "")                                           \
    X(H, LOGIN_SUCCEEDED_SAME_IP, "Event.Account.LoginSucceededWithSameIP", Sent, framework::Body, \
      "the account login reply (AccountLoginReply)", "")                                           \
    X(H, LOGOUT, "Event.Account.Logout", Listened, framework::NoBody, "", "")

// Neither event carries anything, so a handler learns only that something changed and has to fetch
// the result or the hall data from where it is kept.
#define KESTROW_EVENTS_HallInfo(X, H)                                                   \
    X(H, BATTLE_RESULT, "Event.HallInfo.BattleResult", Sent, framework::NoBody, "", "") \
    X(H, INFO_SYNC, "Event.HallInfo.InfoSync", Sent, framework::NoBody, "", "")

// The connection status names are net's own (the layer below sends them); the rows name them.
#define KESTROW_EVENTS_Network(X, H)                                                             \
    X(H, CONNECTION_CLOSED, net::NetworkEvents::CONNECTION_CLOSED, Sent, framework::Body,        \
      "Network (new instance)", "")                                                              \
    X(H, CONNECTION_CONNECTED, net::NetworkEvents::CONNECTION_CONNECTED, Sent, framework::Body,  \
      "Network (new instance)", "")                                                              \
    X(H, CONNECTION_LOST, net::NetworkEvents::CONNECTION_LOST, Sent, framework::Body,            \
      "Network (new instance)", "")                                                              \
    X(H, MESSAGE_RECEIVED, "Event.Network.MessageReceived", Declared, framework::NoBody, "", "") \
    X(H, MESSAGE_SENT, "Event.Network.MessageSent", Declared, framework::NoBody, "", "")         \
    X(H, HEARTBEAT_TIMEOUT, net::NetworkEvents::HEARTBEAT_TIMEOUT, Sent, framework::Body,        \
      "Network (new instance)", "")

// These strings start with "Kestrow.Event." and not with the plain "Event." of most hall lists.
// EVENT_HIDE reuses the shared message box object with just its id set, so a handler may rely on
// no other field of it: the rest can be whatever an earlier EVENT_SHOW left there. EVENT_HIDE_ALL
// needs no id and so has no body.
#define KESTROW_EVENTS_MessageBoxEvent(X, H)                                                  \
    X(H, EVENT_HIDE, "Kestrow.Event.MessageBox.Hide", Sent, framework::Body,                  \
      "Event.MessageBox (shared instance; only id set)", "")                                  \
    X(H, EVENT_HIDE_ALL, "Kestrow.Event.MessageBox.HideAll", Sent, framework::NoBody, "", "") \
    X(H, EVENT_SHOW, "Kestrow.Event.MessageBox.Show", Sent, framework::Body,                  \
      "Event.MessageBox (shared instance)", "")

// With no sender and no handler, these rows only reserve their names. Putting one to use means
// changing its use column and, if something is to travel with it, its body type and description in
// the same row.
#define KESTROW_EVENTS_Error(X, H)                                                        \
    X(H, BSM_IS_WAITING, "Event.Error.BMSIsWatting", Declared, framework::NoBody, "", "") \
    X(H, PLAYER_IS_BATTLING, "Event.Error.PlayerIsBattling", Declared, framework::NoBody, "", "")

// LEVEL_UP and NEW_FUNCTION_UNLOCK both carry a 32-bit int, one a level and the other a function
// id, so the type alone won't catch a mix-up. MATCH_BEGIN and MATCH_SUCCESS are sent but
// MATCH_CANCEL is not; code that opens something on MATCH_BEGIN can't count on that name to close
// it.
#define KESTROW_EVENTS_HallPlayer(X, H)                                                                  \
    X(H, AVATAR_CHANGED, "Event.HallPlayer.AvatarChanged", Sent, framework::NoBody, "", "")              \
    X(H, CLOSE_SEASON_RANK_BONUS_EFFECT, "Event.HallPlayer.CloseSeasonRankBonusEffect", Sent,            \
      framework::NoBody, "", "")                                                                         \
    X(H, INFO_UPDATE, "Event.HallPlayer.InfoUpdate", Sent, framework::NoBody, "", "")                    \
    X(H, JOIN_BATTLE_SUCCESS, "Event.HallPlayer.JoinBattleSuccess", Listened, framework::NoBody, "", "") \
    X(H, LEVEL_UP, "Event.HallPlayer.LevelUp", Sent, std::int32_t,                                       \
      "int: the new player level (sent when the level rose)", "")                                        \
    X(H, MATCH_BEGIN, "Event.HallPlayer.MatchBegin", Sent, framework::NoBody, "", "")                    \
    X(H, MATCH_CANCEL, "Event.HallPlayer.MatchCancel", Declared, framework::NoBody, "", "")              \
    X(H, MATCH_SUCCESS, "Event.HallPlayer.MatchSuccess", Sent, framework::NoBody, "", "")                \
    X(H, NAME_CHANGED, "Event.HallPlayer.NameChanged", Declared, framework::NoBody, "", "")              \
    X(H, NEW_FUNCTION_UNLOCK, "Event.HallPlayer.NewFunctionUnlock", Sent, std::int32_t,                  \
      "int: the id of the unlocked function", "")                                                        \
    X(H, ON_RECEIVE_CHEST, "Event.HallPlayer.OnReceiveChest", Sent, message::PlayerLevelChestReceiveRep, \
      "PlayerLevelChestReceiveRep", "")                                                                  \
    X(H, OPEN_SEASON_RANK_BONUS_EFFECT, "Event.HallPlayer.OpenSeasonRankBonusEffect", Sent,              \
      framework::NoBody, "", "")                                                                         \
    X(H, RECORD_UPDATE, "Event.HallPlayer.RecordUpdate", Declared, framework::NoBody, "", "")            \
    X(H, SQUAD_CHANGED, "Event.HallPlayer.SquadChanged", Sent, framework::NoBody, "", "")

// LEVEL_UP_MAX carries a 64-bit gun id, so its handlers must take std::int64_t; a 32-bit int is a
// different body type and could cut the id short. "Event.Gun.InfoUpdate" begins
// "Event.Gun.InfoUpdateGunPart", which in turn begins "Event.Gun.InfoUpdateGunPartUpgrade": three
// separate events that only a whole-string comparison keeps apart. LEVEL_UP is raised by layouts
// or scripts and, unlike LEVEL_UP_MAX, names no gun.
#define KESTROW_EVENTS_Gun(X, H)                                                                          \
    X(H, DECOMPOSE, "Event.Gun.Decompose", Sent, framework::NoBody, "", "")                               \
    X(H, FAKE_LEVEL_UP, "Event.Gun.FakeLevelUp", Sent, framework::NoBody, "", "")                         \
    X(H, GUN_PART_COMPOSE_SUCCESS, "Event.Gun.GunPartComposeSuccess", Sent, message::GunPartComposeReply, \
      "GunPartComposeReply", "")                                                                          \
    X(H, INFO_UPDATE, "Event.Gun.InfoUpdate", Sent, framework::NoBody, "", "")                            \
    X(H, INFO_UPDATE_GUN_PART, "Event.Gun.InfoUpdateGunPart", Sent, framework::NoBody, "", "")            \
    X(H, INFO_UPDATE_GUN_PART_UPGRADE, "Event.Gun.InfoUpdateGunPartUpgrade", Sent, framework::NoBody, "", \
      "")                                                                                                 \
    X(H, LEVEL_UP, "Event.Gun.LevelUp", Listened, framework::NoBody, "", "")                              \
    X(H, LEVEL_UP_MAX, "Event.Gun.LevelUpMax", Sent, std::int64_t,                                        \
      "long: the unique id of a gun that needs a stage-up or is at its maximum level", "")                \
    X(H, OVERDUE, "Event.Gun.Overdue", Listened, framework::NoBody, "", "")                               \
    X(H, PART_FRAGMENT_DECOMPOSE, "Event.Gun.PartFragmentDecompose", Sent,                                \
      message::GunPartFragmentDecomposeReply, "GunPartFragmentDecomposeReply", "")                        \
    X(H, PART_UNINSTALL, "Event.Gun.PartUninstall", Sent, framework::NoBody, "", "")                      \
    X(H, PROMOTE, "Event.Gun.Promote", Declared, framework::NoBody, "", "")                               \
    X(H, REFRESH, "Event.Gun.Refresh", Sent, framework::NoBody, "", "")                                   \
    X(H, STAGE_UP, "Event.Gun.StageUp", Sent, framework::NoBody, "", "")                                  \
    X(H, STORAGE_CLOSE, "Event.Gun.StorageClose", Declared, framework::NoBody, "", "")

// LEVEL_UP carries the id of the profession, not its new level, whereas the LEVEL_UP of HallPlayer
// carries the level itself; both are 32-bit ints, so a handler copied from one to the other would
// compile and misread the number. PROFESSION_LEVEL_UP is a separate event without a body. The two
// accessory upgrade results are raised by layouts or scripts.
#define KESTROW_EVENTS_Profession(X, H)                                                                      \
    X(H, ACCESSORY_DECOMPOSED, "Event.Profession.AccessoryDecomposed", Sent, framework::NoBody, "", "")      \
    X(H, ACCESSORY_INFO_UPDATE, "Event.Profession.AccessoryInfoUpdate", Sent, framework::NoBody, "", "")     \
    X(H, ACCESSORY_UPGRADE_FAILED, "Event.Profession.AccessoryUpgradeFailed", Listened, framework::NoBody,   \
      "", "")                                                                                                \
    X(H, ACCESSORY_UPGRADE_SUCCESS, "Event.Profession.AccessoryUpgradeSuccess", Listened, framework::NoBody, \
      "", "")                                                                                                \
    X(H, BUILD_CHANGED, "Event.Profession.BuildChanged", Sent, framework::NoBody, "", "")                    \
    X(H, INFO_UPDATE, "Event.Profession.InfoUpdate", Sent, framework::NoBody, "", "")                        \
    X(H, LEVEL_UP, "Event.Profession.LevelUp", Sent, std::int32_t, "int: the profession id", "")             \
    X(H, PROFESSION_EXP_EXCHANGE, "Event.Profession.ProfessionExpExchange", Sent, framework::NoBody, "", "") \
    X(H, PROFESSION_LEVEL_UP, "Event.Profession.ProfessionLevelUp", Sent, framework::NoBody, "", "")         \
    X(H, SKILL_UNLOCKED, "Event.Profession.SkillUnlocked", Sent, framework::NoBody, "", "")                  \
    X(H, UNLOCKED, "Event.Profession.Unlocked", Sent, framework::NoBody, "", "")

// All four rows are reserved names: registering a handler for one brings no call from the client's
// code until something sends it.
#define KESTROW_EVENTS_Consumable(X, H)                                                               \
    X(H, ACCESSORY_EMBED, "Event.Consumable.AccessoryEmbed", Declared, framework::NoBody, "", "")     \
    X(H, ACCESSORY_EXTRACT, "Event.Consumable.AccessoryExtract", Declared, framework::NoBody, "", "") \
    X(H, DESTROY, "Event.Consumable.Destroy", Declared, framework::NoBody, "", "")                    \
    X(H, SELL, "Event.Consumable.Sell", Declared, framework::NoBody, "", "")

// GOTO_SHOP carries an enum value and PURCHASED a struct that is only declared here, so a
// PURCHASED handler must include the struct's definition while a GOTO_SHOP handler can at least
// pass the value on without it.
#define KESTROW_EVENTS_Shop(X, H)                                                                         \
    X(H, GOTO_SHOP, "Event.Shop.GotoShop", Sent, data::ShopType, "ShopType", "")                          \
    X(H, MODIFY_IS_BOTTOM_MODULE, "Event.Shop.ModifyIsBottomModule", Declared, framework::NoBody, "", "") \
    X(H, PURCHASED, "Event.Shop.Purchased", Sent, hall::ShopPurchasedData, "Shop.PurchasedData", "")      \
    X(H, REFRESHED, "Event.Shop.Refreshed", Sent, framework::NoBody, "", "")

// The bodies are text although they look like numbers: a chest of level 3 sends the string "1" and
// one of level 4 the string "2", so a handler must compare or parse strings, and reading an
// integer from the body would fail. The body is untyped, so nothing at compile time points this
// out.
#define KESTROW_EVENTS_OpenChestEvent(X, H)                                              \
    X(H, OPEN_CHEST, "Event.OpenChestEvent.OpenChest", Sent, framework::Body,            \
      "\"1\" or \"2\" (string; \"1\" for chest levels below 4)", "")                     \
    X(H, OPEN_CHEST_GOODS, "Event.OpenChestEvent.OpenChestGoods", Sent, framework::Body, \
      "a number as a string", "")                                                        \
    X(H, OPEN_CHEST_ITEM, "Event.OpenChestEvent.OpenChestItem", Declared, framework::NoBody, "", "")

// DELIVERY and REFRESH carry a mission id, but REFRESH_COUNT_UPDATE carries nothing, although its
// string begins with the whole of "Event.DailyMission.Refresh". The two reward events have
// different body types, a goods collection and a server reply, so one typed handler can't serve
// both.
#define KESTROW_EVENTS_DailyMission(X, H)                                                                \
    X(H, DELIVERY, "Event.DailyMission.Delivery", Sent, std::int32_t, "int: the mission id", "")         \
    X(H, DELIVERY_RECEIVE_REWARAD, "Event.DailyMission.DeliveryReceiveReward", Sent,                     \
      data::GoodsDataCollection, "GoodsDataCollection", "")                                              \
    X(H, INFO_UPDATE, "Event.DailyMission.InfoUpdate", Sent, framework::NoBody, "", "")                  \
    X(H, REFRESH, "Event.DailyMission.Refresh", Sent, std::int32_t, "int: the mission id", "")           \
    X(H, REFRESH_COUNT_UPDATE, "Event.DailyMission.RefreshCountUpdate", Sent, framework::NoBody, "", "") \
    X(H, STAR_COLLECTION_RECEIVE_REWARD, "Event.DailyMission.StarCollectionReceivedReward", Sent,        \
      message::DailyMissionStarRewardRep, "DailyMissionStarRewardRep", "")

// The holder is called DispatchMissionEvent but the strings say "Event.DispatchMission.", so a
// string can't be composed from the holder's name. The rows are all merely declared, which is why
// they have no body.
#define KESTROW_EVENTS_DispatchMissionEvent(X, H)                                                           \
    X(H, REFRESH_MISSION, "Event.DispatchMission.RefreshMission", Declared, framework::NoBody, "", "")      \
    X(H, REFRESH_MISSION_DETAIL, "Event.DispatchMission.RefreshMissionDetail", Declared, framework::NoBody, \
      "", "")                                                                                               \
    X(H, SET_SPEED_UP_CARD_NUM, "Event.DispatchMission.SetSpeedUpCardNum", Declared, framework::NoBody, "", \
      "")

// These strings put an underscore between words where most others don't. REFRESH_MISSION is
// "Event.TutorialMission.Refresh_Mission" here and "Event.DispatchMission.RefreshMission" in the
// list above, which shows why the string is written out in each row and not built from the
// constant.
#define KESTROW_EVENTS_TutorialMission(X, H)                                                          \
    X(H, MISSION_REWARDED, "Event.TutorialMission.Mission_Rewarded", Sent, framework::NoBody, "", "") \
    X(H, REFRESH_MISSION, "Event.TutorialMission.Refresh_Mission", Sent, framework::NoBody, "", "")

// Two parallel pairs: a bare refresh that tells views to read the list again, and a receipt that
// brings the server's reply. The replies are unrelated types, so the seven-day receipt can't go
// through a handler written for the daily one.
#define KESTROW_EVENTS_LoginBonusEvent(X, H)                                                                 \
    X(H, LOGIN_BONUS_LIST_REFRESH, "Event.LoginBonus.LoginBonusListRefresh", Sent, framework::NoBody, "",    \
      "")                                                                                                    \
    X(H, LOGIN_BONUS_RECEIVED, "Event.LoginBonus.LoginBonusReceived", Sent, message::LoginBonusReceiveReply, \
      "LoginBonusReceiveReply", "")                                                                          \
    X(H, SEVEN_DAYS_BONUS_LIST_REFRESH, "Event.LoginBonus.SevenDaysBonusListRefresh", Sent,                  \
      framework::NoBody, "", "")                                                                             \
    X(H, SEVEN_DAYS_BONUS_RECEIVED, "Event.LoginBonus.SevenDaysBonusReceived", Sent,                         \
      message::SevenDaysBonusReceiveReply, "SevenDaysBonusReceiveReply", "")

// Only REWARD_RECEIVED brings data. The others don't say which mail was deleted, read or updated,
// so a view that listens to them has to refresh from the stored mail list.
#define KESTROW_EVENTS_MailEvent(X, H)                                                        \
    X(H, MAIL_DELETE, "Event.Mail.Delete", Sent, framework::NoBody, "", "")                   \
    X(H, INFO_UPDATE, "Event.Mail.InfoUpdate", Sent, framework::NoBody, "", "")               \
    X(H, MAIL_READ, "Event.Mail.MailRead", Sent, framework::NoBody, "", "")                   \
    X(H, REWARD_RECEIVED, "Event.Mail.RewardReceived", Sent, message::MailRewardReceiveReply, \
      "MailRewardReceiveReply", "")

// RANK_REPLY and RANKING_REPLY differ by a few letters, but only the second is sent; a handler on
// the first waits in vain. RANKING_REPLY tells which kind of ranking arrived, not its entries,
// which the handler must get elsewhere. BATTLE_RECORD_REPLY exists in Battle::Info as well, with
// another string, and the two are separate events.
#define KESTROW_EVENTS_Season(X, H)                                                                 \
    X(H, BATTLE_RECORD_REPLY, "Event.Season.BattleRecordReply", Sent, framework::NoBody, "", "")    \
    X(H, BATTLE_RESULT_REWARD_REFRESH_TIME, "Event.Season.BattleResultRewardRefreshTime", Listened, \
      framework::NoBody, "", "")                                                                    \
    X(H, INFO_UPDATE, "Event.Season.InfoUpdate", Sent, framework::NoBody, "", "")                   \
    X(H, RANK_REPLY, "Event.Season.RankReply", Declared, framework::NoBody, "", "")                 \
    X(H, RANKING_REPLY, "Event.Season.RankingReply", Sent, message::Const_RankType,                 \
      "RankType: the ranking kind", "")                                                             \
    X(H, SEASON_END_REWARDS, "Event.Season.SeasonEndRewards", Declared, framework::NoBody, "", "")  \
    X(H, SEASON_RANK_BONUS_RECEIVED, "Event.Season.SeasonRankBonusReceived", Sent,                  \
      message::SeasonRankBonusReply, "SeasonRankBonusReply", "")

// RECEIVE_REWARD is a name that is never sent, so it may be compared with or stored, but a handler
// for it would not run. INFO_UPDATE is the one row here that the client sends.
#define KESTROW_EVENTS_Challenge(X, H)                                                      \
    X(H, BUY_CHALLENGE_POINT_SUCCESS, "Event.Challenge.BuyChallengePointSuccess", Declared, \
      framework::NoBody, "", "")                                                            \
    X(H, INFO_UPDATE, "Event.Challenge.InfoUpate", Sent, framework::NoBody, "", "")         \
    X(H, RECEIVE_REWARD, "Event.Challenge.ReceiveReward", NameOnly, framework::NoBody, "", "")

// The event doesn't say which activity changed, so handlers have to refresh all that they show.
#define KESTROW_EVENTS_ActivityEvent(X, H) \
    X(H, ACTIVITY_REFRESH, "Event.ActivityEvent.Activity_Refresh", Sent, framework::NoBody, "", "")

// Events about one particular player carry that player's TeamPlayerData; those that need no such
// detail are bare. Close names can differ in form: LEAVE_TEAM has no body while OTHER_LEAVE_TEAM
// names the player, and "Event.Team.RefuseInvite" is bare while
// "Event.Team.RefuseInviteBroadcast", which begins with the same text, is typed. Taking one for
// the other would therefore give a handler the wrong form as well as the wrong event.
#define KESTROW_EVENTS_Team(X, H)                                                                          \
    X(H, AGREE_INVITE, "Event.Team.AgreeInvite", Sent, framework::NoBody, "", "")                          \
    X(H, BE_INVITED, "Event.Team.BeInvited", Sent, data::TeamPlayerData, "TeamPlayerData", "")             \
    X(H, BE_KICK_OUT, "Event.Team.BeKickOut", Sent, data::TeamPlayerData, "TeamPlayerData", "")            \
    X(H, DISMISS, "Event.Team.Dismiss", Sent, framework::NoBody, "", "")                                   \
    X(H, INVITE_BROADCAST, "Event.Team.InviteBroadcast", Sent, data::TeamPlayerData, "TeamPlayerData", "") \
    X(H, LEAVE_TEAM, "Event.Team.LeaveTeam", Sent, framework::NoBody, "", "")                              \
    X(H, OTHER_JOIN_IN, "Event.Team.OtherJoinIn", Sent, data::TeamPlayerData, "TeamPlayerData", "")        \
    X(H, OTHER_LEAVE_TEAM, "Event.Team.OtherLeaveTeam", Sent, data::TeamPlayerData, "TeamPlayerData", "")  \
    X(H, OTHER_READY, "Event.Team.OtherReady", Sent, data::TeamPlayerData, "TeamPlayerData", "")           \
    X(H, PLAYER_INFO_UPDATE, "Event.Team.PlayerInfoUpdate", Sent, data::TeamPlayerData, "TeamPlayerData",  \
      "")                                                                                                  \
    X(H, READY_REPLY, "Event.Team.ReadyReply", Sent, framework::NoBody, "", "")                            \
    X(H, REFUSE_INVITE, "Event.Team.RefuseInvite", Sent, framework::NoBody, "", "")                        \
    X(H, REFUSE_INVITE_BROADCAST, "Event.Team.RefuseInviteBroadcast", Sent, data::TeamPlayerData,          \
      "TeamPlayerData", "")                                                                                \
    X(H, RESET, "Event.Team.Reset", Sent, framework::NoBody, "", "")                                       \
    X(H, TRANSFER_ORGANIZER, "Event.Team.TransferOrganizer", Sent, data::TeamPlayerData, "TeamPlayerData", "")

// Most answers to the player's own requests bring their own reply type, while news about another
// player, such as OTHER_REQUEST_ADD_FRIEND, brings a FriendInfo. The two refusals are the
// exception: they have no body, so a view can't tell from the event who was refused and must
// reread the request list. A new reply type must also be declared at the top of the header before
// a row can name it.
#define KESTROW_EVENTS_FriendEvent(X, H)                                                                     \
    X(H, ADD_FRIEND_IN_BLACKLIST_REQUEST, "Event.FriendEvent.AddFriendInBlacklistRequest", Declared,         \
      framework::NoBody, "", "")                                                                             \
    X(H, ADD_FRIEND_REQUEST, "Event.FriendEvent.AddFriendRequest", Sent, message::AddFriendReply,            \
      "AddFriendReply", "")                                                                                  \
    X(H, ADD_TO_BLACK_LIST, "Event.FriendEvent.AddToBlackList", Sent, message::AddToBlackListReply,          \
      "AddToBlackListReply", "")                                                                             \
    X(H, AGREE_ALL_FRIEND_ADD, "Event.FriendEvent.AgreeAllFriendAdd", Sent, message::AgreeAllFriendAddReply, \
      "AgreeAllFriendAddReply", "")                                                                          \
    X(H, AGREE_FRIEND_ADD, "Event.FriendEvent.AgreeFriendAdd", Sent, message::AgreeFriendAddReply,           \
      "AgreeFriendAddReply", "")                                                                             \
    X(H, DELETE_BLACK_LISTED_PLAYER, "Event.FriendEvent.DeleteBlackListedPlayer", Sent,                      \
      message::DeleteBlackListedPlayerReply, "DeleteBlackListedPlayerReply", "")                             \
    X(H, DELETE_FRIEND, "Event.FriendEvent.DeleteFriend", Sent, message::DeleteFriendReply,                  \
      "DeleteFriendReply", "")                                                                               \
    X(H, FRIEND_STATE_UPDATE, "Event.FriendEvent.FriendStateUpdate", Sent, message::FriendInfo,              \
      "FriendInfo", "")                                                                                      \
    X(H, FRIEND_SYSTEM_REQUEST, "Event.FriendEvent.FriendSystemRequest", Sent, framework::NoBody, "", "")    \
    X(H, LOOK_UP_INFO_REPLY, "Event.FriendEvent.LookUpInfoReply", Sent, framework::NoBody, "", "")           \
    X(H, OTHER_AGREE_ADD_FRIEND, "Event.FriendEvent.OtherAgreeAddFriend", Sent, message::FriendInfo,         \
      "FriendInfo", "")                                                                                      \
    X(H, OTHER_REQUEST_ADD_FRIEND, "Event.FriendEvent.OtherRequestAddFriend", Sent, message::FriendInfo,     \
      "FriendInfo", "")                                                                                      \
    X(H, REFUSE_ALL_FRIEND_ADD, "Event.FriendEvent.RefuseAllFriendAdd", Sent, framework::NoBody, "", "")     \
    X(H, REFUSE_FRIEND_ADD, "Event.FriendEvent.RefuseFriendAdd", Sent, framework::NoBody, "", "")            \
    X(H, RESET_STATE, "Event.FriendEvent.ResetState", Declared, framework::NoBody, "", "")                   \
    X(H, SEARCH_FRIEND, "Event.FriendEvent.SearchFriend", Sent, message::SearchFriendReply,                  \
      "SearchFriendReply", "")

// Both rows carry the same type, so only the event's name separates a private message from a world
// one. A handler shared by both needs another way to know which it was called for.
#define KESTROW_EVENTS_Chat(X, H)                                                          \
    X(H, NEW_PRIVATE_MESSAGE, "Event.Chat.NewPrivateMessage", Sent, data::ChatMessageData, \
      "ChatMessageData", "")                                                               \
    X(H, NEW_WORLD_MESSAGE, "Event.Chat.NewWorldMessage", Sent, data::ChatMessageData, "ChatMessageData", "")

// A bare request to redraw; the handler has to read the current values itself.
#define KESTROW_EVENTS_PersonalinfoEvent(X, H) \
    X(H, REFRESH_UI, "Event.PersonalinfoEvent.RefreshUI", Sent, framework::NoBody, "", "")

// The id travels as a typed std::string, so sender and receivers must both use std::string. A
// string literal or a string_view is another type and would need converting before the send.
#define KESTROW_EVENTS_Setting(X, H)                                      \
    X(H, CUSTOM_UI_SAVE, "Event.Setting.CustomUISave", Sent, std::string, \
      "string: the id of the saved HUD layout", "")

// Only STANDALONE_WEAPON_CHANGED is sent. The avatar counterparts look like its equals but have no
// sender, so a view that waits for STANDALONE_AVATAR_CHANGED would never be refreshed by it.
#define KESTROW_EVENTS_AvatarExhibition(X, H)                                                    \
    X(H, AVATAR_WITH_WEAPON_CHANGED, "Event.AvatarExhibition.AvatarWithWeaponChanged", Declared, \
      framework::NoBody, "", "")                                                                 \
    X(H, RENDER_CAMERA_TO_TARGET, "Event.AvatarExhibition.RenderCameraToTarget", Declared,       \
      framework::NoBody, "", "")                                                                 \
    X(H, STANDALONE_AVATAR_CHANGED, "Event.AvatarExhibition.StandAloneAvatarChanged", Declared,  \
      framework::NoBody, "", "")                                                                 \
    X(H, STANDALONE_WEAPON_CHANGED, "Event.AvatarExhibition.StandAloneWeaponChanged", Sent,      \
      framework::NoBody, "", "")

// All five carry the same kind of object, so the name alone tells a handler what to do with it:
// the same Reddot arriving under SET and under REMOVE means opposite things. "Event.Reddot.Set" is
// also the beginning of "Event.Reddot.SetCount", one more reason to compare names whole. The body
// is untyped, so the receiver has to know to read a Reddot.
#define KESTROW_EVENTS_Reddot(X, H)                                               \
    X(H, ADD, "Event.Reddot.Add", Sent, framework::Body, "Reddot", "")            \
    X(H, _REGISTER, "Event.Reddot.Register", Sent, framework::Body, "Reddot", "") \
    X(H, REMOVE, "Event.Reddot.Remove", Sent, framework::Body, "Reddot", "")      \
    X(H, SET, "Event.Reddot.Set", Sent, framework::Body, "Reddot", "")            \
    X(H, _SET_COUNT, "Event.Reddot.SetCount", Sent, framework::Body, "Reddot", "")

// The strings start with "Network.Event.Gameplay." and only three of them continue with "Login.",
// so no common rule derives them from the holder. CONNECT and SUCCEEDED also exist in the hall's
// Login holder under other strings; the nested name Battle::Login keeps them apart. RECONNECT is
// raised by layouts or scripts as a request, unlike the RECONNECT of Battle::Info, which the
// client sends.
#define KESTROW_EVENTS_Battle_Login(X, H)                                                                 \
    X(H, CANCEL_RECONNECT, "Network.Event.Gameplay.CancelReConnect", Declared, framework::NoBody, "", "") \
    X(H, CONNECT, "Network.Event.Gameplay.Connect", Sent, framework::NoBody, "", "")                      \
    X(H, ENTER_GAMEPLAY, "Network.Event.Gameplay.Login.EnterGameplay", Sent, bool,                        \
      "bool: whether the battle has begun", "")                                                           \
    X(H, LOADED, "Network.Event.Gameplay.Login.Loaded", Sent, framework::NoBody, "", "")                  \
    X(H, SUCCEEDED, "Network.Event.Gameplay.Login.Succeeded", Sent, framework::NoBody, "", "")            \
    X(H, RECONNECT, "Network.Event.Gameplay.ReConnect", Listened, framework::NoBody, "", "")

// The random seed is a 64-bit integer inside an untyped body, so a receiver must take it out as 64
// bits; the compiler can't see a mismatch, and a truncated seed would give other random numbers.
// INIT and INIT_RANDOM_SEED are separate events although one string begins with the other. INIT
// carries a bool with the same meaning as the one in Battle::Login::ENTER_GAMEPLAY.
#define KESTROW_EVENTS_Battle_Info(X, H)                                                                    \
    X(H, BATTLE_RECORD_REPLY, "Kestrow.Event.Battle.Info.BattleRecordReply", Sent, framework::NoBody, "",   \
      "")                                                                                                   \
    X(H, ENDED, "Kestrow.Event.Battle.Info.Ended", Sent, framework::NoBody, "", "")                         \
    X(H, INIT, "Kestrow.Event.Battle.Info.Init", Sent, bool, "bool: whether the battle has begun", "")      \
    X(H, INIT_RANDOM_SEED, "Kestrow.Event.Battle.Info.InitRandomSeed", Sent, framework::Body,               \
      "the battle random seed, a 64-bit integer", "")                                                       \
    X(H, UPDATE_OCCUPATION_STATUS, "Kestrow.Event.Battle.Info.OnStatusUpdate", Declared, framework::NoBody, \
      "", "")                                                                                               \
    X(H, RECONNECT, "Kestrow.Event.Battle.Info.Reconnect", Sent, framework::NoBody, "", "")                 \
    X(H, UPDATE, "Kestrow.Event.Battle.Info.Update", Declared, framework::NoBody, "", "")

// NAME is the stem of the other strings, but "Kestrow.Event.Battle.Player" also begins every
// "Kestrow.Event.Battle.PlayerInternal" name, so a prefix test with it matches both families.
// STATUS_UPDATE is sent without a key: every handler hears it for every player and has to compare
// the entity id in the body itself. FRAME_UPDATE needs 64 bits for its frame id.
#define KESTROW_EVENTS_Battle_Player(X, H)                                              \
    X(H, NAME, "Kestrow.Event.Battle.Player", Declared, framework::NoBody, "", "")      \
    X(H, FRAME_UPDATE, "Kestrow.Event.Battle.Player.FrameUpdate", Sent, std::int64_t,   \
      "long: the main player's last client frame id, on joining", "")                   \
    X(H, JOIN, "Kestrow.Event.Battle.Player.Join", Sent, framework::Body,               \
      "the join message of another player (SCP_PlayerJoinOther)", "")                   \
    X(H, STATUS_UPDATE, "Kestrow.Event.Battle.Player.StatusUpdate", Sent, std::int32_t, \
      "int: the player entity's id", "")                                                \
    X(H, UPDATE_PHYSICS, "Kestrow.Event.Battle.Player.UpdatePhysics", Sent, framework::NoBody, "", "")

// These are mostly addressed to one player: when player 42 dies, DEAD goes to the key 1, 42, so a
// handler registered under that key isn't called for player 43. A handler registered by name alone
// hears both. BORN_PROTECT_STOP has no body, so the key is all that identifies its player.
// RPG_FIRESYNC uses the rocket owner's id and carries the fire message, not a PlayerInternal.
// MAIN_PLAYER_MULTI_KILL has no key because it concerns the main player alone.
#define KESTROW_EVENTS_Battle_PlayerInternal(X, H)                                                           \
    X(H, MAIN_PLAYER_MULTI_KILL, "Kestrow.Event.Battle.MainPlayer.MultiKill", Sent, framework::Body,         \
      "the multi-kill count, a 32-bit integer", "")                                                          \
    X(H, NAME, "Kestrow.Event.Battle.PlayerInternal", NameOnly, framework::NoBody, "", "")                   \
    X(H, ADD_SCORE, "Kestrow.Event.Battle.PlayerInternal.AddScore", Keyed, framework::Body,                  \
      "PlayerInternal", "1, player id")                                                                      \
    X(H, BORN_PROTECT_STOP, "Kestrow.Event.Battle.PlayerInternal.BornProtectStop", Keyed, framework::NoBody, \
      "", "1, player id")                                                                                    \
    X(H, DEAD, "Kestrow.Event.Battle.PlayerInternal.Dead", Keyed, framework::Body, "PlayerInternal",         \
      "1, player id")                                                                                        \
    X(H, HURT, "Kestrow.Event.Battle.PlayerInternal.Hurt", Keyed, framework::Body, "PlayerInternal",         \
      "1, player id")                                                                                        \
    X(H, MOVE_SYNC, "Kestrow.Event.Battle.PlayerInternal.MoveSync", Keyed, framework::Body,                  \
      "PlayerInternal", "1, player id")                                                                      \
    X(H, REVIVE, "Kestrow.Event.Battle.PlayerInternal.Revive", Keyed, framework::Body, "PlayerInternal",     \
      "1, player id")                                                                                        \
    X(H, RPG_FIRESYNC, "Kestrow.Event.Battle.PlayerInternal.RpgFireSync", Keyed, framework::Body,            \
      "the rocket fire message (SCP_RpgFire)", "1, owner player id")                                         \
    X(H, STATUS_UPDATE, "Kestrow.Event.Battle.PlayerInternal.StatusUpdate", Keyed, framework::Body,          \
      "PlayerInternal", "1, player id")                                                                      \
    X(H, UPDATE_GUN, "Kestrow.Event.Battle.PlayerInternal.UpdateGun", Keyed, framework::Body,                \
      "PlayerInternal", "1, player id")

// Macro names know no namespaces, so the battle lists carry Battle_ in theirs; without it this
// list would redefine the hall's Team list.
#define KESTROW_EVENTS_Battle_Team(X, H) \
    X(H, KILL, "Kestrow.Event.Battle.Team.Kill", Declared, framework::NoBody, "", "")

// The first number of the key is the entity type, since ids are told apart per type. Order counts:
// type 2 with id 7 and type 7 with id 2 are different keys, and a handler registered with the
// numbers swapped would listen to another object.
#define KESTROW_EVENTS_Battle_HPChanged(X, H) \
    X(H, CURRENT, "Event.Battle.HPChanged", Keyed, framework::Body, "HPChanged", "entity type, entity id")

// HURT is addressed to one item by type and id, while RIOT_HURT goes to everyone and names no
// item. Their bodies differ as well: an Item object for the first and a bare float, wrapped in an
// untyped body, for the second.
#define KESTROW_EVENTS_Battle_Item(X, H)                                                                \
    X(H, HURT, "Event.Battle.Item.Hurt", Keyed, framework::Body, "Item (damage)", "item type, item id") \
    X(H, RIOT_HURT, "Event.Battle.Item.Riot.Hurt", Sent, framework::Body, "the damage, a float", "")

// The second string is the description of the body, not another event name, even though it reads
// the same as the name. Only the first one is sent and looked up.
#define KESTROW_EVENTS_Battle_HitInfo(X, H)                                                           \
    X(H, HIT, "Kestrow.Event.Battle.HitInfo", Keyed, framework::Body, "Kestrow.Event.Battle.HitInfo", \
      "hit type, hit id")

// Keyed by the kind of thing that fires and its id, so a shot reaches the handlers of the one
// shooter. The same key form is used by the two lists that follow, but the event names differ, so
// a handler under one of them hears none of the others.
#define KESTROW_EVENTS_Battle_FireSync(X, H) \
    X(H, FIRE, "Event.Battle.Sync.Fire", Keyed, framework::Body, "FireSync", "hit type, id")

// "Event.Battle.Sync.FireSummoned" begins with the string of the plain fire event, yet its body is
// a FireSummonedSync. Matching by prefix would hand a handler an object of the wrong kind, and the
// untyped body would not stop it at compile time.
#define KESTROW_EVENTS_Battle_FireSummonedSync(X, H)                                                 \
    X(H, FireSummoned, "Event.Battle.Sync.FireSummoned", Keyed, framework::Body, "FireSummonedSync", \
      "hit type, id")

// Takes the same two key numbers as the fire events but a body of its own kind, so its handlers
// can't be shared with theirs without checking the name first.
#define KESTROW_EVENTS_Battle_SpoutFlamesSync(X, H)                                               \
    X(H, SpoutFlames, "Event.Battle.Sync.SpoutFlames", Keyed, framework::Body, "SpoutFlamesSync", \
      "hit type, id")

// Two families share this holder, "Event.BattleTutorial." and "Event.Tutorial.", and the last
// string, "Event.Tutorial_StorageViewContentPart", fits neither prefix because an underscore
// stands where the dot would be. The type column decides what is sent: GET_GO_IN_MODULE carries a
// TutorialObjectQuery, whatever its description calls it. Text keys travel in untyped bodies,
// whereas SHOW_REWARD and STORAGE_VIEW_CONTENT_PART use a typed std::string, so the two kinds of
// text need different handlers. Many rows are Listened: their senders are layouts and scripts,
// which a change of string or type here won't make fail to compile.
#define KESTROW_EVENTS_BattleTutorialEvent(X, H)                                                             \
    X(H, AUTO_SWITCH_WEAPON, "Event.BattleTutorial.AutoSwitchWeapon", Listened, framework::NoBody, "", "")   \
    X(H, FORBID_OPERATION, "Event.BattleTutorial.Forbid_Operation", Sent, bool,                              \
      "bool: the operation's forbid flag", "")                                                               \
    X(H, HIDE, "Event.BattleTutorial.Hide", Declared, framework::NoBody, "", "")                             \
    X(H, HIDE_ARROW, "Event.BattleTutorial.HideArrow", Sent, framework::NoBody, "", "")                      \
    X(H, HIDE_DRAG_GUIDE, "Event.BattleTutorial.HideDragGuide", Sent, framework::NoBody, "", "")             \
    X(H, HIDE_GAME_PLAY_BUTTON_ALL, "Event.BattleTutorial.HideGamePlayButtonAll", Listened,                  \
      framework::NoBody, "", "")                                                                             \
    X(H, OPERATION, "Event.BattleTutorial.Operation", Declared, framework::NoBody, "", "")                   \
    X(H, PLAYER_DEAD, "Event.BattleTutorial.PlayerDead", Sent, framework::NoBody, "", "")                    \
    X(H, REMOVE_ARROW_FORBID, "Event.BattleTutorial.RemoveArrowForbid", Listened, framework::NoBody, "", "") \
    X(H, SET_ARROW, "Event.BattleTutorial.SetArrow", Listened, framework::Body, "ArrowParameter", "")        \
    X(H, SET_SWITCH_ENABLE, "Event.BattleTutorial.SetSwitchEnable", Declared, framework::NoBody, "", "")     \
    X(H, SHOW, "Event.BattleTutorial.Show", Declared, framework::NoBody, "", "")                             \
    X(H, SHOW_ARROW, "Event.BattleTutorial.ShowArrow", Declared, framework::NoBody, "", "")                  \
    X(H, SHOW_DRAG_GUIDE, "Event.BattleTutorial.ShowDragGuide", Sent, engine::Vector3,                       \
      "3D vector (three floats)", "")                                                                        \
    X(H, SHOW_FULL_SCREEN_BOTTOM_TIP, "Event.BattleTutorial.ShowFullScreenBottomTip", Listened,              \
      framework::Body, "a text key", "")                                                                     \
    X(H, SHOW_FULL_SCREEN_TIP, "Event.BattleTutorial.ShowFullScreenTip", Listened, framework::Body,          \
      "a text key", "")                                                                                      \
    X(H, SHOW_JOYSTICK_EFFECT, "Event.BattleTutorial.ShowJoystick", Listened, framework::NoBody, "", "")     \
    X(H, SHOW_TOP_TIP, "Event.BattleTutorial.ShowTopTip", Sent, framework::Body, "a text key (string)", "")  \
    X(H, BATTLE_MODE_CHANGE, "Event.Tutorial.Battle_Mode_Change", Sent, framework::NoBody, "", "")           \
    X(H, BLOCK_RECT, "Event.Tutorial.Block_Rect", Declared, framework::NoBody, "", "")                       \
    X(H, CAN_QUICK_AIM, "Event.Tutorial.Can_Quick_Aim", Listened, bool, "bool", "")                          \
    X(H, DOUBLE_CLICK_AIM, "Event.Tutorial.Double_Click_Aim", Sent, std::int32_t, "int: always 0", "")       \
    X(H, FINISH_LOGIN, "Event.Tutorial.FinishLogin", Sent, framework::NoBody, "", "")                        \
    X(H, GET_GO_IN_MODULE, "Event.Tutorial.Get_GO_In_Module", Sent, TutorialObjectQuery,                     \
      "ChangeObjectActiveOperation", "")                                                                     \
    X(H, GO_TO_STEP, "Event.Tutorial.Go_To_Step", Sent, framework::NoBody, "", "")                           \
    X(H, GUN_LEVEL_EQUIP, "Event.Tutorial.Gun_Level_Equip", Sent, framework::NoBody, "", "")                 \
    X(H, ISMODULEREADY, "Event.Tutorial.IsModuleReady", Declared, framework::NoBody, "", "")                 \
    X(H, JUMP_STEP, "Event.Tutorial.Jump_Step", Sent, TutorialJumpQuery, "JumpToStepOperation", "")          \
    X(H, MODULEREADY, "Event.Tutorial.ModuleReady", Declared, framework::NoBody, "", "")                     \
    X(H, NOVICE_CHOICE, "Event.Tutorial.Novice_Choice", Sent, std::int32_t,                                  \
      "int: the novice state reported by the server", "")                                                    \
    X(H, OCCUPY_ZONE, "Event.Tutorial.Occupy_Zone", Declared, framework::NoBody, "", "")                     \
    X(H, RECEIVE_MESSAGE, "Event.Tutorial.Receive_Message", Sent, std::int32_t,                              \
      "int: a message number (7906 from the login bonus proxy)", "")                                         \
    X(H, SEND_MESSAGE, "Event.Tutorial.Send_Message", Listened, std::int32_t, "int", "")                     \
    X(H, SERVICE_KEYSTEP_REPLY, "Event.Tutorial.ServiceKeyStepReply", Sent, framework::NoBody, "", "")       \
    X(H, SHOW_REWARD, "Event.Tutorial.ShowReward", Listened, std::string, "string", "")                      \
    X(H, SHOWTIP, "Event.Tutorial.ShowTip", Declared, framework::NoBody, "", "")                             \
    X(H, UPDATE_MODULE_GO, "Event.Tutorial.Update_Module_GO", Sent, TutorialShowParameter,                   \
      "TutorialShowParameter", "")                                                                           \
    X(H, STORAGE_VIEW_CONTENT_PART, "Event.Tutorial_StorageViewContentPart", Sent, std::string,              \
      "string: the name of the storage view's content type", "")

// The battle's own event names, used by the battle code as event keys (the four visibility names end
// in one blank: senders and receivers use them so).
#define KESTROW_EVENTS_Battle_Message(X, H)                                                                  \
    X(H, holdSkill, "playerHoldItem", Sent, framework::NoBody, "", "")                                       \
    X(H, cancleHoldItem, "cancleHoldItem", Sent, framework::NoBody, "", "")                                  \
    X(H, mainPlayerFireOneBullet, "mainPlayerFireOneBullet", Sent, battle::THitInfo,                         \
      "THitInfo: the shot's hit record", "")                                                                 \
    X(H, playerFireOnce, "PlayerFireOnce", Sent, framework::NoBody, "", "")                                  \
    X(H, playerHitSucessFireOnce, "playerHitSucessFireOnce", Declared, framework::NoBody, "", "")            \
    X(H, playerJoin, "playerJoin", Sent, framework::Body, "the joined player", "")                           \
    X(H, playerRebornNow, "playerReviveNow", Sent, framework::NoBody, "", "")                                \
    X(H, playerRebornNowRefused, "playerReviveNowRefused", Sent, framework::NoBody, "", "")                  \
    X(H, playerExit, "playerExit", Sent, framework::Body, "", "")                                            \
    X(H, switchWeaponFinished, "switchWeaponFinished", Sent, framework::NoBody, "", "")                      \
    X(H, playerInstantiate, "playerInstantiate", Sent, framework::Body, "the made player", "")               \
    X(H, playerRecure, "playerRecure", Declared, framework::NoBody, "", "")                                  \
    X(H, gunChangeToGun, "gunChangeToGun", Sent, framework::NoBody, "", "")                                  \
    X(H, usedGunDelete, "usedGunDelete", Sent, framework::Body, "", "")                                      \
    X(H, sightModeChanged, "sightModeChanged", Sent, framework::Body, "", "")                                \
    X(H, reloadCompleteOnce, "reloadCompleteOnce", Declared, framework::NoBody, "", "")                      \
    X(H, reloadMagazineOut, "OnReloadMagazineOut", Declared, framework::NoBody, "", "")                      \
    X(H, reloadMagazineIn, "ReloadMagazineIn", Declared, framework::NoBody, "", "")                          \
    X(H, reloadChambering, "OnReloadChambering", Declared, framework::NoBody, "", "")                        \
    X(H, leftStep, "OnLeftStep", Declared, framework::NoBody, "", "")                                        \
    X(H, rightStep, "OnRightStep", Declared, framework::NoBody, "", "")                                      \
    X(H, eatItemSucceed, "eatItemSucceed", Sent, framework::Body, "", "")                                    \
    X(H, superDropCountDown, "superDropCountDown", Declared, framework::NoBody, "", "")                      \
    X(H, playerJumpDown, "playerJumpDown", Declared, framework::NoBody, "", "")                              \
    X(H, actionStateChange, "actionStateChange", Declared, framework::NoBody, "", "")                        \
    X(H, moneyChange, "moneyChange", Declared, framework::NoBody, "", "")                                    \
    X(H, technologyValueChange, "technologyValueChange", Declared, framework::NoBody, "", "")                \
    X(H, technologyLevelChange, "technologyTierChange", Declared, framework::NoBody, "", "")                 \
    X(H, addBuff, "updateBuff", Declared, framework::NoBody, "", "")                                         \
    X(H, removeBuff, "removeBuff", Declared, framework::NoBody, "", "")                                      \
    X(H, useSkill, "useSkill", Declared, framework::NoBody, "", "")                                          \
    X(H, useActiveSkillFailed, "useActiveSkillFailed", Sent, framework::NoBody, "", "")                      \
    X(H, playerCastSkillError, "playerCastSkillDistanceError", Sent, framework::NoBody, "", "")              \
    X(H, enterHoldConsumable, "holdConsumable", Declared, framework::NoBody, "", "")                         \
    X(H, refreshBuff, "refreshBuff", Sent, data::battle::TSkillInfoFull, "TSkillInfoFull: the buff", "")     \
    X(H, grenadeExplode, "grenadeExplode", Declared, framework::NoBody, "", "")                              \
    X(H, summonedExplode, "summonedExplode", Sent, framework::Body, "", "")                                  \
    X(H, summonedDead, "summonedDead", Sent, framework::Body, "", "")                                        \
    X(H, consumableItemUsed, "grenadeThrowReply", Sent, framework::Body, "", "")                             \
    X(H, skillCancle, "grenadeCancel", Declared, framework::NoBody, "", "")                                  \
    X(H, mineInstall, "Install", Declared, framework::NoBody, "", "")                                        \
    X(H, mineExplode, "mineExplode", Declared, framework::NoBody, "", "")                                    \
    X(H, OnGrenadeThrowOut, "OnGrenadeThrowOut", Sent, framework::NoBody, "", "")                            \
    X(H, OnLandMineThrowOut, "OnToggleLandMineReply", Sent, framework::NoBody, "", "")                       \
    X(H, pressC4ControlComplete, "pressC4ControlComplete", Sent, framework::NoBody, "", "")                  \
    X(H, changeGameplayButtonPositon, "changeGameplayButtonPositon", Declared, framework::NoBody, "", "")    \
    X(H, hideCustomButtonSettingCtrl, "hideCustomButtonSettingCtrl", Declared, framework::NoBody, "", "")    \
    X(H, hideBattleSettingCtrl, "hideBattleSettingCtrl", Declared, framework::NoBody, "", "")                \
    X(H, matchKnapsackUpdateReply, "matchKnapsackUpdateReply", Declared, framework::NoBody, "", "")          \
    X(H, legionSearchReply, "legionSearchReply", Declared, framework::NoBody, "", "")                        \
    X(H, legionBadgeSelected, "legionBadgeSelected", Declared, framework::NoBody, "", "")                    \
    X(H, legionRequestMembersDataReply, "legionRequestMembersDataReply", Declared, framework::NoBody, "",    \
      "")                                                                                                    \
    X(H, legionInfoUpdate, "legionInfoUpdate", Declared, framework::NoBody, "", "")                          \
    X(H, legionNewMessage, "legionNewMessage", Declared, framework::NoBody, "", "")                          \
    X(H, legionHandleApplyReply, "legionHandleApplyReply", Declared, framework::NoBody, "", "")              \
    X(H, shieldInit, "shieldInit", Declared, framework::NoBody, "", "")                                      \
    X(H, shieldBroken, "shieldBroken", Declared, framework::NoBody, "", "")                                  \
    X(H, mainPlayerTurnOnTacticalVisor, "turnOnTacticalVisor", Sent, framework::NoBody, "", "")              \
    X(H, mainPlayerTurnOffTacticalVisor, "turnOffTacticalVisor", Sent, framework::NoBody, "", "")            \
    X(H, mainPlayerTurnOffAdrenaline, "mainPlayerTurnOffAdrenaline", Sent, framework::NoBody, "", "")        \
    X(H, mainPlayerTurnOnAdrenaline, "mainPlayerTurnOnAdrenaline", Sent, framework::NoBody, "", "")          \
    X(H, mainPlayerUseSkillSucess, "mainPlayerUseSkillSucess", Sent, std::int32_t, "int: the skill id", "")  \
    X(H, mainPlayerUseSkillFailed, "mainPlayerUseSkillFailed", Sent, std::int32_t, "int: the skill id", "")  \
    X(H, deadReplayEnd, "deadReplayEnd", Sent, framework::NoBody, "", "")                                    \
    X(H, recoveryResourceBegin, "recoveryResourceBegin", Sent, float, "float: the hand-in time", "")         \
    X(H, recoveryResourceEnd, "recoveryResourceEnd", Sent, battle::RecoveryResourcesEventInfo,               \
      "RecoveryResourcesEventInfo", "")                                                                      \
    X(H, resourceModeStateChanged, "resourceModeStateChanged", Sent, std::int32_t, "int: the mode state",    \
      "")                                                                                                    \
    X(H, anyRecoveryResourceSuccess, "anyRecoveryResourceSuccess", Sent, battle::RecoveryResourcesEventInfo, \
      "RecoveryResourcesEventInfo", "")                                                                      \
    X(H, onChangeHero, "OnChangeHero", Declared, framework::NoBody, "", "")                                  \
    X(H, chatSystem, "ChatSystem", Declared, framework::NoBody, "", "")                                      \
    X(H, mainPlayerScore, "mainPlayerScore", Sent, message::SCP_PlayerScoreUpdate, "SCP_PlayerScoreUpdate",  \
      "")                                                                                                    \
    X(H, enterRushState, "enterRushState", Sent, framework::NoBody, "", "")                                  \
    X(H, existRushState, "existRushState", Sent, framework::NoBody, "", "")                                  \
    X(H, landmindBePerceptional, "landmindBePerceptional", Declared, framework::NoBody, "", "")              \
    X(H, mainPlayerResetGunData, "resetGunData", Declared, framework::NoBody, "", "")                        \
    X(H, becomeInvisible, "becomeInvisible ", Sent, framework::Body, "", "")                                 \
    X(H, becomeVisible, "becomeVisible ", Sent, framework::Body, "", "")                                     \
    X(H, becomeRebel, "becomeRebel ", Sent, framework::Body, "", "")                                         \
    X(H, cancleRebel, "cancleRebel ", Sent, framework::Body, "", "")                                         \
    X(H, backClicked, "backClicked", Declared, framework::NoBody, "", "")                                    \
    X(H, showLocationLockEffect, "showLocationLockEffect", Sent, framework::Body, "", "")                    \
    X(H, hideLocationLockEffect, "hideLocationLockEffect", Sent, framework::Body, "", "")                    \
    X(H, showBattleEndTips, "showBattleEndTips", Sent, std::int32_t, "int: the tip", "")                     \
    X(H, startAssault, "startAssault", Sent, framework::NoBody, "", "")                                      \
    X(H, endAssault, "endAssault", Sent, framework::NoBody, "", "")                                          \
    X(H, ShowIllusion, "ShowIllusion", Sent, framework::Body, "", "")                                        \
    X(H, HideIllusion, "HideIllusion", Sent, framework::Body, "", "")                                        \
    X(H, destructibleItemDead, "destructibleItemDead", Sent, battle::DestructibleItemDeadInfo,               \
      "DestructibleItemDeadInfo", "")

// The framework's own events (module views, the navigation stack), named in framework/.
#define KESTROW_EVENTS_Framework(X, H)                                                                       \
    X(H, MODULE_OPEN, "Vantrell.Base.Event.Module.Open", Sent, std::string, "string: the module id", "")     \
    X(H, MODULE_CLOSE, "Vantrell.Base.Event.Module.Close", Sent, std::string, "string: the module id", "")   \
    X(H, UI_STACK_PUSH, "Vantrell.Event.UIStack.Push", Sent, framework::Body, "StackEvent (shared pointer)", \
      "")                                                                                                    \
    X(H, UI_STACK_POP, "Vantrell.Event.UIStack.Pop", Sent, framework::OrNoBody<framework::Body>,             \
      "StackEvent (shared pointer), or none to pop the top", "")                                             \
    X(H, UI_STACK_OPEN, "Vantrell.Event.UIStack.Open", Sent, framework::Body, "StackEvent (shared pointer)", \
      "")                                                                                                    \
    X(H, UI_STACK_CLOSE, "Vantrell.Event.UIStack.Close", Sent, framework::Body,                              \
      "StackEvent (shared pointer)", "")                                                                     \
    X(H, UI_STACK_SHOW_WITHOUT_STACK, "Vantrell.Event.UIStack.ShowWithoutStack", Sent, framework::Body,      \
      "StackEvent (shared pointer)", "")

// Turns one row into one constant whose type carries the event's body type, so changing a row's
// type changes the type of the constant wherever it is used. Static constexpr members are
// implicitly inline, so many source files can include the header and share one definition. The
// use, description and key are dropped here and matter only to the tables. Any other row macro
// must take the same seven arguments and supply its own separator, as the lists put nothing
// between rows. A body type may not contain a bare comma, since the preprocessor would split it
// into two arguments.
#define KESTROW_EVENT_CONSTANT(holder, constant, name, use, type, what, key) \
    static constexpr framework::EventId<type> constant{name};

namespace kestrow::app::event {

// How the tutorial classifies a name one of its steps waits for.
enum class EventNameType { NormalEvent = 0, SpecialEventFalse = 1, SpecialEventTrue = 2 };

namespace names {

// A holder has static members only, so a payload class that derives from it gains the names
// without gaining data. The underscore fills the holder argument, which the constant macro
// ignores. Within one holder each constant's name must be unique, or the struct declares the same
// member twice.
struct Application {
    // The list is handed the name of the row macro, not a call to it; the list then calls it once
    // per row. Each call ends in its own semicolon, so none follows here.
    KESTROW_EVENTS_Application(KESTROW_EVENT_CONSTANT, _)
};

struct GameState {
    KESTROW_EVENTS_GameState(KESTROW_EVENT_CONSTANT, _)
};

// Shares its name with Battle::Login. Inside the Battle namespace a plain Login means the battle
// one, so code there has to write names::Login for this holder.
struct Login {
    KESTROW_EVENTS_Login(KESTROW_EVENT_CONSTANT, _)
};

struct Account {
    KESTROW_EVENTS_Account(KESTROW_EVENT_CONSTANT, _)
};

struct HallInfo {
    KESTROW_EVENTS_HallInfo(KESTROW_EVENT_CONSTANT, _)
};

// The connection rows take their strings from net::NetworkEvents, so a rename there carries over
// by itself. This works because those names can be used in a constant expression, and it means a
// row's name argument is not always a literal: a row macro must not paste it to other literals or
// turn it into text with the # operator.
struct Network {
    KESTROW_EVENTS_Network(KESTROW_EVENT_CONSTANT, _)
};

// A payload class that derives from a holder must not declare a member with the name of one of its
// constants, as that would hide the event's name within the class.
struct MessageBoxEvent {
    KESTROW_EVENTS_MessageBoxEvent(KESTROW_EVENT_CONSTANT, _)
};

struct Error {
    KESTROW_EVENTS_Error(KESTROW_EVENT_CONSTANT, _)
};

// INFO_UPDATE and LEVEL_UP are also constants of Gun and Profession, among others. Each holder's
// version is a different event, so the qualifier matters, and a class that derived from two such
// holders could not use the shared name without saying which it means.
struct HallPlayer {
    KESTROW_EVENTS_HallPlayer(KESTROW_EVENT_CONSTANT, _)
};

// Here LEVEL_UP is an EventId without a body, while in HallPlayer and Profession it is an EventId
// of an int. Taking the constant from the wrong holder thus changes both the event and its form.
struct Gun {
    KESTROW_EVENTS_Gun(KESTROW_EVENT_CONSTANT, _)
};

struct Profession {
    KESTROW_EVENTS_Profession(KESTROW_EVENT_CONSTANT, _)
};

struct Consumable {
    KESTROW_EVENTS_Consumable(KESTROW_EVENT_CONSTANT, _)
};

// Expanding this list needs data:: and hall:: to resolve, which they do from any namespace inside
// kestrow. The same holds for the other holders with typed rows.
struct Shop {
    KESTROW_EVENTS_Shop(KESTROW_EVENT_CONSTANT, _)
};

struct OpenChestEvent {
    KESTROW_EVENTS_OpenChestEvent(KESTROW_EVENT_CONSTANT, _)
};

struct DailyMission {
    KESTROW_EVENTS_DailyMission(KESTROW_EVENT_CONSTANT, _)
};

struct DispatchMissionEvent {
    KESTROW_EVENTS_DispatchMissionEvent(KESTROW_EVENT_CONSTANT, _)
};

struct TutorialMission {
    KESTROW_EVENTS_TutorialMission(KESTROW_EVENT_CONSTANT, _)
};

struct LoginBonusEvent {
    KESTROW_EVENTS_LoginBonusEvent(KESTROW_EVENT_CONSTANT, _)
};

struct MailEvent {
    KESTROW_EVENTS_MailEvent(KESTROW_EVENT_CONSTANT, _)
};

struct Season {
    KESTROW_EVENTS_Season(KESTROW_EVENT_CONSTANT, _)
};

struct Challenge {
    KESTROW_EVENTS_Challenge(KESTROW_EVENT_CONSTANT, _)
};

struct ActivityEvent {
    KESTROW_EVENTS_ActivityEvent(KESTROW_EVENT_CONSTANT, _)
};

// The hall's team, not Battle::Team, which has a list of its own with a single name.
struct Team {
    KESTROW_EVENTS_Team(KESTROW_EVENT_CONSTANT, _)
};

struct FriendEvent {
    KESTROW_EVENTS_FriendEvent(KESTROW_EVENT_CONSTANT, _)
};

struct Chat {
    KESTROW_EVENTS_Chat(KESTROW_EVENT_CONSTANT, _)
};

struct PersonalinfoEvent {
    KESTROW_EVENTS_PersonalinfoEvent(KESTROW_EVENT_CONSTANT, _)
};

struct Setting {
    KESTROW_EVENTS_Setting(KESTROW_EVENT_CONSTANT, _)
};

struct AvatarExhibition {
    KESTROW_EVENTS_AvatarExhibition(KESTROW_EVENT_CONSTANT, _)
};

// All five constants have the same type, so exchanging two of them compiles without complaint; the
// name is the only thing that tells the operations apart.
struct Reddot {
    KESTROW_EVENTS_Reddot(KESTROW_EVENT_CONSTANT, _)
};

namespace Battle {
// The namespace Battle can reuse the names Login and Team because it is nested. In the vocabulary
// such a holder is written with a dot, as the example at EventInfo shows.
struct Login {
    KESTROW_EVENTS_Battle_Login(KESTROW_EVENT_CONSTANT, _)
};

// RECONNECT here and in Login beside it are both bodiless constants of one type, so the compiler
// won't notice if one is used for the other.
struct Info {
    KESTROW_EVENTS_Battle_Info(KESTROW_EVENT_CONSTANT, _)
};

struct Player {
    KESTROW_EVENTS_Battle_Player(KESTROW_EVENT_CONSTANT, _)
};

// Being keyed is not part of the constant's type: DEAD is an ordinary EventId with an untyped
// body. The sender has to pass the key, and the list's last column is where its two numbers are
// recorded.
struct PlayerInternal {
    KESTROW_EVENTS_Battle_PlayerInternal(KESTROW_EVENT_CONSTANT, _)
};

struct Team {
    KESTROW_EVENTS_Battle_Team(KESTROW_EVENT_CONSTANT, _)
};

struct HPChanged {
    KESTROW_EVENTS_Battle_HPChanged(KESTROW_EVENT_CONSTANT, _)
};

// HURT is addressed by key and RIOT_HURT is not, yet both constants have the same type, so the
// list has to be consulted before sending or handling either.
struct Item {
    KESTROW_EVENTS_Battle_Item(KESTROW_EVENT_CONSTANT, _)
};

// A holder with a single event still gets a struct, so that the payload class can derive from it
// like the larger ones and refer to its event by constant.
struct HitInfo {
    KESTROW_EVENTS_Battle_HitInfo(KESTROW_EVENT_CONSTANT, _)
};

struct FireSync {
    KESTROW_EVENTS_Battle_FireSync(KESTROW_EVENT_CONSTANT, _)
};

struct FireSummonedSync {
    KESTROW_EVENTS_Battle_FireSummonedSync(KESTROW_EVENT_CONSTANT, _)
};

struct SpoutFlamesSync {
    KESTROW_EVENTS_Battle_SpoutFlamesSync(KESTROW_EVENT_CONSTANT, _)
};

// The strings here have no dotted prefix and often differ from their constants: addBuff is
// "updateBuff", consumableItemUsed is "grenadeThrowReply" and mineInstall is just "Install". Going
// from a string in a log back to the code therefore needs the list, not a guess. The blank at the
// end of becomeInvisible and its three companions is part of the name, so trimming a name before
// comparing or looking it up would miss them.
struct Message {
    KESTROW_EVENTS_Battle_Message(KESTROW_EVENT_CONSTANT, _)
};

}  // namespace Battle

// The tutorial's query types are found because this struct lies within kestrow::app::event, where
// they are declared. They are incomplete here, so code that fills or reads one needs its
// definition.
struct BattleTutorialEvent {
    KESTROW_EVENTS_BattleTutorialEvent(KESTROW_EVENT_CONSTANT, _)
};

// These strings are spelled out in the list although the framework names the same events itself,
// so both places must stay equal or the vocabulary will describe events that nobody sends.
// UI_STACK_POP is the only row with an optional body: with a StackEvent it names what to pop, and
// without one it pops the top, so its handlers must accept both forms.
struct Framework {
    KESTROW_EVENTS_Framework(KESTROW_EVENT_CONSTANT, _)
};

}  // namespace names

// What travels with an event.
enum class EventBody {
    // Belongs to rows whose type is framework::NoBody. The lists have no column for this enum; the
    // form follows from the type alone, so the two can't drift apart.
    None,    // parameterless send
    // Belongs to rows whose type is framework::Body. Sender and receiver have to agree on the real
    // type by convention, with the description as the only written record.
    Object,  // untyped body of the named type
    // Covers every concrete type in the lists, from bool and std::int32_t to the reply messages.
    // Agreement is on the exact type: an event declared with std::int64_t is not the same as one
    // with std::int32_t, even for a small value.
    Typed,   // typed send of the named type: sender and receivers use the same type
};

// Who uses the name.
enum class EventUse {
    // The rows write these enumerators without EventUse::, so a row macro that uses the column has
    // to add the qualifier itself.
    Sent,      // sent by the client's code
    // Goes together with the key column: in the lists a row has a key text exactly when it is
    // Keyed. A player event for id 42, for example, is sent to 1, 42.
    Keyed,     // sent to a key (the numbers name one object); name-only handlers hear it too
    // A search of the C++ code finds no sender for these, which doesn't make them dead: removing
    // the handler or changing the string would break a layout or script.
    Listened,  // heard, but sent only by layouts and scripts
    // Rows of this kind all have the form NoBody. Once such a name gets a sender or a handler, its
    // row should be changed at the same time, or the tables will describe it wrongly.
    Declared,  // neither sent nor heard
    // Battle.PlayerInternal's NAME is an example: it is the stem of a family of strings and not an
    // event in its own right.
    NameOnly,  // a family name or a name the tutorial tests; never sent as an event
};

// One row of the vocabulary as plain data, for code that has a name only at run time. The views
// own nothing, so the text they point to must outlive the row; string literals, which live as long
// as the program, satisfy this. The fields follow the order of a list row, with the type replaced
// by its form.
struct EventInfo {
    // Nested holders are written with a dot, so this is text for people and tools, not the C++
    // spelling with its double colons.
    std::string_view holder;    // "Battle.PlayerInternal"
    std::string_view constant;  // "DEAD"
    // The exact string that travels, including any blank at its end, and not to be confused with
    // the constant beside it.
    std::string_view name;
    EventUse use;
    // Tells how the body is passed, while bodyType tells what is in it; for an untyped body the
    // two have to be read together.
    EventBody body;
    // Free text from the row, not a type name to parse: it can be a sentence such as "int: the
    // mission id". It is empty for events without a body, and also for some untyped bodies, so
    // emptiness doesn't prove that nothing travels; the body field decides that.
    std::string_view bodyType;  // what the body holds, as the receivers read it
    // Text that describes the numbers, such as "item type, item id", and not the numbers of an
    // actual send. It is empty for every row that isn't Keyed.
    std::string_view key;       // the key's two numbers for a keyed send
};

// Every name of the game, grouped by holder in declaration order.
std::span<const EventInfo> EventVocabulary() noexcept;
// Empty for a name outside the vocabulary (a layout's or a script's own).
const EventInfo* FindEvent(std::string_view name) noexcept;

// The vocabulary's forms as the bus checks them, a row per name in the vocabulary's order; one table
// for every client of the process (it is constant).
std::shared_ptr<const framework::EventTable> EventKindTable();

}  // namespace kestrow::app::event
