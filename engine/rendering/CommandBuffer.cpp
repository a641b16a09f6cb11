/*
 * Stores each rendering call as a plain record and turns the records into text on demand. The
 * recording methods take the next slot from Add and fill the fields their op uses; commands()
 * later picks the same fields by op. Renderers and materials are reduced to their names while
 * recording, so the list holds no pointer to them and a later rename does not show in it.
 */
#include "engine/rendering/CommandBuffer.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::engine::rendering {

namespace {
// The view points into the material's own name, so callers copy it into the record at once.
std::string_view MaterialName(const Material* material) {
    return material != nullptr ? std::string_view(material->name) : std::string_view("null");
}
}  // namespace

// Hands out the next record, reusing one left from before a Clear when there is one. A reused
// record keeps its old values: after three commands and a Clear, the next Add returns record 0
// with only its op changed, so the caller must set every field that commands() prints for that op.
// The reference holds only until the next Add, which may move the records.
CommandBuffer::Record& CommandBuffer::Add(Op op) {
    if (m_size == m_records.size()) {
        m_records.emplace_back();
    }
    Record& record = m_records[m_size++];
    record.op = op;
    return record;
}

void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int depth) {
    Record& r = Add(Op::GetTemporaryRT);
    r.ints[0] = nameId;
    r.ints[1] = width;
    r.ints[2] = height;
    r.ints[3] = depth;
}
void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    Add(Op::ReleaseTemporaryRT).ints[0] = nameId;
}
void CommandBuffer::Blit(int source, int target, const Material* material, int pass) {
    Record& r = Add(Op::Blit);
    r.ints[0] = source;
    r.ints[1] = target;
    r.ints[2] = pass;
    r.other.assign(MaterialName(material));
}
void CommandBuffer::SetRenderTarget(int target) {
    Add(Op::SetRenderTarget).ints[0] = target;
}
void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& background) {
    Record& r = Add(Op::ClearRenderTarget);
    r.flags[0] = clearDepth;
    r.flags[1] = clearColor;
    r.floats[0] = background.r;
    r.floats[1] = background.g;
    r.floats[2] = background.b;
    r.floats[3] = background.a;
}
void CommandBuffer::SetGlobalTexture(std::string_view globalName, int textureId) {
    Record& r = Add(Op::SetGlobalTexture);
    r.name.assign(globalName);
    r.ints[0] = textureId;
}
void CommandBuffer::SetGlobalFloat(std::string_view globalName, float value) {
    Record& r = Add(Op::SetGlobalFloat);
    r.name.assign(globalName);
    r.floats[0] = value;
}
void CommandBuffer::SetGlobalVector(std::string_view globalName, const Vector4& value) {
    Record& r = Add(Op::SetGlobalVector);
    r.name.assign(globalName);
    r.floats[0] = value.x;
    r.floats[1] = value.y;
    r.floats[2] = value.z;
    r.floats[3] = value.w;
}
void CommandBuffer::DrawRenderer(const Renderer& renderer, const Material* material, int submesh, int pass) {
    Record& r = Add(Op::DrawRenderer);
    r.name.assign(renderer.gameObject().name());
    r.other.assign(MaterialName(material));
    r.ints[0] = submesh;
    r.ints[1] = pass;
}

// Formats every line afresh on each call into the one m_text, so a reference kept from an earlier
// call changes with the next one.
const std::vector<std::string>& CommandBuffer::commands() const {
    // One string per live record: a list rebuilt shorter after a Clear loses its surplus lines
    // here.
    m_text.resize(m_size);
    for (std::size_t i = 0; i < m_size; ++i) {
        const Record& r = m_records[i];
        const int* n = r.ints;
        const float* f = r.floats;
        std::string& text = m_text[i];
        // The inserter appends, so the text of the previous call has to go first.
        text.clear();
        auto out = std::back_inserter(text);
        switch (r.op) {
            case Op::GetTemporaryRT:
                fmt::format_to(out, "GetTemporaryRT({}, {}, {}, {})", n[0], n[1], n[2], n[3]);
                break;
            case Op::ReleaseTemporaryRT:
                fmt::format_to(out, "ReleaseTemporaryRT({})", n[0]);
                break;
            case Op::Blit:
                // The pass was stored in n[2] but prints after the material, so the text follows
                // the order of Blit's parameters.
                fmt::format_to(out, "Blit({}, {}, {}, {})", n[0], n[1], r.other, n[2]);
                break;
            case Op::SetRenderTarget:
                fmt::format_to(out, "SetRenderTarget({})", n[0]);
                break;
            case Op::ClearRenderTarget:
                fmt::format_to(out, "ClearRenderTarget({}, {}, ({}, {}, {}, {}))", r.flags[0], r.flags[1],
                               f[0], f[1], f[2], f[3]);
                break;
            case Op::SetGlobalTexture:
                fmt::format_to(out, "SetGlobalTexture({}, {})", r.name, n[0]);
                break;
            case Op::SetGlobalFloat:
                fmt::format_to(out, "SetGlobalFloat({}, {})", r.name, f[0]);
                break;
            case Op::SetGlobalVector:
                fmt::format_to(out, "SetGlobalVector({}, ({}, {}, {}, {}))", r.name, f[0], f[1], f[2], f[3]);
                break;
            case Op::DrawRenderer:
                fmt::format_to(out, "DrawRenderer({}, {}, {}, {})", r.name, r.other, n[0], n[1]);
                break;
        }
    }
    return m_text;
}

}  // namespace kestrow::engine::rendering
