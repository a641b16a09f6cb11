// The testers' overlay: the addresses the connections tell it (escaped), the two switches that
// show it, the reconnect count the home screen resets, and its handlers gone with it.
#include "diagnostics/VersionInfo.h"

#include <gtest/gtest.h>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "config/local/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/ui/Text.h"
#include "framework/ui/StackEvent.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::diagnostics {
namespace {

class VersionInfoTest : public ::testing::Test, protected kestrow::testing::LoginRig {
protected:
    VersionInfo& Make(bool configured, bool stored) {
        // The configuration and the stored preferences are shared and not part of the overlay, so
        // each Make writes both switches afresh.
        config::GameConfig::instance()->showVersionInfo = configured;
        config::GameConfig::instance()->serverIP = "10.1.2.3";
        engine::PlayerPrefs::SetInt(VersionInfo::kStoredSwitch, stored ? 1 : 0);
        auto& root = engine::GameObject::Create("VersionInfo");
        auto& info = root.AddComponent<VersionInfo>();
        // Looping over the addresses of the handles gives each of the six its own Text under the
        // root.
        for (auto* line : {&info.vesion, &info.ip, &info.playerID, &info.mainPlayerPos, &info.serverTime,
                           &info.reconnectCount}) {
            *line = engine::GameObject::Create("line", &root.transform()).AddComponent<engine::ui::Text>();
        }
        VersionInfo::Services services;
        services.context = facade->context();
        services.gameReady = [this] { return ready; };
        // The id carries markup on purpose, so a test can see whether it reaches the line
        // unescaped.
        services.ownPlayerId = [] { return std::string("<b>42</b>"); };
        services.network = [this] { return reach; };
        info.SetServices(std::move(services));
        info.Init();
        Step(0.1);
        return info;
    }
    static std::string Line(const engine::Handle<engine::ui::Text>& text) { return text->text(); }

    bool ready = true;
    NetworkReach reach = NetworkReach::LocalArea;
};

TEST_F(VersionInfoTest, ConnectionsTellTheirAddressesEscaped) {
    VersionInfo& info = Make(true, true);
    // Until a connection tells its address, the line shows the configured server's.
    EXPECT_EQ(Line(info.ip), "IP: 10.1.2.3");
    EXPECT_EQ(Line(info.vesion), "Version  " + engine::Application::version());
    // The last argument picks the ending: true gives "UDP", false gives "TCP".
    app::TellServerAddress(facade, "1.2.3.4:9", true);
    EXPECT_EQ(Line(info.ip), "IP: 1.2.3.4:9UDP");
    app::TellServerAddress(facade, "1.2.3.4:9", false);
    EXPECT_EQ(Line(info.ip), "IP: 1.2.3.4:9TCP");
    // Rich text in an address must not colour the line. Only the missing tag is checked, not the
    // exact escaped form.
    app::TellServerAddress(facade, "<color=red>evil</color>");
    EXPECT_EQ(Line(info.ip).find("<color"), std::string::npos) << Line(info.ip);

    facade->SendEvent(app::event::names::HallInfo::INFO_SYNC);
    EXPECT_EQ(Line(info.playerID).find("<b>"), std::string::npos) << Line(info.playerID);
}

TEST_F(VersionInfoTest, ShownOnlyWithBothSwitches) {
    struct Case {
        bool configured, stored, shown;
    };
    // All four combinations of the two switches; only both on shows the overlay.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{false, false, false},
                         Case{true, true, true}}) {
        VersionInfo& info = Make(c.configured, c.stored);
        EXPECT_EQ(info.gameObject().activeSelf(), c.shown) << c.configured << c.stored;
        // Each pass removes its overlay, so the next one does not share the facade's events with
        // an older one.
        engine::Object::DestroyImmediate(&info.gameObject());
    }
}

TEST_F(VersionInfoTest, HomeResetsTheReconnectCountAndTheNetworkKindShowsAgain) {
    VersionInfo& info = Make(true, true);
    for (int i = 0; i < 3; ++i) {
        info.AddReconnect();
    }
    // AddReconnect only counts; the line is read after a step has rewritten it.
    Step(0.1);
    EXPECT_EQ(Line(info.reconnectCount), "Reconnect(3)");
    EXPECT_EQ(Line(info.mainPlayerPos), "(0.0, 0.0, 0.0)") << "outside battle";
    auto opened = std::make_shared<framework::StackEvent>(std::string(app::Modules::Home), framework::Body{},
                                                          false, false);
    facade->SendEvent(framework::UIStackEvents::Open, framework::Body(opened));
    // The count drops while the event is being sent, before any step. The text follows in the next
    // step.
    EXPECT_EQ(info.reconnects(), 0);
    Step(0.1);
    // With the count back at 0, the same line shows the kind of network instead.
    EXPECT_EQ(Line(info.reconnectCount), "<color=white>WIFI</color>");
    // The overlay asks its service again on a later step, so the change shows without an event.
    reach = NetworkReach::NotReachable;
    Step(0.1);
    EXPECT_EQ(Line(info.reconnectCount), "No Internet");
}

TEST_F(VersionInfoTest, DestroyedOverlayHearsNothingMore) {
    VersionInfo& info = Make(true, true);
    engine::Object::DestroyImmediate(&info.gameObject());
    // The overlay itself answered for this interface, so nothing is found once it is destroyed.
    EXPECT_EQ(app::FindFace<app::IServerAddresses>(facade), nullptr);
    facade->SendEvent(app::event::names::HallInfo::INFO_SYNC);  // must not reach the freed overlay
    // With no overlay to take the address, the call must simply return; the test passes by getting
    // through it.
    app::TellServerAddress(facade, "1.2.3.4");
}

}  // namespace
}  // namespace kestrow::diagnostics
