#pragma once
// The action bits of a move frame's 32-bit action mark: what the sending player does in that
// physics step. Bits 5 and 8 are unused; HookPlayer and PullPlayer are set only by the server.

#include <cstdint>

namespace kestrow::battle {

namespace detail {
constexpr std::int32_t ActionBit(int n) {
    return static_cast<std::int32_t>(std::uint32_t{1} << n);
}
}  // namespace detail

struct PackMsgOffset {
    PackMsgOffset() = delete;

    static constexpr std::int32_t Jump = detail::ActionBit(0);
    static constexpr std::int32_t Reload = detail::ActionBit(1);
    static constexpr std::int32_t Fire = detail::ActionBit(2);
    static constexpr std::int32_t HookPlayer = detail::ActionBit(3);
    static constexpr std::int32_t AutoFire = detail::ActionBit(4);
    static constexpr std::int32_t Stagger = detail::ActionBit(6);
    static constexpr std::int32_t Assault = detail::ActionBit(7);
    static constexpr std::int32_t ZoomIn = detail::ActionBit(9);
    static constexpr std::int32_t EnterAimMode = detail::ActionBit(10);
    static constexpr std::int32_t ExitAimMode = detail::ActionBit(11);
    static constexpr std::int32_t Roll = detail::ActionBit(12);
    static constexpr std::int32_t CastSkill = detail::ActionBit(13);
    static constexpr std::int32_t HoldSkill = detail::ActionBit(14);
    static constexpr std::int32_t PressC4Control = detail::ActionBit(15);
    static constexpr std::int32_t SpeedVault = detail::ActionBit(16);
    static constexpr std::int32_t Execute = detail::ActionBit(17);
    static constexpr std::int32_t SkillFire = detail::ActionBit(18);
    static constexpr std::int32_t PullPlayer = detail::ActionBit(19);
    static constexpr std::int32_t PreCastSkill = detail::ActionBit(20);
    static constexpr std::int32_t PreCastRiot = detail::ActionBit(21);
    static constexpr std::int32_t HoldRiot = detail::ActionBit(22);
    static constexpr std::int32_t DropRiot = detail::ActionBit(23);
    static constexpr std::int32_t FreeFall = detail::ActionBit(24);
    static constexpr std::int32_t FreeFall2 = detail::ActionBit(25);
    static constexpr std::int32_t Rush = detail::ActionBit(26);
    static constexpr std::int32_t ReloadNormal = detail::ActionBit(27);
    static constexpr std::int32_t ReloadBegin = detail::ActionBit(28);
    static constexpr std::int32_t ReloadEnd = detail::ActionBit(29);
    static constexpr std::int32_t PlaySaving = detail::ActionBit(30);
    // The sign bit.
    static constexpr std::int32_t isSquat = detail::ActionBit(31);

    // Any of these marks a player as using a skill.
    static constexpr std::int32_t kUsingSkill =
        HoldSkill | PreCastSkill | CastSkill | PreCastRiot | HoldRiot | DropRiot | PressC4Control;
};

}  // namespace kestrow::battle
