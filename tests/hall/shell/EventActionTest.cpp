// Event actions: the first row of an event's name plays its UI sound, in the hall only.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/rows/SharedRows.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/EventActionModule.h"
#include "presentation/PresentationTables.h"
#include "presentation/audio/AudioManager.h"
#include "tests/hall/shell/ShellFixture.h"

namespace kestrow::hall {
namespace {

// Names and types of the columns, in order. The rows below are plain arrays matched by position,
// so a column added or moved here needs the same change in each row.
constexpr std::string_view kEventActionColumns =
    R"(["id:int", "eventName:string", "viewCondition:string[]", "playAudioID:int"])";
constexpr std::string_view kAudioColumns =
    R"(["id:int", "name:string", "path:string", "volume:float", "pitch:float", "type:int", "minDistance:float",
      "maxDistance:float", "loop:int", "prioity:int", "timeLength:float", "forButton:bool"])";

class EventActionTest : public ::testing::Test {
protected:
    // Both tables and the clip loader are in place before OnInit, so the module starts with
    // everything an event may need.
    EventActionTest() {
        testing::ShellFixture::Load<presentation::TableAudio>(
            kAudioColumns, R"([1, "click", "Audio/Click", 1, 1, 1, 1, 50, 0, 3, 1, true],
                              [2, "level", "Audio/Level", 1, 1, 1, 1, 50, 0, 3, 1, true])");
        // Two rows of one name: the first in table order wins; a row of sound 0 is silent.
        testing::ShellFixture::Load<config::TableEventAction>(kEventActionColumns,
                                                              R"([10, "Event.HallPlayer.LevelUp", [], 2],
                                    [11, "Event.HallPlayer.LevelUp", [], 1],
                                    [12, "Event.Quiet", ["any"], 0])");
        // Calls done before it returns, so a sound is already playing when Send comes back and the
        // tests need no frame step. Each path asked for is noted in loads.
        audio.SetClipLoader(
            [this](const std::string& path, std::function<void(presentation::AudioClipPtr)> done) {
                loads.push_back(path);
                auto clip = std::make_shared<engine::audio::AudioClip>();
                clip->name = path;
                clip->length = 1.0f;
                done(clip);
            });
        // What registering it gives it: the context of the fixture's registry.
        module->SetContext(framework::GameFacade::instance()->context());
        module->OnInit();
    }
    // The destructor's body runs before the members go, so the module leaves while the fixture's
    // bus still exists.
    ~EventActionTest() override { module->OnDestroy(); }

    // Counts zero while the manager has no clip source, which lets the tests ask before a first
    // sound.
    int UiSoundsPlaying() const { return audio.clipSource() ? audio.clipSource()->oneShotsPlaying() : 0; }

    testing::ShellFixture fx;
    presentation::AudioManager& audio = presentation::AudioManager::CreateInstance();
    std::shared_ptr<EventActionModule> module = std::make_shared<EventActionModule>();
    std::vector<std::string> loads;
};

TEST_F(EventActionTest, AnEventWithARowPlaysItsFirstRowsSoundInTheHallOnly) {
    fx.shell().inHall = false;
    fx.bus().SendT<int>("Event.HallPlayer.LevelUp", 5);
    EXPECT_EQ(UiSoundsPlaying(), 0);

    fx.shell().inHall = true;
    // Two ways to stay silent inside the hall: a row whose sound is 0, and a name without a row.
    fx.bus().Send("Event.Quiet");
    fx.bus().Send("Event.NoRow");
    EXPECT_EQ(UiSoundsPlaying(), 0);

    // A keyed send is one send: one sound, not one per level.
    fx.bus().SendT<int>(framework::DispatchableKeyView(3, 4, "Event.HallPlayer.LevelUp"), 5);
    EXPECT_EQ(UiSoundsPlaying(), 1);
    // The path tells which row won: row 10 names sound 2, Audio/Level, while row 11 would have
    // loaded Audio/Click. The single entry also shows that the sends before it loaded nothing.
    EXPECT_EQ(loads, std::vector<std::string>{"Audio/Level"});
}

TEST_F(EventActionTest, AGoneModuleHearsNothing) {
    module->OnDestroy();
    fx.bus().Send("Event.HallPlayer.LevelUp");
    EXPECT_EQ(UiSoundsPlaying(), 0);
    // Leaves a started module behind, so that the OnDestroy in the fixture's destructor again has
    // an OnInit to match.
    module = std::make_shared<EventActionModule>();
    module->SetContext(framework::GameFacade::instance()->context());
    module->OnInit();
}

}  // namespace
}  // namespace kestrow::hall
