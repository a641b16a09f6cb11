/*
 * Writes a UI picture of a chosen size to a file, and logs where a scene's camera and players
 * stand. The two components share no state. Printscreen changes the screen size and the camera's
 * target for the length of one snapshot, so its steps must stay in order. DataOutPut only reads
 * transforms and formats them through VectorText.
 */
#include "diagnostics/EditorTools.h"

#if KESTROW_DEVELOPER_TOOLS

#include <fmt/format.h>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/ui/UiSnapshot.h"

namespace kestrow::diagnostics {

namespace {

// At most two decimals, trailing zeros dropped.
std::string VictoryShowNumber(float value) {
    // Examples: 1.5 becomes "1.50" and then "1.5"; 100 becomes "100.00", where the point stops the
    // loop so that the whole number keeps its zeros, and then "100". A value of -0.001 rounds to
    // negative zero, is cut down to "-0" and is returned as "0".
    std::string text = fmt::format("{:.2f}", std::round(static_cast<double>(value) * 100.0) / 100.0);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

}  // namespace

bool PrintscreenHelper::Printscreen(const std::filesystem::path& path, int width, int height) {
    engine::Camera* camera = GetComponent<engine::Camera>();
    // Refused before anything is changed, so this path has nothing to put back.
    if (camera == nullptr || width <= 0 || height <= 0) {
        engine::LogWarning("PrintscreenHelper: no camera or no size");
        return false;
    }
    auto target = std::make_shared<engine::rendering::RenderTexture>(width, height, 32);
    target->Create();
    camera->targetTexture = target;
    // The headless renderer's picture is the UI's: drawn once at the target's size.
    const int screenWidth = engine::Screen::width();
    // Both sizes are read before SetResolution, which replaces them.
    const int screenHeight = engine::Screen::height();
    engine::Screen::SetResolution(width, height);
    std::string error;
    const bool written = engine::ui::WriteUiSnapshot(path, &error);
    // Put back before the result is looked at, so a failed write also ends with the former screen
    // size.
    engine::Screen::SetResolution(screenWidth, screenHeight);
    target->Release();
    camera->targetTexture = nullptr;
    if (!written) {
        engine::LogWarning("PrintscreenHelper: " + error);
        return false;
    }
    engine::LogInfo("printscreen save to : " + path.string());
    return true;
}

std::string VictoryShowTool::VectorText(const engine::Vector3& v) {
    return fmt::format("({}, {}, {})", VictoryShowNumber(v.x), VictoryShowNumber(v.y),
                       VictoryShowNumber(v.z));
}

std::vector<std::string> VictoryShowTool::DataOutPut() const {
    // Without a camera the first two lines are still written, from a default Vector3, so the
    // result has four lines in every case.
    const engine::GameObject* camera = dsCamera.Get();
    const engine::Vector3 cameraPosition =
        camera != nullptr ? camera->transform().position() : engine::Vector3{};
    const engine::Vector3 cameraAngles =
        camera != nullptr ? camera->transform().eulerAngles() : engine::Vector3{};
    // Every entry followed by "," but the last: an empty list reads "[]".
    const auto list = [this](auto read) {
        std::string text = "[";
        bool first = true;
        for (const auto& player : dsPlayers) {
            if (const engine::GameObject* object = player.Get()) {
                // The comma depends on what was written, not on the index: if the first of three
                // handles is empty, the other two still read "[(1, 0, 2),(3, 0, 2)]" with no
                // leading comma.
                if (!first) {
                    text += ',';
                }
                text += VectorText(read(object->transform()));
                first = false;
            }
        }
        return text + "]";
    };
    std::vector<std::string> lines = {
        "摄像机坐标:\r\n" + VectorText(cameraPosition),
        "摄像机朝向:\r\n" + VectorText(cameraAngles),
        "人物摆放位置:\r\n" + list([](const engine::Transform& t) { return t.position(); }),
        "人物摆放朝向:\r\n" + list([](const engine::Transform& t) { return t.eulerAngles(); }),
    };
    for (const std::string& line : lines) {
        engine::LogInfo(line);
    }
    return lines;
}

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
