#pragma once
// The two camps' route lines of a conquer map: the own camp's line blue, the other red, their
// texture flowing along the line. Battle loading activates and initialises it in the conquer mode
// only.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

class MapOccupyLineMove final : public engine::Cloneable<MapOccupyLineMove> {
public:
    static constexpr const char* kMainTexST = "_MainTex_ST";

    engine::Vector2 tiling{1, 1};
    engine::Vector2 moveSpeed{1, 1};
    std::vector<engine::Handle<engine::rendering::LineRenderer>> lineRenders;
    std::string redTex;
    std::string blueTex;
    std::string texName;

    // Colours the lines for the main player's camp (1 or 2; 0: the nearer line is the own).
    void Init(int mainCamp, const engine::Vector3& mainPlayerPosition);

protected:
    void Update() override;

private:
    // Kept between frames so the scroll allocates nothing.
    engine::rendering::MaterialPropertyBlock m_block;
};

}  // namespace kestrow::battle
