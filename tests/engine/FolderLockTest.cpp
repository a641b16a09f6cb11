// A data folder is held by one holder at a time; the lock goes with its holder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/FolderLock.h"
#include "tests/support/TempFolder.h"

namespace kestrow {
namespace {

using Outcome = engine::FolderLock::Outcome;

TEST(FolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    const testing::TempFolder root;
    const auto folder = root.path() / "kestrow";  // made by the first hold
    engine::FolderLock first;
    ASSERT_EQ(first.Hold(folder), Outcome::Held);
    {
        engine::FolderLock second;
        EXPECT_EQ(second.Hold(folder), Outcome::HeldByOther);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(first.held()) << "the refusal leaves the first holder as it was";
    }
    first.Release();
    engine::FolderLock third;
    EXPECT_EQ(third.Hold(folder), Outcome::Held);
}

TEST(FolderLockTest, AFolderThatCannotBeMadeFailsWithItsReason) {
    const testing::TempFolder root;
    const auto file = root.path() / "plain-file";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fclose(f);
    }
    engine::FolderLock lock;
    std::string error;
    EXPECT_EQ(lock.Hold(file / "kestrow", &error), Outcome::Failed);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace kestrow
