// The announcements: the image-tag rewrite, the pages per type and their badges, the read ids
// kept on the device (pruned to what is still announced), and a damaged read-id file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Common.pb.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall::testing {
namespace {

using message::Const;

// One page per pair, in the order given, and a type may come more than once. Title and content are
// made from the id, so page 5 is "T5" with "C5".
message::AnnouncementReply Announcements(
    std::initializer_list<std::pair<Const::AnnouncementType, int>> pages) {
    message::AnnouncementReply reply;
    for (const auto& [type, id] : pages) {
        auto* page = reply.add_announcements();
        page->set_type(type);
        page->set_id(id);
        page->set_title("T" + std::to_string(id));
        page->set_content("C" + std::to_string(id));
    }
    return reply;
}

class AnnounceProxyTest : public ::testing::Test, protected SocialRig {
protected:
    // The step comes after the send because callers check the proxy as soon as this returns.
    void Receive(const message::AnnouncementReply& reply) {
        Connection(net::EConnection::HTTP).Send(ids::AnnouncementReply, 0, reply);
        Step(0.1);
    }
    std::filesystem::path ReadIdFile() const { return folder.path() / "LocalData" / "Announce"; }
    // A missing file reads as an empty string, since an unopened stream is at its end at once.
    std::string Stored() const {
        std::ifstream in(ReadIdFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The counts reported for one type's badge, oldest first, so the last element is its current
    // value.
    std::vector<int> TypeDots(int type) const {
        return DotsOf(Reddot::Get("Announce", std::int64_t{type}, 0).module);
    }
    std::vector<int> MenuDots() const { return DotsOf(Reddot::Get("Menu", "Announce", 0).module); }
};

TEST_F(AnnounceProxyTest, ImageTagsBecomeQuadTagsWithTheRatioAsWidth) {
    struct Case {
        const char* text;
        const char* rewritten;
    };
    // The height becomes the size, and the width becomes width divided by height: 300 / 150 gives
    // 2, and 16 / 9 is printed as 1.777778. A height of 0 leaves the width undivided (64), and
    // values that are no numbers count as 0. The last three texts differ from the exact form by
    // the missing slash, the attribute order and a line break.
    const Case cases[] = {
        {"<img src=a.png width=300 height=150 />", "<quad _raw=a.png size=150 width=2 />"},
        {"<img src=b.png width=64 height=0 />", "<quad _raw=b.png size=0 width=64 />"},
        {"<img src=c.png width=16 height=9 />", "<quad _raw=c.png size=9 width=1.777778 />"},
        {"<img src=d.png width=big height=x />", "<quad _raw=d.png size=0 width=0 />"},
        // Used twice: one entry, both replaced; a tag not written exactly so stays.
        {"x<img src=a width=2 height=1 />y<img src=a width=2 height=1 />",
         "x<quad _raw=a size=1 width=2 />y<quad _raw=a size=1 width=2 />"},
        {"<img src=a.png width=1 height=1>", "<img src=a.png width=1 height=1>"},
        {"<img width=1 src=a.png height=1 />", "<img width=1 src=a.png height=1 />"},
        {"<img src=a.png\nwidth=1 height=1 />", "<img src=a.png\nwidth=1 height=1 />"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Announce().ParseImage(c.text), c.rewritten) << c.text;
    }
}

TEST_F(AnnounceProxyTest, TypesKeepTheirArrivalOrderForBadgesAndAreSortedAfter) {
    // Type 2 arrives on both sides of type 1, so its two pages have to be gathered under one
    // entry.
    Receive(Announcements({{Const::UPDATE, 5}, {Const::ACTIVITY, 6}, {Const::UPDATE, 7}}));
    // Badges in arrival order: type 2 first.
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[0].module, Reddot::Get("Announce", std::int64_t{2}, 0).module);
    EXPECT_EQ(dots[0].count, 2);
    EXPECT_EQ(dots[2].module, Reddot::Get("Announce", std::int64_t{1}, 0).module);
    // Each type's badge is followed by the menu's, which shows 3 both times: the total over all
    // types is already known when the first type reports.
    EXPECT_EQ(MenuDots(), (std::vector<int>{3, 3}));
    ASSERT_EQ(Announce().announceList().size(), 2u);
    EXPECT_EQ(Announce().announceList()[0].first, 1);
    EXPECT_EQ(Announce().announceList()[1].first, 2);
    EXPECT_EQ(Announce().FindAnnounceIndex(3), -1);

    Announce().SetRead(2, 7);
    Announce().SetRead(2, 7);  // already read: nothing, not even a badge
    Announce().SetRead(1, 7);  // no page 7 of type 1
    // One page read takes the type from 2 to 1. A third entry here would mean that one of the two
    // ignored calls had reported again.
    EXPECT_EQ(TypeDots(2), (std::vector<int>{2, 1}));
    EXPECT_EQ(MenuDots().back(), 2);
    EXPECT_EQ(Announce().readIds().ids, (std::set<std::int32_t>{7}));
}

TEST_F(AnnounceProxyTest, ReadIdsSurviveALoginAndWithdrawnOnesArePruned) {
    Receive(Announcements({{Const::ACTIVITY, 1}, {Const::ACTIVITY, 2}}));
    Announce().SetRead(1, 1);
    Announce().SetRead(1, 2);

    RegisterSocial();  // the next login: a fresh proxy reads the file
    EXPECT_EQ(Announce().readIds().ids, (std::set<std::int32_t>{1, 2}));
    // Page 1 is no longer announced, so its id leaves the set, while page 2 arrives already marked
    // as read.
    Receive(Announcements({{Const::ACTIVITY, 2}}));
    EXPECT_TRUE(Announce().GetAnnounce(1)->front().read);
    EXPECT_EQ(Announce().readIds().ids, (std::set<std::int32_t>{2}));

    // Withdrawn, then announced again: unread.
    Receive(Announcements({}));
    EXPECT_TRUE(Announce().announceList().empty());
    Receive(Announcements({{Const::ACTIVITY, 2}}));
    EXPECT_FALSE(Announce().GetAnnounce(1)->front().read);
}

TEST_F(AnnounceProxyTest, AnUnreadableReadIdFileReadsAsEmptyAndIsRewritten) {
    // Three kinds of damage: text that is no JSON, ids of the wrong type, and an array where an
    // object is expected.
    for (const char* damaged : {"{not json", R"({"ids": "nope"})", R"([1, 2])"}) {
        std::filesystem::create_directories(ReadIdFile().parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the new proxy reads it.
        std::ofstream(ReadIdFile()) << damaged;
        RegisterSocial();
        EXPECT_TRUE(Announce().readIds().ids.empty()) << damaged;
        // Checks the file itself, since an empty set in memory would look the same if the damaged
        // text were still there.
        const auto parsed = AnnounceProxy::ReadAnnounceIDs::ParseFile(Stored());
        ASSERT_TRUE(parsed.has_value()) << damaged << " was not rewritten: " << Stored();
        EXPECT_TRUE(parsed->ids.empty());
    }
    // Entries that are no 32-bit id are skipped, the others kept.
    bool bad = false;
    // 4294967296 is 2 to the power of 32 and does not fit, while -1 does. The result still has a
    // value, and only the flag tells that entries were dropped.
    const auto mixed =
        AnnounceProxy::ReadAnnounceIDs::ParseFile(R"({"ids": [3, "x", 4294967296, -1]})", &bad);
    ASSERT_TRUE(mixed.has_value());
    EXPECT_EQ(mixed->ids, (std::set<std::int32_t>{-1, 3}));
    EXPECT_TRUE(bad);
}

}  // namespace
}  // namespace kestrow::hall::testing
