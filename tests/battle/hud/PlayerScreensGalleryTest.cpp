// The death and hero change screens from the sample templates and texts as a player sees them; with
// KESTROW_SNAPSHOT_DIR set each writes a picture of the UI there ("Dead.png", "ChangeHero.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSnapshot.h"
#include "tests/battle/hud/PlayerScreensFixture.h"
#include "tests/data/ArsenalColumns.h"

namespace kestrow::battle::testing {
namespace {

// Drives the two screens through a death and a click, runs one engine frame, then checks what a
// player would notice: captions that resolved to texts, and controls that lie inside a 1920 by
// 1080 screen without covering one another. The fixture's constructor fills the tables,
// professions and diamonds the screens read, so that data is in place before a test kills the
// local player. Rectangles come from world corners, with corner 0 as the origin and corner 2 as
// the opposite one. The checks on the screens run with or without a picture being written.
engine::Rect ScreensOnScreen(const engine::GameObject& object) {
    const auto corners = engine::ui::RectTransformOf(object)->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

class PlayerScreensGallery : public PlayerScreensFixture {
protected:
    // Gun row 101 matches the item id of the kill in the Dead test; without a row for it the kill
    // line would stay hidden.
    PlayerScreensGallery() : PlayerScreensFixture(Texts::Sample) {
        data::testing::DataFixture::Load<config::TableGunData>(data::testing::columns::kTableGunData,
                                                               R"({"id": 101, "nameId": "SUMMONED_801"})");
        data::testing::DataFixture::Load<config::TableProfessionData>(
            data::testing::columns::kTableProfessionData,
            R"({"id": 1, "nameID": "PROFESSION_1", "image": "image_profession_1"},
               {"id": 2, "nameID": "PROFESSION_2", "image": "image_profession_2"})");
        for (int id : {1, 2}) {
            // The record set on top of the default data is what unlocks a profession, so both are
            // offered and the change screen has two buttons.
            auto profession = std::make_unique<data::ProfessionData>();
            profession->SetDataDefault(id);
            message::ProfessionInfo record;
            record.set_professionid(id);
            profession->SetData(record);
            arsenal.professions->professions.push_back(std::move(profession));
        }
        SetDiamonds(3);
    }
    void Snapshot(std::string_view name) {
        // An empty value counts as unset. A failing ASSERT below leaves only this helper, and the
        // calling test goes on.
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(name) + ".png");
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(canvas, file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    // Each named control (or the first text below it) shows a text of the language, no key.
    static void ExpectCaptions(const engine::GameObject& root, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const engine::Transform* found = root.transform().Find(name);
            ASSERT_NE(found, nullptr) << name;
            const auto* text = found->GetComponentInChildren<engine::ui::Text>();
            ASSERT_NE(text, nullptr) << name;
            EXPECT_FALSE(text->text().empty()) << name;
            // An underscore is taken as the sign of an unresolved key such as HEROCHANGE_CONFIRM,
            // so a sample text that really contains one would fail here too.
            EXPECT_EQ(text->text().find('_'), std::string::npos) << name << ": " << text->text();
        }
    }

    // Every named control on the screen, none over another.
    void ExpectPlaced(const engine::GameObject& root, const std::vector<std::string>& names) {
        const engine::Rect screen(0, 0, 1920, 1080);
        std::vector<engine::Rect> rects;
        for (const std::string& name : names) {
            const engine::Transform* found = root.transform().Find(name);
            ASSERT_NE(found, nullptr) << name;
            rects.push_back(ScreensOnScreen(found->gameObject()));
            const engine::Rect& r = rects.back();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width &&
                        r.y + r.height <= screen.height)
                << name;
        }
        // Each pair is compared once. The comparisons are strict, so controls may share an edge:
        // spans 0 to 100 and 100 to 200 do not overlap, because 100 < 100 is false.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const engine::Rect& a = rects[i];
                const engine::Rect& b = rects[j];
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                             b.y < a.y + a.height)
                    << names[i] << " over " << names[j];
            }
        }
    }
};

TEST_F(PlayerScreensGallery, Dead) {
    f.serverTime = 10;
    // A wait of 8 from server time 10 ends at 18, so at 13.5 there are 4.5 seconds left and the
    // countdown reads "05".
    Die({8, 7, 0, 101, data::KillType{}, data::KillWay::killByGun}, 8);
    f.serverTime = 13.5f;
    f.client.engine().Frame();
    Snapshot("Dead");
    EXPECT_EQ(deadView->countDownText->text(), "05");
    EXPECT_TRUE(deadView->killInfoRoot->activeSelf());
    EXPECT_EQ(deadView->ownDiamond->text(), "3");
    ExpectPlaced(deadView->gameObject(),
                 {"KillInfo", "CountDown", "Respawn", "ChangeHeroButton", "RebornButton"});
    ExpectCaptions(deadView->gameObject(), {"Respawn", "ChangeHeroButton/Label", "RebornButton/Label"});
}

TEST_F(PlayerScreensGallery, ChangeHero) {
    Die();
    // Moves well past the three seconds in which a repeated click on this button is ignored.
    f.clock.Advance(10);
    dead->Invoke("OnClickChangeHero", {});
    ASSERT_TRUE(hero->IsActive());
    f.client.engine().Frame();
    Snapshot("ChangeHero");
    ASSERT_EQ(heroView->m_professionButtons.size(), 2u);
    ExpectPlaced(heroView->gameObject(), {"Title", "Professions", "OKButton"});
    ExpectCaptions(heroView->gameObject(), {"Title", "OKButton"});
    std::vector<std::string> items;
    for (const auto& item : heroView->m_professionButtons) {
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with "LV".
        EXPECT_EQ(item->level->text().rfind("LV", 0), 0u);
        // The lookup below goes by path, so each item needs a name of its own; otherwise the same
        // item could be found twice and reported as covering itself.
        item->gameObject().SetName("Hero" + std::to_string(item->data));
        items.push_back("Professions/" + item->gameObject().name());
    }
    ExpectPlaced(heroView->gameObject(), items);
}

}  // namespace
}  // namespace kestrow::battle::testing
