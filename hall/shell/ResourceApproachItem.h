#pragma once
// The where-to-obtain entry: the name and icon of one approach row; a click opens the module the
// row names, with the parameter after its first point.

#include <cstdint>
#include <functional>

#include "app/modules/View.h"
#include "config/rows/SharedRows.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class ResourceApproachItem final : public engine::Cloneable<ResourceApproachItem, app::EventHandleItem> {
public:
    ResourceApproachItem() { KESTROW_PATCHABLE_CONSTRUCTOR(ResourceApproachItem); }

    engine::Handle<engine::ui::Text> text;
    engine::Handle<ui::Image> icon;

    // An unknown row hides the entry. Either callback may be empty.
    void SetData(std::int32_t approachID, std::function<void()> gotoApproachBegin,
                 std::function<void()> gotoApproachEnd);
    // Opens the bound row's module; an id without a screen opens nothing.
    void OnClickGotoApproach();
    const config::TableResourceApproach::RowPtr& table() const {
        KESTROW_PATCHABLE(ResourceApproachItem, table);
        return m_table;
    }

private:
    config::TableResourceApproach::RowPtr m_table;
};

}  // namespace kestrow::hall
