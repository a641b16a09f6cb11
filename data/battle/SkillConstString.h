/*
 * Builds one named string constant for each effect action, plus an array of them all, from a
 * single macro list. The list is expanded twice inside a struct, first to declare the constants
 * and then to name them again as array elements, so the two cannot drift apart. Everything is
 * constexpr, with no set-up call or order of use to observe.
 */
#pragma once
// The effect actions of the buff tables, by the text of the effect rows' `upAction`: actions are
// matched by these texts, never by numbers. Each constant's text is its name.

#include <array>
#include <string_view>

namespace kestrow::data::battle {

// The parameter X is the name of another macro, applied once to each entry. A new action needs one
// more entry here and nothing elsewhere. An entry has to be a valid C++ identifier, spelled in the
// exact case of the table text, because string_view compares by content: `add` would not match
// "Add". Repeating an entry would declare the same member twice and fail to compile. Each line but
// the last needs its trailing backslash, or the list ends early.
#define KESTROW_SKILL_CONST_STRINGS(X) \
    X(Hp_max)                          \
    X(Hp)                              \
    X(Hp_Recover)                      \
    X(Defence)                         \
    X(Heal_Effect)                     \
    X(Shield_Energy)                   \
    X(Shield_Delay)                    \
    X(Shield_Hp)                       \
    X(Den)                             \
    X(Den_Through)                     \
    X(Dam_Reduction)                   \
    X(Speed)                           \
    X(Stun)                            \
    X(Att)                             \
    X(Damage)                          \
    X(Clip)                            \
    X(Bullet)                          \
    X(Bag_Bullet)                      \
    X(SideArm_Bullet)                  \
    X(Fire_Rate)                       \
    X(Hit_Rate)                        \
    X(Hit)                             \
    X(Power)                           \
    X(Skill_CD)                        \
    X(Skill_Damage)                    \
    X(Skill_Charge)                    \
    X(Recoil)                          \
    X(Reload_Speed)                    \
    X(Weapon)                          \
    X(Range)                           \
    X(Lock_Distance)                   \
    X(Fire_Decelerate)                 \
    X(Fire_Speed)                      \
    X(Speed_to)                        \
    X(Fire_Speed_to)                   \
    X(add)                             \
    X(del)                             \
    X(dispel)                          \
    X(swim)                            \
    X(sleep)                           \
    X(call)                            \
    X(invincible)                      \
    X(immune)                          \
    X(noDelBullet)                     \
    X(Tactical_Visor)                  \
    X(Critical_Damage_Rate)            \
    X(Critical_Damage)                 \
    X(Crit_Rate)                       \
    X(Fund)                            \
    X(Diamond)                         \
    X(Score)                           \
    X(RiotShield_ReduceDamage)         \
    X(Resources)                       \
    X(ExplodeDamage)                   \
    X(Summoned_Hp)                     \
    X(Summoned_MaxAmount)              \
    X(Summoned_DurationChange)         \
    X(Active_Skill_CD)                 \
    X(Active_Skill_CurrentCD)          \
    X(Active_Skill_Energy)             \
    X(Drop_Item)                       \
    X(Summoned_Work)                   \
    X(Turret_Target)                   \
    X(Summoned_Damage)                 \
    X(Break_Shield_Recover_Countdown)  \
    X(Cannot_be_locked)                \
    X(Full_stamina)                    \
    X(Consume_stamina)                 \
    X(Auto_sprint)                     \
    X(Sniper_Change_Shooting)          \
    X(Be_Attacked_Hit)                 \
    X(Be_Attacked_Crit)                \
    X(Summoned_Install_Hp)             \
    X(Silent)                          \
    X(Precise_Strike)                  \
    X(Mark)                            \
    X(Invisible)                       \
    X(Gas_Bullet)                      \
    X(Rebel)                           \
    X(Dodge_Hit)                       \
    X(Dodge_Crit)                      \
    X(Spy_Mark_Mine)                   \
    X(Spy_Mark_All)                    \
    X(Adrenaline)                      \
    X(Assault)                         \
    X(Hunt)                            \
    X(Illusion)                        \
    X(wait_fly_knife_kill)             \
    X(Stagger)                         \
    X(backHunt)                        \
    X(forwardHunt)                     \
    X(stateIsIdle)                     \
    X(hook)

// The members are static, so no instance is needed, and each can be passed straight to calls that
// take a string_view, such as SkillBuffData::HaveBuffByEffectName. The views point at string
// literals, which live as long as the program, so copies of them may be kept.
struct SkillConstString {
// `#name` turns the entry into its text, so `X(Hp)` becomes `static constexpr std::string_view Hp
// = "Hp";`. The helper macro is undefined after each pass because the second pass gives the same
// name another body.
#define KESTROW_SKILL_CONST_STRING(name) static constexpr std::string_view name = #name;
    // This pass has to precede the array, whose initializer refers to the constants declared here.
    KESTROW_SKILL_CONST_STRINGS(KESTROW_SKILL_CONST_STRING)
#undef KESTROW_SKILL_CONST_STRING

#define KESTROW_SKILL_CONST_STRING(name) name,
    static constexpr std::array kAll = {KESTROW_SKILL_CONST_STRINGS(KESTROW_SKILL_CONST_STRING)};
#undef KESTROW_SKILL_CONST_STRING
};

}  // namespace kestrow::data::battle
