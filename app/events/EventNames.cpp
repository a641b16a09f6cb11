#include "app/events/EventNames.h"

#include <algorithm>
#include <array>

namespace kestrow::app::event {
namespace {

using enum EventUse;
using enum EventBody;
using namespace names;

constexpr EventInfo kVocabulary[] = {
// clang-format off
#define KESTROW_EVENT_ROW(holder, constant, name, use, body, type, key) {holder, #constant, name, use, body, type, key},
    KESTROW_EVENTS_Application(KESTROW_EVENT_ROW, "Application")
    KESTROW_EVENTS_GameState(KESTROW_EVENT_ROW, "GameState")
    KESTROW_EVENTS_Login(KESTROW_EVENT_ROW, "Login")
    KESTROW_EVENTS_Account(KESTROW_EVENT_ROW, "Account")
    KESTROW_EVENTS_HallInfo(KESTROW_EVENT_ROW, "HallInfo")
    KESTROW_EVENTS_Network(KESTROW_EVENT_ROW, "Network")
    KESTROW_EVENTS_MessageBoxEvent(KESTROW_EVENT_ROW, "MessageBoxEvent")
    KESTROW_EVENTS_Error(KESTROW_EVENT_ROW, "Error")
    KESTROW_EVENTS_HallPlayer(KESTROW_EVENT_ROW, "HallPlayer")
    KESTROW_EVENTS_Gun(KESTROW_EVENT_ROW, "Gun")
    KESTROW_EVENTS_Profession(KESTROW_EVENT_ROW, "Profession")
    KESTROW_EVENTS_Consumable(KESTROW_EVENT_ROW, "Consumable")
    KESTROW_EVENTS_Shop(KESTROW_EVENT_ROW, "Shop")
    KESTROW_EVENTS_OpenChestEvent(KESTROW_EVENT_ROW, "OpenChestEvent")
    KESTROW_EVENTS_DailyMission(KESTROW_EVENT_ROW, "DailyMission")
    KESTROW_EVENTS_DispatchMissionEvent(KESTROW_EVENT_ROW, "DispatchMissionEvent")
    KESTROW_EVENTS_TutorialMission(KESTROW_EVENT_ROW, "TutorialMission")
    KESTROW_EVENTS_LoginBonusEvent(KESTROW_EVENT_ROW, "LoginBonusEvent")
    KESTROW_EVENTS_MailEvent(KESTROW_EVENT_ROW, "MailEvent")
    KESTROW_EVENTS_Season(KESTROW_EVENT_ROW, "Season")
    KESTROW_EVENTS_Challenge(KESTROW_EVENT_ROW, "Challenge")
    KESTROW_EVENTS_ActivityEvent(KESTROW_EVENT_ROW, "ActivityEvent")
    KESTROW_EVENTS_Team(KESTROW_EVENT_ROW, "Team")
    KESTROW_EVENTS_FriendEvent(KESTROW_EVENT_ROW, "FriendEvent")
    KESTROW_EVENTS_Chat(KESTROW_EVENT_ROW, "Chat")
    KESTROW_EVENTS_PersonalinfoEvent(KESTROW_EVENT_ROW, "PersonalinfoEvent")
    KESTROW_EVENTS_Setting(KESTROW_EVENT_ROW, "Setting")
    KESTROW_EVENTS_AvatarExhibition(KESTROW_EVENT_ROW, "AvatarExhibition")
    KESTROW_EVENTS_Reddot(KESTROW_EVENT_ROW, "Reddot")
    KESTROW_EVENTS_Battle_Login(KESTROW_EVENT_ROW, "Battle.Login")
    KESTROW_EVENTS_Battle_Info(KESTROW_EVENT_ROW, "Battle.Info")
    KESTROW_EVENTS_Battle_Player(KESTROW_EVENT_ROW, "Battle.Player")
    KESTROW_EVENTS_Battle_PlayerInternal(KESTROW_EVENT_ROW, "Battle.PlayerInternal")
    KESTROW_EVENTS_Battle_Team(KESTROW_EVENT_ROW, "Battle.Team")
    KESTROW_EVENTS_Battle_HPChanged(KESTROW_EVENT_ROW, "Battle.HPChanged")
    KESTROW_EVENTS_Battle_Item(KESTROW_EVENT_ROW, "Battle.Item")
    KESTROW_EVENTS_Battle_HitInfo(KESTROW_EVENT_ROW, "Battle.HitInfo")
    KESTROW_EVENTS_Battle_FireSync(KESTROW_EVENT_ROW, "Battle.FireSync")
    KESTROW_EVENTS_Battle_FireSummonedSync(KESTROW_EVENT_ROW, "Battle.FireSummonedSync")
    KESTROW_EVENTS_Battle_SpoutFlamesSync(KESTROW_EVENT_ROW, "Battle.SpoutFlamesSync")
    KESTROW_EVENTS_BattleTutorialEvent(KESTROW_EVENT_ROW, "BattleTutorialEvent")
#undef KESTROW_EVENT_ROW
    // clang-format on
};

// Sorted views for the look-up by name, built once.
struct ByName {
    std::array<const EventInfo*, std::size(kVocabulary)> entries{};
    ByName() {
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i] = &kVocabulary[i];
        std::sort(entries.begin(), entries.end(),
                  [](const EventInfo* a, const EventInfo* b) { return a->name < b->name; });
    }
};

}  // namespace

std::span<const EventInfo> EventVocabulary() noexcept {
    return kVocabulary;
}

const EventInfo* FindEvent(std::string_view name) noexcept {
    static const ByName byName;
    auto it = std::lower_bound(byName.entries.begin(), byName.entries.end(), name,
                               [](const EventInfo* e, std::string_view n) { return e->name < n; });
    return it != byName.entries.end() && (*it)->name == name ? *it : nullptr;
}

}  // namespace kestrow::app::event
