#pragma once
// Mesh effects that change the shape of a UI graphic: shader-assisted tiling of sliced images,
// tiles with gaps, strips, nine-slices that keep their centre at native size or cut it out,
// mirroring, copies around an ellipse, a fan of sprite triangles, a ring or disc, and a polyline.
// Each reads the graphic's triangle stream into a list borrowed from EffectHelper, builds the new
// stream and gives the list back in the same rebuild.

#include <array>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "scripting/PatchSlot.h"
#include "ui/visuals/EffectHelper.h"

namespace kestrow::ui {

class TiledSliceEffect : public engine::Cloneable<TiledSliceEffect, engine::ui::BaseMeshEffect> {
public:
    enum class TileType { None = 0, Vertical = 1, Horizontal = 2, Both = 3 };

    TiledSliceEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(TiledSliceEffect); }

    TileType BorderTileType() const;
    void SetBorderTileType(TileType value);
    TileType CenterTileType() const;
    void SetCenterTileType(TileType value);
    bool ChangeCenterColor() const;
    void SetChangeCenterColor(bool value);
    // Corners 0..3: bottom-left, top-left, top-right, bottom-right; other indices read white and
    // set nothing.
    engine::Color GetCustomCenterColor(int i) const;
    void SetCustomCenterColor(int i, const engine::Color& color);
    bool IsBorderTileVertical() const;
    bool IsBorderTileHorizontal() const;
    bool IsCenterTileVertical() const;
    bool IsCenterTileHorizontal() const;
    virtual engine::ui::MaterialPtr LoadMaterial();
    void ResetMaterial();

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    bool m_changeBorderColor = false;
    engine::Color m_borderColor = engine::Color::white();

protected:
    void OnEnable() override;

private:
    engine::ui::Image* image();
    void Dirty();

    TileType m_borderTileType = TileType::Both;
    TileType m_centerTileType = TileType::Both;
    bool m_changeCenterColor = false;
    std::array<engine::Color, 4> m_customCenterColor{engine::Color::white(), engine::Color::white(),
                                                     engine::Color::white(), engine::Color::white()};
    engine::Handle<engine::ui::Image> m_image;
};

// The same effect under a second name.
class SimpleTileEffect : public engine::Cloneable<SimpleTileEffect, TiledSliceEffect> {
public:
    SimpleTileEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(SimpleTileEffect); }
};

class SpaceTile : public engine::Cloneable<SpaceTile, engine::ui::BaseMeshEffect> {
public:
    SpaceTile() { KESTROW_PATCHABLE_CONSTRUCTOR(SpaceTile); }

    engine::Vector2 scaleFactor{1.0f, 1.0f};
    engine::Vector2 tileSpace{1.0f, 1.0f};
    engine::Handle<engine::ui::Image> m_image;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

class TessellationEffect : public engine::Cloneable<TessellationEffect, engine::ui::BaseMeshEffect> {
public:
    TessellationEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(TessellationEffect); }

    int Fineness() const;
    void SetFineness(int value);
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

private:
    int m_Fineness = 1;
};

class MiddleOutSlice : public engine::Cloneable<MiddleOutSlice, engine::ui::BaseMeshEffect> {
public:
    static constexpr int maxShapeCount = 9;
    static constexpr int vertexCountInOneShape = 6;

    MiddleOutSlice() { KESTROW_PATCHABLE_CONSTRUCTOR(MiddleOutSlice); }

    // 1 centres the inner rectangle, 0 puts it at the lower-left edge, 2 at the upper-right.
    float offsetX = 1.0f;
    float offsetY = 1.0f;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

private:
    engine::Handle<engine::ui::Image> m_image;
};

class RemoveCenter : public engine::Cloneable<RemoveCenter, engine::ui::BaseMeshEffect> {
public:
    RemoveCenter() { KESTROW_PATCHABLE_CONSTRUCTOR(RemoveCenter); }

    float offsetX = 0.3f;
    float offsetY = 0.3f;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

class MirrorEffect : public engine::Cloneable<MirrorEffect, engine::ui::BaseMeshEffect> {
public:
    enum class MirrorType { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    MirrorEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(MirrorEffect); }

    float mirrorScale = 0.5f;
    MirrorType mirrorType = MirrorType::Right;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

class CircleTileEffect : public engine::Cloneable<CircleTileEffect, engine::ui::BaseMeshEffect> {
public:
    CircleTileEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(CircleTileEffect); }

    engine::Vector3 pivot;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 30.0f;
    int count = 1;
    float startAngle = 0.0f;
    bool perspective = false;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

class TriangleCircleTileEffect
    : public engine::Cloneable<TriangleCircleTileEffect, engine::ui::BaseMeshEffect> {
public:
    enum class EPivot { RightBottom = 0, RightMiddle = 1, Middle = 2 };

    TriangleCircleTileEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(TriangleCircleTileEffect); }

    int count = 1;
    float angle = 30.0f;
    float startAngle = 0.0f;
    float rotation = 0.0f;
    float uvScale = 0.0f;
    float uvCurve = 1.0f;
    EPivot pivot = EPivot::Middle;
    float fill = 1.0f;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;
};

class TriangleCircleTileExtend
    : public engine::Cloneable<TriangleCircleTileExtend, engine::ui::BaseMeshEffect> {
public:
    TriangleCircleTileExtend() { KESTROW_PATCHABLE_CONSTRUCTOR(TriangleCircleTileExtend); }

    float fillAmount = 1.0f;
    bool fill = true;
    int thickness = 5;
    int segments = 360;
    engine::Color vertexColor = engine::Color::white();

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::array<engine::ui::UIVertex, 4> uiVertices{};
    std::array<engine::Vector2, 4> uvs{engine::Vector2{0, 1}, engine::Vector2{1, 1}, engine::Vector2{1, 0},
                                       engine::Vector2{0, 0}};
    std::array<engine::Vector2, 4> pos{};
};

// A mesh effect that also answers the layout queries, as a primitive graphic would.
class UIPrimitiveBaseEffect : public engine::Cloneable<UIPrimitiveBaseEffect, engine::ui::BaseMeshEffect>,
                              public engine::ui::ILayoutElement {
public:
    UIPrimitiveBaseEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(UIPrimitiveBaseEffect); }

    float eventAlphaThreshold() const;
    void SetEventAlphaThreshold(float value);
    engine::ui::RectTransform* rectTransform();

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override;
    float preferredWidth() const override;
    float flexibleWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;
    float flexibleHeight() const override;
    int layoutPriority() const override;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

private:
    float m_EventAlphaThreshold = 1.0f;
    engine::Handle<engine::ui::RectTransform> _rectTransform;
};

class UILineRendererEffect : public engine::Cloneable<UILineRendererEffect, UIPrimitiveBaseEffect> {
public:
    enum class SegmentType { Start = 0, Middle = 1, End = 2 };
    enum class JoinType { Bevel = 0, Miter = 1 };
    enum class BezierType { None = 0, Quick = 1, Basic = 2, Improved = 3 };

    static constexpr float MIN_MITER_JOIN = 0.2617994f;
    static constexpr float MIN_BEVEL_NICE_JOIN = 0.5235988f;

    UILineRendererEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(UILineRendererEffect); }

    const std::vector<engine::Vector2>& Points() const;
    // Stores only; the next rebuild draws them.
    void SetPoints(std::vector<engine::Vector2> value);

    float LineThickness = 2.0f;
    bool UseMargins = false;
    engine::Vector2 Margin;
    bool relativeSize = false;
    bool LineList = false;
    bool LineCaps = false;
    JoinType LineJoins = JoinType::Bevel;
    BezierType BezierMode = BezierType::None;
    int BezierSegmentsPerCurve = 10;
    engine::Vector2 sizeDelta;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;
    KESTROW_BASE_CALL(UIPrimitiveBaseEffect, ModifyMesh)

private:
    using Quad = std::array<engine::ui::UIVertex, 4>;
    void SamplePath();
    void MakeQuad(engine::Vector2 start, engine::Vector2 end, SegmentType type, Quad& out) const;
    void Join(Quad& previous, Quad& current, std::vector<Quad>& joins) const;

    std::vector<engine::Vector2> m_points;
    // Per-rebuild scratch, kept so a steady rebuild does not allocate.
    std::vector<engine::Vector2> m_drawn;
    std::vector<Quad> m_segments;
    std::vector<Quad> m_joins;
    engine::Color32 m_color;
};

}  // namespace kestrow::ui
