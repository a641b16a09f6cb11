#pragma once
// The one-goods decompose confirmation: the goods' picture, level and stars, the first thing
// dismantling it gives, and a confirm action run once before the box fades out.

#include <functional>

#include "app/modules/View.h"
#include "data/goods/GoodsData.h"
#include "data/goods/GoodsDataCollection.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "hall/shell/GoodsItem.h"
#include "scripting/PatchSlot.h"
#include "ui/Fade.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class DecomposeMessageBox final : public engine::Cloneable<DecomposeMessageBox, app::EventHandleItem> {
public:
    DecomposeMessageBox();

    engine::Handle<ui::FadeGroup> fadeGroup;
    engine::Handle<engine::ui::Text> title;
    engine::Handle<ui::Image> titleBg;
    engine::Handle<ui::Image> icon;
    engine::Handle<GoodsItem> gainItem;
    engine::Handle<ui::UIRepeat> stars;
    engine::Handle<engine::ui::Text> levelText;
    engine::Handle<ui::Image> iconBg;
    engine::Handle<ui::Image> typeIcon;

    void SetData(const data::GoodsData& goods, std::function<void()> confirm);
    void OnClickConfirm();
    void OnClickCancel();
    void HideImmidiate();

private:
    void ShowFirstGain(const data::GoodsDataCollection& gains);

    std::function<void()> m_callback;
};

}  // namespace kestrow::hall
