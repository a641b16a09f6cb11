/*
 * Turns each open event of the UI stack into one picture request and carries it through an
 * asynchronous load to the raw image. Init subscribes OnPushModule; that handler picks a path, a
 * size and a blur, and SetImage numbers the request, loads it through LoadPicture and applies the
 * result unless a newer request has come. m_shown names the picture the image holds and
 * m_requested the one asked for last, so the two can differ while a load runs or after it fails.
 * The slide methods work apart from this, on the RectTransform of the manager's own object.
 */
#include "hall/shell/HallBackgroudManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/modules/Modules.h"
#include "app/ui/UIColors.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleSelection.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/GraphicAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackEvent.h"

namespace kestrow::hall {
namespace {

constexpr float kMoveSeconds = 0.5f;

bool IsBattleResult(std::string_view module) {
    return module == app::Modules::BattleResultReward || module == app::Modules::BattleResultRank;
}

}  // namespace

// Clears the colour so that an image without a texture draws nothing; the load callback in
// SetImage turns it white again once a picture is there.
void HallBackgroudManager::Awake() {
    SingletonBehaviour::Awake();
    if (engine::ui::RawImage* picture = image.Get()) {
        picture->SetColor(app::UIColors::FormatColor("00000000"));
    }
}

// Covers an image reference that is unset or no longer resolves: the first RawImage found among
// the object and its children takes its place.
void HallBackgroudManager::OnEnable() {
    if (image.Get() == nullptr) {
        image =
            engine::Handle<engine::ui::RawImage>(gameObject().GetComponentInChildren<engine::ui::RawImage>());
        // Only cleared while no picture has been applied yet; after that, m_shown is set and the
        // colour is left alone.
        if (engine::ui::RawImage* picture = image.Get(); picture != nullptr && m_shown.empty()) {
            picture->SetColor(app::UIColors::FormatColor("00000000"));
        }
    }
}

void HallBackgroudManager::Init(framework::Context context) {
    if (m_subscribed) {
        return;
    }
    m_context = std::move(context);
    // Without a bus m_subscribed stays false, so a later call can still subscribe.
    if (framework::EventManager* bus = m_context.events()) {
        // Kept as a member because OnDestroy has to hand the same callback back to UnRegister.
        m_onPush =
            framework::Callback<const framework::Body&>::Bind<&HallBackgroudManager::OnPushModule>(this);
        bus->Register(framework::UIStackEvents::Open, m_onPush);
        m_subscribed = true;
    }
}

void HallBackgroudManager::OnDestroy() {
    if (m_subscribed) {
        if (framework::EventManager* bus = m_context.events()) {
            bus->UnRegister(framework::UIStackEvents::Open, m_onPush);
        }
        m_subscribed = false;
    }
    OnDestory();
}

void HallBackgroudManager::EnableBlur(bool enable) {
    if (engine::Component* blur = blurEffect.Get()) {
        blur->SetEnabled(enable);
    }
}

// The reference points into customBG or at the static empty record, so it holds only until
// customBG is changed. Callers tell the empty record by its empty bgName.
const CustomBG& HallBackgroudManager::GetCustomBG(std::string_view moduleName) const {
    static const CustomBG kNone;
    for (const CustomBG& entry : customBG) {
        if (std::find(entry.moduleName.begin(), entry.moduleName.end(), moduleName) !=
            entry.moduleName.end()) {
            return entry;
        }
    }
    return kNone;
}

std::string HallBackgroudManager::GetBattleSceneBackground() const {
    const data::BattleSelection* selection = m_context.get<data::BattleSelection>();
    if (selection == nullptr) {
        return {};
    }
    const auto row = config::TableMap::Get(selection->mapID());
    return row ? row->imagePath : std::string();
}

void HallBackgroudManager::OnPushModule(const framework::Body& body) {
    const framework::StackEvent* e = framework::StackEvent::From(body);
    // A disabled manager ignores pushes and does not catch up later: the picture changes with the
    // next push after it is enabled.
    if (e == nullptr || !isActiveAndEnabled()) {
        return;
    }
    const CustomBG& custom = GetCustomBG(e->moduleId);
    if (IsBattleResult(e->moduleId)) {
        const std::string mapPicture = GetBattleSceneBackground();
        if (!mapPicture.empty()) {
            // The map's path is used as it stands, without the prefix, and is always blurred.
            SetImage(mapPicture, defaultSize, true);
            return;
        }
        // insert().second is true only the first time an id goes in, so each module is logged once
        // however often it opens.
        if (m_reportedModules.insert(e->moduleId).second) {
            engine::LogInfo(fmt::format("Hall background: the played map has no picture; {} shows {}",
                                        e->moduleId, custom.bgName.empty() ? "the default" : "its own"));
        }
    }
    if (!custom.bgName.empty()) {
        SetImage(prefix + custom.bgName, custom.size, custom.blur);
        return;
    }
    // Battle results are left out here because the branch above has already reported them.
    if (!IsBattleResult(e->moduleId) && m_reportedModules.insert(e->moduleId).second) {
        engine::LogInfo(
            fmt::format("Hall background: {} has no picture of its own; the default shows", e->moduleId));
    }
    SetImage(prefix + defaultBG, defaultSize, false);
}

void HallBackgroudManager::Apply(engine::Vector2 size, bool blur) {
    if (engine::ui::RawImage* picture = image.Get()) {
        picture->rectTransform().SetSizeDelta(size);
    }
    EnableBlur(blur);
}

void HallBackgroudManager::SetImage(const std::string& imageName, engine::Vector2 size, bool blur) {
    // Checked before the counter moves: without an image the call changes neither the sequence nor
    // m_requested.
    engine::ui::RawImage* picture = image.Get();
    if (picture == nullptr) {
        return;
    }
    // A later request outdates every load still under way: pictures that arrive late never
    // replace the one asked for last.
    const std::uint64_t sequence = ++m_sequence;
    m_requested = imageName;
    // The picture is already up, so only size and blur change and nothing is loaded. The sequence
    // has moved on by now, so with A shown and B loading, a new request for A also discards B when
    // it arrives.
    if (picture->texture() && m_shown == imageName) {
        Apply(size, blur);
        return;
    }
    // The callback holds a handle, not this, since the manager may be gone when the load ends.
    // Example: A takes sequence 1 and B takes 2; if A arrives last, 1 != 2 and it is dropped.
    LoadPicture(imageName, [self = engine::Handle<HallBackgroudManager>(this), sequence, imageName, size,
                            blur](engine::TexturePtr texture) {
        HallBackgroudManager* live = self.Get();
        if (live == nullptr || sequence != live->m_sequence) {
            return;
        }
        engine::ui::RawImage* target = live->image.Get();
        // A failed load leaves the old picture with its size and blur. m_shown keeps the old name,
        // so asking for the failed path again starts a new load.
        if (target == nullptr || !texture) {
            return;
        }
        // The first picture also shows: the image starts transparent and empty. The record is
        // named after its path, which tells a repeated request.
        const int width = texture->width();
        const int height = texture->height();
        target->SetTexture(std::make_shared<const engine::ui::Texture>(engine::ui::Texture{
            imageName, width, height, engine::ui::TextureFormat::RGBA32, std::move(texture)}));
        target->SetColor(engine::Color(1, 1, 1, 1));
        live->m_shown = imageName;
        // Size and blur wait for the texture, so the previous picture is not resized or blurred
        // while the new one loads.
        live->Apply(size, blur);
    });
}

void HallBackgroudManager::LoadPicture(const std::string& path,
                                       std::function<void(engine::TexturePtr)> done) const {
    // A loader set through SetPictureLoad replaces the asset loader and the decoding below; it
    // must call done itself.
    if (m_load) {
        m_load(path, std::move(done));
        return;
    }
    app::ResourceManager* loader = app::FindFace<app::ResourceManager>();
    if (loader == nullptr) {
        return;
    }
    loader->GetResourceByPathAsync(path, [path, done = std::move(done)](const app::AsyncResourcePtr& res) {
        if (!res || !res->loadedAsset) {
            engine::LogWarning(fmt::format("Hall background: picture {} not found", path));
            done(nullptr);
            return;
        }
        std::string error;
        engine::TexturePtr texture = engine::Texture2D::Decode(res->loadedAsset->bytes(), &error);
        if (!texture) {
            engine::LogWarning(fmt::format("Hall background: picture {} unreadable: {}", path, error));
        }
        // After a failed decode this passes null, which SetImage treats like a picture not found.
        done(std::move(texture));
    });
}

// The current y becomes part of the tween's target, so only x is meant to move.
void HallBackgroudManager::MoveX(float x) {
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        MovePos({x, rect->anchoredPosition().y});
    }
}

void HallBackgroudManager::MovePos(engine::Vector2 pos) {
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        engine::tween::AnchorPos(*rect, pos, kMoveSeconds).SetEase(engine::tween::Ease::OutSine);
    }
}

void HallBackgroudManager::ResetPos() {
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
    }
}

// Jumps at once, where MoveX slides over kMoveSeconds; y is kept.
void HallBackgroudManager::ResetPosX(float x) {
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
}

}  // namespace kestrow::hall
