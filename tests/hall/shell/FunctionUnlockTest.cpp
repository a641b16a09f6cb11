// Function unlocks: the pop-up resets its own lock and announces it, locked entries and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "config/rows/AccountRows.h"
#include "config/rows/SharedRows.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/FunctionUnlockModule.h"
#include "tests/hall/shell/ShellFixture.h"

namespace kestrow::hall {
namespace {

// The tests share an account whose three locks are in a known state, a registered pop-up module,
// and a list of the unlocks announced on the bus.
class FunctionUnlockTest : public ::testing::Test {
protected:
    FunctionUnlockTest() {
        // 1 opens at level 5, 2 at level 8; 3 has another condition type and never locks.
        testing::ShellFixture::Load<config::TableFunctionUnlock>(
            testing::columns::kTableFunctionUnlock,
            R"([1, "chips", "FUNC_CHIPS", "FUNC_CHIPS_DESC", "chips_icon", 0, 1, 5],
               [2, "rank", "FUNC_RANK", "FUNC_RANK_DESC", "rank_icon", 0, 1, 8],
               [3, "shop", "FUNC_SHOP", "FUNC_SHOP_DESC", "shop_icon", 0, 2, 99])");
        // The level, 3, must be set before the locks are reset below, because the reset takes the
        // lock state from the level of that moment: 3 is under both 5 and 8, so functions 1 and 2
        // start locked.
        fx.account().Set(1001, 3, 0);
        for (const int id : {1, 2, 3}) {
            // Ties the lock to its table row first; the reset after it needs the row's condition
            // to decide.
            fx.account().locks[id].SetData(id);
            fx.account().locks[id].ResetLockState();
        }
        // Keeps the ids in the order they are announced, so a double or early announcement shows
        // as well as a missing one.
        fx.bus().RegisterT<int>(
            app::event::names::HallPlayer::NEW_FUNCTION_UNLOCK,
            framework::Callback<const int&>([this](const int& id) { announced.push_back(id); }));
        engine::GameObject& root = engine::ui::RectTransform::Create("FunctionUnlockView").gameObject();
        view = &root.AddComponent<FunctionUnlockView>();
        title = &engine::ui::RectTransform::Create("Title").gameObject().AddComponent<engine::ui::Text>();
        view->title = title;
        module = framework::MediatorBase::Create<FunctionUnlockModule>(view);
        framework::GameFacade::instance()->RegisterLogicController("FunctionUnlock", module, 0);
        root.SetActive(false);  // closed until opened, as registered modules are
    }

    // Returns a reference into the account, so its address can be compared with the lock the view
    // shows.
    data::LockFunctionData& Lock(int id) { return fx.account().locks.at(id); }

    testing::ShellFixture fx;
    FunctionUnlockView* view = nullptr;
    engine::ui::Text* title = nullptr;
    std::shared_ptr<FunctionUnlockModule> module;
    std::vector<int> announced;
};

TEST_F(FunctionUnlockTest, EachPopUpOpensOnlyItsOwnLockWhenItCloses) {
    EXPECT_TRUE(data::LockFunctionData::IsLocked(1));
    EXPECT_TRUE(data::LockFunctionData::IsLocked(2));
    EXPECT_FALSE(data::LockFunctionData::IsLocked(3));

    // Two unlock levels passed at once: both pending, both still locked.
    fx.account().Set(1001, 9, 0);
    // Level 9 passes both 5 and 8, so both locks are due to open, but IsLocked() keeps giving the
    // old state until the lock is reset. Function 3 was never locked and so has nothing to open.
    EXPECT_TRUE(Lock(1).triggerUnlock());
    EXPECT_TRUE(Lock(2).triggerUnlock());
    EXPECT_FALSE(Lock(3).triggerUnlock());
    EXPECT_TRUE(data::LockFunctionData::IsLocked(2));

    module->Open(framework::Body(1));
    // The view must point at the account's own lock and not at a copy, or the reset on closing
    // would not reach the state that IsLocked() reads.
    ASSERT_EQ(view->data(), &Lock(1));
    // Redraws at once, so the title can be read without running a frame.
    view->InvalidateNow();
    EXPECT_EQ(title->text(), Lock(1).name());
    // Closing is what resets lock 1: it opens, is no longer due, and is announced once. Lock 2
    // stays locked although its level has been passed too, as it waits for its own pop-up.
    module->Close();
    EXPECT_FALSE(data::LockFunctionData::IsLocked(1));
    EXPECT_FALSE(Lock(1).triggerUnlock());
    EXPECT_TRUE(data::LockFunctionData::IsLocked(2));
    EXPECT_EQ(announced, std::vector<int>{1});

    // Following the approach link closes the pop-up first.
    module->Open(framework::Body(2));
    // The view closes the module through this callback, and the result must match a plain Close():
    // lock 2 opens and is announced after 1.
    view->closeAction();
    EXPECT_FALSE(module->IsActive());
    EXPECT_FALSE(data::LockFunctionData::IsLocked(2));
    EXPECT_EQ(announced, (std::vector<int>{1, 2}));
}

TEST_F(FunctionUnlockTest, APopUpForAnIdWithoutALockAnnouncesNothing) {
    // No lock has the id 42, so the view gets null. Drawing and closing both have to bear that,
    // and no unlock may be announced.
    module->Open(framework::Body(42));
    EXPECT_EQ(view->data(), nullptr);
    view->InvalidateNow();
    module->Close();
    EXPECT_TRUE(announced.empty());
}

// Notes the look it is asked for instead of switching anything. The using line keeps the base's
// other Radio overloads visible, which the override would otherwise hide.
class RecordingRadio final : public engine::Cloneable<RecordingRadio, ui::RadioBase> {
public:
    using RadioBase::Radio;
    void Radio(int index) override { shown.push_back(index); }
    std::vector<int> shown;
};

TEST_F(FunctionUnlockTest, ALockedEntryShowsTheLockAndToastsItsOpeningLevel) {
    struct Row {
        int functionID;
        int look;  // 1 locked, 0 open
        bool toasts;
    };
    // The account is still at level 3. Function 1 is locked until level 5, function 3 has a
    // condition that does not lock, and 77 has no row at all, which counts as open.
    for (const Row& row : {Row{1, 1, true}, Row{3, 0, false}, Row{77, 0, false}}) {
        SCOPED_TRACE(row.functionID);
        engine::GameObject& entry = engine::ui::RectTransform::Create("Entry").gameObject();
        // Kept inactive until id, radio and toast hook are set, because the item picks its look
        // when it is activated.
        entry.SetActive(false);
        auto& radio = entry.AddComponent<RecordingRadio>();
        auto& item = entry.AddComponent<FunctionUnlockItem>();
        item.functionID = row.functionID;
        item.lockRadio = &radio;
        std::vector<std::string> toasts;
        item.showToast = [&](std::string_view key, std::int32_t level) {
            toasts.push_back(std::string(key) + " " + std::to_string(level));
        };
        entry.SetActive(true);
        // Compares the whole list, so activation must set the look exactly once.
        EXPECT_EQ(radio.shown, std::vector<int>{row.look});
        // The handler may be unset, in which case there is nothing to call; the toast list is
        // checked either way.
        if (item.onClick) {
            item.onClick();
        }
        // The number after the key is the opening level handed to the toast, 5 from row 1.
        EXPECT_EQ(toasts, row.toasts ? std::vector<std::string>{"GENRAL_LOCKED_CHIPS_TIPS 5"}
                                     : std::vector<std::string>{});
    }
}

TEST_F(FunctionUnlockTest, ALockButtonIsInteractableOnlyWhileNeitherLockedNorSelected) {
    engine::GameObject& owner = engine::ui::RectTransform::Create("Button").gameObject();
    owner.SetActive(false);
    auto& button = owner.AddComponent<engine::ui::Button>();
    engine::GameObject& lockImage = engine::ui::RectTransform::Create("Lock").gameObject();
    engine::GameObject& selectImage = engine::ui::RectTransform::Create("Select").gameObject();
    auto& lock = owner.AddComponent<LockButtonView>();
    lock.button = &button;
    lock.lockImage = &lockImage;
    lock.selectImage = &selectImage;
    owner.SetActive(true);
    // Neither flag has been set yet: activation alone has to hide both images.
    EXPECT_FALSE(lockImage.activeSelf());
    EXPECT_FALSE(selectImage.activeSelf());

    lock.SetLockButton(true);
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(lockImage.activeSelf());
    lock.SetLockButton(false);
    EXPECT_TRUE(button.interactable());
    EXPECT_FALSE(lockImage.activeSelf());
    // The button is unlocked here, so the selection alone must be enough to make it
    // non-interactable.
    lock.SetSelected(true);
    EXPECT_FALSE(button.interactable());
    EXPECT_TRUE(selectImage.activeSelf());
}

}  // namespace
}  // namespace kestrow::hall
