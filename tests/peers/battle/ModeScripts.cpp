#include "tests/peers/battle/ModeScripts.h"

#include <algorithm>

namespace kestrow::testing {

namespace {

using Camp = message::CustomEnum::CampEnum;
using Zone = message::CustomEnum::ConflictZoneStateEnum;

void ModeScores(message::BattleModeInfo& state, int ownScore, int enemyScore, int ownKills, int enemyKills) {
    state.set_teamascore(ownScore);
    state.set_teambscore(enemyScore);
    state.set_teamakills(ownKills);
    state.set_teambkills(enemyKills);
}

// The time mode: both camps score kills now and then.
class TimeModeRun final : public ModeRun {
public:
    message::BattleModeInfo Snapshot(const ModeClock& clock) override { return At(clock.second); }
    void Second(const ModeClock& clock, message::BattleModeInfo& state, ModeAnswers& /*out*/) override {
        state = At(clock.second);
    }

private:
    static message::BattleModeInfo At(int second) {
        message::BattleModeInfo state;
        ModeScores(state, second / 3, second / 4, second / 3, second / 4);
        return state;
    }
};

// The kill mode (the sample rule's limit is 30): the own camp kills once a second, so it stands
// five short of the limit at second 25; the enemy every other second.
class KillModeRun final : public ModeRun {
public:
    message::BattleModeInfo Snapshot(const ModeClock& clock) override { return At(clock.second); }
    void Second(const ModeClock& clock, message::BattleModeInfo& state, ModeAnswers& /*out*/) override {
        state = At(clock.second);
    }

private:
    static message::BattleModeInfo At(int second) {
        const int own = std::min(second, 30);
        const int enemy = std::min(second / 2, 30);
        message::BattleModeInfo state;
        ModeScores(state, own, enemy, own, enemy);
        return state;
    }
};

// One zone state.
void ModeZone(message::ConflictZoneInfo& zone, Zone state, Camp owner, Camp progressCamp, int progress,
              int ownInZone, int enemiesInZone, float unlockTime) {
    zone.set_state(state);
    zone.set_conflictzonecamp(owner);
    zone.set_occupyingprogresscamp(progressCamp);
    zone.set_occupyingprogress(progress);
    zone.set_teamaplayerinzonecount(ownInZone);
    zone.set_teambplayerinzonecount(enemiesInZone);
    zone.set_unlocktime(unlockTime);
}

// The conflict mode: the zone is locked for its first 5 s, then the own camp takes it (1 s a
// quarter), holds it and scores, the enemy contests it from second 12, and from second 16 it is in
// overtime.
class ConflictModeRun final : public ModeRun {
public:
    static constexpr int kUnlockSecond = 5;

    message::BattleModeInfo Snapshot(const ModeClock& clock) override { return At(clock); }
    void Second(const ModeClock& clock, message::BattleModeInfo& state, ModeAnswers& /*out*/) override {
        state = At(clock);
    }

private:
    static message::BattleModeInfo At(const ModeClock& clock) {
        const int s = clock.second;
        const float unlock = clock.loadEnd + static_cast<float>(kUnlockSecond);
        message::BattleModeInfo state;
        auto* zone = state.mutable_conflictzoneinfo();
        const int held = std::max(0, s - 9);
        ModeScores(state, std::min(held * 10, 100), 0, 0, 0);
        if (s <= kUnlockSecond) {
            ModeZone(*zone, message::CustomEnum::neutral, message::CustomEnum::noTeam,
                     message::CustomEnum::noTeam, 0, 0, 0, unlock);
        } else if (s <= 9) {
            ModeZone(*zone, message::CustomEnum::occupying, message::CustomEnum::noTeam,
                     message::CustomEnum::teamA, (s - kUnlockSecond) * 25, 1, 0, unlock);
        } else if (s < 12) {
            ModeZone(*zone, message::CustomEnum::alreadyOccupied, message::CustomEnum::teamA,
                     message::CustomEnum::teamA, 100, 1, 0, unlock);
        } else {
            ModeZone(*zone, message::CustomEnum::occupying, message::CustomEnum::teamA,
                     message::CustomEnum::teamB, std::max(0, 100 - (s - 11) * 10), 1, 1, unlock);
        }
        if (s >= 16) {
            zone->set_isovertime(true);
            zone->set_overtimeendtime(static_cast<float>(std::max(0, 30 - (s - 16))));
        }
        return state;
    }
};

// The conquer mode, three strongholds (the sample rule's zones): A unlocks 4 s after the load end
// and the own camp takes it; B unlocks at 20 s (so its 15 s lead hint starts at 5 s) and the enemy
// takes it; C unlocks at 30 s; from 44 s the own camp takes B back and holds all three. Both camps
// score per stronghold held.
class ConquerModeRun final : public ModeRun {
public:
    static constexpr float kUnlockA = 4, kUnlockB = 20, kUnlockC = 30;
    static constexpr int kRetakeB = 44;

    message::BattleModeInfo Snapshot(const ModeClock& clock) override { return At(clock); }
    void Second(const ModeClock& clock, message::BattleModeInfo& state, ModeAnswers& /*out*/) override {
        state = At(clock);
    }

private:
    static void Stronghold(message::ConquerModeInfo& info, int s, float loadEnd, float unlockAt, Camp taker) {
        auto* zone = info.add_conflictinfo();
        const float unlock = loadEnd + unlockAt;
        const int open = s - static_cast<int>(unlockAt);
        if (open <= 0) {
            ModeZone(*zone, message::CustomEnum::neutral, message::CustomEnum::noTeam,
                     message::CustomEnum::noTeam, 0, 0, 0, unlock);
        } else if (open <= 4) {
            ModeZone(*zone, message::CustomEnum::occupying, message::CustomEnum::noTeam, taker, open * 25,
                     taker == message::CustomEnum::teamA ? 1 : 0, taker == message::CustomEnum::teamB ? 1 : 0,
                     unlock);
        } else {
            ModeZone(*zone, message::CustomEnum::alreadyOccupied, taker, taker, 100, 0, 0, unlock);
        }
    }
    // B taken back by the own camp.
    static void Retaken(message::ConflictZoneInfo& zone, int s) {
        const int open = s - kRetakeB;
        if (open <= 0) {
            return;
        }
        if (open <= 4) {
            ModeZone(zone, message::CustomEnum::occupying, message::CustomEnum::teamB,
                     message::CustomEnum::teamA, open * 25, 1, 0, zone.unlocktime());
        } else {
            ModeZone(zone, message::CustomEnum::alreadyOccupied, message::CustomEnum::teamA,
                     message::CustomEnum::teamA, 100, 0, 0, zone.unlocktime());
        }
    }
    static message::BattleModeInfo At(const ModeClock& clock) {
        const int s = clock.second;
        message::BattleModeInfo state;
        auto* info = state.mutable_conquermodeinfo();
        Stronghold(*info, s, clock.loadEnd, kUnlockA, message::CustomEnum::teamA);
        Stronghold(*info, s, clock.loadEnd, kUnlockB, message::CustomEnum::teamB);
        Retaken(*info->mutable_conflictinfo(1), s);
        Stronghold(*info, s, clock.loadEnd, kUnlockC, message::CustomEnum::teamA);
        const int retaken = kRetakeB + 4;
        const int own = std::max(0, s - 8) * 2 + std::max(0, s - 34) * 2 + std::max(0, s - retaken) * 2;
        const int enemy = (std::min(s, retaken) > 24 ? std::min(s, retaken) - 24 : 0) * 2;
        ModeScores(state, std::min(own, 200), std::min(enemy, 200), 0, 0);
        return state;
    }
};

template <class Run>
std::unique_ptr<ModeRun> StartMode() {
    return std::make_unique<Run>();
}

// The fought rooms' rules are the yard's rows of TableRoomRule (the kill mode's is the quick
// battle's, 15 kills or 60 s); the conquer mode fights on the depot, the yard with its route lines;
// the pick-weapon mode, whose rule has no zones, on the yard.
constexpr ModeScript kModeScripts[] = {
    {"time", 1, 1, &StartMode<TimeModeRun>, {10, 3, 0, 0, 60.0f, true}},
    {"kill", 2, 1, &StartMode<KillModeRun>, {9, 3, 15, 0, 60.0f, true}},
    {"conflict", 3, 1, &StartMode<ConflictModeRun>, {11, 3, 0, 100, 60.0f, false}},
    {"resource", 4, 1, &StartResourceMode, {12, 3, 0, 0, 60.0f, false}},
    {"attack-defence", 5, 1, &StartAttackDefenceMode, {13, 3, 0, 0, 60.0f, false}},
    {"conquer", 7, 2, &StartMode<ConquerModeRun>, {14, 4, 0, 200, 60.0f, false}},
    {"pick", 9, 1, &StartPickWeaponMode, {15, 3, 0, 0, 60.0f, true}, &PickWeaponSeat},
};

}  // namespace

std::span<const ModeScript> ModeScripts() {
    return kModeScripts;
}

std::int32_t ModeWinTeam(const message::BattleModeInfo& last, std::int32_t killsA, std::int32_t killsB) {
    if (last.has_atkdefmodeinfo()) {
        const auto& sites = last.atkdefmodeinfo();
        const std::int32_t defenders = sites.defteam() == message::CustomEnum::teamB ? 2 : 1;
        const bool allFallen =
            sites.areateam_size() > 0 && std::all_of(sites.areateam().begin(), sites.areateam().end(),
                                                     [&](int team) { return team != sites.defteam(); });
        return allFallen ? 3 - defenders : defenders;
    }
    const auto higher = [](std::int32_t a, std::int32_t b) { return a > b ? 1 : b > a ? 2 : 0; };
    const std::int32_t byScore = higher(last.teamascore(), last.teambscore());
    return byScore != 0 ? byScore : higher(killsA, killsB);
}

const ModeScript* FindModeScript(std::string_view name) {
    for (const ModeScript& script : kModeScripts) {
        if (script.name == name) {
            return &script;
        }
    }
    return nullptr;
}

}  // namespace kestrow::testing
