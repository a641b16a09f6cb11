/*
 * Answers tutorial questions by reading live views, the game state and the account level. A
 * control lookup first finds the view of the module, then picks a row of a constant table whose
 * function casts that view to its concrete type and takes one object from it. Event questions
 * branch on the event name and reduce the live value and the authored filter to a yes or no.
 * Nothing is stored between calls, so each answer reflects the moment of asking. Missing data or a
 * comparison that throws gives a negative answer in the level and condition helpers.
 */
#include "tutorial/ops/GameQueries.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/modules/View.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "framework/registry/UIMediator.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/GunPartModule.h"
#include "hall/arsenal/HeroSelectionModule.h"
#include "tutorial/Helper.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/PreparationGunItem.h"

namespace kestrow::tutorial {
namespace {

using LookupRow = engine::GameObject* (*)(app::View& view, std::string_view param, FindObjectType type);

// Accepts a null component, so the finders can pass an optional view field straight in.
engine::GameObject* ActiveChildOf(const engine::Component* parent) {
    return parent != nullptr ? TutorialHandler::GetFirstActiveChild(&parent->gameObject()) : nullptr;
}

// Gives a listed module the same null answer as an unlisted one, whatever the view or type.
engine::GameObject* FindNothing(app::View&, std::string_view, FindObjectType) {
    return nullptr;
}

// The cast keeps the lookup harmless when the view registered for the module has another class.
// Only FirstGunPartSlot is answered, and the result depends on which child is active at the time
// of the call.
engine::GameObject* FindGunControl(app::View& view, std::string_view, FindObjectType type) {
    auto* gun = dynamic_cast<hall::GunView*>(&view);
    if (gun == nullptr || type != FindObjectType::FirstGunPartSlot) {
        return nullptr;
    }
    return ActiveChildOf(gun->gunParts.Get());
}

engine::GameObject* FindGunPartControl(app::View& view, std::string_view, FindObjectType type) {
    auto* parts = dynamic_cast<hall::GunPartView*>(&view);
    if (parts == nullptr || type != FindObjectType::FirstGunPart_Aim) {
        return nullptr;
    }
    return ActiveChildOf(parts->composedPartsGroup.Get());
}

// Here FindObjectType::None is the accepted request, not a refusal: it selects the primary gun
// item itself, with no search among children. Any other type gives null.
engine::GameObject* FindHeroControl(app::View& view, std::string_view, FindObjectType type) {
    auto* hero = dynamic_cast<hall::HeroSelectionView*>(&view);
    if (hero == nullptr || type != FindObjectType::None) {
        return nullptr;
    }
    ui::PreparationGunItem* primary = hero->primGun.Get();
    return primary != nullptr ? &primary->gameObject() : nullptr;
}

// The first row of a module decides; a module without one answers null.
constexpr std::array<std::pair<std::string_view, LookupRow>, 4> kModuleLookups = {{
    {app::Modules::Squad, &FindNothing},
    {app::Modules::Gun, &FindGunControl},
    {app::Modules::GunPart, &FindGunPartControl},
    {app::Modules::HeroSelection, &FindHeroControl},
}};

const app::IGameStates* StatesOf(const framework::Context& context) {
    return app::FindFace<app::IGameStates>(context.registryOrNull());
}

// An absent account stays distinct from a real level: callers see nullopt and answer negatively
// instead of comparing a made-up number.
std::optional<std::int32_t> AccountLevel(const framework::Context& context) {
    const auto* account = app::FindFace<const data::IOwnAccount>(context.registryOrNull());
    if (account == nullptr) {
        return std::nullopt;
    }
    return account->data().level();
}

// The class names of the game states, as the authored filters name them.
constexpr std::array<std::pair<app::GameStateId, std::string_view>, 8> kStateClassNames = {{
    {app::GameStateId::Splash, "SplashState"},
    {app::GameStateId::Prepare, "PrepareState"},
    {app::GameStateId::Login, "LoginState"},
    {app::GameStateId::MainUILoading, "MainUILoadingState"},
    {app::GameStateId::MainUI, "MainUIState"},
    {app::GameStateId::GameplayLoading, "GameplayLoadingState"},
    {app::GameStateId::Gameplay, "GameplayState"},
    {app::GameStateId::ChooseProfession, "ChooseProfessionState"},
}};

// Returns an empty view when there is no state service, no current state, or an id without a row.
// A new state therefore needs a row in kStateClassNames before filters can match it by name.
std::string_view CurrentStateClassName(const framework::Context& context) {
    const app::IGameStates* states = StatesOf(context);
    const std::optional<app::GameStateId> id = states != nullptr ? states->currentStateId() : std::nullopt;
    for (const auto& [state, name] : kStateClassNames) {
        // An empty optional never equals a contained value, so a missing state falls through the
        // whole table.
        if (id == state) {
            return name;
        }
    }
    return {};
}

// Below the filter read as an integer: not yet; otherwise it already holds.
EventNameType LevelRule(std::optional<std::int32_t> value, std::string_view filter) {
    // With filter "5", level 4 gives SpecialEventFalse, while 5 and 6 give SpecialEventTrue. An
    // unknown level or a comparison that throws also gives SpecialEventFalse, so the step goes on
    // waiting for the event instead of treating it as past.
    if (!value) {
        return EventNameType::SpecialEventFalse;
    }
    try {
        return app::CompareTo<std::int32_t>::Compare(filter, *value) < 0 ? EventNameType::SpecialEventFalse
                                                                         : EventNameType::SpecialEventTrue;
    } catch (const std::exception&) {
        return EventNameType::SpecialEventFalse;
    }
}

// Turns an exception from the comparison into "does not hold", so a filter that cannot be compared
// with the value does not break the running graph. In this file T is std::string for state names
// and std::int32_t for levels.
template <class T>
bool QueryConditionHolds(const T& value, std::string_view filter, app::ConditionType conditionType) {
    try {
        return app::CommonHelper::CheckCondition(value, app::EParamType::None, filter, conditionType);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

engine::GameObject* TutorialQueries::GetGameObjectInModule(
    const framework::Context& context, std::string_view targetModuleID, std::string_view param,
    FindObjectType findObjectType, const std::function<void(engine::GameObject*)>& doneCallback) {
    engine::GameObject* found = nullptr;
    // Without a view no row is consulted, and the null result still travels on to the callback
    // below.
    if (app::View* view = Helper::GetViewFromModuleID(context, targetModuleID)) {
        for (const auto& [module, lookup] : kModuleLookups) {
            if (module == targetModuleID) {
                found = lookup(*view, param, findObjectType);
                break;
            }
        }
    }
    // The callback runs before this function returns and also receives null, so it has to handle a
    // control that was not found.
    if (doneCallback) {
        doneCallback(found);
    }
    return found;
}

void TutorialQueries::JumpToStep(const framework::Context& /*context*/, JumpToStep2Operation& /*op*/) {
    // No skip rule has the hall data it needs in this client: every step is taught.
}

EventNameType TutorialQueries::GetWaitForEventValue(const framework::Context& context,
                                                    std::string_view eventName, std::string_view filter,
                                                    app::ConditionType conditionType,
                                                    app::EParamType /*paramType*/,
                                                    EWaitForEventType /*waitEventType*/) {
    using HallPlayer = app::event::names::HallPlayer;
    // For this event the filter is a module ID, not a value to compare, and conditionType plays no
    // part.
    if (eventName == framework::ModuleEvent::Open) {
        const app::View* view = Helper::GetViewFromModuleID(context, filter);
        return view == nullptr || view->gameObject().activeSelf() ? EventNameType::SpecialEventTrue
                                                                  : EventNameType::SpecialEventFalse;
    }
    // The state may have been entered before the step began to wait. Comparing the present state
    // name with the filter catches that case, which waiting for the next change would miss.
    if (eventName == app::event::names::GameState::STATE_CHANGED) {
        return QueryConditionHolds(std::string(CurrentStateClassName(context)), filter, conditionType)
                   ? EventNameType::SpecialEventTrue
                   : EventNameType::SpecialEventFalse;
    }
    // Both events ask the same thing, whether the account has reached the level in the filter.
    // LevelRule fixes the comparison, so conditionType is ignored here.
    if (eventName == HallPlayer::LEVEL_UP || eventName == HallPlayer::INFO_UPDATE) {
        return LevelRule(AccountLevel(context), filter);
    }
    // NormalEvent is the answer for names without a rule above; it makes no claim about whether
    // the event has happened.
    return EventNameType::NormalEvent;
}

bool TutorialQueries::Check_Reconnect_Require_Success(const framework::Context& context,
                                                      std::string_view eventName, std::string_view filter,
                                                      app::ConditionType conditionType) {
    // This reply counts as satisfied after a reconnect whatever the filter says.
    if (eventName == app::event::names::BattleTutorialEvent::SERVICE_KEYSTEP_REPLY) {
        return true;
    }
    // Unlike the level branch of GetWaitForEventValue, this one applies the authored
    // conditionType, so the two can differ for the same filter. The optional is tested first, so
    // it is read only when a level exists.
    if (eventName == app::event::names::HallPlayer::LEVEL_UP) {
        const std::optional<std::int32_t> level = AccountLevel(context);
        return level && QueryConditionHolds(*level, filter, conditionType);
    }
    return false;
}

}  // namespace kestrow::tutorial
