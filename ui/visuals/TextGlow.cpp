/*
 * Turns a text's vertex stream into a glow mesh and keeps an image aligned with that text. A
 * changed setting dirties the graphic's vertices; the rebuild reaches ModifyMesh, which refills
 * the mesh and raises TextGlow's m_spriteChanged, and LateUpdate then calls GlowImage::Place.
 * Place reads the growth and offset back from TextGlow, so the two objects hold handles to each
 * other. Init has to run before Place can do anything, because it stores the text and glow that
 * Place needs.
 */
#include "ui/visuals/TextGlow.h"

#include <cmath>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Vector2;
using engine::Vector3;

// --- TextGlow

template <class T>
void TextGlow::SetAndDirty(T& field, const T& value) {
    // An equal value returns early, so assigning the same setting every frame costs no mesh
    // rebuild.
    if (field == value) {
        return;
    }
    field = value;
    // Without a graphic the value is still stored, and the next rebuild reads it.
    if (auto* g = graphic()) {
        g->SetVerticesDirty();
    }
}

const engine::Color& TextGlow::glowColor() const {
    KESTROW_PATCHABLE(TextGlow, glowColor);
    return m_glowColor;
}
void TextGlow::SetGlowColor(const engine::Color& value) {
    KESTROW_PATCHABLE(TextGlow, SetGlowColor, value);
    SetAndDirty(m_glowColor, value);
}
float TextGlow::expand() const {
    KESTROW_PATCHABLE(TextGlow, expand);
    return m_expand;
}
void TextGlow::SetExpand(float value) {
    KESTROW_PATCHABLE(TextGlow, SetExpand, value);
    SetAndDirty(m_expand, value);
}
GlowImage* TextGlow::glowImage() const {
    KESTROW_PATCHABLE(TextGlow, glowImage);
    return m_glowImage.Get();
}
void TextGlow::SetGlowImage(GlowImage* value) {
    KESTROW_PATCHABLE(TextGlow, SetGlowImage, value);
    // Wrapped in a handle first because SetAndDirty compares and assigns two values of the same
    // type.
    engine::Handle<GlowImage> next(value);
    SetAndDirty(m_glowImage, next);
}
Vector2 TextGlow::glowUVExpand() const {
    KESTROW_PATCHABLE(TextGlow, glowUVExpand);
    return m_glowUVExpand;
}
// Reaches the image indirectly: the dirtied vertices lead to ModifyMesh, which flags LateUpdate to
// call Place, where the value is read.
void TextGlow::SetGlowUVExpand(Vector2 value) {
    KESTROW_PATCHABLE(TextGlow, SetGlowUVExpand, value);
    SetAndDirty(m_glowUVExpand, value);
}
Vector2 TextGlow::glowUVOffset() const {
    KESTROW_PATCHABLE(TextGlow, glowUVOffset);
    return m_glowUVOffset;
}
void TextGlow::SetGlowUVOffset(Vector2 value) {
    KESTROW_PATCHABLE(TextGlow, SetGlowUVOffset, value);
    SetAndDirty(m_glowUVOffset, value);
}
bool TextGlow::addGlowImage() const {
    KESTROW_PATCHABLE(TextGlow, addGlowImage);
    return m_addGlowImage;
}
void TextGlow::SetAddGlowImage(bool value) {
    KESTROW_PATCHABLE(TextGlow, SetAddGlowImage, value);
    SetAndDirty(m_addGlowImage, value);
}
const engine::rendering::Mesh* TextGlow::glowMesh() const {
    KESTROW_PATCHABLE(TextGlow, glowMesh);
    return m_mesh.get();
}
engine::rendering::MeshRenderer* TextGlow::glowRenderer() const {
    KESTROW_PATCHABLE(TextGlow, glowRenderer);
    return m_meshRenderer.Get();
}

void TextGlow::Awake() {
    m_text = GetComponent<engine::ui::Text>();
    // Init hides the image, so the flag must be applied after it; in the other order the image
    // would end up hidden whatever the flag says.
    if (GlowImage* image = m_glowImage.Get(); image != nullptr && m_text) {
        image->Init(*m_text);
        image->gameObject().SetActive(m_addGlowImage);
    }
}

void TextGlow::OnDisable() {
    BaseMeshEffect::OnDisable();
    if (GlowImage* image = m_glowImage.Get()) {
        image->gameObject().SetActive(false);
    }
}

// Creates the mesh, filter and renderer once and reuses components already on the object. Both the
// mesh and a live renderer are required to skip the work, so a destroyed renderer leads to a fresh
// set.
void TextGlow::EnsureMesh() {
    if (m_mesh && m_meshRenderer) {
        return;
    }
    engine::GameObject& go = gameObject();
    auto* filter = go.GetComponent<engine::rendering::MeshFilter>();
    if (filter == nullptr) {
        filter = &go.AddComponent<engine::rendering::MeshFilter>();
    }
    auto* renderer = go.GetComponent<engine::rendering::MeshRenderer>();
    if (renderer == nullptr) {
        renderer = &go.AddComponent<engine::rendering::MeshRenderer>();
    }
    m_mesh = std::make_shared<engine::rendering::Mesh>();
    // The filter and this object share ownership of one mesh, so ModifyMesh can refill it in place
    // without assigning it again.
    filter->mesh = m_mesh;
    auto material = std::make_shared<engine::rendering::Material>(nullptr);
    if (const engine::ui::Text* text = m_text.Get()) {
        material->name = text->material() ? text->material()->name : "Font Material";
    }
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetEnabled(false);  // only the glow camera draws it
    m_meshFilter = filter;
    m_meshRenderer = renderer;
}

// Only reads from the vertex helper, so the text's own geometry passes through unchanged.
void TextGlow::ModifyMesh(engine::ui::VertexHelper& vh) {
    KESTROW_PATCHABLE(TextGlow, ModifyMesh, vh);
    if (!IsActive()) {
        return;
    }
    if (!m_text) {
        m_text = GetComponent<engine::ui::Text>();
    }
    EnsureMesh();
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    // Each glyph streams as upper-left, upper-right, lower-right, lower-right, lower-left,
    // upper-left; every corner moves outward.
    static constexpr float kOut[6][2] = {{-1, 1}, {1, 1}, {1, -1}, {1, -1}, {-1, -1}, {-1, 1}};
    engine::rendering::Mesh& mesh = *m_mesh;
    mesh.Clear();
    const engine::Color32 color(m_glowColor);
    for (std::size_t i = 0; i < stream->size(); ++i) {
        const engine::ui::UIVertex& v = (*stream)[i];
        // The stream holds six vertices per glyph, so the remainder picks the corner: vertex 7
        // gives 7 % 6 = 1, an upper-right corner. With m_expand at 2, that corner at (10, 20)
        // moves to (12, 22).
        const float* out = kOut[i % 6];
        mesh.vertices.push_back(
            {v.position.x + out[0] * m_expand, v.position.y + out[1] * m_expand, v.position.z});
        mesh.uv.push_back(v.uv0);
        mesh.colors.push_back(color);
        // The stream is already a plain triangle list with no shared vertices, so each index is
        // just the vertex's own position in it.
        mesh.triangles.push_back(static_cast<int>(i));
    }
    m_spriteChanged = true;
}

void TextGlow::LateUpdate() {
    GlowImage* image = m_glowImage.Get();
    engine::ui::Text* text = m_text.Get();
    // Returns before the flags are touched, so a placement requested while the texture is missing
    // stays pending until one is set.
    if (image == nullptr || text == nullptr || !image->glowTexture()) {
        return;
    }
    const Vector3 position = text->transform().position();
    // m_placed forces the first placement even when the text sits exactly at the initial value of
    // m_lastTextPosition.
    if (m_spriteChanged || !m_placed || position != m_lastTextPosition) {
        m_spriteChanged = false;
        m_placed = true;
        m_lastTextPosition = position;
        image->Place();
    }
}

// --- GlowImage

void GlowImage::Init(engine::ui::Text& text) {
    KESTROW_PATCHABLE(GlowImage, Init, text);
    m_text = &text;
    m_textGlow = text.GetComponent<TextGlow>();
    gameObject().SetActive(false);
}

void GlowImage::SetGlowTexture(std::shared_ptr<engine::rendering::RenderTexture> tex) {
    KESTROW_PATCHABLE(GlowImage, SetGlowTexture, tex);
    // Compared before the move below, which leaves tex empty. GlowImage's own LateUpdate consumes
    // the flag, separately from the flag of the same name in TextGlow.
    if (tex != m_glowTexture) {
        m_spriteChanged = true;
    }
    m_glowTexture = std::move(tex);
}

const std::shared_ptr<engine::rendering::RenderTexture>& GlowImage::glowTexture() const {
    KESTROW_PATCHABLE(GlowImage, glowTexture);
    return m_glowTexture;
}

void GlowImage::LateUpdate() {
    if (m_spriteChanged) {
        m_spriteChanged = false;
        Place();
    }
}

void GlowImage::Place() {
    KESTROW_PATCHABLE(GlowImage, Place);
    engine::ui::Text* text = m_text.Get();
    TextGlow* glow = m_textGlow.Get();
    engine::Camera* camera = glowCamera.Get();
    if (text == nullptr || glow == nullptr || camera == nullptr) {
        return;
    }
    gameObject().SetActive(true);
    worldCorners = text->rectTransform().GetWorldCorners();
    // Added to world corners, so this growth is in world units. Corners (0, 0) and (100, 40) grown
    // by (1, 1) become (-1, -1) and (101, 41).
    const Vector2 grow = glow->glowUVExpand();
    const Vector3 lowerLeft = worldCorners[0] - Vector3(grow.x, grow.y, 0.0f);
    const Vector3 upperRight = worldCorners[2] + Vector3(grow.x, grow.y, 0.0f);
    worldLeftTop = {lowerLeft.x, upperRight.y, lowerLeft.z};
    worldRightBottom = {upperRight.x, lowerLeft.y, upperRight.z};
    engine::ui::RectTransform& rect = rectTransform();
    // The position set next is the midpoint of the grown corners, so the pivot must be the centre
    // for the image to cover them evenly.
    rect.SetPivot({0.5f, 0.5f});
    rect.transform().SetPositionAndRotation((lowerLeft + upperRight) * 0.5f, engine::Quaternion::identity());
    const engine::Transform& textTransform = text->transform();
    // The size is measured in the text's local space, which divides out its scale: a world width
    // of 102 under a scale of 2 gives 51. The absolute values below keep it positive when the text
    // is mirrored.
    const Vector3 size =
        textTransform.InverseTransformPoint(upperRight) - textTransform.InverseTransformPoint(lowerLeft);
    rect.SetSizeDelta({std::abs(size.x), std::abs(size.y)});
    const Vector3 ll = camera->WorldToScreenPoint(lowerLeft);
    const Vector3 ur = camera->WorldToScreenPoint(upperRight);
    screenLeftTop = {ll.x, ur.y, 0.0f};
    screenRightBottom = {ur.x, ll.y, 0.0f};
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    const Vector2 offset = glow->glowUVOffset();
    // Screen pixels divided by the screen size give the part of the texture to show, as x, y,
    // width and height. On a 1920 by 1080 screen, corners (480, 270) and (960, 540) give 0.25 for
    // all four. The offset is in pixels and shifts the cut without resizing it.
    SetUVRect({(ll.x + offset.x) / w, (ll.y + offset.y) / h, (ur.x - ll.x) / w, (ur.y - ll.y) / h});
}

}  // namespace kestrow::ui
