// The game's files under the persistent bundle folder and its local store on "LocalData" there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/assets/FileHelper.h"
#include "engine/Preferences.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

struct Layout {
    int version = 0;
    float x = 0.0f;
    bool operator==(const Layout&) const = default;
};
KESTROW_LOCAL_DOCUMENT_WITH_DEFAULT(Layout, version, x)

class FileHelperTest : public ::testing::Test {
protected:
    void SetUp() override { files.InstallLocalData(); }

    testing::EngineHarness harness;
    testing::RegistryScope registry;  // holds the back end
    FileHelper files{harness.persistentDir() / "AssetBundles" / "Linux"};
};

TEST_F(FileHelperTest, FailedWriteKeepsTheOldFileAndReadsOfMissingFilesAreEmpty) {
    // A name of 250 bytes is a valid file, but no temporary beside it fits the folder's name limit,
    // so the write through one fails (even for root).
    const std::string name(250, 'd');
    std::filesystem::create_directories(files.folder());
    std::ofstream(files.folder() / name) << "old";
    EXPECT_FALSE(files.WritePersistTextFile(name, "new"));
    EXPECT_EQ(files.ReadPersistTextFile(name), "old");
    EXPECT_EQ(files.ReadPersistTextFile("missing.txt"), "");
    EXPECT_FALSE(FileHelper::FileExists(files.folder() / "missing.txt"));
    EXPECT_FALSE(files.WritePersistTextFile("../outside.txt", "x"));
    EXPECT_FALSE(FileHelper::FileExists(files.folder().parent_path() / "outside.txt"));
}

TEST_F(FileHelperTest, LocalDataLivesUnderTheBundleFolderAndStructsReadZeroWhenMissing) {
    using framework::IO::LocalDataUtil;
    EXPECT_EQ(GetStruct<Layout>("CustomUI/v1/layout_3.json"), Layout{});
    SetStruct("CustomUI/v1/layout_3.json", Layout{2, 1.5f});
    EXPECT_TRUE(FileHelper::FileExists(files.folder() / "LocalData" / "CustomUI" / "v1" / "layout_3.json"));
    EXPECT_EQ(GetStruct<Layout>("CustomUI/v1/layout_3.json"), (Layout{2, 1.5f}));

    // The scalar encodings: bool as 1/0, a long above 2^53 as text, a vector as its text form.
    LocalDataUtil::Set("ShowVersionInfo", true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowVersionInfo"), 1);
    LocalDataUtil::Set("DailyMissionNextShowRefreshConfirmBoxTime", std::int64_t{(1LL << 53) + 1});
    EXPECT_EQ(LocalDataUtil::Get("DailyMissionNextShowRefreshConfirmBoxTime", std::int64_t{0}),
              (1LL << 53) + 1);

    files.RemoveAllDatas();
    EXPECT_FALSE(std::filesystem::exists(files.folder() / "LocalData"));
    EXPECT_EQ(GetStruct<Layout>("CustomUI/v1/layout_3.json"), Layout{});
}

}  // namespace
}  // namespace kestrow::app
