/*
 * Rates the device, holds the chosen quality level and pushes its settings to the screen, the
 * renderer and the UI sprites. CheckQuality comes first: it stores the rules and derives the
 * ceiling m_max and the low-memory flag from the device facts and a matching table row. SetQuality
 * then clamps a requested level to that ceiling, copies the matching record into m_platformConfig
 * and applies it. GetPath and ApplyBlendWeightQuality answer from m_current, so they follow the
 * last SetQuality.
 */
#include "presentation/quality/QualityManager.h"

#include <algorithm>
#include <cmath>

#include "app/ui/SpriteProxy.h"
#include "app/ui/UIScreenSpace.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/rendering/CameraEffects.h"
#include "engine/rendering/RenderState.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::presentation {

namespace {
constexpr int kLowestRenderHeight = 640;
constexpr int kWeakShaderLevel = 34;  // OpenGL ES 2 class
constexpr std::string_view kLowQualitySuffix = "_lowquality";
}  // namespace

void QualityManager::OnAdded(framework::RegistryBase& registry) {
    if (auto* facade = dynamic_cast<framework::GameFacade*>(&registry)) {
        m_context = facade->context();
    }
}

// The screen size is taken once here, so later scaling starts from this size and does not
// compound. Of rows sharing a key, the last one visited stays.
QualityManager::QualityManager()
    : m_originWidth(engine::Screen::width()), m_originHeight(engine::Screen::height()) {
    if (const auto* rows = TableDeviceQuality::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            m_qualityDict[QualityKey(row->model, row->gpu)] = row;
        }
    }
}

const TableDeviceQuality* QualityManager::FindDeviceRow() const {
    const engine::DeviceInfo& device = engine::Device::info();
    // Most specific key first: model with GPU, then model alone, then GPU alone.
    for (const QualityKey& key :
         {QualityKey(device.deviceModel, device.graphicsDeviceName), QualityKey(device.deviceModel),
          QualityKey({}, device.graphicsDeviceName)}) {
        if (const auto it = m_qualityDict.find(key); it != m_qualityDict.end()) {
            return it->second.get();
        }
    }
    return nullptr;
}

// Returns 0 for low memory, and 1 to 3 for Low to High. With lowM 1000, middleM 2000, highM 3000,
// SL set, lowSL 35, HighSL 45 and the other flags off: 4000 MB at level 45 gives 3, at level 40 it
// gives 2; 1500 MB at level 45 gives 2, at level 40 it gives 1; 900 MB gives 0.
int QualityManager::GetQuality(const PlatformCondition& c, int memoryMb, int shaderLevel, bool poorBatch,
                               bool supportsEtc2) {
    if ((shaderLevel <= kWeakShaderLevel && c.GL20) || (c.ETC2 && !supportsEtc2) ||
        (c.SL && shaderLevel < c.lowSL) || memoryMb < c.lowM) {
        return 0;
    }
    if (memoryMb > c.highM && (!c.SL || shaderLevel >= c.HighSL)) {
        return c.PB && poorBatch ? 2 : 3;
    }
    if (memoryMb < c.middleM) {
        return c.SL && shaderLevel >= c.HighSL ? 2 : 1;
    }
    if (c.PB && poorBatch) {
        return 1;
    }
    return !c.SL || shaderLevel > c.lowSL ? 2 : 1;
}

void QualityManager::CheckQuality(QualityConfig config) {
    m_config = std::move(config);
    int q = -1;
    if (const TableDeviceQuality* row = FindDeviceRow()) {
        m_maxResolution = row->resolution;
        q = row->quality;
    }
    const engine::DeviceInfo& device = engine::Device::info();
    m_poorBatch = !device.supportsInstancing || !device.supportsMultithreadedRendering;
    const int rating = GetQuality(m_config.GetCondition(), device.systemMemorySize,
                                  device.graphicsShaderLevel, m_poorBatch, isSupportETC2());
    if (rating >= 1) {
        m_max = static_cast<Quality>(std::min(rating, 3) - 1);
        m_isLowMemory = false;
    } else {
        m_max = Quality::Low;
        m_isLowMemory = true;
        m_poorBatch = true;
    }
    if (q == 0) {
        m_max = Quality::Low;
        m_isLowMemory = true;
        m_poorBatch = true;
    } else if (q >= 1 && q <= 3) {
        // A row can lower the ceiling but not raise it: rating 2 with row quality 3 stays Middle.
        m_max = std::min(m_max, static_cast<Quality>(q - 1));
    }
}

bool QualityManager::isSupportETC2() {
    if (m_isSupportETC2 < 0) {
        m_isSupportETC2 = engine::Device::info().supportsETC2RGBA8 ? 1 : 0;
    }
    return m_isSupportETC2 == 1;
}

void QualityManager::SetQuality(Quality setting, bool applyExpensiveChanges, bool ignoreMaxSettings) {
    if (!ignoreMaxSettings) {
        setting = std::min(m_max, setting);
    }
    m_current = setting;
    const int level = static_cast<int>(setting);
    // Record 0 is for low-memory devices, so Low, Middle and High use records 1 to 3. A low-memory
    // device stays on record 0 even when the ceiling is ignored.
    const int index = m_isLowMemory || level < 0 || level > 2 ? 0 : level + 1;
    if (!m_config.androidConfigs.empty()) {
        m_platformConfig = m_config.GetPlatformQuality(index);
    }
    if (engine::Engine* engine = m_context.engine()) {
        auto& rendering = engine->rendering();
        rendering.qualityLevel = std::min(index, static_cast<int>(rendering.qualityNames.size()) - 1);
        rendering.lastQualityApplyExpensive = applyExpensiveChanges;
        ++rendering.qualityChanges;
    }
    // Both steps read m_platformConfig, so they must follow the copy of the record above.
    AdjustScreenResolution();
    UpdateLODLevel();
    // The sprite service's atlas budget and cost rule follow every change.
    app::UIScreenSpace::SetEtc2Supported(isSupportETC2());
    if (auto* sprites = m_context.get<app::SpriteProxy>()) {
        sprites->OnQualityChanged(UIBudget());
    }
    onQualityChanged.Invoke(m_current);
}

void QualityManager::AdjustScreenResolution() {
    const PlatformQualityConfig& record = m_platformConfig;
    if (!record.resolution || record.resolutionRatio <= 0.0f || m_originHeight <= 0) {
        return;
    }
    // For a 1920 by 1080 screen and ratio 0.5, the height 540 is raised to 640 and the width
    // becomes 1137. A cap of 500000 pixels then gives 942 by 530, so the cap can go below the
    // floor.
    double h = std::max(static_cast<double>(record.resolutionRatio) * m_originHeight,
                        static_cast<double>(kLowestRenderHeight));
    double w = std::trunc(h / m_originHeight * m_originWidth);
    if (m_maxResolution >= 1 && h * w > m_maxResolution) {
        // The cap is a pixel count: scaling each side by the square root keeps the aspect and
        // lands the area on the cap.
        const double s = std::sqrt(static_cast<double>(m_maxResolution) / (h * w));
        w = std::trunc(s * w);
        h = h * s;
    }
    // Only a shrink is applied; on a 480-high screen the floor would otherwise enlarge the
    // picture.
    if (w < m_originWidth) {
        engine::Screen::SetResolution(static_cast<int>(w), static_cast<int>(h));
    }
}

void QualityManager::UpdateLODLevel() {
    // An unset m_inBattle counts as outside battle. The answer is sampled at this call, so a later
    // change needs another call to show.
    const bool inBattle = m_inBattle && m_inBattle();
    if (engine::Engine* engine = m_context.engine()) {
        engine->rendering().globalMaximumLOD = inBattle ? m_platformConfig.shaderB : m_platformConfig.shaderH;
    }
}

namespace {

template <class T>
void DisableEffect(engine::Camera& camera) {
    if (T* effect = camera.gameObject().GetComponent<T>()) {
        effect->SetEnabled(false);
    }
}

}  // namespace

void QualityManager::ApplyCameraQuality() {
    // Reaches only the camera that is main now; one that becomes main later needs another call.
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    camera->allowHDR = false;
    camera->useOcclusionCulling = false;
    using namespace engine::rendering;
    DisableEffect<GUILayer>(*camera);
    DisableEffect<FlareLayer>(*camera);
    DisableEffect<ContrastEnhance>(*camera);
    DisableEffect<ColorCorrectionCurves>(*camera);
    DisableEffect<VignetteAndChromaticAberration>(*camera);
}

std::string QualityManager::GetPath(std::string_view path, bool /*isMainPlayer*/, bool isLoadWeapon,
                                    bool /*isFemale*/) const {
    if (path.empty() || path == "null") {
        return "null";
    }
    // High keeps every path, Middle all but weapons, Low none. The suffix goes after the whole
    // string, so an extension would end up in front of it.
    if (m_current == Quality::High || (m_current == Quality::Middle && !isLoadWeapon)) {
        return std::string(path);
    }
    return std::string(path) + std::string(kLowQualitySuffix);
}

int QualityManager::ApplyBlendWeightQuality(float sqrDistToCamera) const {
    if (m_current == Quality::Low) {
        return 1;
    }
    // The argument must be a squared distance, like the limit; exactly at the limit the result is
    // still 2.
    return sqrDistToCamera > kBlendWeightNearSqrDistance ? 1 : 2;
}

bool QualityManager::Allows(PlayerType type, bool isMain) {
    switch (type) {
        case PlayerType::Main:
            return isMain;
        case PlayerType::Others:
            return !isMain;
        case PlayerType::All:
            return true;
        case PlayerType::None:
            break;
    }
    return false;
}

// The manager is looked up at each call and may be absent, in which case nothing happens.
void TempSetQuality::OnEnable() {
    if (showFakeShadow) {
        if (QualityManager* manager = framework::ContextOf(*this).get<QualityManager>()) {
            manager->ShowFakeShadow = true;
        }
    }
}

void TempSetQuality::OnDisable() {
    if (QualityManager* manager = framework::ContextOf(*this).get<QualityManager>()) {
        manager->ShowFakeShadow = false;
    }
}

}  // namespace kestrow::presentation
