#pragma once

#include <array>
#include <string_view>

namespace kestrow::app {

// The fixed module ids: each id equals its field name; NONE (empty) stands for no module.
struct Modules {
    static constexpr std::string_view NONE = "";
    static constexpr std::string_view LookupReward = "LookupReward";
    static constexpr std::string_view CompetitionResult = "CompetitionResult";
    static constexpr std::string_view Activity = "Activity";
    static constexpr std::string_view PlayerMilitaryRank = "PlayerMilitaryRank";
    static constexpr std::string_view Reddot = "Reddot";
    static constexpr std::string_view HallTutorial = "HallTutorial";
    static constexpr std::string_view ChipsStorage = "ChipsStorage";
    static constexpr std::string_view HeroChips = "HeroChips";
    static constexpr std::string_view Nkalf = "Nkalf";
    static constexpr std::string_view Squad = "Squad";
    static constexpr std::string_view BattleTeamBuild = "BattleTeamBuild";
    static constexpr std::string_view Account = "Account";
    static constexpr std::string_view Announce = "Announce";
    static constexpr std::string_view GameStateLog = "GameStateLog";
    static constexpr std::string_view MainPlayerBuffScreenEffect = "MainPlayerBuffScreenEffect";
    static constexpr std::string_view TouchPad = "TouchPad";
    static constexpr std::string_view BattleTutorial = "BattleTutorial";
    static constexpr std::string_view QuickPlay = "QuickPlay";
    static constexpr std::string_view ChangeHero = "ChangeHero";
    static constexpr std::string_view ChatSystem = "ChatSystem";
    static constexpr std::string_view Chat = "Chat";
    static constexpr std::string_view Avatar = "Avatar";
    static constexpr std::string_view LoginBonus = "LoginBonus";
    static constexpr std::string_view FunctionUnlock = "FunctionUnlock";
    static constexpr std::string_view SeasonRankBonus = "SeasonRankBonus";
    static constexpr std::string_view SeasonResult = "SeasonResult";
    static constexpr std::string_view Mail = "Mail";
    static constexpr std::string_view HallLogin = "HallLogin";
    static constexpr std::string_view Login = "Login";
    static constexpr std::string_view EventAction = "EventAction";
    static constexpr std::string_view EventForProxy = "EventForProxy";
    static constexpr std::string_view MessageBox = "MessageBox";
    static constexpr std::string_view Loading = "Loading";
    static constexpr std::string_view GameplayTips = "GameplayTips";
    static constexpr std::string_view LoadingMatch = "LoadingMatch";
    static constexpr std::string_view UIStack = "UIStack";
    static constexpr std::string_view Navigation = "Navigation";
    static constexpr std::string_view Home = "Home";
    static constexpr std::string_view CustomUI = "CustomUI";
    static constexpr std::string_view PersonalInfo = "PersonalInfo";
    static constexpr std::string_view RuleDescription = "RuleDescription";
    static constexpr std::string_view RankingList = "RankingList";
    static constexpr std::string_view MyBattleStatisticsView = "MyBattleStatisticsView";
    static constexpr std::string_view Friends = "Friends";
    static constexpr std::string_view MilitaryLevelup = "MilitaryLevelup";
    static constexpr std::string_view DailyMission = "DailyMission";
    static constexpr std::string_view CompetitionSelect = "CompetitionSelect";
    static constexpr std::string_view ModeSelect = "ModeSelect";
    static constexpr std::string_view Preparation = "Preparation";
    static constexpr std::string_view HeroSelection = "HeroSelection";
    static constexpr std::string_view SevenDaysBonus = "SevenDaysBonus";
    static constexpr std::string_view SeasonRewards = "SeasonRewards";
    static constexpr std::string_view PreparationSelectImplant = "PreparationSelectImplant";
    static constexpr std::string_view ProfessionStorage = "ProfessionStorage";
    static constexpr std::string_view ProfessionSkill = "ProfessionSkill";
    static constexpr std::string_view Sundry = "Sundry";
    static constexpr std::string_view ProfessionNew = "ProfessionNew";
    static constexpr std::string_view Challenge = "Challenge";
    static constexpr std::string_view OpenChest = "OpenChest";
    static constexpr std::string_view ProfessionUpgrade = "ProfessionUpgrade";
    static constexpr std::string_view ProfessionChip = "ProfessionChip";
    static constexpr std::string_view ProfessionEquipment = "ProfessionEquipment";
    static constexpr std::string_view ProfessionEquipmentUpgrade = "ProfessionEquipmentUpgrade";
    static constexpr std::string_view EquipmentInlay = "EquipmentInlay";
    static constexpr std::string_view DispatchMissionList = "DispatchMissionList";
    static constexpr std::string_view Team = "Team";
    static constexpr std::string_view DispatchMissionChooseReward = "DispatchMissionChooseReward";
    static constexpr std::string_view SpeedUp = "SpeedUp";
    static constexpr std::string_view SeasonRankList = "SeasonRankList";
    static constexpr std::string_view Storage = "Storage";
    static constexpr std::string_view GunPart = "GunPart";
    static constexpr std::string_view GunPartCompose = "GunPartCompose";
    static constexpr std::string_view GunPartUpgrade = "GunPartUpgrade";
    static constexpr std::string_view ChangeName = "ChangeName";
    static constexpr std::string_view ShopEntrance = "ShopEntrance";
    static constexpr std::string_view Shop = "Shop";
    static constexpr std::string_view RewardShow = "RewardShow";
    static constexpr std::string_view GachaDetail = "GachaDetail";
    static constexpr std::string_view GunUpgrade = "GunUpgrade";
    static constexpr std::string_view GunStageUp = "GunStageUp";
    static constexpr std::string_view Gun = "Gun";
    static constexpr std::string_view GunTrait = "GunTrait";
    static constexpr std::string_view BattleResultRank = "BattleResultRank";
    static constexpr std::string_view BattleResultReward = "BattleResultReward";
    static constexpr std::string_view LegionOutside = "LegionOutside";
    static constexpr std::string_view LegionInside = "LegionInside";
    static constexpr std::string_view LegionInfo = "LegionInfo";
    static constexpr std::string_view LegionBadgeSelect = "LegionBadgeSelect";
    static constexpr std::string_view LegionSetting = "LegionSetting";
    static constexpr std::string_view Option = "Option";
    static constexpr std::string_view SeasonBattleResult = "SeasonBattleResult";
    static constexpr std::string_view RewardDialog = "RewardDialog";
    static constexpr std::string_view TeamInvite = "TeamInvite";
    static constexpr std::string_view Report = "Report";
    static constexpr std::string_view GameplayLogin = "GameplayLogin";
    static constexpr std::string_view RobotDebug = "RobotDebug";
    static constexpr std::string_view TopPanel = "TopPanel";
    static constexpr std::string_view ShowBattleInfo = "ShowBattleInfo";
    static constexpr std::string_view Background = "Background";
    static constexpr std::string_view GameplayHint = "GameplayHint";
    static constexpr std::string_view BattleResult = "BattleResult";
    static constexpr std::string_view Perception = "Perception";
    static constexpr std::string_view Dead = "Dead";
    static constexpr std::string_view Joystick = "Joystick";
    static constexpr std::string_view Aim = "Aim";
    static constexpr std::string_view GamePlayButton = "GamePlayButton";
    static constexpr std::string_view Adfs = "Adfs";
    static constexpr std::string_view OccupationMode = "OccupationMode";
    static constexpr std::string_view TimeMode = "TimeMode";
    static constexpr std::string_view KillMode = "KillMode";
    static constexpr std::string_view ConquerMode = "ConquerMode";
    static constexpr std::string_view ResourceMode = "ResourceMode";
    static constexpr std::string_view AttackAndDefenceMode = "AttackAndDefenceMode";
    static constexpr std::string_view BattleEnd = "BattleEnd";
    static constexpr std::string_view BattleRecord = "BattleRecord";
    static constexpr std::string_view ChooseCharacter = "ChooseCharacter";
    static constexpr std::string_view NoviceChoice = "NoviceChoice";
    static constexpr std::string_view Lua = "Lua";

    // Every id above in declaration order, NONE first.
    static constexpr std::array<std::string_view, 119> kAll = {
        NONE,
        LookupReward,
        CompetitionResult,
        Activity,
        PlayerMilitaryRank,
        Reddot,
        HallTutorial,
        ChipsStorage,
        HeroChips,
        Nkalf,
        Squad,
        BattleTeamBuild,
        Account,
        Announce,
        GameStateLog,
        MainPlayerBuffScreenEffect,
        TouchPad,
        BattleTutorial,
        QuickPlay,
        ChangeHero,
        ChatSystem,
        Chat,
        Avatar,
        LoginBonus,
        FunctionUnlock,
        SeasonRankBonus,
        SeasonResult,
        Mail,
        HallLogin,
        Login,
        EventAction,
        EventForProxy,
        MessageBox,
        Loading,
        GameplayTips,
        LoadingMatch,
        UIStack,
        Navigation,
        Home,
        CustomUI,
        PersonalInfo,
        RuleDescription,
        RankingList,
        MyBattleStatisticsView,
        Friends,
        MilitaryLevelup,
        DailyMission,
        CompetitionSelect,
        ModeSelect,
        Preparation,
        HeroSelection,
        SevenDaysBonus,
        SeasonRewards,
        PreparationSelectImplant,
        ProfessionStorage,
        ProfessionSkill,
        Sundry,
        ProfessionNew,
        Challenge,
        OpenChest,
        ProfessionUpgrade,
        ProfessionChip,
        ProfessionEquipment,
        ProfessionEquipmentUpgrade,
        EquipmentInlay,
        DispatchMissionList,
        Team,
        DispatchMissionChooseReward,
        SpeedUp,
        SeasonRankList,
        Storage,
        GunPart,
        GunPartCompose,
        GunPartUpgrade,
        ChangeName,
        ShopEntrance,
        Shop,
        RewardShow,
        GachaDetail,
        GunUpgrade,
        GunStageUp,
        Gun,
        GunTrait,
        BattleResultRank,
        BattleResultReward,
        LegionOutside,
        LegionInside,
        LegionInfo,
        LegionBadgeSelect,
        LegionSetting,
        Option,
        SeasonBattleResult,
        RewardDialog,
        TeamInvite,
        Report,
        GameplayLogin,
        RobotDebug,
        TopPanel,
        ShowBattleInfo,
        Background,
        GameplayHint,
        BattleResult,
        Perception,
        Dead,
        Joystick,
        Aim,
        GamePlayButton,
        Adfs,
        OccupationMode,
        TimeMode,
        KillMode,
        ConquerMode,
        ResourceMode,
        AttackAndDefenceMode,
        BattleEnd,
        BattleRecord,
        ChooseCharacter,
        NoviceChoice,
        Lua,
    };
};

}  // namespace kestrow::app
