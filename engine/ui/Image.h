#pragma once
// Images: a sprite drawn into the rect as one quad (simple), nine slices (sliced), repeated tiles
// (tiled) or a part cut by a fill amount (filled). Without a sprite an image is a plain quad of
// its colour. Mesh layouts, which mesh effects rely on:
//   - simple: one quad, corners lower-left, upper-left, upper-right, lower-right;
//   - sliced (sprite with a border): nine quads, left column bottom to top, then the middle
//     column, then the right one; without the centre the middle column has only its bottom and
//     top pieces (eight quads). A sprite without a border draws as simple;
//   - tiled: the border pieces as for sliced, the centre repeated at the sprite's centre size from
//     the lower-left, the last row and column cut (texture coordinates cut to match);
//   - filled horizontal / vertical: one quad cut from the fill origin;
//   - filled radial: one quad per quarter turn of the sweep that shows anything (radial 90: one
//     quarter around a corner, 180: two around an edge's midpoint, 360: four around the centre).

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace kestrow::engine::ui {

class Image : public Cloneable<Image, MaskableGraphic>, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Fill origins by method: horizontal Left 0, Right 1; vertical Bottom 0, Top 1; radial 90
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; radial 180 and 360 Bottom 0, Left 1 (180)
    // or Right 1 (360), Top 2, Right 3 (180) or Left 3 (360).
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const SpritePtr& sprite() const { return m_sprite; }
    void SetSprite(SpritePtr s);
    const SpritePtr& overrideSprite() const { return m_overrideSprite ? m_overrideSprite : m_sprite; }
    void SetOverrideSprite(SpritePtr s);
    Type type() const { return m_type; }
    void SetType(Type t);
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool v);
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool v);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return m_fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float v);
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool v);
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);

    bool hasBorder() const;
    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    // Sizes the rect to the sprite's size (anchors collapsed to anchorMin).
    void SetNativeSize();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void GenerateSimple(VertexHelper& vh, const Rect& r) const;
    void GenerateSliced(VertexHelper& vh, const Rect& r) const;
    void GenerateTiled(VertexHelper& vh, const Rect& r) const;
    void GenerateFilled(VertexHelper& vh, const Rect& r) const;
    void GenerateRadial(VertexHelper& vh, const Rect& r, Vector4 uv) const;
    Rect DrawingRect() const;
    // The border in canvas units, shrunk in proportion where the rect is smaller than it.
    Vector4 AdjustedBorder(const Rect& r) const;

    SpritePtr m_sprite;
    SpritePtr m_overrideSprite;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    int m_fillOrigin = 0;
};

// A texture, or a part of it (uvRect), drawn as one quad.
class RawImage : public Cloneable<RawImage, MaskableGraphic> {
public:
    const TexturePtr& texture() const { return m_texture; }
    void SetTexture(TexturePtr t);
    const Rect& uvRect() const { return m_uvRect; }
    void SetUVRect(const Rect& r);
    // Sizes the rect to the texture's pixels covered by the uv rect.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    TexturePtr m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace kestrow::engine::ui
