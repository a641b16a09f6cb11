// The HUD marks of the main player's working buffs and the sprite each item shows under a mark.
#include <gtest/gtest.h>

#include "battle/session/SkillHUDItems.h"
#include "config/rows/BattleRows.h"
#include "data/battle/SkillBuffData.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle {
namespace {

// Builds real buffs over three loaded table rows and checks the HUD marks worked out from them: 0
// for an untouched item, 1 for a helped one and 2 for a harmed one. The second argument of each
// AddBuff names the table row, and that row's type and signs decide which items are marked. Marks
// are computed afresh on each call to Marks, so every check sees the buffs as they stand at that
// moment. Sprite choice and sign parsing are plain lookups, checked apart from any buff.
class SkillHUDItemsTest : public ::testing::Test {
protected:
    SkillHUDItemsTest() {
        // 1 helps the stick and the magazine, 2 harms the stick (the sign in another case), 3 names
        // no item, 4 has no row.
        data::testing::DataFixture::Load<config::TableSkillBuff>(data::testing::columns::kTableSkillBuff, R"(
            {"id": 1, "buffType": 1, "buffButtonSign": ["Move", "magazine"]},
            {"id": 2, "buffType": 2, "buffButtonSign": ["MOVE"]},
            {"id": 3, "buffType": 1, "buffButtonSign": ["Jetpack"]})");
    }
    // The -1 fill makes an item that the computation leaves unwritten differ from the expected 0,
    // so the empty case proves every mark is written.
    SkillHUDMarks Marks() const {
        SkillHUDMarks marks;
        marks.fill(-1);
        ComputeSkillHUDMarks(buffs, marks);
        return marks;
    }
    static std::int32_t Of(const SkillHUDMarks& marks, ESkillHUDItem item) {
        return marks[static_cast<std::size_t>(item)];
    }

    // Declared before buffs, so it is built first and destroyed last.
    data::testing::DataFixture m_fixture;
    data::battle::SkillBuffData buffs;
};

TEST_F(SkillHUDItemsTest, AHarmfulMarkWinsWhateverTheOrderAndTheMarksClearWithTheBuffs) {
    EXPECT_EQ(Marks(), SkillHUDMarks{}) << "every mark 0 without buffs";
    buffs.AddBuff(20, 2, 8, 0, 10);  // harmful first
    buffs.AddBuff(10, 1, 7, 0, 10);
    // Row 4 does not exist, so this buff must change nothing: Move stays at 2 and Magazine at 1.
    buffs.AddBuff(30, 4, 7, 0, 10);
    SkillHUDMarks marks = Marks();
    EXPECT_EQ(Of(marks, ESkillHUDItem::Move), 2);
    EXPECT_EQ(Of(marks, ESkillHUDItem::Magazine), 1);
    EXPECT_EQ(Of(marks, ESkillHUDItem::Fire), 0);
    // With the harmful buff gone, the helpful one from row 1 still stands, so Move falls from 2 to
    // 1 and not to 0.
    buffs.RemoveBuff(20, -1, -1);
    EXPECT_EQ(Of(Marks(), ESkillHUDItem::Move), 1);
    buffs.Clear();
    EXPECT_EQ(Marks(), SkillHUDMarks{});
}

TEST_F(SkillHUDItemsTest, EachItemNamesASpritePerMark) {
    struct Case {
        ESkillHUDItem item;
        std::int32_t mark;
        std::string_view sprite;
    };
    const Case cases[] = {
        {ESkillHUDItem::Move, 1, "hud_mark_move_up"},
        {ESkillHUDItem::Move, 2, "hud_mark_move_down"},
        {ESkillHUDItem::Magazine, 1, "hud_mark_magazine_up"},
        {ESkillHUDItem::Rush, 2, "hud_mark_rush_down"},
        {ESkillHUDItem::Move, 0, ""},
        {ESkillHUDItem::None, 1, ""},
        {static_cast<ESkillHUDItem>(42), 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkillHUDItemSprite(c.item, c.mark), c.sprite) << static_cast<int>(c.item) << " " << c.mark;
    }
    EXPECT_EQ(ParseSkillHUDItem("skillcd"), ESkillHUDItem::SkillCD);
    // Parsing ignores case but does not trim: the trailing space makes this no item.
    EXPECT_EQ(ParseSkillHUDItem("Move "), ESkillHUDItem::None);
}

}  // namespace
}  // namespace kestrow::battle
