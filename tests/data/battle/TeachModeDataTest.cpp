// The teaching battle's mode data over a room rule fixture: its zones, the progress of taking one
// (filled and drained over 10 s of frames), the taking's effect, and zone effects that arrive for
// some zones only.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "data/battle/TeachModeData.h"
#include "engine/GameObject.h"
#include "engine/rendering/Renderer.h"
#include "framework/registry/GameFacade.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::data {
namespace {

using engine::Vector3;

// Zone effects delivered only for the zones asked for in `delivered` (by the order of asking);
// the effects played on them are recorded with the object they were played on.
class TeachZoneEffects final : public IZoneEffectPlayer {
public:
    void NewZoneEffect(const Delivered& delivered) override {
        const int asked = asks++;
        if (std::find(deliver.begin(), deliver.end(), asked) == deliver.end()) {
            return;
        }
        engine::GameObject& effect = engine::GameObject::Create("Zone");
        engine::GameObject::Create("Mesh", &effect.transform())
            .AddComponent<engine::rendering::MeshRenderer>();
        made.push_back(&effect);
        delivered(effect);
    }
    void PlayOn(int effectId, engine::Transform& parent, const Vector3&, float keepTime,
                const Delivered& onPlayed) override {
        played.push_back({effectId, &parent.gameObject(), keepTime});
        onPlayed(engine::GameObject::Create("Taken", &parent));
    }

    struct Played {
        int effectId;
        engine::GameObject* on;
        float keepTime;
    };
    std::vector<int> deliver{0, 1, 2};
    int asks = 0;
    std::vector<engine::GameObject*> made;
    std::vector<Played> played;
};

class TeachModeDataTest : public ::testing::Test {
protected:
    TeachModeDataTest() { frameTimes.times().deltaTime = &delta; }

    // Zone k: a 2 x 2 x 2 box at x = 10k (`spacing` apart).
    void AddZones(int count, float spacing = 10.0f) {
        for (int k = 0; k < count; ++k) {
            rule->AreaZoneInfo.insert(rule->AreaZoneInfo.end(),
                                      {Vector3{spacing * k, 0, 0}, Vector3{2, 2, 2}, Vector3::forward(),
                                       Vector3::up(), Vector3::right()});
        }
    }
    TeachModeData Make() {
        ModeDataContext c;
        c.gameMode = EGameMode::Teach;
        c.roomRule = rule;
        c.effects = effects;
        c.playerRadius = 0.5f;
        c.mainPlayerPosition = [this] { return position; };
        c.registry = framework::GameFacade::instance()->context();
        return TeachModeData(std::move(c));
    }
    // `frames` updates of `seconds` each with the player at `at` (none: no local player).
    void Run(TeachModeData& mode, int frames, float seconds, std::optional<Vector3> at) {
        position = at;
        delta = seconds;
        for (int i = 0; i < frames; ++i) {
            mode.Update();
        }
    }

    testing::DataFixture fixture;
    std::shared_ptr<config::TableRoomRule> rule = std::make_shared<config::TableRoomRule>();
    std::shared_ptr<TeachZoneEffects> effects = std::make_shared<TeachZoneEffects>();
    std::optional<Vector3> position;
    float delta = 0;
    kestrow::testing::FrameTimeScope frameTimes{*framework::GameFacade::instance()};
};

TEST_F(TeachModeDataTest, FiveVectorsMakeAZoneAndAPartGroupNone) {
    struct Case {
        int vectors;
        std::size_t zones;
    };
    for (const Case c : {Case{12, 2}, Case{4, 0}, Case{5, 1}, Case{0, 0}}) {
        rule->AreaZoneInfo.assign(static_cast<std::size_t>(c.vectors), Vector3::one());
        EXPECT_EQ(Make().pointsInfo().size(), c.zones) << c.vectors << " vectors";
    }
}

// The progress fills over 10 s inside and drains over 10 s outside, never below 0; the zone is
// taken in the frame the time inside goes past 10 s, with the friendly effect 106 for 4 s.
TEST_F(TeachModeDataTest, StandingInTheZoneTakesItOnceTheTimeInsidePassesTenSeconds) {
    AddZones(1);
    TeachModeData mode = Make();
    mode.OnEnterBattle();
    Run(mode, 3, 2.0f, Vector3{0, 0, 0});
    Run(mode, 2, 2.0f, Vector3{20, 0, 0});
    EXPECT_NEAR(mode.zoneProcess(), 0.2f, 1e-5f) << "6 s in, then 4 s out";
    EXPECT_FALSE(mode.isInZone());
    Run(mode, 3, 2.0f, Vector3{20, 0, 0});
    EXPECT_EQ(mode.zoneProcess(), 0.0f);

    // Exactly 10 s is not past it.
    Run(mode, 4, 2.5f, Vector3{0.9f, 0, 0});
    EXPECT_EQ(mode.zoneProcess(), 1.0f);
    EXPECT_EQ(mode.zoneCamp(), ECamp::NoTeam);
    EXPECT_TRUE(effects->played.empty());
    Run(mode, 1, 2.5f, Vector3{0.9f, 0, 0});
    EXPECT_EQ(mode.zoneCamp(), ECamp::TeamA);
    EXPECT_EQ(mode.zoneProcess(), 1.0f);
    ASSERT_EQ(effects->played.size(), 1u);
    EXPECT_EQ(effects->played[0].effectId, 106);
    EXPECT_EQ(effects->played[0].keepTime, 4.0f);
    EXPECT_EQ(effects->played[0].on, effects->made[0]);
    engine::rendering::MaterialPropertyBlock block;
    effects->made[0]->GetComponentInChildren<engine::rendering::MeshRenderer>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_TintColor"), ModeDataBase::friendStateColor[0]);

    // Taken: nothing changes any more, in or out.
    Run(mode, 10, 2.0f, Vector3{20, 0, 0});
    EXPECT_EQ(mode.zoneProcess(), 1.0f);
    EXPECT_EQ(effects->played.size(), 1u);
}

// Overlapping zones add progress once per zone; a taken zone freezes the data for the others.
TEST_F(TeachModeDataTest, OverlappingZonesCountOncePerZoneAndTheFirstTakenFreezesTheRest) {
    AddZones(2, 1.0f);
    TeachModeData mode = Make();
    mode.OnEnterBattle();
    Run(mode, 1, 2.5f, Vector3{0.5f, 0, 0});
    EXPECT_EQ(mode.zoneProcess(), 0.5f);
    ASSERT_NE(mode.ZoneAt({0.5f, 0, 0}), nullptr);
    EXPECT_EQ(mode.ZoneAt({0.5f, 0, 0})->index(), 0) << "the first zone in list order";
    Run(mode, 2, 2.5f, Vector3{0.5f, 0, 0});
    EXPECT_EQ(mode.zoneCamp(), ECamp::TeamA);
    EXPECT_EQ(effects->played.size(), 1u);
}

// Effects are kept by zone index: with the first zone's effect missing, the second zone's taking
// plays on its own effect (appended, it sat at index 0), and a zone without an effect is taken with
// nothing played. Without a local player nothing fills.
TEST_F(TeachModeDataTest, AZoneWithoutItsEffectIsTakenAndEffectsStayWithTheirZones) {
    AddZones(2);
    effects->deliver = {1};
    TeachModeData second = Make();
    second.OnEnterBattle();
    ASSERT_EQ(effects->made.size(), 1u);
    EXPECT_EQ(second.ZoneEffectOf(0), nullptr);
    EXPECT_EQ(second.ZoneEffectOf(1), effects->made[0]);
    Run(second, 5, 2.5f, Vector3{10, 0, 0});
    EXPECT_EQ(second.zoneCamp(), ECamp::TeamA);
    ASSERT_EQ(effects->played.size(), 1u);
    EXPECT_EQ(effects->played[0].on, effects->made[0]);

    effects->played.clear();
    effects->asks = 0;
    effects->deliver = {};
    TeachModeData first = Make();
    first.OnEnterBattle();
    Run(first, 4, 2.5f, std::nullopt);
    EXPECT_EQ(first.zoneProcess(), 0.0f);
    Run(first, 5, 2.5f, Vector3{0, 0, 0});
    EXPECT_EQ(first.zoneCamp(), ECamp::TeamA);
    EXPECT_TRUE(effects->played.empty());
}

}  // namespace
}  // namespace kestrow::data
