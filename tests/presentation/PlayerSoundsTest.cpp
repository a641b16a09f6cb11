/*
 * Checks which table sounds get played for footsteps, hurts, reloads and interface controls.
 * Player sounds go from PlayerAudiosBehaviour, or from a PlayerAudiosMessage on a model, to
 * AudioManager, whose playing list the tests read back as ids. Interface sounds are one-shots on
 * the manager's clip source and are counted there instead. The fixture supplies the sound table, a
 * loader that answers at once, and one role row and one gun row; a test must call Init on the
 * player's sounds before using them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/modules/View.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/ExecuteEvents.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/PlayerAudios.h"
#include "presentation/audio/UIPlaySound.h"
#include "presentation/quality/QualityManager.h"
#include "tests/presentation/PresentationFixture.h"

namespace kestrow::presentation {
namespace {

// Supplies the gun row that the weapon sounds look up; the row is null until the fixture sets it.
struct Gun : IPlayerAudioDisplay {
    std::shared_ptr<const TableGunAudio> row;
    std::shared_ptr<const TableGunAudio> CurrentGunAudio() const override { return row; }
};

class PlayerSoundsTest : public testing::PresentationTest {
protected:
    PlayerSoundsTest() {
        // Sound n has the path "Audio/n"; 10 and 11 are the left and right steps, 12 the hurt sound.
        std::string rows;
        // The first row opens with a bracket and later ones with a comma before it, so the joined
        // text needs no trimming. Each sound is given a length of 5 s, while the tests step about
        // 1.1 s at most, so sounds played earlier are still listed when a test reads them.
        for (int id : {1, 2, 10, 11, 12, 20, 21}) {
            // Appended piece by piece: `literal + std::string&&` trips g++ 12's -Wrestrict false
            // positive at -O3.
            rows += rows.empty() ? "[" : ",[";
            rows += std::to_string(id);
            rows += R"(, "", "Audio/)";
            rows += std::to_string(id);
            rows += R"(", 1, 1, 0, 5, 50, 0, 1, 5, false])";
        }
        LoadTable<TableAudio>(
            R"({"columns": ["id:int", "name:string", "path:string", "volume:float", "pitch:float",
          "type:int", "minDistance:float", "maxDistance:float", "loop:int", "prioity:int", "timeLength:float",
          "forButton:bool"], "rows": [)" +
            rows + "]}");
        // The clip carries only its name and is handed over inside the call, so a sound can start
        // without a step.
        audio.SetClipLoader([](const std::string& path, std::function<void(AudioClipPtr)> done) {
            auto clip = std::make_shared<engine::audio::AudioClip>();
            clip->name = path;
            done(clip);
        });
        // Only the ids the tests use are filled in: both steps on stone, the hurt sound, and below
        // them the gun's magazine-out sound.
        auto role = std::make_shared<TableRoleAudio>();
        role->stepLeftStone = 10;
        role->stepRightStone = 11;
        role->hurtFire = 12;
        sounds.SetRoleAudio(role);
        auto gun = std::make_shared<TableGunAudio>();
        gun->clipOutID = 20;
        display->row = gun;
    }

    // Ids in the order of the manager's playing list; repeats are kept, so two hurt sounds read as
    // 12, 12.
    std::vector<int> Played() const {
        std::vector<int> ids;
        for (const AudioInfo& info : audio.playingAudios()) {
            ids.push_back(info.audioID);
        }
        return ids;
    }

    AudioManager& audio = AudioManager::CreateInstance();
    engine::GameObject& player = engine::GameObject::Create("player");
    std::shared_ptr<Gun> display = std::make_shared<Gun>();
    PlayerAudiosBehaviour sounds{1.0f};
};

TEST_F(PlayerSoundsTest, FootstepsAlternateFromTheRightAndCloseOnesMerge) {
    sounds.Init(display, player.transform(), 7);
    // The call at 0 s plays 11. The one at 0.1 s is dropped and does not use up a turn, so the
    // call at 0.2 s plays 10 although it names the right foot. The interval runs from the last
    // step heard, not the last call, or the third would be dropped too.
    sounds.PlayLeftStep();  // the first step is a right one, whichever foot
    harness.Step(0.1);
    sounds.PlayLeftStep();  // 0.1 s later: no sound
    harness.Step(0.1);
    sounds.PlayRightStep();
    EXPECT_EQ(Played(), (std::vector<int>{11, 10}));
}

TEST_F(PlayerSoundsTest, HurtSoundsKeepTheirIntervalAndNothingPlaysWithoutARoleRow) {
    sounds.Init(display, player.transform(), 7);
    // Calls fall at 0, 0.5 and 1.1 s. The second comes too soon after the first and is silent, the
    // third sounds again.
    sounds.PlayBulletHurt();
    harness.StepSeconds(0.5);
    sounds.PlayBulletHurt();
    harness.StepSeconds(0.6);
    sounds.PlayBulletHurt();
    EXPECT_EQ(Played(), (std::vector<int>{12, 12}));

    // This one never receives a role row. It does have the gun row, yet the reload stays silent
    // too, so gun sounds depend on the role row as well.
    PlayerAudiosBehaviour silent{1.0f};
    silent.Init(display, player.transform(), 8);
    silent.PlayBulletHurt();
    silent.PlayRightStep();
    silent.ReloadMagazineOut();
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(PlayerSoundsTest, AnimationEventsReachThePlayersSoundsOnItsOwnChannelWhenTheLevelAllows) {
    QualityManager& quality = QualityManager::CreateInstance();
    auto rules = QualityConfig::Parse(R"({"Android": {}, "androidConfigs": [{"footStep": 1, "reload": 3}]})");
    ASSERT_TRUE(rules);
    quality.CheckQuality(*rules);
    quality.SetQuality(Quality::Low, false, false);
    sounds.Init(display, player.transform(), 7);

    engine::GameObject& model = engine::GameObject::Create("model");
    auto& remote = model.AddComponent<PlayerAudiosMessage>();
    remote.clientID = 7;
    // Marks the model as not being the main player. Under these rules its footsteps are filtered
    // out while its reload is heard.
    remote.Init(false);
    remote.OnLeftStep();  // footsteps for the main player only
    EXPECT_TRUE(Played().empty());
    remote.OnReloadMagazineOut();
    ASSERT_EQ(Played(), std::vector<int>{20});
    // The message travels by client id 7 to the sounds initialised with that id, so the source
    // hangs under the player's transform rather than the model that raised the event.
    EXPECT_EQ(audio.playingAudios().front().source()->transform().parent(), &player.transform());

    auto& mine = model.AddComponent<PlayerAudiosMessage>();
    mine.clientID = 9;  // another player's channel
    // As the main player this one passes the footstep rule, so the silence can only come from
    // channel 9 having no listener.
    mine.Init(true);
    mine.OnRightStep();
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(PlayerSoundsTest, InterfaceSoundsFollowTheControlsSoundType) {
    engine::GameObject& button = engine::GameObject::Create("button");
    auto& sound = button.AddComponent<UIPlaySound>();
    sound.SetAudioID(1);
    sound.SetDisableAudioID(0);
    app::IUISound* face = button.GetComponent<app::IUISound>();
    ASSERT_EQ(face, &sound);
    struct Case {
        app::UISoundType type;
        int oneShots;
    };
    // The clock is not stepped in this test, so one-shots stay counted and the total only grows: 1
    // after the normal sound, still 1 after the disabled one with id 0 and after None.
    int expected = 0;
    for (const Case& k : std::vector<Case>{
             {app::UISoundType::Normal, 1}, {app::UISoundType::Disable, 0}, {app::UISoundType::None, 0}}) {
        face->SetSoundType(k.type);
        face->Play();
        expected += k.oneShots;
        EXPECT_EQ(audio.clipSource()->oneShotsPlaying(), expected);
    }
    // With a non-zero id the disabled type does sound, taking the total to 2; the click below
    // makes it 3.
    sound.SetDisableAudioID(2);
    face->SetSoundType(app::UISoundType::Disable);
    face->Play();
    EXPECT_EQ(audio.clipSource()->oneShotsPlaying(), expected + 1);

    // A pointer click on the control reaches the sound beside the control's own handlers.
    face->SetSoundType(app::UISoundType::Normal);
    engine::ui::PointerEventData click;
    EXPECT_TRUE(engine::ui::ExecuteEvents::Execute(&button, click,
                                                   &engine::ui::IPointerClickHandler::OnPointerClick));
    EXPECT_EQ(audio.clipSource()->oneShotsPlaying(), expected + 2);
}

// A list item plays the sound component on its object, else the first one below it (inactive ones
// too), found when it is enabled; without one it reads None and stays silent.
TEST_F(PlayerSoundsTest, ListItemsPlayTheirOwnOrTheirChildsSound) {
    engine::GameObject& row = engine::GameObject::Create("row");
    engine::GameObject& child = engine::GameObject::Create("child");
    // The child and its sound exist before the item is added, because the item looks for a sound
    // when it is enabled.
    child.transform().SetParent(&row.transform(), false);
    child.SetActive(false);
    auto& childSound = child.AddComponent<UIPlaySound>();
    childSound.SetDisableAudioID(2);
    auto& item = row.AddComponent<app::EventHandleItem>();
    EXPECT_EQ(item.soundType(), app::UISoundType::Normal);
    item.PlaySound();
    EXPECT_EQ(audio.clipSource()->oneShotsPlaying(), 1);
    // The item passes the type on to the sound it found, so the child's component changes and its
    // disabled id 2 is what plays next.
    item.SetSoundType(app::UISoundType::Disable);
    EXPECT_EQ(childSound.soundType(), app::UISoundType::Disable);
    item.PlaySound();
    EXPECT_EQ(audio.clipSource()->oneShotsPlaying(), 2);

    // Its own sound comes first once it is enabled again.
    auto& own = row.AddComponent<UIPlaySound>();
    own.SetSoundType(app::UISoundType::None);
    // Toggling the row makes the item search again. Its own sound is of type None, so the count
    // stays at 2, whereas the child's, still set to Disable with id 2, would have raised it.
    row.SetActive(false);
    row.SetActive(true);
    EXPECT_EQ(item.soundType(), app::UISoundType::None);
    item.PlaySound();
    EXPECT_EQ(audio.clipSource()->oneShotsPlaying(), 2);

    engine::GameObject& bare = engine::GameObject::Create("bare");
    auto& silent = bare.AddComponent<app::EventHandleItem>();
    // With no sound component to take it, the type is dropped and the item goes on reading None.
    silent.SetSoundType(app::UISoundType::Normal);
    EXPECT_EQ(silent.soundType(), app::UISoundType::None);
    silent.PlaySound();
    EXPECT_EQ(audio.clipSource()->oneShotsPlaying(), 2);
}

}  // namespace
}  // namespace kestrow::presentation
