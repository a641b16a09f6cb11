// The sprite atlas service: the index, reference counts per sprite and atlas, pending loads,
// the budget and the clean-up between hall and battle.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/ui/SpriteRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PngBytes.h"

namespace kestrow::app {
namespace {

using engine::ui::SpritePtr;

class SpriteProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.WriteIndex({"g1.icon_a.common.64.32", "g2.icon_b.common.16.16", "g3.big_a.big.8.8",
                        "g4.mid_a.mid.8.8", "g5.fx.effect.8.8", "bad", "g6.wide.common.w.8"});
        rig.WriteAtlas("common", 64, 64, {"icon_a", "icon_b", "wide"});
        rig.WriteAtlas("effect", 64, 64, {"fx"});
        rig.WriteAtlas("big", 1500, 2000, {"big_a"});  // 3,000,000 units
        rig.WriteAtlas("mid", 1000, 2000, {"mid_a"});  // 2,000,000 units
    }
    SpriteProxy& Start() { return rig.Start(); }
    // A handler that records what it was given.
    SpriteProxy::SpriteHandler Record() {
        return [this](const SpritePtr& s) {
            delivered.push_back(s ? s->name : std::string("<none>"));
            if (s) {
                seen[s->name] = s;
            }
        };
    }

    testing::SpriteRig rig;
    std::vector<std::string> delivered;
    std::map<std::string, std::weak_ptr<const engine::ui::Sprite>> seen;
    // Requesters are known by address only.
    int ownerA = 0;
    int ownerB = 0;
};

TEST_F(SpriteProxyTest, TheIndexMapsIdentifiersNamesAtlasesAndSizes) {
    SpriteProxy& sprites = Start();
    ASSERT_TRUE(sprites.IsReady());
    EXPECT_EQ(sprites.GetSpriteName("g1"), "icon_a");
    EXPECT_TRUE(sprites.HasSprite("icon_a"));
    EXPECT_EQ(sprites.GetSpriteSize("icon_a"), (std::pair<int, int>{64, 32}));
    EXPECT_EQ(sprites.GetSpriteSize("nothing"), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(sprites.GetSpriteName(""), "");
    EXPECT_EQ(sprites.GetSpriteName("g9"), "");
    // A bad size keeps the mappings made before it; a record of too few fields maps nothing.
    EXPECT_TRUE(sprites.HasSprite("wide"));
    EXPECT_EQ(sprites.GetSpriteSize("wide"), (std::pair<int, int>{0, 0}));
    EXPECT_FALSE(sprites.HasSprite("bad"));
}

TEST_F(SpriteProxyTest, AMissingOrBrokenIndexLeavesTheServiceNotReady) {
    for (const char* content :
         std::initializer_list<const char*>{"{\"template\": 1, \"root\": 7}", "not json", nullptr}) {
        SCOPED_TRACE(content != nullptr ? content : "missing");
        if (content != nullptr) {
            rig.harness.WriteContent("Atlas/SpritePath.json", content);
        } else {
            std::filesystem::remove(rig.harness.contentDir() / "Atlas" / "SpritePath.json");
        }
        testing::LogCapture log;
        SpriteProxy& sprites = Start();
        rig.Frame();
        EXPECT_FALSE(sprites.IsReady());
        EXPECT_EQ(sprites.GetSpriteName("g1"), "");
        EXPECT_EQ(log.CountContaining("sprite index"), 1u);
    }
}

TEST_F(SpriteProxyTest, RequestsWithoutOwnerOrNameDoNothingAndUnlistedNamesAnswerNothingAtOnce) {
    SpriteProxy& sprites = Start();
    sprites.GetSprite(nullptr, "icon_a", Record(), 0);
    sprites.GetSprite(&ownerA, "", Record(), 0);
    EXPECT_TRUE(delivered.empty());
    {
        testing::LogCapture log;
        sprites.GetSprite(&ownerA, "unlisted", Record(), 0);
    }
    EXPECT_EQ(delivered, (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(sprites.SpriteReferenceCount("unlisted"), -1);
    EXPECT_EQ(sprites.PendingLoadCount(), 0u);
}

TEST_F(SpriteProxyTest, AtlasCountsFollowItsSpritesAndReleasedAtlasesEnterTheRemovalListFront) {
    SpriteProxy& sprites = Start();
    sprites.AddAtlasAsync("effect");  // preloaded, unheld: at the back
    sprites.GetSprite(&ownerA, "icon_a", Record(), 0);
    EXPECT_EQ(sprites.AtlasReferenceCount("common"), 1);
    sprites.GetSprite(&ownerA, "icon_b", Record(), 0);
    EXPECT_EQ(sprites.AtlasReferenceCount("common"), 2);
    rig.Frame();
    EXPECT_EQ(delivered, (std::vector<std::string>{"icon_a", "icon_b"}));
    // Loaded now: a third requester is answered inside the call.
    sprites.GetSprite(&ownerB, "icon_a", Record(), 1);
    EXPECT_EQ(delivered.size(), 3u);
    EXPECT_EQ(sprites.AtlasReferenceCount("common"), 2);

    sprites.RemoveSprite(&ownerB, "icon_a", 1);
    sprites.RemoveSprite(&ownerA, "icon_a", 0);
    EXPECT_EQ(sprites.AtlasReferenceCount("common"), 1);
    // A surplus release of icon_a must not take icon_b's share of the atlas.
    {
        testing::LogCapture log;
        sprites.RemoveSprite(&ownerA, "icon_a", 0);
    }
    EXPECT_EQ(sprites.AtlasReferenceCount("common"), 1);
    EXPECT_EQ(sprites.RemovalList(), (std::vector<std::string>{"effect"}));
    sprites.RemoveSprite(&ownerA, "icon_b", 0);
    EXPECT_EQ(sprites.AtlasReferenceCount("common"), 0);
    EXPECT_EQ(sprites.RemovalList(), (std::vector<std::string>{"common", "effect"}));
    EXPECT_TRUE(sprites.IsAtlasLoaded("common")) << "released atlases stay until the budget needs room";

    // Taken again: out of the list.
    sprites.GetSprite(&ownerA, "icon_b", Record(), 0);
    EXPECT_EQ(sprites.RemovalList(), (std::vector<std::string>{"effect"}));
}

TEST_F(SpriteProxyTest, EachWaitingRequestIsAnsweredAndAReleaseBeforeTheLoadCancelsOne) {
    SpriteProxy& sprites = Start();
    sprites.GetSprite(&ownerA, "icon_a", Record(), 0);
    sprites.GetSprite(&ownerA, "icon_a", Record(), 0);
    sprites.GetSprite(&ownerA, "icon_b", Record(), 0);
    sprites.RemoveSprite(&ownerA, "icon_a", 0);
    EXPECT_EQ(sprites.SpriteReferenceCount("icon_a"), 1);
    rig.Frame();
    EXPECT_EQ(delivered, (std::vector<std::string>{"icon_a", "icon_b"}));
    rig.Frame();
    EXPECT_EQ(sprites.PendingLoadCount(), 0u);
    EXPECT_EQ(delivered.size(), 2u) << "a finished load answers nobody twice";

    // Released in the other order from the one it was requested in, while another atlas loads.
    sprites.GetSprite(&ownerA, "mid_a", Record(), 0);
    sprites.GetSprite(&ownerA, "big_a", Record(), 0);
    sprites.RemoveSprite(&ownerA, "big_a", 0);
    rig.Frame();
    // Loaded while nobody held it, and over budget with mid: it goes at once, mid stays.
    EXPECT_EQ(sprites.AtlasReferenceCount("big"), -1);
    EXPECT_EQ(sprites.AtlasReferenceCount("mid"), 1);
    EXPECT_EQ(sprites.currentAtlasSize(), 2000000u + 64 * 64) << "mid and common";
}

TEST_F(SpriteProxyTest, OverBudgetTheFirstReleasedAtlasGoesAndAnEmptyListRaisesTheBudget) {
    SpriteProxy& sprites = Start();
    ASSERT_EQ(sprites.atlasPoolSize(), 4194304u);
    sprites.GetSprite(&ownerA, "big_a", Record(), 0);
    sprites.GetSprite(&ownerA, "mid_a", Record(), 0);
    rig.loader->Update();  // both arrive; the service has not stepped yet
    EXPECT_EQ(sprites.currentAtlasSize(), 5000000u);
    sprites.RemoveSprite(&ownerA, "big_a", 0);
    sprites.RemoveSprite(&ownerA, "mid_a", 0);
    sprites.Update();
    EXPECT_FALSE(sprites.IsAtlasLoaded("big"));
    EXPECT_TRUE(sprites.IsAtlasLoaded("mid"));
    EXPECT_EQ(sprites.currentAtlasSize(), 2000000u);
    EXPECT_EQ(sprites.RemovalList(), (std::vector<std::string>{"mid"}));

    // Everything held and still over: the budget grows to what is loaded, until the next change.
    sprites.GetSprite(&ownerA, "mid_a", Record(), 0);
    sprites.GetSprite(&ownerA, "big_a", Record(), 0);
    rig.Frame();
    EXPECT_EQ(sprites.atlasPoolSize(), 5000000u);
    EXPECT_TRUE(sprites.IsAtlasLoaded("big"));
    sprites.OnQualityChanged(2);
    EXPECT_EQ(sprites.atlasPoolSize(), 8388608u);
}

TEST_F(SpriteProxyTest, ClearAllForgetsEveryReferenceAndKeepsCommonAndEffect) {
    SpriteProxy& sprites = Start();
    for (const char* name : {"icon_a", "fx", "mid_a"}) {
        sprites.GetSprite(&ownerA, name, Record(), 0);
    }
    rig.Frame();
    ASSERT_EQ(delivered.size(), 3u);
    sprites.ClearAll();
    EXPECT_EQ(sprites.currentAtlasSize(), 0u);
    for (const char* atlas : {"common", "effect", "mid"}) {
        EXPECT_EQ(sprites.AtlasReferenceCount(atlas), -1) << atlas;
    }
    EXPECT_EQ(sprites.SpriteReferenceCount("icon_a"), -1);
    // Nothing but the atlas holds a sprite here: a sprite still alive means its atlas is loaded.
    EXPECT_TRUE(seen["mid_a"].expired()) << "other atlases are unloaded";
    EXPECT_FALSE(seen["icon_a"].expired());
    EXPECT_FALSE(seen["fx"].expired());
    // A late release from a screen being torn down touches nothing.
    sprites.RemoveSprite(&ownerA, "icon_a", 0);
    EXPECT_TRUE(sprites.RemovalList().empty());
}

TEST_F(SpriteProxyTest, ABrokenAtlasAnswersItsWaitersWithNothingAndCountsNoSize) {
    rig.harness.WriteContent("Atlas/mid.json",
                             R"({"texture": "mid", "width": 0, "height": 8, "format": "RGBA32",
                                                   "sprites": []})");
    SpriteProxy& sprites = Start();
    sprites.GetSprite(&ownerA, "mid_a", Record(), 0);
    {
        testing::LogCapture log;
        rig.Frame();
    }
    EXPECT_EQ(delivered, (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(sprites.currentAtlasSize(), 0u);
    EXPECT_FALSE(sprites.IsAtlasLoaded("mid"));
    EXPECT_EQ(sprites.PendingLoadCount(), 0u);
}

// The atlas's picture beside its record is decoded onto the delivered sprites; a missing, broken
// or wrongly sized one is one log line and the sprite still arrives, without pixels.
TEST_F(SpriteProxyTest, AnAtlasPictureRidesOnItsSpritesAndABadOneIsLoggedOnce) {
    struct Case {
        const char* what;
        std::optional<std::string> picture;
        bool hasPixels;
    };
    const Case cases[] = {
        {"good", testing::PngBytes(64, 64, 200, 10, 10), true},
        {"missing", std::nullopt, false},
        {"broken", std::string("\x89PNG\r\n\x1a\nnot really"), false},
        {"wrong size", testing::PngBytes(32, 64, 200, 10, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = rig.harness.contentDir() / "Atlas" / "Textures" / "common.png";
        std::filesystem::remove(file);
        if (c.picture) {
            rig.harness.WriteContent("Atlas/Textures/common.png", *c.picture);
        }
        delivered.clear();
        SpriteProxy& sprites = Start();
        testing::LogCapture log;
        sprites.GetSprite(&ownerA, "icon_a", Record(), 0);
        rig.Frame();
        ASSERT_EQ(delivered, (std::vector<std::string>{"icon_a"}));
        const SpritePtr sprite = seen["icon_a"].lock();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->texture != nullptr, c.hasPixels);
        if (c.hasPixels) {
            ASSERT_TRUE(sprite->texture->pixels);
            EXPECT_EQ(sprite->texture->pixels->width(), 64);
            EXPECT_EQ(sprite->texture->pixels->pixels()[0], 200);
        }
        EXPECT_EQ(log.CountContaining("atlas common"), c.hasPixels ? 0u : 1u);
        sprites.RemoveSprite(&ownerA, "icon_a", 0);
    }
}

}  // namespace
}  // namespace kestrow::app
