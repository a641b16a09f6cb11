#pragma once
// The top panel's buff strip: one item per buff instance of the local player that its row shows
// on the HUD, red for a harmful buff and green otherwise.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class BattleSceneProxy;

class TopPanelSkillBuffItem final : public engine::Cloneable<TopPanelSkillBuffItem> {
public:
    TopPanelSkillBuffItem() = default;

    engine::Handle<ui::Image> bg;
    engine::Handle<ui::Image> icon;

    // Sets the sprites only when their names change.
    void SetSprites(const std::string& iconName, const char* bgName);
    const std::string& bgSprite() const { return m_bg; }

private:
    std::string m_icon;
    std::string m_bg;
    bool m_set{false};
};

class TopPanelSkill final : public engine::Cloneable<TopPanelSkill> {
public:
    static constexpr const char* UI_SKILL_ITEM_PREFAB_PATH = "UI/Prefabs/HUD/Items/TopPanelSkillBuffItem";
    static constexpr const char* kHarmfulBg = "top_panel_skill_buff_bg_red";
    static constexpr const char* kHelpfulBg = "top_panel_skill_buff_bg_green";

    TopPanelSkill() = default;

    // The item every strip entry is copied from (inactive on the panel's template).
    engine::Handle<TopPanelSkillBuffItem> m_skillItemTemplate;

    // The top panel's reset: the strip follows the buffs by itself.
    void ResetUI() {}
    void Refresh();
    // The items made so far, shown and hidden.
    const std::vector<engine::Handle<TopPanelSkillBuffItem>>& items() const { return m_skillItemList; }
    std::size_t shownCount() const { return m_shown; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::weak_ptr<BattleSceneProxy> m_world;
    std::vector<engine::Handle<TopPanelSkillBuffItem>> m_skillItemList;
    std::size_t m_shown{0};
};

}  // namespace kestrow::battle
