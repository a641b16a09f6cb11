// Replacing a file through a temporary: writers of one file never share a temporary name, and a
// leftover in the way of one blocks nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace kestrow {
namespace {

std::string AtomicFileContent(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two processes, as two clients on one data folder would be.
TEST(AtomicFileTest, TwoWritersOfOneFileBothSucceedAndLeaveNoTemporary) {
    const testing::TempFolder folder;
    const auto file = folder.path() / "device-id";
    auto failuresOf = [&file](char letter) {
        const std::string text(64, letter);
        int failures = 0;
        for (int i = 0; i < 300; ++i) {
            failures += engine::WriteFileAtomically(file, text) ? 0 : 1;
        }
        return failures;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(failuresOf('b') == 0 ? 0 : 1);
    }
    EXPECT_EQ(failuresOf('a'), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer failed";
    const std::string text = AtomicFileContent(file);
    EXPECT_TRUE(text == std::string(64, 'a') || text == std::string(64, 'b')) << text;
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "only the file itself";
}

TEST(AtomicFileTest, ALeftoverWhereTheOldTemporaryWentBlocksNothing) {
    const testing::TempFolder folder;
    const auto file = folder.path() / "doc.json";
    std::filesystem::create_directory(folder.path() / "doc.json.tmp");
    std::string error;
    EXPECT_TRUE(engine::WriteFileAtomically(file, "{}", &error)) << error;
    EXPECT_EQ(AtomicFileContent(file), "{}");
}

}  // namespace
}  // namespace kestrow
