#pragma once
// The pop-up that announces a hall function opened by the player's level, and the lock marks of
// hall screens: a locked entry with its rank badge and toast, and a lock-aware button.

#include <cstdint>
#include <functional>

#include "app/modules/View.h"
#include "data/account/MainPlayerLevelData.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/UIMediator.h"
#include "hall/shell/ResourceApproachItem.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class FunctionUnlockView final : public engine::Cloneable<FunctionUnlockView, app::View> {
public:
    FunctionUnlockView() { KESTROW_PATCHABLE_CONSTRUCTOR(FunctionUnlockView); }

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> desc;
    engine::Handle<ui::Image> image;
    // The way to the function opened: following it closes the pop-up first.
    engine::Handle<ResourceApproachItem> approach;

    // The own account's lock of that function (none without one) and the pop-up's close.
    void SetData(std::int32_t functionID, std::function<void()> closeAction);
    const data::LockFunctionData* data() const;
    // Follows the approach link: the pop-up closes first.
    void closeAction() const;

protected:
    void OnRefresh() override;

private:
    // The account's lock is looked up through the id at each use: the account rebuilds its locks.
    std::int32_t m_functionID{0};
    std::function<void()> m_closeAction;
};

// Opened with the function id (an int body). Closing stores the lock's new state and announces
// the unlock.
class FunctionUnlockModule final : public framework::UIMediator<FunctionUnlockView> {
public:
    explicit FunctionUnlockModule(FunctionUnlockView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(FunctionUnlockModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<FunctionUnlockView>, OnInit)
    // Does nothing, and no control calls it: the approach entry's own item takes its clicks.
    void OnClickApproach();
    void OnClickClose();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    std::int32_t m_functionID = 0;
};

// A hall entry that shows whether its function is locked; a locked one shows the rank badge of
// the opening level and toasts that level when clicked.
class FunctionUnlockItem final : public engine::Cloneable<FunctionUnlockItem, app::EventHandleItem> {
public:
    FunctionUnlockItem() { KESTROW_PATCHABLE_CONSTRUCTOR(FunctionUnlockItem); }

    std::int32_t functionID = 0;
    engine::Handle<ui::RadioBase> lockRadio;
    engine::Handle<ui::Image> icon;

    // The toast of a locked entry: the text key and the opening level.
    static constexpr std::string_view kLockedTip = "GENRAL_LOCKED_CHIPS_TIPS";
    // Shows a toast; by default the scene's toast.
    std::function<void(std::string_view key, std::int32_t level)> showToast;

    void Refresh();

protected:
    void OnEnable() override;
};

// A button that is interactable only while neither locked nor selected.
class LockButtonView final : public engine::Cloneable<LockButtonView> {
public:
    LockButtonView() { KESTROW_PATCHABLE_CONSTRUCTOR(LockButtonView); }

    engine::Handle<engine::ui::Selectable> button;
    engine::Handle<engine::GameObject> lockImage;
    engine::Handle<engine::GameObject> selectImage;

    void SetLockButton(bool isLock);
    void SetSelected(bool isSelected);

protected:
    void Awake() override;
};

}  // namespace kestrow::hall
