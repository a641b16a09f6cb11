/*
 * Hides the item template when the grid wakes, logs an error when no template of the bound type is
 * found, and redirects the template handle through the instantiate map.
 */
#include "ui/layouts/GridLayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace kestrow::ui {

GridLayoutGroup::GridLayoutGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(GridLayoutGroup);
}

void GridLayoutGroup::Awake() {
    engine::ui::GridLayoutGroup::Awake();
    // A grid without a template skips this.
    if (engine::Component* templ = itemTemplate.Get()) {
        templ->gameObject().SetActive(false);
    }
}

void GridLayoutGroup::ReportNoTemplate() const {
    engine::LogError("GridLayoutGroup " + gameObject().name() + ": no item template of the bound type");
}

void GridLayoutGroup::RemapReferences(const engine::InstantiateMap& map) {
    itemTemplate = map.Remap(itemTemplate);
}

}  // namespace kestrow::ui
