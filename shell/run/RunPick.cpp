/*
 * Steps one battle frame of picking up weapon drops: it first settles the answer to an earlier
 * press, then presses the pick button if it offers a drop, and last returns the nearest drop to
 * walk to. The press and its answer are frames apart, so members carry the drop and gun from the
 * press to the mark on the local player's weapons, and from there to the gun in hand. A countdown
 * and the handle of the running press keep presses from overlapping.
 */
#include "shell/run/RunPick.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/modules/RunPresses.h"
#include "battle/hud/WeaponControls.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "battle/session/SuppliesItem.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"

namespace kestrow::app {

namespace {

// The answer to a press takes a while: no second press before it could have come.
constexpr int kPickPressWaitFrames = 45;
// Frames a picture takes to be written.
constexpr int kPicturePressWaitFrames = 6;

// The pick button of the open button panel; looked for in the panel's view alone, not the scene.
const battle::PickButton* RunPickButton(const framework::Context& context) {
    auto* registry = context.registryOrNull();
    const auto* module =
        registry != nullptr
            ? dynamic_cast<const framework::MediatorBase*>(registry->GetController("GamePlayButton"))
            : nullptr;
    // An inactive panel counts as having no button, so the caller reads it as no drop on offer.
    const engine::Component* view =
        module != nullptr && module->IsActive() ? module->viewComponent() : nullptr;
    return view != nullptr ? view->gameObject().GetComponentInChildren<battle::PickButton>() : nullptr;
}

}  // namespace

std::optional<engine::Vector3> RunPick::Step(const framework::Context& context, engine::GameObject& driver,
                                             const Report& report) {
    const auto* selection = context.get<data::BattleSelection>();
    auto* world = context.proxy<battle::BattleSceneProxy>();
    const battle::PlayerEntity* player = world != nullptr ? world->mainPlayer() : nullptr;
    const auto* own = player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
    const auto* local = battle::AsLocalPlayer(player);
    // Past this check world, player, own and local are all non-null, and the code below uses them
    // without testing again.
    if (selection == nullptr || selection->gameMode() != data::EGameMode::PickWeapon || own == nullptr ||
        local == nullptr) {
        return std::nullopt;
    }

    // A pick the server granted marks its drop; its gun is told once it is in hand.
    const std::int32_t marked = local->weapons().lastPickWeaponDropItemID;
    // Acts on a change of the mark alone, so one grant is awaited once. With drop 12 pressed for
    // gun 305, a mark turning to 12 sets the awaited pair to 12 and 305; a mark for another drop
    // only updates m_lastMarked.
    if (marked != m_lastMarked) {
        m_lastMarked = marked;
        if (marked == m_pressedDrop) {
            m_awaitedDrop = marked;
            m_awaitedGun = m_pressedGun;
        }
    }
    const data::battle::GunData* held = own->GetCurrentWeaponData();
    // The create type tells the dropped gun from one with the same id that came another way. An
    // awaited drop of -1 means nothing is awaited.
    if (m_awaitedDrop > 0 && held != nullptr && held->weaponID() == m_awaitedGun &&
        held->weaponCreateType() == data::WeaponCreateType::drop) {
        report(fmt::format("battle: picked gun {} from drop {}", m_awaitedGun, m_awaitedDrop));
        m_awaitedDrop = -1;
    }

    // The finished press must go before the button is looked at, since a new one starts only while
    // this handle is empty.
    if (m_press.Get() != nullptr && !m_press->pending()) {
        engine::Object::Destroy(m_press.Get());
        m_press = {};
    }
    if (m_pressWait > 0) {
        --m_pressWait;
    }
    // This comes after the steps above, so a granted gun is still told and the wait still runs
    // down for a player who is dead or has no second gun.
    if (!own->isAlive() || own->seconedGun() == nullptr) {
        return std::nullopt;
    }
    const battle::PickButton* button = RunPickButton(context);
    const std::int32_t drop = button != nullptr ? button->PickableDrop() : -1;
    // The first time it shows, the button is pictured before it is pressed away.
    if (drop != -1 && !m_pictured && m_picture) {
        m_pictured = true;
        m_picture("pick");
        // The larger wait wins: 0 left becomes 6, while 30 left stays 30.
        m_pressWait = std::max(m_pressWait, kPicturePressWaitFrames);
    }
    if (drop != -1 && m_press.Get() == nullptr && m_pressWait == 0 &&
        CheckPressTarget(kPickButton).refusal.empty()) {
        m_pressWait = kPickPressWaitFrames;
        const auto* item = dynamic_cast<const battle::SuppliesItem*>(world->GetEntity(drop));
        // Kept from the press on, because the mark later names only the drop and not its gun.
        m_pressedDrop = drop;
        m_pressedGun = item != nullptr && item->itemTable ? item->itemTable->itemKey : 0;
        report(fmt::format("battle: pick drop {} (gun {})", drop, m_pressedGun));
        auto& press = driver.AddComponent<RunPresses>();
        press.SetLetGo(true);
        press.SetPresses(
            {TimedPress{std::string(kPickButton), engine::Time::realtimeSinceStartupAsDouble()}});
        m_press = engine::Handle<RunPresses>(&press);
    }

    // The nearest weapon drop lying there, not the one just picked.
    std::optional<engine::Vector3> goal;
    // Not compared until a goal exists, so the zero never wins. Drops at 8, 5 and 6 metres give 8,
    // then 5, and 6 is passed over.
    float nearest = 0.0f;
    const engine::Vector3 at = player->GetPosition();
    for (const auto& handle : world->suppliesManager().items()) {
        const battle::SuppliesItem* item = handle.Get();
        if (item == nullptr || item->itemTable == nullptr ||
            item->itemTable->type != config::TableBattleDrop::kPickWeapon ||
            item->suppliesState() != battle::ESuppliesState::active || item->eatedByPlayerID != 0 ||
            item->info() == nullptr || item->info()->id == marked) {
            continue;
        }
        const float d = engine::Vector3::Distance(item->transform().position(), at);
        if (!goal || d < nearest) {
            nearest = d;
            goal = item->transform().position();
        }
    }
    return goal;
}

}  // namespace kestrow::app
