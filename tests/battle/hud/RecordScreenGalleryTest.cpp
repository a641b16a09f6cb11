// The held scoreboard and the HUD layout screen from the sample templates and texts as a player
// sees them; with KESTROW_SNAPSHOT_DIR set each writes a picture of the UI there
// ("BattleRecord.png", "CustomUI.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "battle/hud/CustomUIEdit.h"
#include "battle/hud/CustomUIReader.h"
#include "engine/ui/UiSnapshot.h"
#include "hall/shell/CustomUIModule.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/battle/hud/ScoreboardRoom.h"

namespace kestrow::battle::testing {
namespace {

class RecordScreenGallery : public ::testing::Test {
protected:
    void Snapshot(engine::ui::Canvas& canvas, std::string_view name) {
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(name) + ".png");
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(canvas, file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
};

TEST_F(RecordScreenGallery, BattleRecord) {
    ScoreboardRoom room(10);
    app::testing::SampleLanguage language;
    ASSERT_TRUE(language.ready);
    room.Scores({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    room.button->OnDownShowBattleInfo();
    ASSERT_TRUE(room.board->IsActive());
    room.f.client.engine().Frame();
    Snapshot(room.canvas, "BattleRecord");
    EXPECT_EQ(room.boardView->m_teamAItemList.size(), 5u);
    EXPECT_EQ(room.boardView->m_teamBItemList.size(), 5u);
}

TEST_F(RecordScreenGallery, CustomUI) {
    ScoreboardRoom room(1);
    app::testing::SampleLanguage language;
    ASSERT_TRUE(language.ready);
    room.buttonView->gameObject().SetActive(false);  // the hall's screen alone
    auto& screen = room.Place<hall::CustomUIView>("UI/Prefabs/Hall/CustomUIView");
    auto* group = dynamic_cast<CustomUIEditGroup*>(screen.group.Get());
    ASSERT_NE(group, nullptr) << "the screen's group is the HUD's editor";
    ASSERT_EQ(group->items().size(), 6u);
    group->Select(std::string_view("Move"));
    ASSERT_NE(group->current(), nullptr);
    EXPECT_EQ(group->current()->id, "Move");
    room.f.client.engine().Frame();
    Snapshot(room.canvas, "CustomUI");

    // Every element moves a battle control: a reader of its id sits on the HUD's templates.
    std::set<std::string> edited;
    for (const auto& item : group->items()) {
        edited.insert(item->id);
    }
    std::set<std::string> read;
    for (const char* path : {"UI/Prefabs/Battle/JoystickView", "UI/Prefabs/Battle/GamePlayButtonView"}) {
        auto& hud = room.Place<engine::ui::RectTransform>(path);
        for (const CustomUIReader* reader : hud.gameObject().GetComponentsInChildren<CustomUIReader>(true)) {
            read.insert(reader->id);
            EXPECT_TRUE(reader->targetRect) << reader->id;
        }
    }
    EXPECT_EQ(edited, read);
}

}  // namespace
}  // namespace kestrow::battle::testing
