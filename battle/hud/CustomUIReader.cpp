/*
 * Applies a control's saved layout to its battle counterpart and follows later saves while it
 * lives. Awake works out the file path, subscribes to the save event and reads once; after that,
 * each event with this control's id triggers another Read. The layout comes from the shared
 * CustomUISettings map first and from the file second.
 */
#include "battle/hud/CustomUIReader.h"

#include <cmath>

#include "app/events/EventNames.h"
#include "battle/hud/CustomUIData.h"
#include "config/constants/CommonConfig.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventManager.h"
#include "framework/registry/Context.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {
namespace names = app::event::names;
}  // namespace

void CustomUIReader::Awake() {
    if (const auto path = CustomUIFilePath(config::CommonConfig::buttonConfigVersion(), id)) {
        m_filePath = *path;
    }
    const framework::Context context = framework::ContextOf(*this);
    if (framework::EventManager* bus = context.events()) {
        m_onSave = framework::Callback<const std::string&>::Bind<&CustomUIReader::OnCustomUISave>(this);
        bus->RegisterT<std::string>(names::Setting::CUSTOM_UI_SAVE, m_onSave);
        // Kept so that OnDestroy can reach the bus again; lock gives null if the bus has gone
        // first, and there is then nothing to unregister.
        m_bus = context.managerHandle<framework::EventManager>();
    }
    Read();
}

void CustomUIReader::OnDestroy() {
    if (const std::shared_ptr<framework::EventManager> bus = m_bus.lock()) {
        bus->UnRegisterT<std::string>(names::Setting::CUSTOM_UI_SAVE, m_onSave);
    }
    m_bus.reset();
}

void CustomUIReader::OnCustomUISave(const std::string& savedId) {
    // The event goes to the readers of all controls, so the others' ids are dropped here.
    if (savedId == id) {
        Read();
    }
}

void CustomUIReader::Read() {
    framework::GameFacade* registry = framework::ContextOf(*this).registryOrNull();
    if (registry == nullptr) {
        return;
    }
    CustomUISettings& settings = CustomUISettings::MakeIn(*registry);
    // A published layout comes before the file, as it is the newest and exists even when no file
    // could be written. With neither, the template's layout stays untouched.
    if (const CustomUIData* published = settings.Find(id)) {
        Apply(*published);
        return;
    }
    // Nothing published this run: the saved file, when there is one.
    if (!m_filePath.empty()) {
        if (const auto saved = settings.Load(CustomUIStore(registry), m_filePath)) {
            Apply(*saved);
        }
    }
}

void CustomUIReader::Apply(const CustomUIData& setting) {
    if (engine::ui::RectTransform* target = targetRect.Get()) {
        target->SetAnchorMin(setting.anchorMin);
        target->SetAnchorMax(setting.anchorMax);
        target->SetAnchoredPosition(setting.anchorPos);
        target->transform().SetLocalScale({setting.scale, setting.scale, setting.scale});
    }
    // The alpha is applied even without a targetRect. A CanvasGroup is added only when needed: 0.8
    // adds one, 1.0 does not. Once it exists, the first branch is taken, so a later 1.0 makes the
    // control opaque again.
    if (auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>()) {
        group->SetAlpha(setting.alpha);
    } else if (std::fabs(setting.alpha - 1.0f) > 1e-5f) {
        gameObject().AddComponent<engine::ui::CanvasGroup>().SetAlpha(setting.alpha);
    }
}

}  // namespace kestrow::battle
