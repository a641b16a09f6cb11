#pragma once
// The engine's immediate-mode debug interface (developer builds only): one Dear ImGui context per
// engine, so two clients in one process never share windows, fonts or input. There is no backend:
// each frame, after the late updates, the passes registered by developer components run between
// a new frame and its render, and the resulting draw lists are what the UI snapshot paints over
// the canvases (`Paint`). Nothing runs, and nothing allocates, while no pass is registered.
//
// Passes call ImGui directly; the engine makes this engine's context current around them.
// Screen input reaches the interface from the engine's mouse (y flipped to the interface's
// top-down space).

#if KESTROW_DEVELOPER_TOOLS

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Engine.h"

struct ImGuiContext;
struct ImDrawData;

namespace kestrow::engine::ui {

class DebugGui final : public EngineExtension {
public:
    DebugGui();
    ~DebugGui() override;
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    // The current engine's interface (made on first use).
    static DebugGui& Current();

    // A pass runs once per frame while registered, in the order passes were added; `owner`
    // identifies it for removal (one pass per owner: adding again replaces it in place).
    void AddPass(const void* owner, std::function<void()> pass);
    void RemovePass(const void* owner);
    bool HasPass(const void* owner) const;

    // Runs one interface frame now (the engine calls it after LateUpdate; tests may call it).
    void RunFrame();
    void AfterLateUpdate() override { RunFrame(); }

    // True when the last frame drew something.
    bool hasDrawing() const { return m_drawn; }
    // Triangles of the last frame, for tests and the snapshot's caption.
    int lastTriangleCount() const;

    // Paints the last frame's triangles (clipped, textured by the font atlas, vertex-coloured,
    // blended over) into an RGBA picture whose rows run bottom-up, as the UI snapshot keeps them.
    void Paint(std::uint8_t* rgba, int width, int height) const;

    // Makes this engine's context current for the scope (and restores the one before), for code
    // that calls ImGui outside a pass (measuring text).
    class ContextScope {
    public:
        explicit ContextScope(const DebugGui& gui);
        ~ContextScope();
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;

    private:
        ImGuiContext* m_previous;
    };

private:
    struct Pass {
        const void* owner;
        std::function<void()> run;
    };

    ImGuiContext* m_context = nullptr;
    std::vector<std::uint8_t> m_fontPixels;  // RGBA32 copy of the font atlas
    int m_fontWidth = 0;
    int m_fontHeight = 0;
    std::vector<Pass> m_passes;
    bool m_drawn = false;
    bool m_running = false;
};

}  // namespace kestrow::engine::ui

#endif  // KESTROW_DEVELOPER_TOOLS
