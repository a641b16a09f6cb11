/*
 * Pairs a view that keeps a content type and a selected goods item with the stack mediator that
 * opens it. The mediator receives an untyped Body on opening, and OpenData groups the same two
 * values that SetContent takes: what to list and the ID to select.
 */
#pragma once
// The sundry screen (module "Sundry"): the owned materials or battle consumables with the chosen
// one in detail.

#include <cstdint>
#include <vector>

#include "app/modules/View.h"
#include "data/goods/GoodsFactory.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/shell/GoodsItem.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

class SundryView final : public engine::Cloneable<SundryView, app::View> {
public:
    enum class ContentType : std::int32_t { None = 0, Material = 1, Sundry = 2 };

    SundryView();

    engine::Handle<engine::GameObject> noItemsHintObj;
    engine::Handle<engine::GameObject> pageObj;
    engine::Handle<ui::ListLayoutGroup> itemGroup;
    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> description;
    engine::Handle<engine::ui::Text> contentTitle;
    engine::Handle<GoodsItem> goodsItem;
    data::GoodsPtr selectedItem;
    // Stays None until content is set, so a newly constructed view has no category chosen.
    ContentType contentType{ContentType::None};

    void SetContent(ContentType type, std::int32_t selectedID);
    // Returns a vector by value, so sorting or trimming the result leaves the view's own state
    // alone.
    std::vector<data::GoodsPtr> GetGoods() const;
    void OnClickItem(const data::GoodsPtr& item);

protected:
    void OnRefresh() override;
};

class SundryModule final : public framework::StackMediator<SundryView> {
public:
    struct OpenData {
        // A default OpenData means None with ID 0, so a caller has to fill in the type to ask for
        // a real category.
        SundryView::ContentType contentType = SundryView::ContentType::None;
        std::int32_t selectedID = 0;
    };

    explicit SundryModule(SundryView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(SundryModule, view);
    }

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::hall
