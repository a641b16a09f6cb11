// The storage screen's tab from its open data, and the gun tab's filters and edit marks.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "hall/arsenal/StorageGunPanel.h"
#include "hall/arsenal/StorageModule.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"

namespace kestrow::hall {
namespace {

using testing::GunOf;
using ContentType = StorageView::ContentType;

TEST(StorageTabTest, TheOpenDataNamesTheTabOrTheDefaultOneOpens) {
    testing::ScreensFixture fx;
    struct Case {
        framework::Body data;
        ContentType tab;
        std::size_t lines;
    };
    // A string that matches no tab, such as "Chest", opens Gun and logs a line; None and an empty
    // body open Gun without logging.
    const Case cases[] = {
        {std::string("Material"), ContentType::Material, 0},
        {std::string("Sundry"), ContentType::Sundry, 0},
        {ContentType::PartFragment, ContentType::PartFragment, 0},
        {ContentType::None, ContentType::Gun, 0},
        {framework::Body{}, ContentType::Gun, 0},
        {std::string("Chest"), ContentType::Gun, 1},
        {std::string(""), ContentType::Gun, 1},
    };
    std::size_t lines = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(StorageModule::TabOf(c.data), c.tab);
        // All cases share one fixture and its log, so the expected count is a running total: 0
        // through the first five cases, then 1 after "Chest".
        lines += c.lines;
        EXPECT_EQ(fx.data.log().CountContaining("names no tab"), lines);
    }
}

class StorageGunPanelTest : public ::testing::Test {
protected:
    StorageGunPanelTest() {
        // Three copies of gun 1 with uids 1 to 3, each at the level equal to its uid.
        for (std::int64_t uid = 1; uid <= 3; ++uid) {
            fx.guns().SetData(GunOf(uid, static_cast<std::int32_t>(uid)));
        }
        message::ProfessionInfo info;
        info.set_professionid(1);
        info.set_professionlevel(1);
        info.set_promote(1);
        // Profession 1 carries the gun with uid 2 as its primary, which leaves 1 and 3 uncarried.
        info.mutable_professionbuildinfo()->set_primarygununiqueid(2);
        fx.professions().UpdateData(info);
        panel = &engine::GameObject::Create("StorageGunPanel").AddComponent<StorageGunPanel>();
        // Shown only after the guns and the carrying profession are in, so the first list already
        // reflects them.
        panel->Show();
    }
    // Uids are taken instead of pointers, so a result can still be compared after the panel
    // rebuilds its list.
    std::vector<std::int64_t> Shown() const {
        std::vector<std::int64_t> uids;
        for (const data::GunData* gun : panel->shown()) {
            uids.push_back(gun->uid());
        }
        return uids;
    }

    testing::ScreensFixture fx;
    StorageGunPanel* panel = nullptr;
};

TEST_F(StorageGunPanelTest, EditModeListsOnlyUncarriedGunsAndTogglesMarks) {
    EXPECT_EQ(Shown().size(), 3u);
    panel->OnToggleEdit(true);
    const std::vector<std::int64_t> editable = Shown();
    EXPECT_EQ(editable.size(), 2u);
    EXPECT_EQ(std::count(editable.begin(), editable.end(), 2), 0) << "gun 2 is carried";
    // Each click flips a mark: gun 1 on, gun 3 on, gun 1 off again, which leaves only 3.
    panel->OnGunClick(*fx.guns().GetData(1));
    panel->OnGunClick(*fx.guns().GetData(3));
    panel->OnGunClick(*fx.guns().GetData(1));
    EXPECT_EQ(panel->editSelectedGuns(), std::vector<std::int64_t>{3});
    // Leaving edit mode does two things: the carried gun returns to the list and the remaining
    // mark on gun 3 is dropped.
    panel->OnToggleEdit(false);
    EXPECT_EQ(Shown().size(), 3u);
    EXPECT_TRUE(panel->editSelectedGuns().empty());
}

TEST_F(StorageGunPanelTest, AFilterNoGunPassesEmptiesTheList) {
    panel->SetFilter(99, -1, -1);
    EXPECT_TRUE(Shown().empty());
    // The arguments are gun type, profession and carrying level. Each call replaces the filter
    // before it, so all three guns return after type 99 had emptied the list. Being the same gun
    // 1, they pass or fail together.
    panel->SetFilter(1, 2, 1);
    EXPECT_EQ(Shown().size(), 3u) << "gun 1 is of type 1, for profession 2, carried from level 1";
    panel->SetFilter(-1, 3, -1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StorageGunPanelTest, APowerTheRowsCannotMakeIsShownAsZero) {
    // Without formula constants the power has zero denominators.
    ASSERT_FALSE(std::isfinite(fx.guns().GetData(1)->GetPower()));
    // Only the power text is wired, as it is the one thing checked. The cell must turn a power
    // that is not finite into "0" before it becomes text.
    auto& cell = engine::GameObject::Create("Cell").AddComponent<StorageGunItem>();
    cell.power = &engine::GameObject::Create("Power").AddComponent<engine::ui::Text>();
    cell.SetData(*fx.guns().GetData(1), false, {});
    EXPECT_EQ(cell.power->text(), "0");
}

}  // namespace
}  // namespace kestrow::hall
