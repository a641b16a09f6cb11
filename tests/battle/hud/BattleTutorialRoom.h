#pragma once

// The battle's tutorial overlay from its sample template over the room of ten (HudValuesRoom): the
// teaching battle chosen (mode 8 on map 1, one teaching zone `zoneSize` wide around the local
// player), its mode data made by the battle state, and the module registered and opened as battle
// loading opens it; or, with `teaching` false, an ordinary battle of the time mode.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "battle/player/PlayerCtrlBase.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/templates/TemplateAsset.h"
#include "framework/registry/MediatorBase.h"
#include "tests/battle/hud/HudValuesRoom.h"
#include "tutorial/BattleTutorialModule.h"

namespace kestrow::battle::testing {

class BattleTutorialRoom : public HudValuesRoom {
public:
    static constexpr std::string_view kTemplate = "UI/Prefabs/Battle/BattleTutorialView";

    BattleTutorialRoom(std::string_view catalogue, const engine::ContentFolder& content, bool teaching = true,
                       float zoneSize = 4.0f)
        : HudValuesRoom(catalogue, content) {
        const engine::Vector3 at = LocalPosition();
        const std::string zone = "[[" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                                 std::to_string(at.z) + "], [" + std::to_string(zoneSize) + ", 4, " +
                                 std::to_string(zoneSize) + "], [0, 0, 1], [0, 1, 0], [1, 0, 0]]";
        data::testing::SelectRoomRule(*selection, teaching ? data::EGameMode::Teach : data::EGameMode::Time,
                                      R"("AreaZoneInfo": )" + zone);
        // The battle state as the shell makes it: the frame's time and the local player's place.
        facade->UnRegisterProxy<BattleInfoProxy>();
        BattleInfoServices services;
        services.timeData = std::make_unique<data::BattleTimeData>(battleClock.timer);
        services.selection = selection;
        services.battle = battle->Handle();
        // The frame time the mode data reads: the frames' own, zero outside them.
        frameSeconds = 0.0f;
        services.modeContext.playerRadius = 0.4f;
        services.modeContext.mainPlayerPosition = [this]() -> std::optional<engine::Vector3> {
            return LocalPosition();
        };
        services.inGameplayState = [] { return true; };
        facade->RegisterProxy(std::make_shared<BattleInfoProxy>(std::move(services)));
        info = facade->GetProxy<BattleInfoProxy>();
        info->InitModeData(info->gameMode());
        info->timeData().Init(0.0f, 180.0f, true);
        const auto bytes = content.ReadBytes(std::string(kTemplate));
        if (!bytes) {
            throw std::runtime_error(std::string(kTemplate) + " is not in the sample content");
        }
        const engine::Asset asset(std::string(kTemplate), engine::AssetKind::Template, *bytes);
        const engine::GameObject& templ = engine::templates::ReadTemplateAsset(
            asset, std::string(kTemplate), engine::Engine::Current().templateTypes());
        engine::GameObject& copy = engine::Object::Instantiate(templ, &canvas.transform());
        view = copy.GetComponent<tutorial::BattleTutorialView>();
        module = framework::MediatorBase::Create<tutorial::BattleTutorialModule>(view);
        view->Close();
        facade->RegisterLogicController("BattleTutorial", module, 1);
        facade->ShowModule("BattleTutorial");
        client.engine().Frame();
    }

    engine::Vector3 LocalPosition() const {
        const PlayerEntity* own = world->mainPlayer();
        return own != nullptr ? own->GetPosition() : engine::Vector3::zero();
    }
    // Frames of `seconds` on the battle clock and the frame clock alike.
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            battleClock.clock->Advance(seconds);
            serverTime += seconds;
            clock.Advance(seconds);
            frameSeconds = 1.0f / 30.0f;
            world->UpdateEntities();
            frameSeconds = seconds;
            info->Update();
            frameSeconds = 0.0f;
            client.engine().Frame();
        }
    }
    template <class T>
    void Send(std::string_view event, T body) {
        facade->SendEvent(std::string(event), framework::Body(std::move(body)));
    }

    BattleInfoProxy* info = nullptr;
    tutorial::BattleTutorialView* view = nullptr;
    std::shared_ptr<tutorial::BattleTutorialModule> module;
};

}  // namespace kestrow::battle::testing
