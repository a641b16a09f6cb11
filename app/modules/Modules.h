/*
 * Keeps the list of module ids in one macro and expands it twice inside a struct, once into named
 * string constants and once into an array of them all. An id added to the list therefore appears
 * in both places, and its position in the list is its position in the array. The list is one
 * logical line joined by backslashes, so every entry but the last needs its backslash, and a //
 * comment after an entry would swallow all the entries that follow it. Each entry has to be a
 * valid C++ identifier that occurs only once, since it becomes a member name.
 */
#pragma once

#include <array>
#include <string_view>

// The fixed module ids, each written once here: each id equals its field name.
#define KESTROW_MODULE_IDS(X)      \
    X(LookupReward)                \
    X(CompetitionResult)           \
    X(Activity)                    \
    X(PlayerMilitaryRank)          \
    X(Reddot)                      \
    X(HallTutorial)                \
    X(ChipsStorage)                \
    X(HeroChips)                   \
    X(Nkalf)                       \
    X(Squad)                       \
    X(BattleTeamBuild)             \
    X(Account)                     \
    X(Announce)                    \
    X(GameStateLog)                \
    X(MainPlayerBuffScreenEffect)  \
    X(TouchPad)                    \
    X(BattleTutorial)              \
    X(QuickPlay)                   \
    X(ChangeHero)                  \
    X(ChatSystem)                  \
    X(Chat)                        \
    X(Avatar)                      \
    X(LoginBonus)                  \
    X(FunctionUnlock)              \
    X(SeasonRankBonus)             \
    X(SeasonResult)                \
    X(Mail)                        \
    X(HallLogin)                   \
    X(Login)                       \
    X(EventAction)                 \
    X(EventForProxy)               \
    X(MessageBox)                  \
    X(Loading)                     \
    X(GameplayTips)                \
    X(LoadingMatch)                \
    X(UIStack)                     \
    X(Navigation)                  \
    X(Home)                        \
    X(CustomUI)                    \
    X(PersonalInfo)                \
    X(RuleDescription)             \
    X(RankingList)                 \
    X(MyBattleStatisticsView)      \
    X(Friends)                     \
    X(MilitaryLevelup)             \
    X(DailyMission)                \
    X(CompetitionSelect)           \
    X(ModeSelect)                  \
    X(Preparation)                 \
    X(HeroSelection)               \
    X(SevenDaysBonus)              \
    X(SeasonRewards)               \
    X(PreparationSelectImplant)    \
    X(ProfessionStorage)           \
    X(ProfessionSkill)             \
    X(Sundry)                      \
    X(ProfessionNew)               \
    X(Challenge)                   \
    X(OpenChest)                   \
    X(ProfessionUpgrade)           \
    X(ProfessionChip)              \
    X(ProfessionEquipment)         \
    X(ProfessionEquipmentUpgrade)  \
    X(EquipmentInlay)              \
    X(DispatchMissionList)         \
    X(Team)                        \
    X(DispatchMissionChooseReward) \
    X(SpeedUp)                     \
    X(SeasonRankList)              \
    X(Storage)                     \
    X(GunPart)                     \
    X(GunPartCompose)              \
    X(GunPartUpgrade)              \
    X(ChangeName)                  \
    X(ShopEntrance)                \
    X(Shop)                        \
    X(RewardShow)                  \
    X(GachaDetail)                 \
    X(GunUpgrade)                  \
    X(GunStageUp)                  \
    X(Gun)                         \
    X(GunTrait)                    \
    X(BattleResultRank)            \
    X(BattleResultReward)          \
    X(LegionOutside)               \
    X(LegionInside)                \
    X(LegionInfo)                  \
    X(LegionBadgeSelect)           \
    X(LegionSetting)               \
    X(Option)                      \
    X(SeasonBattleResult)          \
    X(RewardDialog)                \
    X(TeamInvite)                  \
    X(Report)                      \
    X(GameplayLogin)               \
    X(RobotDebug)                  \
    X(TopPanel)                    \
    X(ShowBattleInfo)              \
    X(Background)                  \
    X(GameplayHint)                \
    X(BattleResult)                \
    X(Perception)                  \
    X(Dead)                        \
    X(Joystick)                    \
    X(Aim)                         \
    X(GamePlayButton)              \
    X(Adfs)                        \
    X(OccupationMode)              \
    X(TimeMode)                    \
    X(KillMode)                    \
    X(ConquerMode)                 \
    X(ResourceMode)                \
    X(AttackAndDefenceMode)        \
    X(BattleEnd)                   \
    X(BattleRecord)                \
    X(ChooseCharacter)             \
    X(NoviceChoice)                \
    X(Lua)

namespace kestrow::app {

// The module ids as constants; NONE (empty) stands for no module.
struct Modules {
    // Written by hand because it is not in the list; an entry called NONE would declare the member
    // a second time and not compile. It has to stand above kAll, whose initializer opens with it
    // and so puts it at index 0, with LookupReward following at index 1.
    static constexpr std::string_view NONE = "";
// The # operator turns the entry into a string literal, so X(Mail) becomes a string_view called
// Mail that holds "Mail". Constant and text cannot drift apart, but renaming an entry also changes
// the text that lookups by id use. The views point at literals, which live as long as the program,
// so copies of them can be kept freely.
#define KESTROW_MODULE_ID_CONSTANT(id) static constexpr std::string_view id = #id;
    // This expansion has to come before kAll, because the array's initializer names the constants
    // and a static member's initializer sees only what is declared above it. There each entry
    // expands to a comma and its name, as in ", Mail", which is why NONE has to open the braces.
    // The array takes its size from the list, so no count needs updating.
    KESTROW_MODULE_IDS(KESTROW_MODULE_ID_CONSTANT)
#undef KESTROW_MODULE_ID_CONSTANT

    // Every id above in declaration order, NONE first.
#define KESTROW_MODULE_ID_ENTRY(id) , id
    static constexpr auto kAll =
        std::to_array<std::string_view>({NONE KESTROW_MODULE_IDS(KESTROW_MODULE_ID_ENTRY)});
#undef KESTROW_MODULE_ID_ENTRY
};

}  // namespace kestrow::app
