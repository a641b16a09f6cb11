// The sprite index records and the atlas cost counted against the sprite budget.

#include <gtest/gtest.h>

#include <memory>

#include "app/ui/SpriteHolder.h"
#include "engine/GameObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

using engine::ui::TextureFormat;

// A record splits at its dots into identifier, sprite, atlas, width and height. Four fields are
// enough for it to be read, and the size is set only when width and height are both numbers. So
// "101.icon_gold.Common.64." is read, but its empty fifth field leaves the size unset, while
// "101.icon_gold.Common" has three fields and yields no record.
TEST(SpriteIndexRecord, UnderFourFieldsIsSkippedAndABadSizeKeepsTheMappings) {
    struct Case {
        const char* record;
        bool read;
        std::optional<std::pair<int, int>> size;
    };
    for (const Case& c : {Case{"101.icon_gold.Common.64.32", true, std::pair{64, 32}},
                          Case{"101.icon_gold.Common.wide.32", true, std::nullopt},
                          Case{"101.icon_gold.Common.64", true, std::nullopt},
                          Case{"101.icon_gold.Common.64.", true, std::nullopt},
                          Case{"101.icon_gold.Common", false, std::nullopt}, Case{"", false, std::nullopt}}) {
        const auto record = ParseSpriteIndexRecord(c.record);
        ASSERT_EQ(record.has_value(), c.read) << c.record;
        if (record) {
            EXPECT_EQ(record->identifier, "101");
            EXPECT_EQ(record->spriteName, "icon_gold");
            EXPECT_EQ(record->atlasName, "Common");
            EXPECT_EQ(record->size, c.size) << c.record;
        }
    }
}

// The side is that of the whole texture, not of the sprite's own area. Sprites given the same
// texture name stand for one atlas page.
engine::ui::SpritePtr Sprite(std::string name, std::string texture, float side, TextureFormat format) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = std::move(name);
    s->textureName = std::move(texture);
    s->textureSize = {side, side};
    s->textureFormat = format;
    return s;
}

TEST(SpriteHolder, CostCountsEachTextureOnceAndUnpackedEtc2AtFullSize) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    struct Case {
        TextureFormat format;
        bool etc2;
        std::uint32_t cost;
    };
    for (const Case& c :
         {Case{TextureFormat::ETC2_RGBA8, true, 262144}, Case{TextureFormat::ETC2_RGBA8, false, 1048576},
          Case{TextureFormat::RGBA32, true, 1048576}, Case{TextureFormat::Compressed, false, 262144}}) {
        // Each case needs a fresh holder, because the first answer is kept whatever flag the next
        // call passes. Both sprites name atlas0, so 1024 × 1024 = 1048576 is counted once, and a
        // quarter of it, 262144, where the texture counts as packed. The null entry must be
        // skipped.
        auto& holder = engine::GameObject::Create("Atlas").AddComponent<SpriteHolder>();
        holder.allSprites = {Sprite("a", "atlas0", 1024, c.format), Sprite("b", "atlas0", 1024, c.format),
                             nullptr};
        EXPECT_EQ(holder.GetTextureSize(c.etc2), c.cost);
        EXPECT_EQ(holder.GetTextureSize(!c.etc2), c.cost);  // cached
    }
    auto& empty = engine::GameObject::Create("Empty").AddComponent<SpriteHolder>();
    EXPECT_EQ(empty.GetTextureSize(true), 0u);
}

TEST(SpriteHolder, LaterDuplicateNamesWin) {
    testing::EngineHarness harness;
    auto& holder = engine::GameObject::Create("Atlas").AddComponent<SpriteHolder>();
    // Kept in a variable so that the last check can compare the pointer itself: both sprites are
    // named "a", and the name alone would not tell them apart.
    auto later = Sprite("a", "t2", 4, TextureFormat::RGBA32);
    holder.allSprites = {Sprite("a", "t1", 4, TextureFormat::RGBA32), later};
    holder.Init();
    ASSERT_EQ(holder.allSpriteDict.size(), 1u);
    EXPECT_EQ(holder.allSpriteDict["a"], later);
}

}  // namespace
}  // namespace kestrow::app
