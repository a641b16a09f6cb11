/*
 * Turns one macro list of events into two constant tables: a vocabulary that describes each event,
 * and the rows from which the framework's event table is made. Both expand the same list, so a
 * given index means the same event in each. Compile-time checks hold the row counts equal and the
 * framework's own event names in step with the list. Look-up by name goes through a sorted array
 * of pointers, which leaves the vocabulary in its declared order. That array and the event table
 * are built on first use and then kept.
 */
#include "app/events/EventNames.h"

#include <algorithm>
#include <array>

#include "framework/registry/UIMediator.h"
#include "framework/ui/StackEvent.h"

namespace kestrow::app::event {
namespace {

using enum EventUse;
using enum EventBody;
using namespace names;

// Any kind other than None and Object counts as Typed, so a kind newly added to the framework
// would land there without a build error.
constexpr EventBody BodyOf(framework::EventBodyKind kind) {
    return kind == framework::EventBodyKind::None     ? EventBody::None
           : kind == framework::EventBodyKind::Object ? EventBody::Object
                                                      : EventBody::Typed;
}

// Each group macro applies the row macro X to its events and passes on the holder string. X must
// take seven arguments: holder, constant, name, use, type, what and key. A group has to be listed
// here to reach either table, and its place here sets its place in both. Some holders are written
// as adjacent literals, which the language joins: "Battle." "HPChang" "ed" is "Battle.HPChanged".
#define KESTROW_ALL_EVENTS(X)                                                                                \
    KESTROW_EVENTS_Application(X, "Application") KESTROW_EVENTS_GameState(                                   \
        X, "GameState") KESTROW_EVENTS_Login(X, "Login") KESTROW_EVENTS_Account(X, "Account")                \
        KESTROW_EVENTS_HallInfo(X, "HallInfo") KESTROW_EVENTS_Network(                                       \
            X, "Network") KESTROW_EVENTS_MessageBoxEvent(X, "MessageBoxEvent")                               \
            KESTROW_EVENTS_Error(X, "Error") KESTROW_EVENTS_HallPlayer(X, "HallPlayer") KESTROW_EVENTS_Gun(  \
                X, "Gun") KESTROW_EVENTS_Profession(X, "Profession")                                         \
                KESTROW_EVENTS_Consumable(X, "Consumable") KESTROW_EVENTS_Shop(                              \
                    X, "Shop") KESTROW_EVENTS_OpenChestEvent(X, "OpenChestEvent")                            \
                    KESTROW_EVENTS_DailyMission(X, "DailyMission") KESTROW_EVENTS_DispatchMissionEvent(      \
                        X, "DispatchMissionEvent") KESTROW_EVENTS_TutorialMission(X, "TutorialMission")      \
                        KESTROW_EVENTS_LoginBonusEvent(X, "LoginBonusEvent") KESTROW_EVENTS_MailEvent(       \
                            X, "MailEvent") KESTROW_EVENTS_Season(X, "Season")                               \
                            KESTROW_EVENTS_Challenge(X, "Challenge") KESTROW_EVENTS_ActivityEvent(           \
                                X, "ActivityEvent") KESTROW_EVENTS_Team(X, "Team")                           \
                                KESTROW_EVENTS_FriendEvent(X, "FriendEvent") KESTROW_EVENTS_Chat(            \
                                    X, "Chat") KESTROW_EVENTS_PersonalinfoEvent(X, "PersonalinfoEvent")      \
                                    KESTROW_EVENTS_Setting(X, "Setting") KESTROW_EVENTS_AvatarExhibition(    \
                                        X, "AvatarExhibition") KESTROW_EVENTS_Reddot(X, "Reddot")            \
                                        KESTROW_EVENTS_Battle_Login(                                         \
                                            X, "Battle.Login") KESTROW_EVENTS_Battle_Info(X, "Battle.Info")  \
                                            KESTROW_EVENTS_Battle_Player(                                    \
                                                X,                                                           \
                                                "Battle.Player") KESTROW_EVENTS_Battle_PlayerInternal(X,     \
                                                                                                      "Batt" \
                                                                                                      "le."  \
                                                                                                      "Play" \
                                                                                                      "erIn" \
                                                                                                      "tern" \
                                                                                                      "al")  \
                                                KESTROW_EVENTS_Battle_Team(                                  \
                                                    X,                                                       \
                                                    "Battle.Team") KESTROW_EVENTS_Battle_HPChanged(X,        \
                                                                                                   "Battle." \
                                                                                                   "HPChang" \
                                                                                                   "ed")     \
                                                    KESTROW_EVENTS_Battle_Item(                              \
                                                        X,                                                   \
                                                        "Battle.Item") KESTROW_EVENTS_Battle_HitInfo(X,      \
                                                                                                     "Battl" \
                                                                                                     "e."    \
                                                                                                     "HitIn" \
                                                                                                     "fo")   \
                                                        KESTROW_EVENTS_Battle_FireSync(X, "Battle.FireSync") \
                                                            KESTROW_EVENTS_Battle_FireSummonedSync(          \
                                                                X, "Battle.FireSummonedSync")                \
                                                                KESTROW_EVENTS_Battle_SpoutFlamesSync(       \
                                                                    X, "Battle.SpoutFlamesSync")             \
                                                                    KESTROW_EVENTS_Battle_Message(           \
                                                                        X, "Battle.Message")                 \
                                                                        KESTROW_EVENTS_BattleTutorialEvent(  \
                                                                            X, "BattleTutorialEvent")        \
                                                                            KESTROW_EVENTS_Framework(        \
                                                                                X, "Framework")

// The body kind is worked out from the row's C++ type, so it is not written by hand and cannot
// disagree with that type. The constant's identifier is turned into text by the preprocessor, so
// renaming the constant in the list renames it here too.
constexpr EventInfo kVocabulary[] = {
// clang-format off
#define KESTROW_EVENT_ROW(holder, constant, name, use, type, what, key) \
    {holder, #constant, name, use, BodyOf(framework::BodyKindOf<typename framework::RowForm<type>::Body>()), what, key},
    KESTROW_ALL_EVENTS(KESTROW_EVENT_ROW)
#undef KESTROW_EVENT_ROW
    // clang-format on
};

// The forms, in the vocabulary's order.
constexpr framework::EventKindRow kKinds[] = {
// clang-format off
#define KESTROW_KIND_ROW(holder, constant, name, use, type, what, key) \
    framework::KindRow<type>(name, #type, EventUse::use != EventUse::NameOnly),
    KESTROW_ALL_EVENTS(KESTROW_KIND_ROW)
#undef KESTROW_KIND_ROW
    // clang-format on
};
// Fails the build when a row is added to one table by hand instead of through the list. It
// compares counts only; the matching order comes from both tables expanding the same list.
static_assert(std::size(kKinds) == std::size(kVocabulary));

// The framework names its own events; the table must spell them alike.
static_assert(std::string_view(framework::ModuleEvent::Open) == Framework::MODULE_OPEN.name);
// `Framework` is the holder from the names namespace, `framework` the library's namespace.
// Comparing through string_view compares the characters, so a changed spelling on either side
// stops the build.
static_assert(std::string_view(framework::ModuleEvent::Close) == Framework::MODULE_CLOSE.name);
static_assert(std::string_view(framework::UIStackEvents::Push) == Framework::UI_STACK_PUSH.name);
static_assert(std::string_view(framework::UIStackEvents::Pop) == Framework::UI_STACK_POP.name);
static_assert(std::string_view(framework::UIStackEvents::Open) == Framework::UI_STACK_OPEN.name);
static_assert(std::string_view(framework::UIStackEvents::Close) == Framework::UI_STACK_CLOSE.name);
static_assert(std::string_view(framework::UIStackEvents::ShowWithoutStack) ==
              Framework::UI_STACK_SHOW_WITHOUT_STACK.name);

// Sorted views for the look-up by name, built once.
struct ByName {
    // The pointers lead into kVocabulary, which has static storage, so they stay valid for the
    // whole run. The size is fixed at compile time and follows the list by itself.
    std::array<const EventInfo*, std::size(kVocabulary)> entries{};
    ByName() {
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i] = &kVocabulary[i];
        // Only the pointers are moved; reordering kVocabulary itself would break its index match
        // with kKinds. The order has to be the one FindEvent searches by, or the binary search
        // would miss entries. Rows with equal names would end up side by side in no set order.
        std::sort(entries.begin(), entries.end(),
                  [](const EventInfo* a, const EventInfo* b) { return a->name < b->name; });
    }
};

}  // namespace

// Callers share a single table, built from kKinds on the first call; the language makes that first
// build happen once even when threads race for it. The static pointer keeps a share of its own, so
// the table outlasts callers that drop theirs.
std::shared_ptr<const framework::EventTable> EventKindTable() {
    static const auto table = std::make_shared<const framework::EventTable>(kKinds);
    return table;
}

// A view of the static array in declared order, with nothing copied. FindEvent returns pointers
// into the same array, so subtracting data() from its result gives the row's index.
std::span<const EventInfo> EventVocabulary() noexcept {
    return kVocabulary;
}

const EventInfo* FindEvent(std::string_view name) noexcept {
    // The first call pays for the sort and later calls only search. Building fills a fixed array.
    static const ByName byName;
    auto it = std::lower_bound(byName.entries.begin(), byName.entries.end(), name,
                               [](const EventInfo* e, std::string_view n) { return e->name < n; });
    // lower_bound gives the first entry not less than the name, which need not be a match. With
    // entries "A", "C" and "E", asking for "D" stops at "E", the names differ and the result is
    // nullptr; asking for "F" reaches the end, which must be ruled out before the entry is read.
    // The match is exact, including case.
    return it != byName.entries.end() && (*it)->name == name ? *it : nullptr;
}

}  // namespace kestrow::app::event
