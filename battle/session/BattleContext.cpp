/*
 * Answers a battle object's questions about time, the battle's end and the death replay, each from
 * the source that knows: the clock, the battle state proxy or the replay manager. The answers are
 * read afresh at each call, so two calls can differ. A handle's methods first turn the handle back
 * into the context with Get() and then forward the call; a missing context gives the same neutral
 * value as a missing source.
 */
#include "battle/session/BattleContext.h"

#include <utility>

#include "app/base/BattleEntryFaces.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/ReplayManager.h"
#include "data/battle/BattleSelection.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

BattleContext::BattleContext(Edges edges)
    : m_client(std::move(edges.client)), m_clock(std::move(edges.clock)) {}

// A context made without a clock reads as standing at time 0, which a caller can't tell from a
// real 0.
float BattleContext::ServerTime() const {
    return m_clock ? m_clock->ServerTime() : 0.0f;
}

float BattleContext::DelayTime() const {
    return m_clock ? m_clock->DelayTime() : 0.0f;
}

float BattleContext::MainPlayerDelay() const {
    return m_clock ? m_clock->MainPlayerDelay() : 0.0f;
}

float BattleContext::PlayerDelay(int playerID) const {
    return m_clock ? m_clock->PlayerDelay(playerID) : 0.0f;
}

// Goes by registration, not by a stored flag, so the answer follows the proxy as it comes and
// goes.
bool BattleContext::BattleEnded() const {
    // The battle state proxy is registered after the battle's first objects are made: it is
    // read where it is when asked.
    const auto* info = m_client.proxy<BattleInfoProxy>();
    return info != nullptr && info->isBattleEnd();
}

// The lock keeps the replay alive for the length of the call; the context itself holds it only
// weakly.
bool BattleContext::ReplayPlaying() const {
    auto replay = m_replay.lock();
    return replay != nullptr && replay->IsPlay();
}

bool BattleContext::ReplayStarted() const {
    auto replay = m_replay.lock();
    return replay != nullptr && replay->IsStart();
}

float BattleContext::ReplayBackTime() const {
    auto replay = m_replay.lock();
    return replay != nullptr ? replay->backTime() : 0.0f;
}

// Falls back to a constant, not 0, so that a caller who divides by the step or counts steps still
// gets a usable number.
float BattleContext::FixedDeltaTime() const {
    engine::Engine* engine = m_client.engine();
    return engine != nullptr ? engine->time().fixedDeltaTime() : engine::TimeState::kDefaultFixedDeltaTime;
}

// Pairs the context's address with a watch on its lifetime token. The bare pointer is never read
// without the watch, so handles may outlive the context.
BattleContextHandle BattleContext::Handle() const {
    return BattleContextHandle(*this, m_lifetime.Watch());
}

float BattleContextHandle::ServerTime() const {
    const BattleContext* context = Get();
    return context != nullptr ? context->ServerTime() : 0.0f;
}

float BattleContextHandle::DelayTime() const {
    const BattleContext* context = Get();
    return context != nullptr ? context->DelayTime() : 0.0f;
}

float BattleContextHandle::MainPlayerDelay() const {
    const BattleContext* context = Get();
    return context != nullptr ? context->MainPlayerDelay() : 0.0f;
}

float BattleContextHandle::PlayerDelay(int playerID) const {
    const BattleContext* context = Get();
    return context != nullptr ? context->PlayerDelay(playerID) : 0.0f;
}

bool BattleContextHandle::BattleEnded() const {
    const BattleContext* context = Get();
    return context != nullptr && context->BattleEnded();
}

bool BattleContextHandle::ReplayPlaying() const {
    const BattleContext* context = Get();
    return context != nullptr && context->ReplayPlaying();
}

bool BattleContextHandle::ReplayStarted() const {
    const BattleContext* context = Get();
    return context != nullptr && context->ReplayStarted();
}

float BattleContextHandle::ReplayBackTime() const {
    const BattleContext* context = Get();
    return context != nullptr ? context->ReplayBackTime() : 0.0f;
}

float BattleContextHandle::FixedDeltaTime() const {
    const BattleContext* context = Get();
    return context != nullptr ? context->FixedDeltaTime() : engine::TimeState::kDefaultFixedDeltaTime;
}

// Needs both a live context and a selection in the client's registry; either one missing gives
// false.
bool IsPickWeaponBattle(const BattleContextHandle& battle) {
    const BattleContext* context = battle.Get();
    const auto* selection = context != nullptr ? context->client().get<data::BattleSelection>() : nullptr;
    return selection != nullptr && selection->gameMode() == data::EGameMode::PickWeapon;
}

// The null test comes first, so the registry is only asked for through a live context.
bool IsTeachBattleOver(const BattleContextHandle& battle) {
    const BattleContext* context = battle.Get();
    return context == nullptr || app::IsOverTeachBattle(context->client().registryOrNull());
}

}  // namespace kestrow::battle
