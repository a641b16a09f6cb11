#pragma once
// One battle of one client as its objects see it: the battle clock and the delays others are
// shown behind it, whether the battle has ended, the death replay's state and the client's
// registry the battle's proxies live in. Made once per battle by what makes the battle and owned
// there; every battle object takes a handle when it is made, which reads empty once the battle
// is gone. Two clients in one process each have their own. Main thread.

#include <memory>
#include <utility>

#include "data/battle/IBattleClock.h"
#include "framework/base/LifetimeToken.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class ReplayManager;

using data::IBattleClock;

class BattleContextHandle;

class BattleContext {
public:
    struct Edges {
        // The client's registry: its battle state proxy says whether the battle has ended.
        framework::Context client;
        // None: every time reads 0.
        std::shared_ptr<const IBattleClock> clock;
    };

    explicit BattleContext(Edges edges);
    BattleContext(const BattleContext&) = delete;
    BattleContext& operator=(const BattleContext&) = delete;

    // --- time ---
    float ServerTime() const;
    float DelayTime() const;
    float MainPlayerDelay() const;
    float PlayerDelay(int playerID) const;

    // --- the end: false while the battle state proxy is not registered ---
    bool BattleEnded() const;

    // --- the death replay: not playing without one ---
    bool ReplayPlaying() const;
    // Playing, or still catching up once it stopped.
    bool ReplayStarted() const;
    // How far the running replay shows behind the clock, seconds.
    float ReplayBackTime() const;
    // The battle session made in this context tells its replay here.
    void SetReplay(std::weak_ptr<const ReplayManager> replay) { m_replay = std::move(replay); }

    // --- the battle's services: the client's registry ---
    const framework::Context& client() const { return m_client; }
    // The physics step of the client's engine; the engine's default without one.
    float FixedDeltaTime() const;
    // The clock itself, for what lies below the battle and reads time alone (the mode data).
    std::weak_ptr<const IBattleClock> clock() const { return m_clock; }

    BattleContextHandle Handle() const;

private:
    framework::Context m_client;
    std::shared_ptr<const IBattleClock> m_clock;
    std::weak_ptr<const ReplayManager> m_replay;
    framework::LifetimeToken m_lifetime;
};

// A battle object's hold on its battle's context. Empty (never set, or the context gone), it
// answers as a battle without a clock, an end or a replay: times 0, not ended, not replaying, the
// engine's default physics step.
class BattleContextHandle {
public:
    BattleContextHandle() = default;

    // The context, for use within the call; nullptr when empty.
    const BattleContext* Get() const { return m_alive ? m_context : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    float ServerTime() const;
    float DelayTime() const;
    float MainPlayerDelay() const;
    float PlayerDelay(int playerID) const;
    bool BattleEnded() const;
    bool ReplayPlaying() const;
    bool ReplayStarted() const;
    float ReplayBackTime() const;
    float FixedDeltaTime() const;

private:
    friend class BattleContext;
    BattleContextHandle(const BattleContext& context, framework::LifetimeWatch alive)
        : m_context(&context), m_alive(std::move(alive)) {}

    const BattleContext* m_context = nullptr;
    framework::LifetimeWatch m_alive;
};

// Reads of the battle's client that every player makes: whether the selected battle is of the
// pick-weapon mode (false without a context), and whether the teaching battle is over (true
// outside one and without a context).
bool IsPickWeaponBattle(const BattleContextHandle& battle);
bool IsTeachBattleOver(const BattleContextHandle& battle);

}  // namespace kestrow::battle
