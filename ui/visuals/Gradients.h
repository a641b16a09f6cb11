#pragma once
// Colour mesh effects of UI graphics: a bilinear four-corner gradient, a radial fill drawn as a
// coloured fan, a gradient with intermediate stops over a simple or nine-sliced image, a slant,
// and a material switch.

#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/visuals/EffectHelper.h"

namespace kestrow::ui {

class UIMaterialModifier : public engine::Cloneable<UIMaterialModifier, engine::ui::UIBehaviour>,
                           public engine::ui::IMaterialModifier {
public:
    UIMaterialModifier() { KESTROW_PATCHABLE_CONSTRUCTOR(UIMaterialModifier); }

    engine::ui::MaterialPtr material;
    bool isEnabled = false;

    engine::ui::MaterialPtr GetModifiedMaterial(const engine::ui::MaterialPtr& baseMaterial) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MarkDirty();
};

// Corners: color1 bottom-left, color2 bottom-right, color3 top-right, color4 top-left.
class Gradient : public engine::Cloneable<Gradient, engine::ui::BaseMeshEffect> {
public:
    Gradient() { KESTROW_PATCHABLE_CONSTRUCTOR(Gradient); }

    engine::Color color1 = engine::Color::white();
    engine::Color color2 = engine::Color::white();
    engine::Color color3 = engine::Color::white();
    engine::Color color4 = engine::Color::white();
    // True: the gradient replaces the vertex colours; false: it tints them.
    bool overrideTargetColor = true;
    engine::Handle<engine::ui::Graphic> targetGraphic;

    void SetVertical(const engine::Color& top, const engine::Color& bottom);
    void SetHorizontal(const engine::Color& left, const engine::Color& right);
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

protected:
    void Awake() override;

private:
    void MarkDirty();
};

class GradientCircle : public engine::Cloneable<GradientCircle, engine::ui::BaseMeshEffect> {
public:
    GradientCircle() { KESTROW_PATCHABLE_CONSTRUCTOR(GradientCircle); }

    bool overrideTargetColor = true;
    engine::Color from = engine::Color::white();
    engine::Color to = engine::Color::white();
    int smoothCount = 1;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float uvXMin = 0, uvYMin = 0, uvYMax = 0, uvXMax = 0;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

private:
    // The point of the rectangle's border at `angle` degrees, in unit-square coordinates.
    static engine::Vector2 EdgePoint(float angle);
    engine::ui::UIVertex MakeVertex(engine::Vector2 unit, const engine::Color& color) const;
    engine::Color EdgeColor(float angle, float fill, const engine::Color& tint) const;

    engine::Handle<engine::ui::Image> image;
    engine::Handle<engine::ui::RectTransform> trans;
};

class GradientMultiPoint : public engine::Cloneable<GradientMultiPoint, engine::ui::BaseMeshEffect> {
public:
    static constexpr float RATIOMIN = 0.01f;
    static constexpr float RATIOMAX = 0.99f;
    enum class Direction { Horizontal = 0, Vertical = 1 };
    // The sixteen corners of a nine-slice, row by row (4 x row + column); the outer corners are
    // 0, 3, 12 and 15.
    enum class VertexType {
        OutDownLeft = 1,
        OutDownRight = 2,
        OutLeftDown = 4,
        InnerLeftDown = 5,
        InnerRightDown = 6,
        OutRightDown = 7,
        OutLeftUp = 8,
        InnerLeftUp = 9,
        InnerRightUp = 10,
        OutRightUp = 11,
        OutUpLeft = 13,
        OutUpRight = 14
    };
    struct RatioColor {
        float ratio = 0.5f;
        engine::Color color = engine::Color::white();
    };

    GradientMultiPoint() { KESTROW_PATCHABLE_CONSTRUCTOR(GradientMultiPoint); }

    engine::Color color1 = engine::Color::white();
    engine::Color color2 = engine::Color::white();
    Direction gradientDirection = Direction::Horizontal;
    std::vector<RatioColor> ratioColors;
    bool isSliced = false;
    RatioColor rc0;
    RatioColor rc1;
    // True: the computed colours tint the vertex colours; false: they replace them.
    bool overrideTargetColor = true;

    void ModifyMesh(engine::ui::VertexHelper& vh) override;
    // Clamps every stop into [RATIOMIN, RATIOMAX] in place and picks the lowest and highest.
    void CheckRatioColor();

private:
    float Along(const engine::ui::UIVertex& v) const;
    float Across(const engine::ui::UIVertex& v) const;
    void SortRows(VertexList& list) const;
    void Paint(engine::ui::UIVertex& v, const engine::Color& c) const;
};

class Italic : public engine::Cloneable<Italic, engine::ui::BaseMeshEffect> {
public:
    Italic() { KESTROW_PATCHABLE_CONSTRUCTOR(Italic); }

    float offset() const;
    void SetOffset(float value);
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

private:
    float m_Offset = 0.15f;
};

}  // namespace kestrow::ui
