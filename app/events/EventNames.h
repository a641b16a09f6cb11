#pragma once

#include <span>
#include <string_view>

// The game's event names, one holder per area. Code names an event through its constant,
// never by retyping the string; the payload classes of app/events/ derive from their
// area's holder so that they carry the names of their own events.
namespace kestrow::app::event {

// How the tutorial classifies a name one of its steps waits for.
enum class EventNameType { NormalEvent = 0, SpecialEventFalse = 1, SpecialEventTrue = 2 };

namespace names {
struct Application {
    static constexpr std::string_view PAUSE = "Event.System.Pause";
    static constexpr std::string_view QUIT = "Event.System.Quit";
    static constexpr std::string_view RESUME = "Event.System.Resume";
    static constexpr std::string_view START = "Event.System.Start";
};

struct GameState {
    static constexpr std::string_view LOADING_PROGRESS = "Event.GameState.LoadingDesc";
    static constexpr std::string_view STATE_CHANGED = "Event.GameState.StateChanged";
};

struct Login {
    static constexpr std::string_view CONNECT = "Event.Login.Login";
    static constexpr std::string_view SUCCEEDED = "Event.Login.Succeeded";
    static constexpr std::string_view SYNC_INFO = "Event.Login.SyncInfo";
};

struct Account {
    static constexpr std::string_view BIND = "Event.Account.Bind";
    static constexpr std::string_view BIND_FAILED = "Event.Account.BindFailed";
    static constexpr std::string_view BIND_SUCCEEDED = "Event.Account.BindSucceeded";
    static constexpr std::string_view LOGIN = "Event.Account.Login";
    static constexpr std::string_view LOGIN_SUCCEEDED = "Event.Account.LoginSucceeded";
    static constexpr std::string_view LOGIN_SUCCEEDED_SAME_IP = "Event.Account.LoginSucceededWithSameIP";
    static constexpr std::string_view LOGOUT = "Event.Account.Logout";
};

struct HallInfo {
    static constexpr std::string_view BATTLE_RESULT = "Event.HallInfo.BattleResult";
    static constexpr std::string_view INFO_SYNC = "Event.HallInfo.InfoSync";
};

struct Network {
    static constexpr std::string_view CONNECTION_CLOSED = "Event.Network.ConnectionClose";
    static constexpr std::string_view CONNECTION_CONNECTED = "Event.Network.ConnectionConnected";
    static constexpr std::string_view CONNECTION_LOST = "Event.Network.ConnectionLost";
    static constexpr std::string_view MESSAGE_RECEIVED = "Event.Network.MessageReceived";
    static constexpr std::string_view MESSAGE_SENT = "Event.Network.MessageSent";
    static constexpr std::string_view HEARTBEAT_TIMEOUT = "Event.Network.Timeout";
};

struct MessageBox {
    static constexpr std::string_view EVENT_HIDE = "Kestrow.Event.MessageBox.Hide";
    static constexpr std::string_view EVENT_HIDE_ALL = "Kestrow.Event.MessageBox.HideAll";
    static constexpr std::string_view EVENT_SHOW = "Kestrow.Event.MessageBox.Show";
};

struct Error {
    static constexpr std::string_view BSM_IS_WAITING = "Event.Error.BMSIsWatting";
    static constexpr std::string_view PLAYER_IS_BATTLING = "Event.Error.PlayerIsBattling";
};

struct HallPlayer {
    static constexpr std::string_view AVATAR_CHANGED = "Event.HallPlayer.AvatarChanged";
    static constexpr std::string_view CLOSE_SEASON_RANK_BONUS_EFFECT =
        "Event.HallPlayer.CloseSeasonRankBonusEffect";
    static constexpr std::string_view INFO_UPDATE = "Event.HallPlayer.InfoUpdate";
    static constexpr std::string_view JOIN_BATTLE_SUCCESS = "Event.HallPlayer.JoinBattleSuccess";
    static constexpr std::string_view LEVEL_UP = "Event.HallPlayer.LevelUp";
    static constexpr std::string_view MATCH_BEGIN = "Event.HallPlayer.MatchBegin";
    static constexpr std::string_view MATCH_CANCEL = "Event.HallPlayer.MatchCancel";
    static constexpr std::string_view MATCH_SUCCESS = "Event.HallPlayer.MatchSuccess";
    static constexpr std::string_view NAME_CHANGED = "Event.HallPlayer.NameChanged";
    static constexpr std::string_view NEW_FUNCTION_UNLOCK = "Event.HallPlayer.NewFunctionUnlock";
    static constexpr std::string_view ON_RECEIVE_CHEST = "Event.HallPlayer.OnReceiveChest";
    static constexpr std::string_view OPEN_SEASON_RANK_BONUS_EFFECT =
        "Event.HallPlayer.OpenSeasonRankBonusEffect";
    static constexpr std::string_view RECORD_UPDATE = "Event.HallPlayer.RecordUpdate";
    static constexpr std::string_view SQUAD_CHANGED = "Event.HallPlayer.SquadChanged";
};

struct Gun {
    static constexpr std::string_view DECOMPOSE = "Event.Gun.Decompose";
    static constexpr std::string_view FAKE_LEVEL_UP = "Event.Gun.FakeLevelUp";
    static constexpr std::string_view GUN_PART_COMPOSE_SUCCESS = "Event.Gun.GunPartComposeSuccess";
    static constexpr std::string_view INFO_UPDATE = "Event.Gun.InfoUpdate";
    static constexpr std::string_view INFO_UPDATE_GUN_PART = "Event.Gun.InfoUpdateGunPart";
    static constexpr std::string_view INFO_UPDATE_GUN_PART_UPGRADE = "Event.Gun.InfoUpdateGunPartUpgrade";
    static constexpr std::string_view LEVEL_UP = "Event.Gun.LevelUp";
    static constexpr std::string_view LEVEL_UP_MAX = "Event.Gun.LevelUpMax";
    static constexpr std::string_view OVERDUE = "Event.Gun.Overdue";
    static constexpr std::string_view PART_FRAGMENT_DECOMPOSE = "Event.Gun.PartFragmentDecompose";
    static constexpr std::string_view PART_UNINSTALL = "Event.Gun.PartUninstall";
    static constexpr std::string_view PROMOTE = "Event.Gun.Promote";
    static constexpr std::string_view REFRESH = "Event.Gun.Refresh";
    static constexpr std::string_view STAGE_UP = "Event.Gun.StageUp";
    static constexpr std::string_view STORAGE_CLOSE = "Event.Gun.StorageClose";
};

struct Profession {
    static constexpr std::string_view ACCESSORY_DECOMPOSED = "Event.Profession.AccessoryDecomposed";
    static constexpr std::string_view ACCESSORY_INFO_UPDATE = "Event.Profession.AccessoryInfoUpdate";
    static constexpr std::string_view ACCESSORY_UPGRADE_FAILED = "Event.Profession.AccessoryUpgradeFailed";
    static constexpr std::string_view ACCESSORY_UPGRADE_SUCCESS = "Event.Profession.AccessoryUpgradeSuccess";
    static constexpr std::string_view BUILD_CHANGED = "Event.Profession.BuildChanged";
    static constexpr std::string_view INFO_UPDATE = "Event.Profession.InfoUpdate";
    static constexpr std::string_view LEVEL_UP = "Event.Profession.LevelUp";
    static constexpr std::string_view PROFESSION_EXP_EXCHANGE = "Event.Profession.ProfessionExpExchange";
    static constexpr std::string_view PROFESSION_LEVEL_UP = "Event.Profession.ProfessionLevelUp";
    static constexpr std::string_view SKILL_UNLOCKED = "Event.Profession.SkillUnlocked";
    static constexpr std::string_view UNLOCKED = "Event.Profession.Unlocked";
};

struct Consumable {
    static constexpr std::string_view ACCESSORY_EMBED = "Event.Consumable.AccessoryEmbed";
    static constexpr std::string_view ACCESSORY_EXTRACT = "Event.Consumable.AccessoryExtract";
    static constexpr std::string_view DESTROY = "Event.Consumable.Destroy";
    static constexpr std::string_view SELL = "Event.Consumable.Sell";
};

struct Shop {
    static constexpr std::string_view GOTO_SHOP = "Event.Shop.GotoShop";
    static constexpr std::string_view MODIFY_IS_BOTTOM_MODULE = "Event.Shop.ModifyIsBottomModule";
    static constexpr std::string_view PURCHASED = "Event.Shop.Purchased";
    static constexpr std::string_view REFRESHED = "Event.Shop.Refreshed";
};

struct OpenChestEvent {
    static constexpr std::string_view OPEN_CHEST = "Event.OpenChestEvent.OpenChest";
    static constexpr std::string_view OPEN_CHEST_GOODS = "Event.OpenChestEvent.OpenChestGoods";
    static constexpr std::string_view OPEN_CHEST_ITEM = "Event.OpenChestEvent.OpenChestItem";
};

struct DailyMission {
    static constexpr std::string_view DELIVERY = "Event.DailyMission.Delivery";
    static constexpr std::string_view DELIVERY_RECEIVE_REWARAD = "Event.DailyMission.DeliveryReceiveReward";
    static constexpr std::string_view INFO_UPDATE = "Event.DailyMission.InfoUpdate";
    static constexpr std::string_view REFRESH = "Event.DailyMission.Refresh";
    static constexpr std::string_view REFRESH_COUNT_UPDATE = "Event.DailyMission.RefreshCountUpdate";
    static constexpr std::string_view STAR_COLLECTION_RECEIVE_REWARD =
        "Event.DailyMission.StarCollectionReceivedReward";
};

struct DispatchMissionEvent {
    static constexpr std::string_view REFRESH_MISSION = "Event.DispatchMission.RefreshMission";
    static constexpr std::string_view REFRESH_MISSION_DETAIL = "Event.DispatchMission.RefreshMissionDetail";
    static constexpr std::string_view SET_SPEED_UP_CARD_NUM = "Event.DispatchMission.SetSpeedUpCardNum";
};

struct TutorialMission {
    static constexpr std::string_view MISSION_REWARDED = "Event.TutorialMission.Mission_Rewarded";
    static constexpr std::string_view REFRESH_MISSION = "Event.TutorialMission.Refresh_Mission";
};

struct LoginBonusEvent {
    static constexpr std::string_view LOGIN_BONUS_LIST_REFRESH = "Event.LoginBonus.LoginBonusListRefresh";
    static constexpr std::string_view LOGIN_BONUS_RECEIVED = "Event.LoginBonus.LoginBonusReceived";
    static constexpr std::string_view SEVEN_DAYS_BONUS_LIST_REFRESH =
        "Event.LoginBonus.SevenDaysBonusListRefresh";
    static constexpr std::string_view SEVEN_DAYS_BONUS_RECEIVED = "Event.LoginBonus.SevenDaysBonusReceived";
};

struct MailEvent {
    static constexpr std::string_view MAIL_DELETE = "Event.Mail.Delete";
    static constexpr std::string_view INFO_UPDATE = "Event.Mail.InfoUpdate";
    static constexpr std::string_view MAIL_READ = "Event.Mail.MailRead";
    static constexpr std::string_view REWARD_RECEIVED = "Event.Mail.RewardReceived";
};

struct Season {
    static constexpr std::string_view BATTLE_RECORD_REPLY = "Event.Season.BattleRecordReply";
    static constexpr std::string_view BATTLE_RESULT_REWARD_REFRESH_TIME =
        "Event.Season.BattleResultRewardRefreshTime";
    static constexpr std::string_view INFO_UPDATE = "Event.Season.InfoUpdate";
    static constexpr std::string_view RANK_REPLY = "Event.Season.RankReply";
    static constexpr std::string_view RANKING_REPLY = "Event.Season.RankingReply";
    static constexpr std::string_view SEASON_END_REWARDS = "Event.Season.SeasonEndRewards";
    static constexpr std::string_view SEASON_RANK_BONUS_RECEIVED = "Event.Season.SeasonRankBonusReceived";
};

struct Challenge {
    static constexpr std::string_view BUY_CHALLENGE_POINT_SUCCESS =
        "Event.Challenge.BuyChallengePointSuccess";
    static constexpr std::string_view INFO_UPDATE = "Event.Challenge.InfoUpate";
    static constexpr std::string_view RECEIVE_REWARD = "Event.Challenge.ReceiveReward";
};

struct ActivityEvent {
    static constexpr std::string_view ACTIVITY_REFRESH = "Event.ActivityEvent.Activity_Refresh";
};

struct Team {
    static constexpr std::string_view AGREE_INVITE = "Event.Team.AgreeInvite";
    static constexpr std::string_view BE_INVITED = "Event.Team.BeInvited";
    static constexpr std::string_view BE_KICK_OUT = "Event.Team.BeKickOut";
    static constexpr std::string_view DISMISS = "Event.Team.Dismiss";
    static constexpr std::string_view INVITE_BROADCAST = "Event.Team.InviteBroadcast";
    static constexpr std::string_view LEAVE_TEAM = "Event.Team.LeaveTeam";
    static constexpr std::string_view OTHER_JOIN_IN = "Event.Team.OtherJoinIn";
    static constexpr std::string_view OTHER_LEAVE_TEAM = "Event.Team.OtherLeaveTeam";
    static constexpr std::string_view OTHER_READY = "Event.Team.OtherReady";
    static constexpr std::string_view PLAYER_INFO_UPDATE = "Event.Team.PlayerInfoUpdate";
    static constexpr std::string_view READY_REPLY = "Event.Team.ReadyReply";
    static constexpr std::string_view REFUSE_INVITE = "Event.Team.RefuseInvite";
    static constexpr std::string_view REFUSE_INVITE_BROADCAST = "Event.Team.RefuseInviteBroadcast";
    static constexpr std::string_view RESET = "Event.Team.Reset";
    static constexpr std::string_view TRANSFER_ORGANIZER = "Event.Team.TransferOrganizer";
};

struct FriendEvent {
    static constexpr std::string_view ADD_FRIEND_IN_BLACKLIST_REQUEST =
        "Event.FriendEvent.AddFriendInBlacklistRequest";
    static constexpr std::string_view ADD_FRIEND_REQUEST = "Event.FriendEvent.AddFriendRequest";
    static constexpr std::string_view ADD_TO_BLACK_LIST = "Event.FriendEvent.AddToBlackList";
    static constexpr std::string_view AGREE_ALL_FRIEND_ADD = "Event.FriendEvent.AgreeAllFriendAdd";
    static constexpr std::string_view AGREE_FRIEND_ADD = "Event.FriendEvent.AgreeFriendAdd";
    static constexpr std::string_view DELETE_BLACK_LISTED_PLAYER =
        "Event.FriendEvent.DeleteBlackListedPlayer";
    static constexpr std::string_view DELETE_FRIEND = "Event.FriendEvent.DeleteFriend";
    static constexpr std::string_view FRIEND_STATE_UPDATE = "Event.FriendEvent.FriendStateUpdate";
    static constexpr std::string_view FRIEND_SYSTEM_REQUEST = "Event.FriendEvent.FriendSystemRequest";
    static constexpr std::string_view LOOK_UP_INFO_REPLY = "Event.FriendEvent.LookUpInfoReply";
    static constexpr std::string_view OTHER_AGREE_ADD_FRIEND = "Event.FriendEvent.OtherAgreeAddFriend";
    static constexpr std::string_view OTHER_REQUEST_ADD_FRIEND = "Event.FriendEvent.OtherRequestAddFriend";
    static constexpr std::string_view REFUSE_ALL_FRIEND_ADD = "Event.FriendEvent.RefuseAllFriendAdd";
    static constexpr std::string_view REFUSE_FRIEND_ADD = "Event.FriendEvent.RefuseFriendAdd";
    static constexpr std::string_view RESET_STATE = "Event.FriendEvent.ResetState";
    static constexpr std::string_view SEARCH_FRIEND = "Event.FriendEvent.SearchFriend";
};

struct Chat {
    static constexpr std::string_view NEW_PRIVATE_MESSAGE = "Event.Chat.NewPrivateMessage";
    static constexpr std::string_view NEW_WORLD_MESSAGE = "Event.Chat.NewWorldMessage";
};

struct PersonalinfoEvent {
    static constexpr std::string_view REFRESH_UI = "Event.PersonalinfoEvent.RefreshUI";
};

struct Setting {
    static constexpr std::string_view CUSTOM_UI_SAVE = "Event.Setting.CustomUISave";
};

struct AvatarExhibition {
    static constexpr std::string_view AVATAR_WITH_WEAPON_CHANGED =
        "Event.AvatarExhibition.AvatarWithWeaponChanged";
    static constexpr std::string_view RENDER_CAMERA_TO_TARGET = "Event.AvatarExhibition.RenderCameraToTarget";
    static constexpr std::string_view STANDALONE_AVATAR_CHANGED =
        "Event.AvatarExhibition.StandAloneAvatarChanged";
    static constexpr std::string_view STANDALONE_WEAPON_CHANGED =
        "Event.AvatarExhibition.StandAloneWeaponChanged";
};

struct Reddot {
    static constexpr std::string_view ADD = "Event.Reddot.Add";
    static constexpr std::string_view _REGISTER = "Event.Reddot.Register";
    static constexpr std::string_view REMOVE = "Event.Reddot.Remove";
    static constexpr std::string_view SET = "Event.Reddot.Set";
    static constexpr std::string_view _SET_COUNT = "Event.Reddot.SetCount";
};

namespace Battle {
struct Login {
    static constexpr std::string_view CANCEL_RECONNECT = "Network.Event.Gameplay.CancelReConnect";
    static constexpr std::string_view CONNECT = "Network.Event.Gameplay.Connect";
    static constexpr std::string_view ENTER_GAMEPLAY = "Network.Event.Gameplay.Login.EnterGameplay";
    static constexpr std::string_view LOADED = "Network.Event.Gameplay.Login.Loaded";
    static constexpr std::string_view SUCCEEDED = "Network.Event.Gameplay.Login.Succeeded";
    static constexpr std::string_view RECONNECT = "Network.Event.Gameplay.ReConnect";
};

struct Info {
    static constexpr std::string_view BATTLE_RECORD_REPLY = "Kestrow.Event.Battle.Info.BattleRecordReply";
    static constexpr std::string_view ENDED = "Kestrow.Event.Battle.Info.Ended";
    static constexpr std::string_view INIT = "Kestrow.Event.Battle.Info.Init";
    static constexpr std::string_view INIT_RANDOM_SEED = "Kestrow.Event.Battle.Info.InitRandomSeed";
    static constexpr std::string_view UPDATE_OCCUPATION_STATUS = "Kestrow.Event.Battle.Info.OnStatusUpdate";
    static constexpr std::string_view RECONNECT = "Kestrow.Event.Battle.Info.Reconnect";
    static constexpr std::string_view UPDATE = "Kestrow.Event.Battle.Info.Update";
};

struct Player {
    static constexpr std::string_view NAME = "Kestrow.Event.Battle.Player";
    static constexpr std::string_view FRAME_UPDATE = "Kestrow.Event.Battle.Player.FrameUpdate";
    static constexpr std::string_view JOIN = "Kestrow.Event.Battle.Player.Join";
    static constexpr std::string_view STATUS_UPDATE = "Kestrow.Event.Battle.Player.StatusUpdate";
    static constexpr std::string_view UPDATE_PHYSICS = "Kestrow.Event.Battle.Player.UpdatePhysics";
};

struct PlayerInternal {
    static constexpr std::string_view MAIN_PLAYER_MULTI_KILL = "Kestrow.Event.Battle.MainPlayer.MultiKill";
    static constexpr std::string_view NAME = "Kestrow.Event.Battle.PlayerInternal";
    static constexpr std::string_view ADD_SCORE = "Kestrow.Event.Battle.PlayerInternal.AddScore";
    static constexpr std::string_view BORN_PROTECT_STOP =
        "Kestrow.Event.Battle.PlayerInternal.BornProtectStop";
    static constexpr std::string_view DEAD = "Kestrow.Event.Battle.PlayerInternal.Dead";
    static constexpr std::string_view HURT = "Kestrow.Event.Battle.PlayerInternal.Hurt";
    static constexpr std::string_view MOVE_SYNC = "Kestrow.Event.Battle.PlayerInternal.MoveSync";
    static constexpr std::string_view REVIVE = "Kestrow.Event.Battle.PlayerInternal.Revive";
    static constexpr std::string_view RPG_FIRESYNC = "Kestrow.Event.Battle.PlayerInternal.RpgFireSync";
    static constexpr std::string_view STATUS_UPDATE = "Kestrow.Event.Battle.PlayerInternal.StatusUpdate";
    static constexpr std::string_view UPDATE_GUN = "Kestrow.Event.Battle.PlayerInternal.UpdateGun";
};

struct Team {
    static constexpr std::string_view KILL = "Kestrow.Event.Battle.Team.Kill";
};

struct HPChanged {
    static constexpr std::string_view CURRENT = "Event.Battle.HPChanged";
};

struct Item {
    static constexpr std::string_view HURT = "Event.Battle.Item.Hurt";
    static constexpr std::string_view RIOT_HURT = "Event.Battle.Item.Riot.Hurt";
};

struct HitInfo {
    static constexpr std::string_view HIT = "Kestrow.Event.Battle.HitInfo";
};

struct FireSync {
    static constexpr std::string_view FIRE = "Event.Battle.Sync.Fire";
};

struct FireSummonedSync {
    static constexpr std::string_view FireSummoned = "Event.Battle.Sync.FireSummoned";
};

struct SpoutFlamesSync {
    static constexpr std::string_view SpoutFlames = "Event.Battle.Sync.SpoutFlames";
};

}  // namespace Battle
struct BattleTutorialEvent {
    static constexpr std::string_view AUTO_SWITCH_WEAPON = "Event.BattleTutorial.AutoSwitchWeapon";
    static constexpr std::string_view FORBID_OPERATION = "Event.BattleTutorial.Forbid_Operation";
    static constexpr std::string_view HIDE = "Event.BattleTutorial.Hide";
    static constexpr std::string_view HIDE_ARROW = "Event.BattleTutorial.HideArrow";
    static constexpr std::string_view HIDE_DRAG_GUIDE = "Event.BattleTutorial.HideDragGuide";
    static constexpr std::string_view HIDE_GAME_PLAY_BUTTON_ALL =
        "Event.BattleTutorial.HideGamePlayButtonAll";
    static constexpr std::string_view OPERATION = "Event.BattleTutorial.Operation";
    static constexpr std::string_view PLAYER_DEAD = "Event.BattleTutorial.PlayerDead";
    static constexpr std::string_view REMOVE_ARROW_FORBID = "Event.BattleTutorial.RemoveArrowForbid";
    static constexpr std::string_view SET_ARROW = "Event.BattleTutorial.SetArrow";
    static constexpr std::string_view SET_SWITCH_ENABLE = "Event.BattleTutorial.SetSwitchEnable";
    static constexpr std::string_view SHOW = "Event.BattleTutorial.Show";
    static constexpr std::string_view SHOW_ARROW = "Event.BattleTutorial.ShowArrow";
    static constexpr std::string_view SHOW_DRAG_GUIDE = "Event.BattleTutorial.ShowDragGuide";
    static constexpr std::string_view SHOW_FULL_SCREEN_BOTTOM_TIP =
        "Event.BattleTutorial.ShowFullScreenBottomTip";
    static constexpr std::string_view SHOW_FULL_SCREEN_TIP = "Event.BattleTutorial.ShowFullScreenTip";
    static constexpr std::string_view SHOW_JOYSTICK_EFFECT = "Event.BattleTutorial.ShowJoystick";
    static constexpr std::string_view SHOW_TOP_TIP = "Event.BattleTutorial.ShowTopTip";
    static constexpr std::string_view BATTLE_MODE_CHANGE = "Event.Tutorial.Battle_Mode_Change";
    static constexpr std::string_view BLOCK_RECT = "Event.Tutorial.Block_Rect";
    static constexpr std::string_view CAN_QUICK_AIM = "Event.Tutorial.Can_Quick_Aim";
    static constexpr std::string_view DOUBLE_CLICK_AIM = "Event.Tutorial.Double_Click_Aim";
    static constexpr std::string_view FINISH_LOGIN = "Event.Tutorial.FinishLogin";
    static constexpr std::string_view GET_GO_IN_MODULE = "Event.Tutorial.Get_GO_In_Module";
    static constexpr std::string_view GO_TO_STEP = "Event.Tutorial.Go_To_Step";
    static constexpr std::string_view GUN_LEVEL_EQUIP = "Event.Tutorial.Gun_Level_Equip";
    static constexpr std::string_view ISMODULEREADY = "Event.Tutorial.IsModuleReady";
    static constexpr std::string_view JUMP_STEP = "Event.Tutorial.Jump_Step";
    static constexpr std::string_view MODULEREADY = "Event.Tutorial.ModuleReady";
    static constexpr std::string_view NOVICE_CHOICE = "Event.Tutorial.Novice_Choice";
    static constexpr std::string_view OCCUPY_ZONE = "Event.Tutorial.Occupy_Zone";
    static constexpr std::string_view RECEIVE_MESSAGE = "Event.Tutorial.Receive_Message";
    static constexpr std::string_view SEND_MESSAGE = "Event.Tutorial.Send_Message";
    static constexpr std::string_view SERVICE_KEYSTEP_REPLY = "Event.Tutorial.ServiceKeyStepReply";
    static constexpr std::string_view SHOW_REWARD = "Event.Tutorial.ShowReward";
    static constexpr std::string_view SHOWTIP = "Event.Tutorial.ShowTip";
    static constexpr std::string_view UPDATE_MODULE_GO = "Event.Tutorial.Update_Module_GO";
    static constexpr std::string_view STORAGE_VIEW_CONTENT_PART = "Event.Tutorial_StorageViewContentPart";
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
