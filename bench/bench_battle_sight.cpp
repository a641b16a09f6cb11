// The local player's aiming in one battle frame: the touch pad, the aim assist keeping its lock
// on one of nine enemies on screen (its line-of-sight ray each frame), the skill locks with the
// tactical visor on, shot resolution's frame update, then the sight machine's late step with the
// battle camera, in the battle state's order; beside it the bare engine frame of the same world.
// Reports the heap allocations per frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/SkillLockAssist.h"
#include "tests/battle/actions/AimWorld.h"
#include "tests/battle/actions/AssistWorld.h"
#include "tests/battle/actions/SightRig.h"
#include "tests/battle/player/FakeTouchPad.h"
#include "tests/support/CountingAllocator.h"

namespace {

namespace kb = ::kestrow::battle;
namespace ke = ::kestrow::engine;

constexpr int kEnemies = 9;

class SightBench {
public:
    explicit SightBench(bool aiming) : m_aiming(aiming) {
        m_rig.others = [this](const kestrow::data::PlayerDataFace& face) -> kb::PlayerEntity* {
            return &kb::testing::MakeAimWorldTarget(face.id, m_rig.f.players.SharedPlayerData(face.id));
        };
        m_rig.Make();
        kestrow::framework::GameFacade& registry = *m_rig.f.facade;
        kb::AssistServices services;
        services.options = m_options;
        m_assist = &kb::Assist::MakeIn(registry, std::move(services));
        m_assist->SetTouchPad(m_pad);
        m_assist->Init();
        m_locks = kb::SkillLockAssist::In(registry);
        m_aim = kb::Aim::In(registry);
        m_aim->Init();
        // Nine enemies across the view 12 m ahead of the player, who looks along z.
        for (int i = 0; i < kEnemies; ++i) {
            const int id = 20 + i;
            auto& enemy = m_rig.f.players.CreateAndGetPlayerData(id);
            enemy.id = id;
            enemy.SetCamp(kestrow::data::ECamp::TeamB);
            enemy.SetIsAlive(true);
            enemy.SetMaxHP(1000);
            enemy.SetHp(1000);
            enemy.distToMainPlayer = 12;
            m_rig.f.world->InstantiatePlayer(id, nullptr);
            m_rig.f.world->GetPlayer(id)->transform().SetPosition(
                {-2.0f + 0.5f * static_cast<float>(i), 0, 12});
        }
        m_rig.own().usingTacticalVisor = true;
        m_rig.sight->TryEnterSightMode();
        m_pad->dragging = true;
        Frame();
        m_pad->dragging = false;
    }

    void Frame() {
        m_rig.f.clock.Advance(kb::testing::SightRig::kStep);
        ke::Engine::Current().Frame();
        if (!m_aiming) {
            return;
        }
        m_pad->Update();
        m_assist->Update();
        m_locks->Update();
        m_aim->Update();
        m_rig.player->EntityUpdate();
        m_rig.player->EntityLateUpdate();
    }
    bool locked() const { return m_assist->isLocked(); }
    int candidates() const { return static_cast<int>(m_assist->candidates().size()); }
    int visorLocks() const { return static_cast<int>(m_locks->visorLockedPlayers().size()); }
    bool inSight() const { return m_rig.mode() == kestrow::data::EAimMode::SightMode; }

private:
    bool m_aiming;
    kb::testing::SightRig m_rig;
    std::shared_ptr<kb::testing::FakeAssistOptions> m_options =
        std::make_shared<kb::testing::FakeAssistOptions>();
    std::shared_ptr<kb::testing::FakeTouchPad> m_pad = std::make_shared<kb::testing::FakeTouchPad>();
    kb::Assist* m_assist = nullptr;
    kb::SkillLockAssist* m_locks = nullptr;
    kb::Aim* m_aim = nullptr;
};

void MeasureSightFrame(benchmark::State& state, bool aiming) {
    SightBench bench(aiming);
    for (int i = 0; i < 60; ++i) {
        bench.Frame();  // through the fade into the sight; the lists and pools grow
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bench.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    if (aiming) {
        state.counters["locked"] = bench.locked() ? 1 : 0;
        state.counters["visorLocks"] = bench.visorLocks();
        state.counters["inSight"] = bench.inSight() ? 1 : 0;
        state.counters["candidates"] = bench.candidates();
    }
}

void BM_BareEngineFrame(benchmark::State& state) {
    MeasureSightFrame(state, false);
}
BENCHMARK(BM_BareEngineFrame);

void BM_SightAndAssistFrame(benchmark::State& state) {
    MeasureSightFrame(state, true);
}
BENCHMARK(BM_SightAndAssistFrame);

}  // namespace
