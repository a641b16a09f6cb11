// The profession lock panel over the arsenal's tables: a locked hero's level, exp and skills; a
// hero without an active or ultimate skill group logs and keeps what the panel showed; and a skill
// held by id survives the profession store being made afresh, as at every login.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/profession/ProfessionSkillData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hall/arsenal/ProfessionLockPanel.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"

namespace kestrow::hall {
namespace {

namespace cols = data::testing::columns;
using testing::DataFixture;

engine::ui::Text& LockPanelText(const char* name, engine::ui::RectTransform& parent) {
    return engine::ui::RectTransform::Create(name, &parent).gameObject().AddComponent<engine::ui::Text>();
}

class ProfessionLockPanelTest : public ::testing::Test {
protected:
    ProfessionLockPanelTest() {
        // Profession 1: active group 201 (skill 7) and ultimate group 202 (skill 8); profession 3
        // only the active group 301; profession 2 no group at all.
        DataFixture::Load<config::TableProfessionSkill>(cols::kTableProfessionSkill, R"(
            {"id": 201, "professionId": 1, "needProfessionLevel": 1, "canUnlockSkillIds": [7]},
            {"id": 202, "professionId": 1, "needProfessionLevel": 1, "canUnlockSkillIds": [8]},
            {"id": 301, "professionId": 3, "needProfessionLevel": 1, "canUnlockSkillIds": [7]})");
        DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"(
            {"id": 7, "nameId": "SKILL_SEVEN", "skillType": 4}, {"id": 8, "nameId": "SKILL_EIGHT", "skillType": 5})");
        RenewStore();
        auto& root = engine::ui::RectTransform::Create("Panel");
        panel = &root.gameObject().AddComponent<ProfessionLockPanel>();
        panel->level = &LockPanelText("Level", root);
        panel->exp = &LockPanelText("Exp", root);
        panel->professionName = &LockPanelText("Name", root);
        panel->skillName = &LockPanelText("SkillName", root);
        auto& active = engine::ui::RectTransform::Create("Active", &root);
        panel->activeSkill_1 = &active.gameObject().AddComponent<ProfessionLockSkillItem>();
        panel->activeSkill_1->skillName = &LockPanelText("Name", active);
        auto& ultimate = engine::ui::RectTransform::Create("Ultimate", &root);
        panel->ultimateSkill = &ultimate.gameObject().AddComponent<ProfessionLockSkillItem>();
    }
    // A new profession proxy over the tables, as every login makes one.
    void RenewStore() { fx.facade().RegisterProxy<ProfessionProxy>(std::make_shared<ProfessionProxy>()); }

    testing::ScreensFixture fx;
    ProfessionLockPanel* panel = nullptr;
};

TEST_F(ProfessionLockPanelTest, ALockedHeroShowsLevelOneNoExpAndItsTwoSkills) {
    panel->ResetPanel(1);
    EXPECT_EQ(panel->level->text(), "1");
    EXPECT_EQ(panel->exp->text(), "0/100");
    ASSERT_NE(panel->activeSkill_1->data(), nullptr);
    EXPECT_EQ(panel->activeSkill_1->data()->id(), 7);
    ASSERT_NE(panel->ultimateSkill->data(), nullptr);
    EXPECT_EQ(panel->ultimateSkill->data()->id(), 8);
    EXPECT_TRUE(panel->skillName->gameObject().activeSelf());
    ASSERT_NE(panel->selectedSkill(), nullptr);
    EXPECT_EQ(panel->selectedSkill()->id(), 7) << "the first active skill is the selected one";
}

TEST_F(ProfessionLockPanelTest, AHeroWithoutASkillGroupLogsAndKeepsThePanelAsItWas) {
    const struct {
        std::int32_t profession;
        const char* logged;
    } cases[] = {
        {2, "ProfessionData2 activeSkillGroup or activeSkillGroup.skills is null"},
        {3, "ProfessionData3 ultimateSkillGroup or ultimateSkillGroup.skills is null"},
    };
    for (const auto& c : cases) {
        panel->ResetPanel(1);
        const std::string shownName = panel->professionName->text();
        panel->ResetPanel(c.profession);
        EXPECT_EQ(fx.data.log().CountContaining(c.logged), 1u) << c.profession;
        EXPECT_EQ(panel->professionName->text(), shownName) << c.profession;
        EXPECT_EQ(panel->activeSkill_1->data()->id(), 7) << c.profession;
    }
}

TEST_F(ProfessionLockPanelTest, ShownSkillsAreFoundAgainInAStoreMadeAfresh) {
    panel->ResetPanel(1);
    ASSERT_NE(panel->selectedSkill(), nullptr);
    RenewStore();  // the old store's skills are freed: only a look-up by id finds them again
    const data::ProfessionSkillData* after = panel->selectedSkill();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->id(), 7);
    EXPECT_EQ(panel->ultimateSkill->data()->id(), 8);
}

}  // namespace
}  // namespace kestrow::hall
