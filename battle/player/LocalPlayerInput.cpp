/*
 * Moves queued input records to the handlers at two rhythms: Update asks the queue for aim turns
 * alone, FixedUpdate for all records. After the physics step's records are handled, FixedUpdate
 * tries a speed vault, so that check sees what the input has just changed. The lists that carry
 * the records are borrowed from a pool and given back before each call ends.
 */
#include "battle/player/LocalPlayerInput.h"

#include <utility>

#include "battle/player/InputManager.h"
#include "battle/player/JumpTrigger.h"
#include "battle/player/MainPlayerInputHandlerController.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerSightBehaviour.h"
#include "framework/base/Errors.h"
#include "framework/pool/ListPool.h"

namespace kestrow::battle {

namespace {

// What each aim mode the HUD asks for does to the sight.
struct AimModeChange {
    data::EAimMode mode;
    void (PlayerSightBehaviour::*change)();
};
// A mode without a row here leaves the sight untouched.
constexpr AimModeChange kAimModeChanges[] = {
    {data::EAimMode::None, &PlayerSightBehaviour::TryCancleChangeMode},
    {data::EAimMode::NormalMode, &PlayerSightBehaviour::TryExitSightMode},
    {data::EAimMode::SightMode, &PlayerSightBehaviour::TryEnterSightMode},
};

}  // namespace

LocalPlayerInput::LocalPlayerInput(Parts parts) : m_parts(std::move(parts)) {
    // Tests the member, since the parameter was moved from and its handlers pointer is already
    // null.
    if (!m_parts.handlers) {
        throw framework::ArgumentNullError("handlers");
    }
    if (m_parts.state == nullptr) {
        throw framework::ArgumentNullError("state");
    }
}

// Defined here, where the handler controller is a complete type, as its unique_ptr needs in order
// to delete it.
LocalPlayerInput::~LocalPlayerInput() = default;

void LocalPlayerInput::Update() {
    auto turns = framework::ListPool<InputState>::Get();
    if (m_parts.queue != nullptr) {
        m_parts.queue->Pop(EInputType::AimRotate, turns.get());
    }
    // Runs even without a queue. The handlers must not keep the list, which goes back to the pool
    // next.
    m_parts.handlers->Update(turns.get());
    framework::ListPool<InputState>::Release(std::move(turns));
}

void LocalPlayerInput::FixedUpdate() {
    auto inputs = framework::ListPool<InputState>::Get();
    if (m_parts.queue != nullptr) {
        m_parts.queue->PopAll(inputs.get());
    }
    HandleInput(*inputs);
    framework::ListPool<InputState>::Release(std::move(inputs));
    UISpeedVault();
}

void LocalPlayerInput::HandleInput(const std::vector<InputState>& inputs) {
    m_parts.handlers->Update(&inputs);
}

void LocalPlayerInput::UISpeedVault() {
    PlayerActionBehaviour* action = m_parts.action;
    if (action == nullptr || action->actionState() != EActionState::Idle || !m_parts.state->canSpeedValut()) {
        return;
    }
    // The trigger manager is a raw pointer, so its lifetime watch has to be asked before the
    // pointer is followed.
    if (m_parts.triggers != nullptr && !m_parts.triggersAlive.Expired() &&
        m_parts.triggers->ActiveJumpTrigger() != nullptr) {
        action->TrySpeedVault();
    }
}

void LocalPlayerInput::UIChangeAimMode(data::EAimMode mode) {
    if (m_parts.sight == nullptr) {
        return;
    }
    for (const auto& [asked, change] : kAimModeChanges) {
        if (asked == mode) {
            (m_parts.sight->*change)();
            return;
        }
    }
}

void LocalPlayerInput::Clear() {
    if (m_parts.queue != nullptr) {
        m_parts.queue->Clear();
    }
}

}  // namespace kestrow::battle
