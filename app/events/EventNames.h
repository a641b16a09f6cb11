#pragma once

#include <span>
#include <string_view>

#include "net/health/NetworkStatus.h"

// The game's event names, one holder per area, each written once: one list per holder, one row
// per name with its constant, its name, who uses it, what travels with it and, for a keyed send,
// its key; the holders' constants and the vocabulary table are both made from these lists. Code
// names an event through its constant, never by retyping the string; the payload classes of
// app/events/ derive from their area's holder so that they carry the names of their own events.
// X(holder, constant, name, EventUse, EventBody, body type, key)
#define KESTROW_EVENTS_Application(X, H)                    \
    X(H, PAUSE, "Event.System.Pause", Sent, None, "", "")   \
    X(H, QUIT, "Event.System.Quit", Sent, None, "", "")     \
    X(H, RESUME, "Event.System.Resume", Sent, None, "", "") \
    X(H, START, "Event.System.Start", Sent, None, "", "")

#define KESTROW_EVENTS_GameState(X, H)                                                                     \
    X(H, LOADING_PROGRESS, "Event.GameState.LoadingDesc", Sent, Object, "GameState (shared instance)", "") \
    X(H, STATE_CHANGED, "Event.GameState.StateChanged", Sent, Object,                                      \
      "the previous game state (absent on the first change)", "")

#define KESTROW_EVENTS_Login(X, H)                               \
    X(H, CONNECT, "Event.Login.Login", Listened, None, "", "")   \
    X(H, SUCCEEDED, "Event.Login.Succeeded", Sent, None, "", "") \
    X(H, SYNC_INFO, "Event.Login.SyncInfo", Sent, None, "", "")

#define KESTROW_EVENTS_Account(X, H)                                                      \
    X(H, BIND, "Event.Account.Bind", Listened, Typed, "int", "")                          \
    X(H, BIND_FAILED, "Event.Account.BindFailed", Sent, None, "", "")                     \
    X(H, BIND_SUCCEEDED, "Event.Account.BindSucceeded", Sent, None, "", "")               \
    X(H, LOGIN, "Event.Account.Login", Listened, Typed, "int", "")                        \
    X(H, LOGIN_SUCCEEDED, "Event.Account.LoginSucceeded", Sent, Object,                   \
      "the account login reply (AccountLoginReply)", "")                                  \
    X(H, LOGIN_SUCCEEDED_SAME_IP, "Event.Account.LoginSucceededWithSameIP", Sent, Object, \
      "the account login reply (AccountLoginReply)", "")                                  \
    X(H, LOGOUT, "Event.Account.Logout", Listened, None, "", "")

#define KESTROW_EVENTS_HallInfo(X, H)                                      \
    X(H, BATTLE_RESULT, "Event.HallInfo.BattleResult", Sent, None, "", "") \
    X(H, INFO_SYNC, "Event.HallInfo.InfoSync", Sent, None, "", "")

// The connection status names are net's own (the layer below sends them); the rows name them.
#define KESTROW_EVENTS_Network(X, H)                                                                       \
    X(H, CONNECTION_CLOSED, net::NetworkEvents::CONNECTION_CLOSED, Sent, Object, "Network (new instance)", \
      "")                                                                                                  \
    X(H, CONNECTION_CONNECTED, net::NetworkEvents::CONNECTION_CONNECTED, Sent, Object,                     \
      "Network (new instance)", "")                                                                        \
    X(H, CONNECTION_LOST, net::NetworkEvents::CONNECTION_LOST, Sent, Object, "Network (new instance)", "") \
    X(H, MESSAGE_RECEIVED, "Event.Network.MessageReceived", Declared, None, "", "")                        \
    X(H, MESSAGE_SENT, "Event.Network.MessageSent", Declared, None, "", "")                                \
    X(H, HEARTBEAT_TIMEOUT, net::NetworkEvents::HEARTBEAT_TIMEOUT, Sent, Object, "Network (new instance)", "")

#define KESTROW_EVENTS_MessageBoxEvent(X, H)                                     \
    X(H, EVENT_HIDE, "Kestrow.Event.MessageBox.Hide", Sent, Object,              \
      "Event.MessageBox (shared instance; only id set)", "")                     \
    X(H, EVENT_HIDE_ALL, "Kestrow.Event.MessageBox.HideAll", Sent, None, "", "") \
    X(H, EVENT_SHOW, "Kestrow.Event.MessageBox.Show", Sent, Object, "Event.MessageBox (shared instance)", "")

#define KESTROW_EVENTS_Error(X, H)                                           \
    X(H, BSM_IS_WAITING, "Event.Error.BMSIsWatting", Declared, None, "", "") \
    X(H, PLAYER_IS_BATTLING, "Event.Error.PlayerIsBattling", Declared, None, "", "")

#define KESTROW_EVENTS_HallPlayer(X, H)                                                                      \
    X(H, AVATAR_CHANGED, "Event.HallPlayer.AvatarChanged", Sent, None, "", "")                               \
    X(H, CLOSE_SEASON_RANK_BONUS_EFFECT, "Event.HallPlayer.CloseSeasonRankBonusEffect", Sent, None, "", "")  \
    X(H, INFO_UPDATE, "Event.HallPlayer.InfoUpdate", Sent, None, "", "")                                     \
    X(H, JOIN_BATTLE_SUCCESS, "Event.HallPlayer.JoinBattleSuccess", Listened, None, "", "")                  \
    X(H, LEVEL_UP, "Event.HallPlayer.LevelUp", Sent, Typed,                                                  \
      "int: the new player level (sent when the level rose)", "")                                            \
    X(H, MATCH_BEGIN, "Event.HallPlayer.MatchBegin", Sent, None, "", "")                                     \
    X(H, MATCH_CANCEL, "Event.HallPlayer.MatchCancel", Declared, None, "", "")                               \
    X(H, MATCH_SUCCESS, "Event.HallPlayer.MatchSuccess", Sent, None, "", "")                                 \
    X(H, NAME_CHANGED, "Event.HallPlayer.NameChanged", Declared, None, "", "")                               \
    X(H, NEW_FUNCTION_UNLOCK, "Event.HallPlayer.NewFunctionUnlock", Sent, Typed,                             \
      "int: the id of the unlocked function", "")                                                            \
    X(H, ON_RECEIVE_CHEST, "Event.HallPlayer.OnReceiveChest", Sent, Typed, "PlayerLevelChestReceiveRep", "") \
    X(H, OPEN_SEASON_RANK_BONUS_EFFECT, "Event.HallPlayer.OpenSeasonRankBonusEffect", Sent, None, "", "")    \
    X(H, RECORD_UPDATE, "Event.HallPlayer.RecordUpdate", Declared, None, "", "")                             \
    X(H, SQUAD_CHANGED, "Event.HallPlayer.SquadChanged", Sent, None, "", "")

#define KESTROW_EVENTS_Gun(X, H)                                                                          \
    X(H, DECOMPOSE, "Event.Gun.Decompose", Sent, None, "", "")                                            \
    X(H, FAKE_LEVEL_UP, "Event.Gun.FakeLevelUp", Sent, None, "", "")                                      \
    X(H, GUN_PART_COMPOSE_SUCCESS, "Event.Gun.GunPartComposeSuccess", Sent, Typed, "GunPartComposeReply", \
      "")                                                                                                 \
    X(H, INFO_UPDATE, "Event.Gun.InfoUpdate", Sent, None, "", "")                                         \
    X(H, INFO_UPDATE_GUN_PART, "Event.Gun.InfoUpdateGunPart", Sent, None, "", "")                         \
    X(H, INFO_UPDATE_GUN_PART_UPGRADE, "Event.Gun.InfoUpdateGunPartUpgrade", Sent, None, "", "")          \
    X(H, LEVEL_UP, "Event.Gun.LevelUp", Listened, None, "", "")                                           \
    X(H, LEVEL_UP_MAX, "Event.Gun.LevelUpMax", Sent, Typed,                                               \
      "long: the unique id of a gun that needs a stage-up or is at its maximum level", "")                \
    X(H, OVERDUE, "Event.Gun.Overdue", Listened, None, "", "")                                            \
    X(H, PART_FRAGMENT_DECOMPOSE, "Event.Gun.PartFragmentDecompose", Sent, Typed,                         \
      "GunPartFragmentDecomposeReply", "")                                                                \
    X(H, PART_UNINSTALL, "Event.Gun.PartUninstall", Sent, None, "", "")                                   \
    X(H, PROMOTE, "Event.Gun.Promote", Declared, None, "", "")                                            \
    X(H, REFRESH, "Event.Gun.Refresh", Sent, None, "", "")                                                \
    X(H, STAGE_UP, "Event.Gun.StageUp", Sent, None, "", "")                                               \
    X(H, STORAGE_CLOSE, "Event.Gun.StorageClose", Declared, None, "", "")

#define KESTROW_EVENTS_Profession(X, H)                                                             \
    X(H, ACCESSORY_DECOMPOSED, "Event.Profession.AccessoryDecomposed", Sent, None, "", "")          \
    X(H, ACCESSORY_INFO_UPDATE, "Event.Profession.AccessoryInfoUpdate", Sent, None, "", "")         \
    X(H, ACCESSORY_UPGRADE_FAILED, "Event.Profession.AccessoryUpgradeFailed", Sent, None, "", "")   \
    X(H, ACCESSORY_UPGRADE_SUCCESS, "Event.Profession.AccessoryUpgradeSuccess", Sent, None, "", "") \
    X(H, BUILD_CHANGED, "Event.Profession.BuildChanged", Sent, None, "", "")                        \
    X(H, INFO_UPDATE, "Event.Profession.InfoUpdate", Sent, None, "", "")                            \
    X(H, LEVEL_UP, "Event.Profession.LevelUp", Sent, Typed, "int: the profession id", "")           \
    X(H, PROFESSION_EXP_EXCHANGE, "Event.Profession.ProfessionExpExchange", Sent, None, "", "")     \
    X(H, PROFESSION_LEVEL_UP, "Event.Profession.ProfessionLevelUp", Sent, None, "", "")             \
    X(H, SKILL_UNLOCKED, "Event.Profession.SkillUnlocked", Sent, None, "", "")                      \
    X(H, UNLOCKED, "Event.Profession.Unlocked", Sent, None, "", "")

#define KESTROW_EVENTS_Consumable(X, H)                                                  \
    X(H, ACCESSORY_EMBED, "Event.Consumable.AccessoryEmbed", Declared, None, "", "")     \
    X(H, ACCESSORY_EXTRACT, "Event.Consumable.AccessoryExtract", Declared, None, "", "") \
    X(H, DESTROY, "Event.Consumable.Destroy", Declared, None, "", "")                    \
    X(H, SELL, "Event.Consumable.Sell", Declared, None, "", "")

#define KESTROW_EVENTS_Shop(X, H)                                                            \
    X(H, GOTO_SHOP, "Event.Shop.GotoShop", Sent, Typed, "ShopType", "")                      \
    X(H, MODIFY_IS_BOTTOM_MODULE, "Event.Shop.ModifyIsBottomModule", Declared, None, "", "") \
    X(H, PURCHASED, "Event.Shop.Purchased", Sent, Typed, "Shop.PurchasedData", "")           \
    X(H, REFRESHED, "Event.Shop.Refreshed", Sent, None, "", "")

#define KESTROW_EVENTS_OpenChestEvent(X, H)                                                                 \
    X(H, OPEN_CHEST, "Event.OpenChestEvent.OpenChest", Sent, Object,                                        \
      "\"1\" or \"2\" (string; \"1\" for chest levels below 4)", "")                                        \
    X(H, OPEN_CHEST_GOODS, "Event.OpenChestEvent.OpenChestGoods", Sent, Object, "a number as a string", "") \
    X(H, OPEN_CHEST_ITEM, "Event.OpenChestEvent.OpenChestItem", Declared, None, "", "")

#define KESTROW_EVENTS_DailyMission(X, H)                                                                \
    X(H, DELIVERY, "Event.DailyMission.Delivery", Sent, Typed, "int: the mission id", "")                \
    X(H, DELIVERY_RECEIVE_REWARAD, "Event.DailyMission.DeliveryReceiveReward", Sent, Typed,              \
      "GoodsDataCollection", "")                                                                         \
    X(H, INFO_UPDATE, "Event.DailyMission.InfoUpdate", Sent, None, "", "")                               \
    X(H, REFRESH, "Event.DailyMission.Refresh", Sent, Typed, "int: the mission id", "")                  \
    X(H, REFRESH_COUNT_UPDATE, "Event.DailyMission.RefreshCountUpdate", Sent, None, "", "")              \
    X(H, STAR_COLLECTION_RECEIVE_REWARD, "Event.DailyMission.StarCollectionReceivedReward", Sent, Typed, \
      "DailyMissionStarRewardRep", "")

#define KESTROW_EVENTS_DispatchMissionEvent(X, H)                                                      \
    X(H, REFRESH_MISSION, "Event.DispatchMission.RefreshMission", Declared, None, "", "")              \
    X(H, REFRESH_MISSION_DETAIL, "Event.DispatchMission.RefreshMissionDetail", Declared, None, "", "") \
    X(H, SET_SPEED_UP_CARD_NUM, "Event.DispatchMission.SetSpeedUpCardNum", Declared, None, "", "")

#define KESTROW_EVENTS_TutorialMission(X, H)                                             \
    X(H, MISSION_REWARDED, "Event.TutorialMission.Mission_Rewarded", Sent, None, "", "") \
    X(H, REFRESH_MISSION, "Event.TutorialMission.Refresh_Mission", Sent, None, "", "")

#define KESTROW_EVENTS_LoginBonusEvent(X, H)                                                                 \
    X(H, LOGIN_BONUS_LIST_REFRESH, "Event.LoginBonus.LoginBonusListRefresh", Sent, None, "", "")             \
    X(H, LOGIN_BONUS_RECEIVED, "Event.LoginBonus.LoginBonusReceived", Sent, Typed, "LoginBonusReceiveReply", \
      "")                                                                                                    \
    X(H, SEVEN_DAYS_BONUS_LIST_REFRESH, "Event.LoginBonus.SevenDaysBonusListRefresh", Sent, None, "", "")    \
    X(H, SEVEN_DAYS_BONUS_RECEIVED, "Event.LoginBonus.SevenDaysBonusReceived", Sent, Typed,                  \
      "SevenDaysBonusReceiveReply", "")

#define KESTROW_EVENTS_MailEvent(X, H)                             \
    X(H, MAIL_DELETE, "Event.Mail.Delete", Sent, None, "", "")     \
    X(H, INFO_UPDATE, "Event.Mail.InfoUpdate", Sent, None, "", "") \
    X(H, MAIL_READ, "Event.Mail.MailRead", Sent, None, "", "")     \
    X(H, REWARD_RECEIVED, "Event.Mail.RewardReceived", Sent, Typed, "MailRewardReceiveReply", "")

#define KESTROW_EVENTS_Season(X, H)                                                                       \
    X(H, BATTLE_RECORD_REPLY, "Event.Season.BattleRecordReply", Sent, None, "", "")                       \
    X(H, BATTLE_RESULT_REWARD_REFRESH_TIME, "Event.Season.BattleResultRewardRefreshTime", Listened, None, \
      "", "")                                                                                             \
    X(H, INFO_UPDATE, "Event.Season.InfoUpdate", Sent, None, "", "")                                      \
    X(H, RANK_REPLY, "Event.Season.RankReply", Declared, None, "", "")                                    \
    X(H, RANKING_REPLY, "Event.Season.RankingReply", Sent, Typed, "RankType: the ranking kind", "")       \
    X(H, SEASON_END_REWARDS, "Event.Season.SeasonEndRewards", Declared, None, "", "")                     \
    X(H, SEASON_RANK_BONUS_RECEIVED, "Event.Season.SeasonRankBonusReceived", Sent, Typed,                 \
      "SeasonRankBonusReply", "")

#define KESTROW_EVENTS_Challenge(X, H)                                                                    \
    X(H, BUY_CHALLENGE_POINT_SUCCESS, "Event.Challenge.BuyChallengePointSuccess", Declared, None, "", "") \
    X(H, INFO_UPDATE, "Event.Challenge.InfoUpate", Sent, None, "", "")                                    \
    X(H, RECEIVE_REWARD, "Event.Challenge.ReceiveReward", NameOnly, None, "", "")

#define KESTROW_EVENTS_ActivityEvent(X, H) \
    X(H, ACTIVITY_REFRESH, "Event.ActivityEvent.Activity_Refresh", Sent, None, "", "")

#define KESTROW_EVENTS_Team(X, H)                                                                        \
    X(H, AGREE_INVITE, "Event.Team.AgreeInvite", Sent, None, "", "")                                     \
    X(H, BE_INVITED, "Event.Team.BeInvited", Sent, Typed, "TeamPlayerData", "")                          \
    X(H, BE_KICK_OUT, "Event.Team.BeKickOut", Sent, Typed, "TeamPlayerData", "")                         \
    X(H, DISMISS, "Event.Team.Dismiss", Sent, None, "", "")                                              \
    X(H, INVITE_BROADCAST, "Event.Team.InviteBroadcast", Sent, Typed, "TeamPlayerData", "")              \
    X(H, LEAVE_TEAM, "Event.Team.LeaveTeam", Sent, None, "", "")                                         \
    X(H, OTHER_JOIN_IN, "Event.Team.OtherJoinIn", Sent, Typed, "TeamPlayerData", "")                     \
    X(H, OTHER_LEAVE_TEAM, "Event.Team.OtherLeaveTeam", Sent, Typed, "TeamPlayerData", "")               \
    X(H, OTHER_READY, "Event.Team.OtherReady", Sent, Typed, "TeamPlayerData", "")                        \
    X(H, PLAYER_INFO_UPDATE, "Event.Team.PlayerInfoUpdate", Sent, Typed, "TeamPlayerData", "")           \
    X(H, READY_REPLY, "Event.Team.ReadyReply", Sent, None, "", "")                                       \
    X(H, REFUSE_INVITE, "Event.Team.RefuseInvite", Sent, None, "", "")                                   \
    X(H, REFUSE_INVITE_BROADCAST, "Event.Team.RefuseInviteBroadcast", Sent, Typed, "TeamPlayerData", "") \
    X(H, RESET, "Event.Team.Reset", Sent, None, "", "")                                                  \
    X(H, TRANSFER_ORGANIZER, "Event.Team.TransferOrganizer", Sent, Typed, "TeamPlayerData", "")

#define KESTROW_EVENTS_FriendEvent(X, H)                                                                     \
    X(H, ADD_FRIEND_IN_BLACKLIST_REQUEST, "Event.FriendEvent.AddFriendInBlacklistRequest", Declared, None,   \
      "", "")                                                                                                \
    X(H, ADD_FRIEND_REQUEST, "Event.FriendEvent.AddFriendRequest", Sent, Typed, "AddFriendReply", "")        \
    X(H, ADD_TO_BLACK_LIST, "Event.FriendEvent.AddToBlackList", Sent, Typed, "AddToBlackListReply", "")      \
    X(H, AGREE_ALL_FRIEND_ADD, "Event.FriendEvent.AgreeAllFriendAdd", Sent, Typed, "AgreeAllFriendAddReply", \
      "")                                                                                                    \
    X(H, AGREE_FRIEND_ADD, "Event.FriendEvent.AgreeFriendAdd", Sent, Typed, "AgreeFriendAddReply", "")       \
    X(H, DELETE_BLACK_LISTED_PLAYER, "Event.FriendEvent.DeleteBlackListedPlayer", Sent, Typed,               \
      "DeleteBlackListedPlayerReply", "")                                                                    \
    X(H, DELETE_FRIEND, "Event.FriendEvent.DeleteFriend", Sent, Typed, "DeleteFriendReply", "")              \
    X(H, FRIEND_STATE_UPDATE, "Event.FriendEvent.FriendStateUpdate", Sent, Typed, "FriendInfo", "")          \
    X(H, FRIEND_SYSTEM_REQUEST, "Event.FriendEvent.FriendSystemRequest", Sent, None, "", "")                 \
    X(H, LOOK_UP_INFO_REPLY, "Event.FriendEvent.LookUpInfoReply", Sent, None, "", "")                        \
    X(H, OTHER_AGREE_ADD_FRIEND, "Event.FriendEvent.OtherAgreeAddFriend", Sent, Typed, "FriendInfo", "")     \
    X(H, OTHER_REQUEST_ADD_FRIEND, "Event.FriendEvent.OtherRequestAddFriend", Sent, Typed, "FriendInfo", "") \
    X(H, REFUSE_ALL_FRIEND_ADD, "Event.FriendEvent.RefuseAllFriendAdd", Sent, None, "", "")                  \
    X(H, REFUSE_FRIEND_ADD, "Event.FriendEvent.RefuseFriendAdd", Sent, None, "", "")                         \
    X(H, RESET_STATE, "Event.FriendEvent.ResetState", Declared, None, "", "")                                \
    X(H, SEARCH_FRIEND, "Event.FriendEvent.SearchFriend", Sent, Typed, "SearchFriendReply", "")

#define KESTROW_EVENTS_Chat(X, H)                                                                 \
    X(H, NEW_PRIVATE_MESSAGE, "Event.Chat.NewPrivateMessage", Sent, Typed, "ChatMessageData", "") \
    X(H, NEW_WORLD_MESSAGE, "Event.Chat.NewWorldMessage", Sent, Typed, "ChatMessageData", "")

#define KESTROW_EVENTS_PersonalinfoEvent(X, H) \
    X(H, REFRESH_UI, "Event.PersonalinfoEvent.RefreshUI", Sent, None, "", "")

#define KESTROW_EVENTS_Setting(X, H)                                \
    X(H, CUSTOM_UI_SAVE, "Event.Setting.CustomUISave", Sent, Typed, \
      "string: the id of the saved HUD layout", "")

#define KESTROW_EVENTS_AvatarExhibition(X, H)                                                              \
    X(H, AVATAR_WITH_WEAPON_CHANGED, "Event.AvatarExhibition.AvatarWithWeaponChanged", Declared, None, "", \
      "")                                                                                                  \
    X(H, RENDER_CAMERA_TO_TARGET, "Event.AvatarExhibition.RenderCameraToTarget", Declared, None, "", "")   \
    X(H, STANDALONE_AVATAR_CHANGED, "Event.AvatarExhibition.StandAloneAvatarChanged", Declared, None, "",  \
      "")                                                                                                  \
    X(H, STANDALONE_WEAPON_CHANGED, "Event.AvatarExhibition.StandAloneWeaponChanged", Sent, None, "", "")

#define KESTROW_EVENTS_Reddot(X, H)                                      \
    X(H, ADD, "Event.Reddot.Add", Sent, Object, "Reddot", "")            \
    X(H, _REGISTER, "Event.Reddot.Register", Sent, Object, "Reddot", "") \
    X(H, REMOVE, "Event.Reddot.Remove", Sent, Object, "Reddot", "")      \
    X(H, SET, "Event.Reddot.Set", Sent, Object, "Reddot", "")            \
    X(H, _SET_COUNT, "Event.Reddot.SetCount", Sent, Object, "Reddot", "")

#define KESTROW_EVENTS_Battle_Login(X, H)                                                    \
    X(H, CANCEL_RECONNECT, "Network.Event.Gameplay.CancelReConnect", Declared, None, "", "") \
    X(H, CONNECT, "Network.Event.Gameplay.Connect", Sent, None, "", "")                      \
    X(H, ENTER_GAMEPLAY, "Network.Event.Gameplay.Login.EnterGameplay", Sent, Typed,          \
      "bool: whether the battle has begun", "")                                              \
    X(H, LOADED, "Network.Event.Gameplay.Login.Loaded", Sent, None, "", "")                  \
    X(H, SUCCEEDED, "Network.Event.Gameplay.Login.Succeeded", Sent, None, "", "")            \
    X(H, RECONNECT, "Network.Event.Gameplay.ReConnect", Listened, None, "", "")

#define KESTROW_EVENTS_Battle_Info(X, H)                                                                \
    X(H, BATTLE_RECORD_REPLY, "Kestrow.Event.Battle.Info.BattleRecordReply", Sent, None, "", "")        \
    X(H, ENDED, "Kestrow.Event.Battle.Info.Ended", Sent, None, "", "")                                  \
    X(H, INIT, "Kestrow.Event.Battle.Info.Init", Sent, Typed, "bool: whether the battle has begun", "") \
    X(H, INIT_RANDOM_SEED, "Kestrow.Event.Battle.Info.InitRandomSeed", Sent, Object,                    \
      "the battle random seed, a 64-bit integer", "")                                                   \
    X(H, UPDATE_OCCUPATION_STATUS, "Kestrow.Event.Battle.Info.OnStatusUpdate", Declared, None, "", "")  \
    X(H, RECONNECT, "Kestrow.Event.Battle.Info.Reconnect", Sent, None, "", "")                          \
    X(H, UPDATE, "Kestrow.Event.Battle.Info.Update", Declared, None, "", "")

#define KESTROW_EVENTS_Battle_Player(X, H)                                       \
    X(H, NAME, "Kestrow.Event.Battle.Player", Declared, None, "", "")            \
    X(H, FRAME_UPDATE, "Kestrow.Event.Battle.Player.FrameUpdate", Sent, Typed,   \
      "long: the main player's last client frame id, on joining", "")            \
    X(H, JOIN, "Kestrow.Event.Battle.Player.Join", Sent, Object,                 \
      "the join message of another player (SCP_PlayerJoinOther)", "")            \
    X(H, STATUS_UPDATE, "Kestrow.Event.Battle.Player.StatusUpdate", Sent, Typed, \
      "int: the player entity's id", "")                                         \
    X(H, UPDATE_PHYSICS, "Kestrow.Event.Battle.Player.UpdatePhysics", Sent, None, "", "")

#define KESTROW_EVENTS_Battle_PlayerInternal(X, H)                                                           \
    X(H, MAIN_PLAYER_MULTI_KILL, "Kestrow.Event.Battle.MainPlayer.MultiKill", Sent, Object,                  \
      "the multi-kill count, a 32-bit integer", "")                                                          \
    X(H, NAME, "Kestrow.Event.Battle.PlayerInternal", NameOnly, None, "", "")                                \
    X(H, ADD_SCORE, "Kestrow.Event.Battle.PlayerInternal.AddScore", Keyed, Object, "PlayerInternal",         \
      "1, player id")                                                                                        \
    X(H, BORN_PROTECT_STOP, "Kestrow.Event.Battle.PlayerInternal.BornProtectStop", Keyed, None, "",          \
      "1, player id")                                                                                        \
    X(H, DEAD, "Kestrow.Event.Battle.PlayerInternal.Dead", Keyed, Object, "PlayerInternal", "1, player id")  \
    X(H, HURT, "Kestrow.Event.Battle.PlayerInternal.Hurt", Keyed, Object, "PlayerInternal", "1, player id")  \
    X(H, MOVE_SYNC, "Kestrow.Event.Battle.PlayerInternal.MoveSync", Keyed, Object, "PlayerInternal",         \
      "1, player id")                                                                                        \
    X(H, REVIVE, "Kestrow.Event.Battle.PlayerInternal.Revive", Keyed, Object, "PlayerInternal",              \
      "1, player id")                                                                                        \
    X(H, RPG_FIRESYNC, "Kestrow.Event.Battle.PlayerInternal.RpgFireSync", Keyed, Object,                     \
      "the rocket fire message (SCP_RpgFire)", "1, owner player id")                                         \
    X(H, STATUS_UPDATE, "Kestrow.Event.Battle.PlayerInternal.StatusUpdate", Keyed, Object, "PlayerInternal", \
      "1, player id")                                                                                        \
    X(H, UPDATE_GUN, "Kestrow.Event.Battle.PlayerInternal.UpdateGun", Keyed, Object, "PlayerInternal",       \
      "1, player id")

#define KESTROW_EVENTS_Battle_Team(X, H) X(H, KILL, "Kestrow.Event.Battle.Team.Kill", Declared, None, "", "")

#define KESTROW_EVENTS_Battle_HPChanged(X, H) \
    X(H, CURRENT, "Event.Battle.HPChanged", Keyed, Object, "HPChanged", "entity type, entity id")

#define KESTROW_EVENTS_Battle_Item(X, H)                                                       \
    X(H, HURT, "Event.Battle.Item.Hurt", Keyed, Object, "Item (damage)", "item type, item id") \
    X(H, RIOT_HURT, "Event.Battle.Item.Riot.Hurt", Sent, Object, "the damage, a float", "")

#define KESTROW_EVENTS_Battle_HitInfo(X, H)                                                  \
    X(H, HIT, "Kestrow.Event.Battle.HitInfo", Keyed, Object, "Kestrow.Event.Battle.HitInfo", \
      "hit type, hit id")

#define KESTROW_EVENTS_Battle_FireSync(X, H) \
    X(H, FIRE, "Event.Battle.Sync.Fire", Keyed, Object, "FireSync", "hit type, id")

#define KESTROW_EVENTS_Battle_FireSummonedSync(X, H) \
    X(H, FireSummoned, "Event.Battle.Sync.FireSummoned", Keyed, Object, "FireSummonedSync", "hit type, id")

#define KESTROW_EVENTS_Battle_SpoutFlamesSync(X, H) \
    X(H, SpoutFlames, "Event.Battle.Sync.SpoutFlames", Keyed, Object, "SpoutFlamesSync", "hit type, id")

#define KESTROW_EVENTS_BattleTutorialEvent(X, H)                                                             \
    X(H, AUTO_SWITCH_WEAPON, "Event.BattleTutorial.AutoSwitchWeapon", Listened, None, "", "")                \
    X(H, FORBID_OPERATION, "Event.BattleTutorial.Forbid_Operation", Sent, Typed,                             \
      "bool: the operation's forbid flag", "")                                                               \
    X(H, HIDE, "Event.BattleTutorial.Hide", Declared, None, "", "")                                          \
    X(H, HIDE_ARROW, "Event.BattleTutorial.HideArrow", Sent, None, "", "")                                   \
    X(H, HIDE_DRAG_GUIDE, "Event.BattleTutorial.HideDragGuide", Sent, None, "", "")                          \
    X(H, HIDE_GAME_PLAY_BUTTON_ALL, "Event.BattleTutorial.HideGamePlayButtonAll", Listened, None, "", "")    \
    X(H, OPERATION, "Event.BattleTutorial.Operation", Declared, None, "", "")                                \
    X(H, PLAYER_DEAD, "Event.BattleTutorial.PlayerDead", Sent, None, "", "")                                 \
    X(H, REMOVE_ARROW_FORBID, "Event.BattleTutorial.RemoveArrowForbid", Listened, None, "", "")              \
    X(H, SET_ARROW, "Event.BattleTutorial.SetArrow", Listened, Object, "ArrowParameter", "")                 \
    X(H, SET_SWITCH_ENABLE, "Event.BattleTutorial.SetSwitchEnable", Declared, None, "", "")                  \
    X(H, SHOW, "Event.BattleTutorial.Show", Declared, None, "", "")                                          \
    X(H, SHOW_ARROW, "Event.BattleTutorial.ShowArrow", Declared, None, "", "")                               \
    X(H, SHOW_DRAG_GUIDE, "Event.BattleTutorial.ShowDragGuide", Sent, Typed, "3D vector (three floats)", "") \
    X(H, SHOW_FULL_SCREEN_BOTTOM_TIP, "Event.BattleTutorial.ShowFullScreenBottomTip", Listened, Object,      \
      "a text key", "")                                                                                      \
    X(H, SHOW_FULL_SCREEN_TIP, "Event.BattleTutorial.ShowFullScreenTip", Listened, Object, "a text key", "") \
    X(H, SHOW_JOYSTICK_EFFECT, "Event.BattleTutorial.ShowJoystick", Listened, None, "", "")                  \
    X(H, SHOW_TOP_TIP, "Event.BattleTutorial.ShowTopTip", Sent, Object, "a text key (string)", "")           \
    X(H, BATTLE_MODE_CHANGE, "Event.Tutorial.Battle_Mode_Change", Sent, None, "", "")                        \
    X(H, BLOCK_RECT, "Event.Tutorial.Block_Rect", Declared, None, "", "")                                    \
    X(H, CAN_QUICK_AIM, "Event.Tutorial.Can_Quick_Aim", Listened, Typed, "bool", "")                         \
    X(H, DOUBLE_CLICK_AIM, "Event.Tutorial.Double_Click_Aim", Sent, Typed, "int: always 0", "")              \
    X(H, FINISH_LOGIN, "Event.Tutorial.FinishLogin", Sent, None, "", "")                                     \
    X(H, GET_GO_IN_MODULE, "Event.Tutorial.Get_GO_In_Module", Sent, Typed, "ChangeObjectActiveOperation",    \
      "")                                                                                                    \
    X(H, GO_TO_STEP, "Event.Tutorial.Go_To_Step", Sent, None, "", "")                                        \
    X(H, GUN_LEVEL_EQUIP, "Event.Tutorial.Gun_Level_Equip", Sent, None, "", "")                              \
    X(H, ISMODULEREADY, "Event.Tutorial.IsModuleReady", Declared, None, "", "")                              \
    X(H, JUMP_STEP, "Event.Tutorial.Jump_Step", Sent, Typed, "JumpToStepOperation", "")                      \
    X(H, MODULEREADY, "Event.Tutorial.ModuleReady", Declared, None, "", "")                                  \
    X(H, NOVICE_CHOICE, "Event.Tutorial.Novice_Choice", Sent, Typed,                                         \
      "int: the novice state reported by the server", "")                                                    \
    X(H, OCCUPY_ZONE, "Event.Tutorial.Occupy_Zone", Declared, None, "", "")                                  \
    X(H, RECEIVE_MESSAGE, "Event.Tutorial.Receive_Message", Sent, Typed,                                     \
      "int: a message number (7906 from the login bonus proxy)", "")                                         \
    X(H, SEND_MESSAGE, "Event.Tutorial.Send_Message", Listened, Typed, "int", "")                            \
    X(H, SERVICE_KEYSTEP_REPLY, "Event.Tutorial.ServiceKeyStepReply", Sent, None, "", "")                    \
    X(H, SHOW_REWARD, "Event.Tutorial.ShowReward", Listened, Typed, "string", "")                            \
    X(H, SHOWTIP, "Event.Tutorial.ShowTip", Declared, None, "", "")                                          \
    X(H, UPDATE_MODULE_GO, "Event.Tutorial.Update_Module_GO", Sent, Typed, "TutorialShowParameter", "")      \
    X(H, STORAGE_VIEW_CONTENT_PART, "Event.Tutorial_StorageViewContentPart", Sent, Typed,                    \
      "string: the name of the storage view's content type", "")

#define KESTROW_EVENT_CONSTANT(holder, constant, name, use, body, type, key) \
    static constexpr std::string_view constant = name;

namespace kestrow::app::event {

// How the tutorial classifies a name one of its steps waits for.
enum class EventNameType { NormalEvent = 0, SpecialEventFalse = 1, SpecialEventTrue = 2 };

namespace names {

struct Application {
    KESTROW_EVENTS_Application(KESTROW_EVENT_CONSTANT, _)
};

struct GameState {
    KESTROW_EVENTS_GameState(KESTROW_EVENT_CONSTANT, _)
};

struct Login {
    KESTROW_EVENTS_Login(KESTROW_EVENT_CONSTANT, _)
};

struct Account {
    KESTROW_EVENTS_Account(KESTROW_EVENT_CONSTANT, _)
};

struct HallInfo {
    KESTROW_EVENTS_HallInfo(KESTROW_EVENT_CONSTANT, _)
};

struct Network {
    KESTROW_EVENTS_Network(KESTROW_EVENT_CONSTANT, _)
};

struct MessageBoxEvent {
    KESTROW_EVENTS_MessageBoxEvent(KESTROW_EVENT_CONSTANT, _)
};

struct Error {
    KESTROW_EVENTS_Error(KESTROW_EVENT_CONSTANT, _)
};

struct HallPlayer {
    KESTROW_EVENTS_HallPlayer(KESTROW_EVENT_CONSTANT, _)
};

struct Gun {
    KESTROW_EVENTS_Gun(KESTROW_EVENT_CONSTANT, _)
};

struct Profession {
    KESTROW_EVENTS_Profession(KESTROW_EVENT_CONSTANT, _)
};

struct Consumable {
    KESTROW_EVENTS_Consumable(KESTROW_EVENT_CONSTANT, _)
};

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

struct Reddot {
    KESTROW_EVENTS_Reddot(KESTROW_EVENT_CONSTANT, _)
};

namespace Battle {
struct Login {
    KESTROW_EVENTS_Battle_Login(KESTROW_EVENT_CONSTANT, _)
};

struct Info {
    KESTROW_EVENTS_Battle_Info(KESTROW_EVENT_CONSTANT, _)
};

struct Player {
    KESTROW_EVENTS_Battle_Player(KESTROW_EVENT_CONSTANT, _)
};

struct PlayerInternal {
    KESTROW_EVENTS_Battle_PlayerInternal(KESTROW_EVENT_CONSTANT, _)
};

struct Team {
    KESTROW_EVENTS_Battle_Team(KESTROW_EVENT_CONSTANT, _)
};

struct HPChanged {
    KESTROW_EVENTS_Battle_HPChanged(KESTROW_EVENT_CONSTANT, _)
};

struct Item {
    KESTROW_EVENTS_Battle_Item(KESTROW_EVENT_CONSTANT, _)
};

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

}  // namespace Battle

struct BattleTutorialEvent {
    KESTROW_EVENTS_BattleTutorialEvent(KESTROW_EVENT_CONSTANT, _)
};

}  // namespace names

// What travels with an event.
enum class EventBody {
    None,    // parameterless send
    Object,  // untyped body of the named type
    Typed,   // typed send of the named type: sender and receivers use the same type
};

// Who uses the name.
enum class EventUse {
    Sent,      // sent by the client's code
    Keyed,     // sent to a key (the numbers name one object); name-only handlers hear it too
    Listened,  // heard, but sent only by layouts and scripts
    Declared,  // neither sent nor heard
    NameOnly,  // a family name or a name the tutorial tests; never sent as an event
};

struct EventInfo {
    std::string_view holder;    // "Battle.PlayerInternal"
    std::string_view constant;  // "DEAD"
    std::string_view name;
    EventUse use;
    EventBody body;
    std::string_view bodyType;  // what the body holds, as the receivers read it
    std::string_view key;       // the key's two numbers for a keyed send
};

// Every name of the game, grouped by holder in declaration order.
std::span<const EventInfo> EventVocabulary() noexcept;
// Empty for a name outside the vocabulary (a layout's or a script's own).
const EventInfo* FindEvent(std::string_view name) noexcept;

}  // namespace kestrow::app::event
