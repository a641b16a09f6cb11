// The developer aids: sorted samples with their median, and log lines in plain-named files of
// the log folder, readable as soon as they are written.
#include <gtest/gtest.h>

#if KESTROW_DEVELOPER_TOOLS

#include <fstream>
#include <sstream>

#include "diagnostics/LogHelper.h"
#include "diagnostics/Statistics.h"
#include "tests/support/TempFolder.h"

namespace kestrow::app {
namespace {

// Feeds small inputs to the sample statistics and the log writer and checks their exact answers.
// Scalar samples go in unsorted under a name, vector samples under no name and so into the default
// list. Log lines go to a temporary folder and are read back while the writer still exists. The
// two tests share no state.
TEST(DeveloperAidsStatistics, SamplesAreSortedAndAnUnknownNameAnswersNothing) {
    Statistics statistics;
    for (float sample : {4.0f, 1.0f, 3.0f, 2.0f}) {
        statistics.Add("frame", sample);
    }
    EXPECT_EQ(statistics.GetMin("frame"), 1.0f);
    EXPECT_EQ(statistics.GetMedian("frame"), 3.0f) << "the upper middle of an even count";
    EXPECT_EQ(statistics.GetMax("frame"), 4.0f);
    EXPECT_EQ(statistics.GetMedian("nothing"), std::nullopt);
    statistics.Add(engine::Vector2(5.0f, -1.0f));
    statistics.Add(engine::Vector2(1.0f, 7.0f));
    // The minimum is taken per component: (5, -1) and (1, 7) give (1, -1), which is neither of the
    // samples.
    EXPECT_EQ(statistics.GetMinV2(Statistics::defaultListName), engine::Vector2(1.0f, -1.0f));
    EXPECT_EQ(statistics.GetMaxV2("frame"), std::nullopt);
}

TEST(DeveloperAidsLogHelper, PlainNamesOnlyAndLinesReachTheFileAtOnce) {
    kestrow::testing::TempFolder data;
    LogHelper helper(data.path());
    EXPECT_TRUE(helper.WriteToFile("frames", "first"));
    EXPECT_TRUE(helper.WriteToFile("frames", "fps", 29.5f));
    // The helper is still alive here, so the text can be read only if each call has already passed
    // its line on to the file.
    std::ifstream file(helper.directory() / "frames.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "first\nfps:29.5\n");
    for (const char* bad : {"../escape", "/etc/passwd", "a/b", "", "..", "name\n"}) {
        EXPECT_FALSE(helper.WriteToFile(bad, "x")) << bad;
    }
}

}  // namespace
}  // namespace kestrow::app

#endif
