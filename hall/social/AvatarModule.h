#pragma once
// The avatar screen (module "Avatar"): the avatars the account owns, the selected one first;
// choosing another asks the server and closes once the account announces the change.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/modules/View.h"
#include "data/account/AvatarData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

class AvatarItem final : public engine::Cloneable<AvatarItem, app::EventHandleItem> {
public:
    using ClickCallback = std::function<void(const data::AvatarItemData&)>;

    AvatarItem() { KESTROW_PATCHABLE_CONSTRUCTOR(AvatarItem); }

    engine::Handle<ui::Image> icon;
    engine::Handle<engine::GameObject> selectedObj;

    void SetData(const data::AvatarItemData& item, bool isSelected, ClickCallback onClickCallback);
};

class AvatarView final : public engine::Cloneable<AvatarView, app::View> {
public:
    AvatarView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(AvatarView);
    }

    engine::Handle<ui::ListLayoutGroup> avatarGroup;
    std::function<void(const data::AvatarItemData&)> onSelectedCallback;

    void OnSelectItem(const data::AvatarItemData& item);
    // The rows last drawn: copies, so a rebuilt avatar list never leaves a row pointing at it.
    const std::vector<data::AvatarItemData>& shownItems() const;

protected:
    void OnRefresh() override;

private:
    std::vector<data::AvatarItemData> m_items;
};

class AvatarModule final : public framework::UIMediator<AvatarView> {
public:
    static constexpr std::string_view kModuleId = "Avatar";

    explicit AvatarModule(AvatarView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(AvatarModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<AvatarView>, OnInit)
    void OnSelected(const data::AvatarItemData& item);

protected:
    void OnClosed() override;
};

}  // namespace kestrow::hall
