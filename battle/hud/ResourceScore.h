#pragma once
// The resources the main player carries, on the resource mode's HUD: hidden below one, else the
// count and a bar filled against the most one may carry. Resource drops take their colour from
// here too.

#include "battle/hud/TopPanelModule.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class ResourceScore final : public engine::Cloneable<ResourceScore, TopPanelWidget> {
public:
    static constexpr const char* UI_ITEM_PREFAB_PATH = "UI/Prefabs/HUD/Items/TopPanelResourceItem";
    static constexpr int maxScore = 100;
    static constexpr const char* largeColor = "#ffff00";
    static constexpr const char* normalColor = "#ffffff";
    static constexpr engine::Color emptyColor{0.5f, 0.5f, 0.5f, 1.0f};

    ResourceScore() = default;

    engine::Handle<engine::GameObject> root;
    engine::Handle<ui::Image> progress;
    engine::Handle<engine::ui::Text> score;

    // The colour of a drop of battle-drop row `id`: large resources (sub type 2) yellow, the rest
    // and unknown rows white.
    static engine::Color GetResourceColor(int id);

    // The count last shown; -1 before the first frame.
    int shownScore() const { return m_shown; }

protected:
    void Update() override;

private:
    int m_shown{-1};
};

}  // namespace kestrow::battle
