/*
 * Binds one approach row to an entry and turns a click on it into opening a module. SetData looks
 * the row up, keeps it in m_table and wraps the caller's two callbacks into the click handler.
 * OnClickGotoApproach reads that same row later, so a click leads nowhere until SetData has found
 * one.
 */
#include "hall/shell/ResourceApproachItem.h"

#include <string>

#include "app/text/LT.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::hall {

void ResourceApproachItem::SetData(std::int32_t approachID, std::function<void()> gotoApproachBegin,
                                   std::function<void()> gotoApproachEnd) {
    KESTROW_PATCHABLE(ResourceApproachItem, SetData, approachID, gotoApproachBegin, gotoApproachEnd);
    // Overwritten before the check, so a failed lookup also drops the row of an earlier binding.
    m_table = config::TableResourceApproach::Get(approachID);
    if (!m_table) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    onClick =
        framework::Callback<>([this, begin = std::move(gotoApproachBegin), end = std::move(gotoApproachEnd)] {
            if (begin) {
                begin();
            }
            OnClickGotoApproach();
            // Runs even when the goto returned early, for instance without a registry.
            if (end) {
                end();
            }
        });
    engine::ui::SetText(text, app::LT::GetText(m_table->nameId));
    if (ui::Image* picture = icon.Get()) {
        picture->gameObject().SetActive(!m_table->icon.empty());
        if (!m_table->icon.empty()) {
            picture->SetSprite(m_table->icon, true);
        }
    }
}

void ResourceApproachItem::OnClickGotoApproach() {
    KESTROW_PATCHABLE(ResourceApproachItem, OnClickGotoApproach);
    if (!m_table) {
        return;
    }
    framework::GameFacade* facade = framework::ContextOf(*this).registryOrNull();
    if (facade == nullptr) {
        return;
    }
    // For "Shop.3" the module is "Shop" and 4 < 6, so the body carries "3"; plain "Shop" gives 4 <
    // 4 and an empty body.
    auto [module, parameter] = m_table->ModuleAndParameter();
    // Split only when the text held a point past its first character: "Shop." passes "".
    const bool split = module.size() < m_table->approach.size();
    facade->ShowModule(module, split ? framework::Body(std::move(parameter)) : framework::Body());
}

}  // namespace kestrow::hall
