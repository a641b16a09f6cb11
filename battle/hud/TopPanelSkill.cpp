/*
 * Keeps a strip of buff items in step with the local player's working skills by polling: OnEnable
 * and Update both run Refresh, which collects the buffs to show and assigns them to items by
 * position. Items are copied from one template and reused, so the list grows to the largest number
 * needed and surplus items are switched off. Until a template exists, either set beforehand or
 * loaded by Awake, Refresh does nothing.
 */
#include "battle/hud/TopPanelSkill.h"

#include "battle/player/HudButtons.h"
#include "battle/player/MainPlayerState.h"
#include "battle/session/BattleAssets.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SkillBuffData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/pool/ListPool.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

namespace {

constexpr std::int32_t kHarmfulBuffType = 2;

}  // namespace

void TopPanelSkillBuffItem::SetSprites(const std::string& iconName, const char* bgName) {
    // m_set lets the first call through even if the names passed equal the empty strings the item
    // starts with.
    if (m_set && iconName == m_icon && m_bg == bgName) {
        return;
    }
    m_set = true;
    m_icon = iconName;
    m_bg = bgName;
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(m_icon, true);
    }
    if (ui::Image* back = bg.Get()) {
        back->SetSprite(m_bg, false);
    }
}

void TopPanelSkill::Awake() {
    m_world = framework::ContextOf(*this).proxyHandle<BattleSceneProxy>();
    const auto world = m_world.lock();
    if (m_skillItemTemplate || world == nullptr || world->assets() == nullptr) {
        return;
    }
    // No item on the panel's template: the item's own template, kept under the panel, inactive.
    world->assets()->LoadTemplate(UI_SKILL_ITEM_PREFAB_PATH, [self = engine::Handle<TopPanelSkill>(this)](
                                                                 engine::Handle<engine::GameObject> templ) {
        // The load may finish after the panel is gone, hence a handle instead of a captured this.
        // The template is tested again because it may have been set since the request.
        TopPanelSkill* strip = self.Get();
        if (strip == nullptr || !templ || strip->m_skillItemTemplate) {
            return;
        }
        engine::GameObject& copy = engine::Object::Instantiate(*templ, &strip->transform());
        copy.SetActive(false);
        strip->m_skillItemTemplate =
            engine::Handle<TopPanelSkillBuffItem>(copy.GetComponent<TopPanelSkillBuffItem>());
    });
}

void TopPanelSkill::OnEnable() {
    Refresh();
}

void TopPanelSkill::Update() {
    Refresh();
}

void TopPanelSkill::Refresh() {
    TopPanelSkillBuffItem* templ = m_skillItemTemplate.Get();
    if (templ == nullptr) {
        return;
    }
    const MainPlayerState* state = FindMainPlayerState(m_world);
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    framework::PooledList<const data::battle::BuffInfo*> shown;
    // Without player data the list stays empty, so the loop at the end hides every item.
    if (own != nullptr) {
        for (const auto& [skillID, skill] : own->skillBuffData().GetWorkingSkills()) {
            for (const auto& [buffID, list] : skill->buffLst) {
                for (const auto& buff : *list) {
                    if (buff && buff->buffTable() && buff->buffTable()->isShowOnUI) {
                        shown->push_back(buff.get());
                    }
                }
            }
        }
    }
    // With 3 items made and 5 buffs to show, two copies are added; going back to 2 buffs later
    // hides three items and destroys none.
    while (m_skillItemList.size() < shown->size()) {
        engine::GameObject& copy = engine::Object::Instantiate(templ->gameObject(), &transform());
        m_skillItemList.emplace_back(copy.GetComponent<TopPanelSkillBuffItem>());
    }
    m_shown = shown->size();
    for (std::size_t i = 0; i < m_skillItemList.size(); ++i) {
        TopPanelSkillBuffItem* item = m_skillItemList[i].Get();
        if (item == nullptr) {
            continue;
        }
        const bool used = i < m_shown;
        if (item->gameObject().activeSelf() != used) {
            item->gameObject().SetActive(used);
        }
        // This must come before the list is indexed: items past m_shown have no buff at their
        // position.
        if (!used) {
            continue;
        }
        // The row needs no null test here, since only buffs with a table row were collected.
        const auto& row = (*shown)[i]->buffTable();
        item->SetSprites(row->icon, row->buffType == kHarmfulBuffType ? kHarmfulBg : kHelpfulBg);
    }
}

}  // namespace kestrow::battle
