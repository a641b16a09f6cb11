// The rich text: its tag scanner, the glyphs it hides and the image slots it places over them,
// slot reuse and placement in the hierarchy, best fit, emoji, and escaped player text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text/EscapeRichText.h"
#include "engine/GameObject.h"
#include "engine/Utf16.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/ui/SpriteRig.h"
#include "tests/support/LogCapture.h"
#include "ui/RichTextTags.h"
#include "ui/UIText.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

std::vector<TSpriteTag> Tags(std::string_view text, bool emoji = false) {
    std::vector<TSpriteTag> tags;
    richtext::ExtractSpriteTags(engine::ToUtf16(text), emoji, tags);
    return tags;
}

TEST(RichTextTest, QuadTagsAreReadByTheirFirstAttribute) {
    const std::string fifty(50, 'n');
    struct Case {
        std::string text;
        int count;
        int index;
        std::string name;
        int size;
        float width;
        bool raw;
    };
    const Case cases[] = {
        {"ab<quad name=coin size=40 width=2 />", 1, 2, "coin", 40, 2.0f, false},
        {"<quad name=coin width=1.25 />", 1, 0, "coin", 0, 1.25f, false},
        {"<quad size=40 name=coin />", 0, 0, "", 0, 0, false},                // size first: not an image
        {"<quad name=" + fifty + "xyz />", 1, 0, fifty, 0, 1.0f, false},      // cut at 50 units
        {"<quad name=coin width=0 />", 1, 0, "coin", 0, 1.0f, false},         // width 0 or below: 1
        {"<quad name=coin size=-5 />", 1, 0, "coin", 0, 1.0f, false},         // no sign: no size
        {"<quad name=coin size=x width=y />", 1, 0, "coin", 0, 1.0f, false},  // no numbers
        {"<quad name=coin size=2.5 />", 1, 0, "coin", 2, 1.0f, false},        // half to even
        {"<quad _raw=https://h/p.png size=64 />", 1, 0, "https://h/p.png", 64, 1.0f, true},
        {"<quad name=coin", 0, 0, "", 0, 0, false},                  // cut off: no tag
        {"<quad name=a /><quad name=b", 1, 0, "a", 0, 1.0f, false},  // the open one ends the search
        {"<quad name=a <b>x</b> />", 1, 0, "a", 0, 1.0f, false},     // nested markup inside
        {"<quad name= />", 1, 0, "", 0, 1.0f, false},                // an empty name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto tags = Tags(c.text);
        ASSERT_EQ(static_cast<int>(tags.size()), c.count);
        if (c.count == 0) {
            continue;
        }
        EXPECT_EQ(tags[0].index, c.index);
        EXPECT_EQ(tags[0].name, c.name);
        EXPECT_EQ(tags[0].size, c.size);
        EXPECT_FLOAT_EQ(tags[0].width, c.width);
        EXPECT_EQ(tags[0].raw, c.raw);
        EXPECT_TRUE(tags[0].active);
    }
}

TEST(RichTextTest, EmojiComeFirstAndTheSecondOneIsIndexedOneUnitEarlier) {
    // "a" U+1F600 "b" U+1F680: the emoji stand at units 1 and 4.
    const auto tags = Tags(
        "a\xF0\x9F\x98\x80"
        "b\xF0\x9F\x9A\x80<quad name=coin />",
        true);
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].index, 1);
    EXPECT_EQ(tags[1].index, 3);
    EXPECT_EQ(tags[0].name, "icon_add");  // no emoji has a sprite of its own
    EXPECT_FALSE(tags[0].active);
    EXPECT_EQ(tags[2].name, "coin");
    EXPECT_EQ(tags[2].index, 6);
    EXPECT_TRUE(Tags("a\xF0\x9F\x98\x80", false).empty()) << "emoji are looked for only when enabled";
}

TEST(RichTextTest, EscapedTextYieldsNoTagAndShowsItsMarkupAsTyped) {
    const std::string name = app::EscapeRichText("<quad name=coin /><color=#ff0000>Bob</color>");
    EXPECT_TRUE(Tags(name).empty());
    EXPECT_EQ(app::EscapeRichText("a<b"), std::string("a<") + std::string(app::kRichTextBreak) + "b");
}

class RichTextPlacementTest : public ::testing::Test {
protected:
    RichTextPlacementTest() : canvas(engine::ui::Canvas::Create("Canvas")) {
        rig.WriteIndex({"g1.coin.common.64.32", "g2.gem.common.16.16"});
        rig.WriteAtlas("common", 64, 64, {"coin", "gem"});
        rig.Start();
    }
    Text& MakeText(std::string_view value, engine::ui::RectTransform* parent = nullptr) {
        auto& rect =
            engine::ui::RectTransform::Create("Label", parent != nullptr ? parent : &canvas.rectTransform());
        rect.SetSizeDelta({400, 40});
        Text& text = rect.gameObject().AddComponent<Text>();
        text.SetFontSize(20);
        text.SetRaycastTarget(false);
        text.SetText(value);
        return text;
    }
    // Two frames: the mesh is rebuilt in the canvas update, the images placed in the next late
    // update, and the atlas service answers.
    void Frame() {
        for (int i = 0; i < 2; ++i) {
            rig.harness.Step();
            rig.Frame();
        }
    }
    static int Shown(const std::vector<engine::Handle<Image>>& slots) {
        int n = 0;
        for (const auto& s : slots) {
            n += s && s->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }

    testing::SpriteRig rig;
    engine::ui::Canvas& canvas;
};

TEST_F(RichTextPlacementTest, ImagesStandOverTheHiddenReservedGlyphs) {
    // The default font advances half the size: at 20 every glyph is 10 wide.
    Text& text = MakeText("ab<quad name=coin width=2 />c<quad name=gem size=10 />");
    Frame();
    ASSERT_EQ(text.spriteTagList().size(), 2u);
    ASSERT_EQ(text.imageList().size(), 2u);
    const auto& mesh = text.canvasRenderer().mesh().vertices;
    for (const TSpriteTag& tag : text.spriteTagList()) {
        SCOPED_TRACE(tag.name);
        EXPECT_TRUE(tag.active);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(mesh[static_cast<std::size_t>(tag.index * 4 + k)].color.a, 0)
                << "the reserved glyph is invisible";
        }
    }
    EXPECT_GT(mesh[0].color.a, 0) << "ordinary glyphs stay";
    Image& coin = *text.imageList()[0].Get();
    Image& gem = *text.imageList()[1].Get();
    EXPECT_EQ(Shown(text.imageList()), 2);
    EXPECT_EQ(coin.transform().parent(), &text.transform());
    EXPECT_FALSE(coin.raycastTarget());
    // coin: 2 × 20 wide, its 64 × 32 sprite keeps its rate; gem: its own size 10, square.
    EXPECT_EQ(coin.rectTransform().sizeDelta(), Vector2(40, 20));
    EXPECT_EQ(gem.rectTransform().sizeDelta(), Vector2(10, 10));
    // The coin's glyph box is 40 wide after "ab" on a 400 × 40 rect: x -180..-140, y 20..0.
    EXPECT_EQ(coin.transform().localPosition(), Vector3(-160, 10, 0));
    EXPECT_EQ(text.spriteTagList()[0].position, coin.transform().localPosition());
    Frame();  // the new slots' adapters start and ask the atlas service
    ASSERT_TRUE(gem.sprite()) << "shown by name through the atlas service";
    EXPECT_EQ(gem.sprite()->name, "gem");
    text.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(text.color().a, 0.5f);
    EXPECT_FLOAT_EQ(gem.color().a, 0.5f) << "the images fade with their text";
}

TEST_F(RichTextPlacementTest, SlotsAreReusedAndOnlyHiddenWhenFewerAreNeeded) {
    Text& text = MakeText("<quad name=coin /><quad name=gem /><quad name=coin />");
    Frame();
    ASSERT_EQ(Shown(text.imageList()), 3);
    const GameObject* first = &text.imageList()[0]->gameObject();
    text.SetText("x<quad name=gem />");
    Frame();
    ASSERT_EQ(text.imageList().size(), 3u);
    EXPECT_EQ(&text.imageList()[0]->gameObject(), first);
    EXPECT_EQ(Shown(text.imageList()), 1);
    EXPECT_EQ(text.transform().childCount(), 3) << "none destroyed";
}

TEST_F(RichTextPlacementTest, ImagesPlacedBeforeTheTextPrecedeItAmongItsSiblings) {
    auto& row = engine::ui::RectTransform::Create("Row", &canvas.rectTransform());
    engine::ui::RectTransform::Create("Left", &row);
    Text& text = MakeText("<quad name=coin />", &row);
    text.imagePos = Text::ImagePos::Before;
    text.transform().SetLocalPosition({100, 0, 0});
    text.SetVerticesDirty();
    Frame();
    Frame();  // a second placement keeps the order
    ASSERT_EQ(text.imageList().size(), 1u);
    const engine::Transform& image = text.imageList()[0]->transform();
    EXPECT_EQ(image.parent(), &row.transform());
    EXPECT_EQ(image.GetSiblingIndex(), 1);
    EXPECT_EQ(text.transform().GetSiblingIndex(), 2);
    EXPECT_FLOAT_EQ(image.localPosition().x, text.spriteTagList()[0].position.x + 100.0f);
}

TEST_F(RichTextPlacementTest, BestFitScalesATagSizeInWholeFontSizes) {
    Text& text = MakeText("<quad name=gem size=10 />");
    text.imageBestFit = true;
    text.keepSpriteRate = false;
    text.SetVerticesDirty();
    Frame();
    // 10 ÷ 20 is 0 in whole numbers: the image has no size.
    EXPECT_EQ(text.imageList()[0]->rectTransform().sizeDelta(), Vector2(0, 0));
}

TEST_F(RichTextPlacementTest, UnderBestFitAnImageTakesTheWholeSizeInUseInCanvasUnits) {
    canvas.SetScaleFactor(1.5f);
    Text& text = MakeText("<quad name=gem />");
    text.keepSpriteRate = false;
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(2);
    text.SetResizeTextMaxSize(15);  // 22 pixels: 14.67 canvas units, used as 14
    Frame();
    ASSERT_EQ(text.cachedTextGenerator().fontSizeUsedForBestFit(), 22);
    EXPECT_EQ(text.imageList()[0]->rectTransform().sizeDelta(), Vector2(14, 14));
}

TEST_F(RichTextPlacementTest, AnEmptyTextBecomesABlankAndEmojiShowTheFallbackSprite) {
    auto& rect = engine::ui::RectTransform::Create("Label", &canvas.rectTransform());
    Text& blank = rect.gameObject().AddComponent<Text>();
    EXPECT_EQ(blank.text(), " ");
    Text& text = MakeText("");
    text.enableEmoji = true;
    text.SetText("hi\xF0\x9F\x98\x80");
    Frame();
    ASSERT_EQ(text.spriteTagList().size(), 1u);
    EXPECT_TRUE(text.spriteTagList()[0].active);
    EXPECT_EQ(Shown(text.imageList()), 1);
    EXPECT_EQ(text.imageList()[0]->rectTransform().sizeDelta().x, 20.0f);
}

TEST_F(RichTextPlacementTest, ASingleMiddleLineGetsTheHeightOfItsFontSize) {
    Text& text = MakeText("x");
    text.SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    text.InitHeight();
    EXPECT_EQ(text.rectTransform().sizeDelta(), Vector2(400, 25));
    text.SetMultiLine(true);
    text.rectTransform().SetSizeDelta({400, 40});
    text.InitHeight();
    EXPECT_EQ(text.rectTransform().sizeDelta(), Vector2(400, 40)) << "a text that wraps keeps its height";
}

TEST_F(RichTextPlacementTest, AnEscapedNameShowsItsQuadAsText) {
    testing::LogCapture log;
    Text& text = MakeText(app::EscapeRichText("<quad name=coin />"));
    Frame();
    EXPECT_TRUE(text.spriteTagList().empty());
    EXPECT_EQ(Shown(text.imageList()), 0);
    // Every unit is a visible glyph of its own: the "<" and the "quad" after it take room.
    const auto& mesh = text.canvasRenderer().mesh().vertices;
    ASSERT_EQ(mesh.size(), engine::Utf16Length(text.text()) * 4);
    EXPECT_GT(mesh[0].color.a, 0);
    EXPECT_FLOAT_EQ(text.preferredWidth(), static_cast<float>(engine::Utf16Length(text.text())) * 10.0f);
}

TEST_F(RichTextPlacementTest, RawTagsOutsideAnnouncementsShowNothingAndAreLoggedOnce) {
    testing::LogCapture log;
    Text& text = MakeText("<quad _raw=https://example.invalid/p.png size=32 />");
    Frame();
    text.SetVerticesDirty();
    Frame();
    ASSERT_EQ(text.rawImageList().size(), 1u);
    EXPECT_FALSE(text.rawImageList()[0]->gameObject().activeSelf());
    EXPECT_EQ(log.CountContaining("is not shown"), 1u);
    EXPECT_TRUE(text.rawImageList()[0]->m_imgSrc.empty()) << "nothing fetched";
}

}  // namespace
}  // namespace kestrow::ui
