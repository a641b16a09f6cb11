#pragma once
// Editor-side components whose callers are editor tooling: the screenshot writer (renders its
// camera's picture into a PNG) and the result-show placement logger (the camera and players of a
// result-show scene, written to the console). Nothing in the game calls them. Developer builds
// only.

#if KESTROW_DEVELOPER_TOOLS

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::diagnostics {

class PrintscreenHelper final : public engine::Cloneable<PrintscreenHelper> {
public:
    // Read by nothing; the editor's defaults.
    int Width = 1920;
    int Height = 1080;
    std::string FileName = "NewPng";

    // Renders the picture at width × height through a temporary target into the PNG at `path`
    // (created or truncated). False, with a line, when it cannot be written.
    bool Printscreen(const std::filesystem::path& path, int width, int height);
};

class VictoryShowTool final : public engine::Cloneable<VictoryShowTool> {
public:
    engine::Handle<engine::GameObject> dsCamera;
    std::vector<engine::Handle<engine::GameObject>> dsPlayers;

    // The four lines (camera position and rotation, the players' positions and rotations), each
    // written to the console; also returned.
    std::vector<std::string> DataOutPut() const;
    // A vector as "(x, y, z)" with each component to at most two decimals.
    static std::string VectorText(const engine::Vector3& v);
};

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
