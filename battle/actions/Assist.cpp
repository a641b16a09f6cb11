#include "battle/actions/Assist.h"

#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/actions/UIAimConfig.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/GameDataManager.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

Assist* Assist::In(const framework::RegistryBase& registry) {
    return static_cast<Assist*>(registry.FindService(typeid(Assist)));
}

Assist& Assist::MakeIn(framework::GameFacade& registry) {
    return *static_cast<Assist*>(
        registry.SetService(typeid(Assist), std::make_shared<Assist>(registry.context())));
}

void Assist::RemoveFrom(framework::RegistryBase& registry) {
    registry.TakeService(typeid(Assist)).reset();
}

Assist::Assist(framework::Context client)
    : m_client(std::move(client)), m_eventObserver(m_client.sharedManager<framework::EventManager>()) {}

Assist::~Assist() {
    m_eventObserver.ClearAll();
}

BattleSceneProxy* Assist::world() const {
    return m_client.get<BattleSceneProxy>();
}

PlayerEntity* Assist::mainPlayerEntity() const {
    const BattleSceneProxy* scene = world();
    return scene != nullptr ? scene->mainPlayer() : nullptr;
}

PlayerCtrlBase* Assist::mainPlayer() const {
    return dynamic_cast<PlayerCtrlBase*>(mainPlayerEntity());
}

IMainPlayerCtrl* Assist::mainPlayerCtrl() const {
    return dynamic_cast<IMainPlayerCtrl*>(mainPlayerEntity());
}

const MainPlayerState* Assist::mainPlayerState() const {
    const IMainPlayerCtrl* player = mainPlayerCtrl();
    return player != nullptr ? player->mainPlayerState() : nullptr;
}

data::PlayerData* Assist::mainPlayerData() const {
    const auto* players = m_client.get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

std::int32_t Assist::mainPlayerID() const {
    const data::PlayerData* own = mainPlayerData();
    return own != nullptr ? own->id : -1;
}

engine::Camera* Assist::mainCamera() {
    engine::Camera* camera = m_camera.Get();
    if (camera == nullptr || !camera->isActiveAndEnabled()) {
        // The scene's search lists every tagged object: done only when the camera changed.
        camera = engine::Camera::main();
        m_camera = engine::Handle<engine::Camera>(camera);
    }
    return camera;
}

bool Assist::isAimingMode() const {
    const MainPlayerState* state = mainPlayerState();
    return state != nullptr && state->isAimMode();
}

engine::Vector2 Assist::screenCenter() const {
    return app::UIConfig::realScreenCenter();
}

app::TRect Assist::GetObjectScreenRect(std::int32_t guid) {
    const BattleSceneProxy* scene = world();
    BattleEntity* entity = scene != nullptr ? scene->GetEntity(guid) : nullptr;
    engine::Camera* camera = mainCamera();
    if (entity == nullptr || camera == nullptr) {
        return {};
    }
    engine::Vector3 base = engine::Vector3::zero();
    LockBox box;
    const int type = entity->data ? entity->data->type() : data::kEntityTypeNone;
    if (type == data::kEntityTypePlayer) {
        if (const auto* player = dynamic_cast<const PlayerCtrlBase*>(entity)) {
            base = player->GetHeadPosition();
            box = UIAimConfig::lockPlayerBox;
        }
    } else if (type == data::kEntityTypeSummoned) {
        base = entity->transform().position();
        box = UIAimConfig::lockSummonedBox;
    }
    const engine::Vector3 centre = base + engine::Vector3(box.x, box.y, 0);
    return app::UIScreenSpace::GetObjectScreenRect(*camera, centre, box.width, box.height);
}

}  // namespace kestrow::battle
