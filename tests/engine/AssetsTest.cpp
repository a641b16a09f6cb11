/*
 * Writes files into the content folder of a live engine harness and reads them back through the
 * static ContentAssets calls. One test covers how a path is matched to a file, the other what is
 * turned away, with a temporary log sink counting the messages those refusals cause.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::ContentAssets;

TEST(AssetsTest, ReadsByExactPathOrByNameWithoutExtension) {
    EngineHarness harness;
    harness.WriteContent("Preload/ModuleInfo.json", "\xEF\xBB\xBF{\"a\":1}");
    // The length is given because the literal starts with a zero byte, which would otherwise end
    // the string at once.
    harness.WriteContent("Tables/items.bytes", std::string("\x00\x01\xFF", 3));

    EXPECT_EQ(ContentAssets::ReadText("Preload/ModuleInfo"), "{\"a\":1}");  // byte-order mark dropped
    EXPECT_EQ(ContentAssets::ReadText("Preload/ModuleInfo.json"), "{\"a\":1}");
    EXPECT_THAT(*ContentAssets::ReadBytes("Tables/items"), ::testing::ElementsAre(0x00, 0x01, 0xFF));
    EXPECT_FALSE(ContentAssets::ReadText("Preload/Missing").has_value());
    EXPECT_FALSE(ContentAssets::Exists("Nowhere/ModuleInfo"));
}

TEST(AssetsTest, PathsThatLeaveTheContentFolderAreRefused) {
    EngineHarness harness;
    // A file next to the content folder that no asset path may reach.
    std::ofstream(harness.contentDir().parent_path() / "secret.txt") << "secret";
    std::filesystem::create_symlink(harness.contentDir().parent_path() / "secret.txt",
                                    harness.contentDir() / "link.txt");
    int errors = 0;
    engine::SetLogSink([&](engine::LogSeverity, std::string_view) { ++errors; });
    for (const char* path : {"../secret.txt", "../secret", "/etc/hostname", "a/../../secret.txt", "link", "",
                             "a//b", "a\\..\\b"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ContentAssets::ReadText(path).has_value());
    }
    // The sink holds a reference to the local count, so it is taken out before the test returns.
    engine::SetLogSink({});
    EXPECT_EQ(errors, 8);
}

}  // namespace
}  // namespace kestrow::testing
