// One buff of four effects (attack, speed, fire rate and the linked hit value) arriving on a remote
// player carrying three guns and expiring on the battle clock: the records, the recomputation of
// each action over the three guns on arrival and on removal, the looks and the lines. Beside it
// the bare engine frame of the same scene. Reports the heap allocations per buff and per frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "battle/combat/PlayerBuffBehaviour.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerConfig.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SharedRows.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/data/BattleColumns.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace {

namespace kb = ::kestrow::battle;
namespace kd = ::kestrow::data;
using kestrow::data::testing::DataFixture;

constexpr int kBuffPlayer = 5;
constexpr int kBuffSkill = 40;
constexpr int kBuff = 101;
constexpr float kBuffSeconds = 2.0f;

// The tables the player fixture loads into.
struct BuffBenchTables {
    BuffBenchTables() {
        if (kestrow::config::TableManager::instance() == nullptr) {
            kestrow::config::TableManager::CreateInstance();
        }
    }
};

class BuffBench {
public:
    BuffBench() {
        DataFixture::Load<kestrow::config::TableSkillEffect>(kd::testing::columns::kTableSkillEffect, R"(
            {"id": 1, "upAction": "Att", "effectValue": 10, "effectPer": 100},
            {"id": 2, "upAction": "Speed", "effectValue": -20, "effectPer": 100},
            {"id": 3, "upAction": "Fire_Rate", "effectValue": 25, "effectPer": 100},
            {"id": 4, "upAction": "Hit", "effectValue": 5, "effectPer": 1})");
        DataFixture::Load<kestrow::config::TableSkillBuff>(kd::testing::columns::kTableSkillBuff,
                                                           R"({"id": 101, "effectID": [1, 2, 3, 4]})");
        // The level formula's constants the hit ratio is computed with.
        DataFixture::Load<kestrow::config::TableConst>(
            R"(["id:int", "key:string", "type:string", "value:string"])", R"(
            [1004, "k", "float", "0.7"], [1005, "k", "float", "0.3"], [1006, "k", "float", "5"],
            [1007, "k", "float", "50"], [1008, "k", "float", "1"], [1009, "k", "float", "0.5"],
            [1010, "k", "float", "0.05"], [1011, "k", "float", "0.5"], [1012, "k", "float", "5"],
            [1013, "k", "float", "50"], [1014, "k", "float", "0.8"], [1015, "k", "float", "0"],
            [1016, "k", "float", "1.5"], [1017, "k", "float", "1"], [1018, "k", "float", "5"],
            [1019, "k", "float", "50"], [1020, "k", "float", "3"], [1021, "k", "float", "1.5"])");
        kb::PlayerBuffBehaviour::Services buffs;
        buffs.battle = m_f.battle->Handle();
        m_f.clockEdge->delay = 0.1f;
        buffs.client = kestrow::framework::GameFacade::instance()->context();
        m_f.setup->makeBuffs = kb::PlayerBuffBehaviour::Maker(std::move(buffs));
        std::vector<kd::TGunInfo> guns;
        for (int gun : {101, 102, 103}) {
            kd::TGunInfo info = kb::testing::Gun(gun);
            info.attack = 30;
            info.hitValue = 40;
            guns.push_back(info);
        }
        m_f.registry->Add(kBuffPlayer, kd::ECamp::TeamB)->SetCarriedWeaponsInfo(guns, 101);
        m_player = &m_f.Make(kBuffPlayer, kd::ECamp::TeamB);
    }

    // The buff recorded and announced as the skill packet does, then one frame past its end.
    void ArriveAndExpire() {
        auto& values = m_f.values(kBuffPlayer);
        values.skillBuffData().AddBuff(kBuffSkill, kBuff, 7, m_f.serverTime, kBuffSeconds);
        kd::battle::TSkillInfoFull info;
        info.targetPlayerUID = kBuffPlayer;
        info.triggerTime = m_f.serverTime;
        info.skillInfo = {kBuffSkill, kBuff, 1, kBuffSeconds, 7};
        kestrow::framework::GameFacade::instance()->SendEventT<kd::battle::TSkillInfoFull>(
            kb::MessageDefine::refreshBuff, info);
        m_f.serverTime += kBuffSeconds + 1.0f;
        m_player->EntityUpdate();
    }
    float attack() const { return m_f.values(kBuffPlayer).GetWeaponData(103)->currentGunAttribute().attack; }
    kestrow::testing::EngineHarness& harness() { return m_harness; }

private:
    kestrow::testing::EngineHarness m_harness;
    kestrow::testing::RegistryScope m_registry;
    BuffBenchTables m_tables;
    mutable kb::testing::PlayerFixture m_f;
    kb::NetPlayerCtrl* m_player = nullptr;
};

// The lines go nowhere once the scene is built (its logger installs a sink of its own): the measure
// is the engine's, not the terminal's.
struct QuietBenchLog {
    QuietBenchLog() {
        kestrow::engine::SetLogSink([](kestrow::engine::LogSeverity, std::string_view) {});
    }
    ~QuietBenchLog() { kestrow::engine::SetLogSink({}); }
};

void BM_BareEngineFrame(benchmark::State& state) {
    BuffBench bench;
    QuietBenchLog quiet;
    for (int i = 0; i < 60; ++i) {
        bench.harness().Step();
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bench.harness().Step();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BareEngineFrame);

void BM_BuffRecompute(benchmark::State& state) {
    BuffBench bench;
    QuietBenchLog quiet;
    for (int i = 0; i < 60; ++i) {
        bench.ArriveAndExpire();  // the pools and the slot maps grow once
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bench.ArriveAndExpire();
    }
    state.counters["allocs/buff"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["attack after expiry"] = bench.attack();
}
BENCHMARK(BM_BuffRecompute);

}  // namespace
