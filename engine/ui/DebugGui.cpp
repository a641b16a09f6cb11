/*
 * Runs the registered passes inside a Dear ImGui frame and paints the resulting triangles into an
 * RGBA picture on the CPU. RunFrame feeds in screen size, time and mouse, calls the passes and
 * renders; the draw data stays in this object's ImGui context, where Paint and lastTriangleCount
 * read it until the next frame. m_drawn tells them whether there is something to read. ImGui works
 * on one current context, so code here switches to its own and then restores the previous one.
 */
#include "engine/ui/DebugGui.h"

#if KESTROW_DEVELOPER_TOOLS

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Input.h"
#include "engine/Time.h"

namespace kestrow::engine::ui {

namespace {

// The font atlas is the only texture the interface is given.
constexpr std::uintptr_t kDebugGuiFontTexture = 1;

// Position is relative to the display origin, and the packed colour is spread to floats from 0 to
// 1 so that it can be interpolated.
struct DebugGuiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

DebugGuiVertex DebugGuiVertexOf(const ImDrawVert& v, ImVec2 origin) {
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
    return {v.pos.x - origin.x, v.pos.y - origin.y, v.uv.x, v.uv.y, c.x, c.y, c.z, c.w};
}

// Twice the signed area of the triangle a, b, p: the sign tells on which side of the line p lies,
// and 0 means on it. For a (0,0), b (4,0) and p (0,3) it gives 4 * 3 - 0 = 12, for an area of 6.
float DebugGuiEdge(const DebugGuiVertex& a, const DebugGuiVertex& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Borrows the picture and the font pixels, which must both outlive it; the font is held by
// reference, not copied.
class DebugGuiRaster {
public:
    DebugGuiRaster(std::uint8_t* rgba, int width, int height, const std::vector<std::uint8_t>& font,
                   int fontWidth, int fontHeight)
        : m_rgba(rgba),
          m_width(width),
          m_height(height),
          m_font(font),
          m_fontWidth(fontWidth),
          m_fontHeight(fontHeight) {}

    // One triangle, its pixel centres inside the clip rect (interface space, y down).
    void Triangle(const DebugGuiVertex& a, const DebugGuiVertex& b, const DebugGuiVertex& c,
                  const ImVec4& clip, bool textured) {
        const float area = DebugGuiEdge(a, b, c.x, c.y);
        // A triangle without area covers no pixel and would make the weights below divide by zero.
        if (area == 0.0f || !std::isfinite(area)) {
            return;
        }
        // The bounding box is cut to the clip rect and to the picture, which keeps the pixel loop
        // inside the buffer.
        const float minX = std::max({std::min({a.x, b.x, c.x}), clip.x, 0.0f});
        const float minY = std::max({std::min({a.y, b.y, c.y}), clip.y, 0.0f});
        const float maxX = std::min({std::max({a.x, b.x, c.x}), clip.z, static_cast<float>(m_width)});
        const float maxY = std::min({std::max({a.y, b.y, c.y}), clip.w, static_cast<float>(m_height)});
        if (minX >= maxX || minY >= maxY) {
            return;
        }
        const int x0 = static_cast<int>(std::floor(minX));
        const int y0 = static_cast<int>(std::floor(minY));
        const int x1 = static_cast<int>(std::ceil(maxX));
        const int y1 = static_cast<int>(std::ceil(maxY));
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x < x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                // Barycentric weights, sampled at the pixel centre. Each edge value is divided by
                // the signed area, so inside points get positive weights for either winding. w0
                // comes from the edge opposite a and so belongs to a; a centre exactly on an edge
                // has weight 0 and counts as inside.
                const float w0 = DebugGuiEdge(b, c, px, py) / area;
                const float w1 = DebugGuiEdge(c, a, px, py) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                    continue;
                }
                float r = w0 * a.r + w1 * b.r + w2 * c.r;
                float g = w0 * a.g + w1 * b.g + w2 * c.g;
                float bl = w0 * a.b + w1 * b.b + w2 * c.b;
                float al = w0 * a.a + w1 * b.a + w2 * c.a;
                if (textured) {
                    const float u = w0 * a.u + w1 * b.u + w2 * c.u;
                    const float v = w0 * a.v + w1 * b.v + w2 * c.v;
                    const std::uint8_t* t = Texel(u, v);
                    r *= t[0] / 255.0f;
                    g *= t[1] / 255.0f;
                    bl *= t[2] / 255.0f;
                    al *= t[3] / 255.0f;
                }
                Blend(x, y, r, g, bl, al);
            }
        }
    }

private:
    const std::uint8_t* Texel(float u, float v) const {
        // White leaves the vertex colour unchanged when multiplied in, so missing atlas sizes or
        // non-finite coordinates fall back to untextured drawing.
        static constexpr std::uint8_t kWhite[4] = {255, 255, 255, 255};
        if (m_fontWidth <= 0 || m_fontHeight <= 0 || !std::isfinite(u) || !std::isfinite(v)) {
            return kWhite;
        }
        // Takes the nearest texel without filtering. The clamp covers the far edge: with a width
        // of 512, u = 1.0 gives 512, which becomes 511.
        const int tx = std::clamp(static_cast<int>(u * static_cast<float>(m_fontWidth)), 0, m_fontWidth - 1);
        const int ty =
            std::clamp(static_cast<int>(v * static_cast<float>(m_fontHeight)), 0, m_fontHeight - 1);
        return &m_font[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(m_fontWidth) +
                        static_cast<std::size_t>(tx)) *
                       4];
    }

    // Mixes the colour over what the picture holds and leaves the picture's alpha byte as it was.
    // In a picture 600 high, y = 0 goes to row 599. A channel of 1.0 at alpha 0.25 over 100 gives
    // 63.75 + 75 = 138.75, stored as 139.
    void Blend(int x, int y, float r, float g, float b, float a) {
        a = std::clamp(a, 0.0f, 1.0f);
        if (a <= 0.0f) {
            return;
        }
        // The picture's rows run bottom-up.
        std::uint8_t* p =
            &m_rgba[(static_cast<std::size_t>(m_height - 1 - y) * static_cast<std::size_t>(m_width) +
                     static_cast<std::size_t>(x)) *
                    4];
        const float src[3] = {r, g, b};
        for (int k = 0; k < 3; ++k) {
            const float value =
                std::clamp(src[k], 0.0f, 1.0f) * 255.0f * a + static_cast<float>(p[k]) * (1.0f - a);
            p[k] = static_cast<std::uint8_t>(std::lround(value));
        }
    }

    std::uint8_t* m_rgba;
    int m_width;
    int m_height;
    const std::vector<std::uint8_t>& m_font;
    int m_fontWidth;
    int m_fontHeight;
};

}  // namespace

// The previous context is saved before the switch, so scopes can nest and unwind in reverse order.
DebugGui::ContextScope::ContextScope(const DebugGui& gui) : m_previous(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(gui.m_context);
}

DebugGui::ContextScope::~ContextScope() {
    ImGui::SetCurrentContext(m_previous);
}

DebugGui::DebugGui() {
    // Creating a context makes it current if there was none, so the earlier one, possibly null, is
    // put back at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // Headless: nothing is written beside the client.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    // This call builds the atlas, so it has to follow AddFontDefault and come before the first
    // frame. The pixels belong to the atlas; the copy, 4 bytes per texel, lets Paint sample them
    // without asking ImGui.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &m_fontWidth, &m_fontHeight);
    m_fontPixels.assign(
        pixels, pixels + static_cast<std::size_t>(m_fontWidth) * static_cast<std::size_t>(m_fontHeight) * 4);
    // Draw commands carry this id, which Paint compares to decide whether to sample the font.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(kDebugGuiFontTexture));
    ImGui::StyleColorsDark();
    ImGui::SetCurrentContext(previous);
}

DebugGui::~DebugGui() {
    ImGui::DestroyContext(m_context);
}

DebugGui& DebugGui::Current() {
    return Engine::Current().Extension<DebugGui>();
}

// The owner must not be null, since null marks a removed pass: such a pass would be skipped and
// then swept out.
void DebugGui::AddPass(const void* owner, std::function<void()> pass) {
    for (Pass& p : m_passes) {
        if (p.owner == owner) {
            p.run = std::move(pass);
            return;
        }
    }
    m_passes.push_back({owner, std::move(pass)});
}

void DebugGui::RemovePass(const void* owner) {
    for (Pass& p : m_passes) {
        if (p.owner == owner) {
            p.owner = nullptr;  // compacted after the running frame, if any
        }
    }
    // Erasing during a frame would shift the indexes RunFrame is counting through and make it miss
    // a pass, so RunFrame does the sweep itself. If the owner adds a pass again in the same frame,
    // it goes to the end and still runs.
    if (!m_running) {
        std::erase_if(m_passes, [](const Pass& p) { return p.owner == nullptr; });
    }
}

bool DebugGui::HasPass(const void* owner) const {
    return std::any_of(m_passes.begin(), m_passes.end(), [owner](const Pass& p) { return p.owner == owner; });
}

void DebugGui::RunFrame() {
    // Clearing the flag keeps Paint from showing the last frame's triangles after the final pass
    // is removed.
    if (m_passes.empty()) {
        m_drawn = false;
        return;
    }
    ContextScope scope(*this);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, Screen::width())),
                            static_cast<float>(std::max(1, Screen::height())));
    // ImGui expects a positive time step, so a frame of zero length is passed on as 0.001 seconds.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1.0f / 1000.0f);
    const Vector2 mouse = Input::mousePosition();
    // With a display height of 600, an engine mouse y of 590 becomes 10.
    io.MousePos = ImVec2(mouse.x, io.DisplaySize.y - mouse.y);
    for (int button = 0; button < 3; ++button) {
        io.MouseDown[button] = Input::GetMouseButton(button);
    }
    io.MouseWheel = Input::mouseScrollDelta().y;
    ImGui::NewFrame();
    m_running = true;
    // Passes may add passes: index, not iterators.
    for (std::size_t i = 0; i < m_passes.size(); ++i) {
        if (m_passes[i].owner != nullptr) {
            // The copy also stays valid if the running pass adds another and m_passes has to move
            // its storage.
            std::function<void()> run = m_passes[i].run;  // the pass may replace itself
            run();
        }
    }
    m_running = false;
    std::erase_if(m_passes, [](const Pass& p) { return p.owner == nullptr; });
    ImGui::Render();
    // Passes that ran but produced no vertices count as no drawing.
    m_drawn = ImGui::GetDrawData() != nullptr && ImGui::GetDrawData()->TotalVtxCount > 0;
}

int DebugGui::lastTriangleCount() const {
    if (!m_drawn) {
        return 0;
    }
    ContextScope scope(*this);
    // Three indices make a triangle; those that Paint would clip away are counted too.
    return ImGui::GetDrawData()->TotalIdxCount / 3;
}

void DebugGui::Paint(std::uint8_t* rgba, int width, int height) const {
    if (!m_drawn || rgba == nullptr || width <= 0 || height <= 0) {
        return;
    }
    ContextScope scope(*this);
    const ImDrawData* data = ImGui::GetDrawData();
    DebugGuiRaster raster(rgba, width, height, m_fontPixels, m_fontWidth, m_fontHeight);
    const ImVec2 origin = data->DisplayPos;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // A callback command stands for a function to call, not for triangles, so there is
            // nothing to paint.
            if (cmd.UserCallback != nullptr) {
                continue;
            }
            // The clip rect is shifted by the same origin as the vertices, so both are in picture
            // coordinates.
            const ImVec4 clip(cmd.ClipRect.x - origin.x, cmd.ClipRect.y - origin.y, cmd.ClipRect.z - origin.x,
                              cmd.ClipRect.w - origin.y);
            const bool textured = reinterpret_cast<std::uintptr_t>(cmd.GetTexID()) == kDebugGuiFontTexture;
            // The bound leaves out an incomplete last triple: 7 indices give triangles at 0 and 3,
            // and stop at 6.
            for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const ImDrawIdx* idx = &list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
                const auto vertex = [&](ImDrawIdx k) {
                    // Indices count from the command's own vertex offset: index 5 with an offset
                    // of 100 means vertex 105 of the list.
                    return DebugGuiVertexOf(list->VtxBuffer[static_cast<int>(cmd.VtxOffset + k)], origin);
                };
                raster.Triangle(vertex(idx[0]), vertex(idx[1]), vertex(idx[2]), clip, textured);
            }
        }
    }
}

}  // namespace kestrow::engine::ui

#endif  // KESTROW_DEVELOPER_TOOLS
