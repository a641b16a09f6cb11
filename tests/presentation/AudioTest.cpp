#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/quality/QualityManager.h"
#include "tests/presentation/PresentationFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::presentation {
namespace {

using engine::Vector3;

// Rows: 1 near (volume 0.5, 10 to 50 m, priority 3, 1 s); 2 loud long (3 s); 3 half-even
// checks; 4 looping; 5 a clip that will not load.
constexpr const char* kAudioRows = R"({
  "columns": ["id:int", "name:string", "path:string", "volume:float", "pitch:float", "type:int",
              "minDistance:float", "maxDistance:float", "loop:int", "prioity:int", "timeLength:float",
              "forButton:bool"],
  "rows": [
    [1, "shot", "Audio/shot", 0.5, 1, 0, 10, 50, 0, 3, 1, false],
    [2, "long", "Audio/long", 0.5, 1, 0, 10, 50, 0, 3, 3, false],
    [3, "even", "Audio/even", 0.125, 1, 0, 10, 50, 0, 0, 1, false],
    [4, "loop", "Audio/loop", 0.5, 1, 0, 10, 50, 1, 3, 1, false],
    [5, "broken", "Audio/missing", 0.5, 1, 0, 10, 50, 0, 3, 1, false],
    [6, "odd", "Audio/odd", 0.375, 1, 1, 10, 50, 0, 0, 1, false],
    [7, "quiet", "Audio/shot", 0.2, 1, 0, 10, 50, 0, 3, 1, false]
  ]})";

class AudioTest : public testing::PresentationTest {
protected:
    AudioTest() {
        LoadTable<TableAudio>(kAudioRows);
        audio.SetClipLoader([this](const std::string& path, std::function<void(AudioClipPtr)> done) {
            ++loads[path];
            if (deferred) {
                pending.push_back([this, path, done] { done(ClipFor(path)); });
                return;
            }
            done(ClipFor(path));
        });
    }

    AudioClipPtr ClipFor(const std::string& path) const {
        if (path == "Audio/missing") {
            return nullptr;
        }
        auto clip = std::make_shared<engine::audio::AudioClip>();
        clip->name = path;
        clip->length = path == "Audio/long" ? 3.0f : 1.0f;
        return clip;
    }

    void Deliver() {
        auto calls = std::move(pending);
        pending.clear();
        for (auto& call : calls) {
            call();
        }
    }

    // Steps frames with the periodic check after each, as the entry component runs it.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / kestrow::testing::EngineHarness::kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            harness.Step();
            audio.Update();
        }
    }

    std::vector<int> PlayingIds() const {
        std::vector<int> ids;
        for (const AudioInfo& info : audio.playingAudios()) {
            ids.push_back(info.audioID);
        }
        return ids;
    }

    AudioManager& audio = AudioManager::CreateInstance();
    std::map<std::string, int> loads;
    bool deferred = false;
    std::vector<std::function<void()>> pending;
};

AudioInfo At(int id, const Vector3& position) {
    AudioInfo info;
    info.audioID = id;
    info.position = position;
    return info;
}

TEST_F(AudioTest, PriorityFallsFromMinDistanceToTheQualityReachAndRoundsHalvesToEven) {
    struct Case {
        int id;
        float distance;
        int priority;
    };
    const std::vector<Case> cases = {
        {1, 5.0f, 53},   // within minDistance: volume × 100 + priority
        {1, 30.0f, 28},  // half-way between 10 and 50 m: half the volume
        {1, 50.0f, 3},   // at the reach: the table priority alone
        {1, 50.5f, 0},   // beyond the reach
        {3, 0.0f, 12},   // 12.5 rounds to the even 12
        {6, 0.0f, 38},   // 37.5 rounds to the even 38
        {99, 0.0f, 0},   // no row
    };
    for (const Case& k : cases) {
        EXPECT_EQ(audio.GetPrioity(At(k.id, Vector3(k.distance, 0, 0))), k.priority)
            << k.id << " at " << k.distance;
    }

    // The quality's distance factor shortens the reach, and the fall-off with it.
    QualityManager& quality = QualityManager::CreateInstance();
    auto rules = QualityConfig::Parse(R"({"Android": {}, "androidConfigs": [{"audioDistFactor": 0.5}]})");
    ASSERT_TRUE(rules);
    quality.CheckQuality(*rules);
    quality.SetQuality(Quality::Low, false, false);
    EXPECT_EQ(audio.GetPrioity(At(1, Vector3(17.5f, 0, 0))), 28);
    EXPECT_EQ(audio.GetPrioity(At(1, Vector3(26.0f, 0, 0))), 0);
}

TEST_F(AudioTest, AFullListGivesTheFirstLowestPlaceToANewSoundOfAtLeastItsPriority) {
    for (int i = 0; i < AudioManager::k_maxPlayingAudio; ++i) {
        audio.PlayAudio(i == 3 || i == 7 ? 7 : 1, Vector3());  // two quiet ones: 23
    }
    ASSERT_EQ(audio.playingAudios().size(), 20u);
    const std::uint32_t firstQuiet = audio.playingAudios()[3].indexID;
    const std::uint32_t secondQuiet = audio.playingAudios()[7].indexID;

    audio.PlayAudio(3, Vector3());  // 12: lower than every playing sound
    EXPECT_EQ(audio.playingAudios()[3].indexID, firstQuiet);

    audio.PlayAudio(7, Vector3());  // 23: a tie goes to the new sound, in the first lowest's place
    EXPECT_NE(audio.playingAudios()[3].indexID, firstQuiet);
    EXPECT_EQ(audio.playingAudios()[7].indexID, secondQuiet);
    EXPECT_EQ(audio.playingAudios().size(), 20u);
    ASSERT_NE(audio.playingAudios()[3].source(), nullptr);
    EXPECT_TRUE(audio.playingAudios()[3].source()->isPlaying());
    EXPECT_EQ(audio.fadeOutPlayingAudios().size(), 1u);  // the victim fades out

    audio.PlayAudio(1, Vector3(100, 0, 0));  // out of reach: never started, even with a victim around
    EXPECT_EQ(audio.playingAudios()[7].indexID, secondQuiet);
}

TEST_F(AudioTest, AnEvictedSoundFadesForWhatIsLeftOfItUpToHalfASecond) {
    for (const auto& [id, elapsed, fade] :
         std::vector<std::tuple<int, double, float>>{{1, 0.8, 0.2f}, {2, 1.0, 0.5f}}) {
        audio.Clear();
        for (int i = 0; i < AudioManager::k_maxPlayingAudio; ++i) {
            audio.PlayAudio(i == 0 ? id : 4, Vector3());
        }
        harness.StepSeconds(elapsed);
        audio.PlayAudio(4, Vector3());  // a looping sound of the same priority takes the first place
        ASSERT_EQ(audio.fadeOutPlayingAudios().size(), 1u);
        const AudioInfo& fading = audio.fadeOutPlayingAudios().front();
        EXPECT_NEAR(fading.keepTime, fade, 0.02f) << "row " << id;
        EXPECT_EQ(fading.audioID, id);
        ASSERT_NE(fading.source(), nullptr);
        EXPECT_TRUE(fading.source()->isPlaying());

        // Half-way through the fade the volume is half the victim's, and the record ends with it.
        const float start = fading.fadeFromVolume;
        harness.StepSeconds(fade / 2);
        harness.Step(0.051);
        audio.Update();
        ASSERT_EQ(audio.fadeOutPlayingAudios().size(), 1u);
        EXPECT_LT(audio.fadeOutPlayingAudios().front().source()->volume, start * 0.6f);
        harness.StepSeconds(fade);
        audio.Update();
        EXPECT_TRUE(audio.fadeOutPlayingAudios().empty());
    }
}

TEST_F(AudioTest, ExpiryRunsAtMostEveryFiftiethOfASecondAndKeepsLoopsUntilCleared) {
    audio.PlayAudio(1, Vector3());
    audio.PlayAudio(4, Vector3());
    harness.Step(0.5);
    audio.Update();  // first check: nothing is old yet
    harness.Step(0.55);
    audio.Update();  // more than 0.05 s later: the 1 s sound has ended
    EXPECT_EQ(PlayingIds(), std::vector<int>{4});

    audio.PlayAudio(7, Vector3());
    harness.Step(0.98);
    audio.Update();  // 0.98 s old: kept
    harness.Step(0.04);
    audio.Update();  // 1.02 s old, but only 0.04 s after the last check
    EXPECT_EQ(PlayingIds(), (std::vector<int>{4, 7}));
    harness.Step(0.02);
    audio.Update();
    EXPECT_EQ(PlayingIds(), std::vector<int>{4});
    audio.Clear();
    EXPECT_TRUE(audio.playingAudios().empty());
}

TEST_F(AudioTest, AFailedClipIsLoggedOnceAndLoadedAgainNextTime) {
    kestrow::testing::LogCapture log;
    audio.PlayAudio(5, Vector3());
    EXPECT_TRUE(audio.playingAudios().empty());  // the request ends with its failed load
    audio.PlayAudio(5, Vector3());
    EXPECT_EQ(loads["Audio/missing"], 2);
    EXPECT_EQ(log.CountContaining("AudioID 5"), 1u);

    audio.PlayAudio(42, Vector3());
    audio.PlayUIAudio(42);
    EXPECT_EQ(log.CountContaining("TableAuto Chip is Null AudioID: 42"), 1u);
    audio.PlayUIAudio(0);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AudioTest, ASlowClipStillPlaysWithinItsKeepTimeAndIsDroppedAfter) {
    deferred = true;
    audio.PlayAudio(1, Vector3());
    Run(0.3);
    ASSERT_EQ(PlayingIds(), std::vector<int>{1});
    Deliver();
    ASSERT_NE(audio.playingAudios().front().source(), nullptr);
    EXPECT_TRUE(audio.playingAudios().front().source()->isPlaying());

    audio.PlayAudio(1, Vector3());  // cached now: plays at once
    EXPECT_NE(audio.playingAudios().back().source(), nullptr);

    audio.Clear();
    audio.PlayAudio(2, Vector3());  // 3 s of keep time, its clip never comes
    Run(3.2);
    EXPECT_TRUE(audio.playingAudios().empty());
    Deliver();  // arriving after the request ended plays nothing
    EXPECT_TRUE(audio.playingAudios().empty());
}

TEST_F(AudioTest, VolumesAndMutesKeepTheirOwnMeaning) {
    audio.PlayAudio(1, Vector3());
    engine::audio::AudioSource* source = audio.playingAudios().front().source();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    audio.SetSfxAudioVolume(0.5f);
    EXPECT_FLOAT_EQ(source->volume, 0.25f);

    audio.MuteBkgMusic(true);
    EXPECT_TRUE(audio.bkgAudio()->mute);
    audio.MuteBkgMusic(false);
    EXPECT_FALSE(audio.bkgAudio()->mute);

    audio.SetBkgSfx(false);
    EXPECT_TRUE(source->mute);
    EXPECT_TRUE(audio.clipSource()->mute);
    EXPECT_FLOAT_EQ(audio.sfxAudioVolume(), 0.5f);  // the player's volume survives the switch
    audio.PlayAudio(7, Vector3());
    EXPECT_TRUE(audio.playingAudios().back().source()->mute);
    audio.SetBkgSfx(true);
    EXPECT_FALSE(source->mute);
    EXPECT_FLOAT_EQ(audio.sfxAudioVolume(), 0.5f);

    audio.PlayUIAudio(1);
    EXPECT_EQ(audio.clipSource()->oneShotsPlaying(), 1);
}

TEST_F(AudioTest, ReleaseAudioTakesThatIdsOldestOneShotElseTheOldestOfAll) {
    audio.PlayAudio(4, Vector3());
    audio.PlayAudio(1, Vector3());
    harness.Step(0.1);
    audio.PlayAudio(7, Vector3());
    harness.Step(0.1);
    audio.PlayAudio(7, Vector3());
    const std::uint32_t newer = audio.playingAudios().back().indexID;
    audio.ReleaseAudio(7);
    ASSERT_EQ(PlayingIds(), (std::vector<int>{1, 7, 4}));
    EXPECT_EQ(audio.playingAudios()[1].indexID, newer);
    audio.ReleaseAudio(99);
    EXPECT_EQ(PlayingIds(), (std::vector<int>{7, 4}));
}

TEST_F(AudioTest, AnAttachedSoundFollowsItsEmitterFromTheGivenPoint) {
    engine::GameObject& player = engine::GameObject::Create("player");
    player.transform().SetPosition(Vector3(3, 0, 0));
    audio.PlayAudio(2, player.transform(), 5.0f);
    engine::audio::AudioSource* source = audio.playingAudios().front().source();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(&source->transform().parent()->gameObject(), &player);
    EXPECT_NEAR(source->time(), 3.0f - 0.0001f, 1e-4f);  // clamped to the clip
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
}

}  // namespace
}  // namespace kestrow::presentation
