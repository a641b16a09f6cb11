#pragma once
// A canvas on a manual clock with helpers for mesh effects: images of a given size and sprite,
// and the triangle stream a graphic's last rebuild left behind.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::ui::fixture {

class MeshEffectTest : public engine::ui::testing::UiTest {
protected:
    // An image of `size` whose pivot is at `pivot`, under the canvas.
    engine::ui::Image& MakeImage(engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f}) {
        engine::ui::RectTransform& rt = Child("image", size);
        rt.SetPivot(pivot);
        return rt.gameObject().AddComponent<engine::ui::Image>();
    }
    // A sprite of w x h pixels at 100 pixels per unit, so one pixel is one canvas unit.
    static engine::ui::SpritePtr MakeSprite(float w, float h, engine::Vector4 border = {}) {
        auto s = std::make_shared<engine::ui::Sprite>();
        s->name = "frame";
        s->rect = {0, 0, w, h};
        s->border = border;
        s->textureName = "atlas";
        s->textureSize = {w, h};
        return s;
    }
    static std::vector<engine::ui::UIVertex> Stream(const engine::ui::Graphic& g) {
        std::vector<engine::ui::UIVertex> out;
        const engine::ui::UIMesh& mesh = g.canvasRenderer().mesh();
        for (int i : mesh.indices) {
            out.push_back(mesh.vertices[static_cast<std::size_t>(i)]);
        }
        return out;
    }
    static int Triangles(const engine::ui::Graphic& g) {
        return static_cast<int>(g.canvasRenderer().mesh().indices.size() / 3);
    }
};

}  // namespace kestrow::ui::fixture
