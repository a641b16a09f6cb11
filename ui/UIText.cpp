/*
 * Draws text whose tags stand for pictures, and lays image objects over the places the tags take
 * up. A text change makes SetVerticesDirty read the tags again; OnPopulateMesh then finds each
 * tag's glyph, blanks it and stores its centre. The next LateUpdate runs PlaceImages, which
 * matches tags to reusable image slots, one list for sprites and one for pictures loaded from a
 * URL. m_spriteTagChanged links these steps: it is set once positions are known and cleared when
 * the tags are replaced or placed.
 */
#include "ui/UIText.h"

#include "framework/registry/GameFacade.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/ui/SpriteProxy.h"
#include "app/ui/UIColors.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "net/manager/NetworkManager.h"
#include "ui/visuals/EffectHelper.h"

namespace kestrow::ui {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

void Text::SetTextStyle(std::int32_t id) {
    // The id is stored first because the styling call gets only the text object and no id.
    // SetTextColor follows the same order.
    SetTextStyleId(id);
    app::LT::SetTextStyle(*this);
}

void Text::SetTextColor(std::int32_t id) {
    SetTextColorId(id);
    app::LT::SetTextColor(*this);
}

void Text::SetKey(std::string_view key, std::span<const framework::FormatArg> param) {
    SetText(app::LT::GetText(key, param));
}

void Text::SetKeyWithObject(std::string_view key, const app::LT::DataObject& obj) {
    SetText(app::LT::Get(key, {obj}));
}

void Text::SetColor(std::string_view hex) {
    SetColor(app::UIColors::FormatColor(hex));
}

void Text::SetAlpha(float alpha) {
    engine::Color c = color();
    c.a = alpha;
    SetColor(c);
    // Only sprite slots follow the text's alpha. Raw image slots are left out, as PlaceRaw uses
    // their alpha to hide a picture until it has loaded.
    for (const auto& slot : m_imageList) {
        if (Image* image = slot.Get()) {
            image->SetAlpha(alpha);
        }
    }
}

void Text::InitHeight() {
    using engine::ui::TextAnchor;
    RectTransform& rect = rectTransform();
    const TextAnchor a = alignment();
    const bool middle =
        a == TextAnchor::MiddleLeft || a == TextAnchor::MiddleCenter || a == TextAnchor::MiddleRight;
    // The height is set only for a single line, centred vertically, whose anchors do not stretch
    // it. Font size 20 then gives a height of 25.
    if (!multiLine() && rect.anchorMin().y == rect.anchorMax().y && middle) {
        rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(fontSize() + 5));
    }
}

float Text::actualFontSize() const {
    return static_cast<float>(EffectHelper::GetActualSize(*this));
}

void Text::SetVerticesDirty() {
    app::GameText::SetVerticesDirty();
    richtext::ExtractSpriteTags(text16(), enableEmoji, m_tags);
    // The new tags have no positions yet, so placement waits until the mesh has been built again.
    m_spriteTagChanged = false;
}

void Text::Awake() {
    if (text().empty()) {
        SetText(" ");
    }
    app::GameText::Awake();
    app::LT::SetTextStyle(*this);
    richtext::ExtractSpriteTags(text16(), enableEmoji, m_tags);
}

void Text::OnEnable() {
    app::GameText::OnEnable();
    // Comes after the base call, so that a registration made while enabling is taken back for text
    // that is no raycast target.
    LeaveRaycastRegistry();
    CollectSlots();
    if (autoUpdateTranslate) {
        // With autoUpdateTranslate, each enable replaces the current text with the one for
        // textKey, looked up without arguments. Text set from code does not outlast a disable and
        // enable.
        SetText(app::LT::Get(textKey(), {}));
    }
}

void Text::Start() {
    app::GameText::Start();
    CollectSlots();
}

void Text::LateUpdate() {
    app::GameText::LateUpdate();
    if (m_spriteTagChanged) {
        PlaceImages();
    }
}

void Text::LeaveRaycastRegistry() {
    if (!raycastTarget()) {
        engine::ui::GraphicRegistry::UnregisterGraphicForCanvas(canvas(), *this);
    }
}

void Text::CollectSlots() {
    // Runs on enable and again on start, but fills the list only while it is empty. Image
    // components already under the text, inactive ones included, become the first sprite slots, so
    // a template can supply them.
    if (!m_imageList.empty()) {
        return;
    }
    for (Image* image : gameObject().GetComponentsInChildren<Image>(true)) {
        m_imageList.emplace_back(image);
    }
}

void Text::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    app::GameText::OnPopulateMesh(vh);
    const int vertexCount = vh.currentVertCount();
    engine::ui::UIVertex v0;
    engine::ui::UIVertex v2;
    for (TSpriteTag& tag : m_tags) {
        // Each character takes four vertices: a tag at index 5 owns vertices 20 to 23 and needs a
        // count of at least 24.
        const int first = tag.index * 4;
        if (first + 3 >= vertexCount) {
            continue;  // no glyph (truncated): the tag keeps its state
        }
        vh.PopulateUIVertex(v0, first);
        vh.PopulateUIVertex(v2, first + 2);
        // Vertices 0 and 2 are opposite corners of the quad, so their average is its centre.
        tag.position = (v0.position + v2.position) * 0.5f;
        for (int k = 0; k < 4; ++k) {
            engine::ui::UIVertex v;
            vh.PopulateUIVertex(v, first + k);
            // Zero alpha makes the tag's own glyph invisible while its quad still holds the space
            // for the picture.
            v.color = engine::Color32(0, 0, 0, 0);
            v.uv0 = Vector2::zero();
            vh.SetUIVertex(v, first + k);
        }
        tag.active = true;
    }
    // Set even when there are no tags, so that PlaceImages hides the slots left over from an
    // earlier text. Creating and moving objects is left to LateUpdate, outside the mesh building.
    m_spriteTagChanged = true;
}

void Text::Parent(engine::Transform& slot) {
    engine::Transform& self = transform();
    if (imagePos == ImagePos::Child) {
        slot.SetParent(&self, false);
        return;
    }
    slot.SetParent(self.parent(), false);
    if (imagePos == ImagePos::Before) {
        slot.SetSiblingIndex(self.GetSiblingIndex());
        self.SetSiblingIndex(slot.GetSiblingIndex() + 1);
    } else {
        slot.SetSiblingIndex(self.GetSiblingIndex() + 1);
    }
}

Vector3 Text::SlotPosition(const TSpriteTag& tag, float height) const {
    Vector3 p = tag.position + Vector3(0.0f, height * spriteYOffset, 0.0f);
    // A slot beside the text shares the text's parent, so the text's own position has to be added;
    // a child slot has it already. A tag at (30, -10), height 20 and spriteYOffset 0.1 give (30,
    // -8), and with the text at (100, 50) a sibling slot goes to (130, 42).
    if (imagePos != ImagePos::Child) {
        p = p + transform().localPosition();
    }
    return p;
}

void Text::PlaceSprite(Image& slot, const TSpriteTag& tag) {
    Parent(slot.transform());
    const float actual = actualFontSize();
    float size = static_cast<float>(tag.size);
    if (tag.size == 0) {
        size = actual;
    } else if (imageBestFit) {
        // The division is between integers: a tag size of 50 at font size 20 counts as 2, which at
        // an actual size of 15 gives 30. A font size of zero gives 0 instead of a division by
        // zero.
        const int whole = fontSize() == 0 ? 0 : tag.size / fontSize();
        size = static_cast<float>(whole) * actual;
    }
    const float width = tag.width * size;
    float height = size;
    if (keepSpriteRate) {
        const app::SpriteProxy* sprites = framework::ContextOf(*this).get<app::SpriteProxy>();
        const auto [w, h] = sprites != nullptr ? sprites->GetSpriteSize(tag.name) : std::pair<int, int>(0, 0);
        // Takes the height from the sprite's proportions: a width of 40 for an 80 by 60 sprite
        // gives 30. A reported width of zero, or no sprite proxy, gives height 0 and avoids the
        // division.
        height = w == 0 ? 0.0f : width / static_cast<float>(w) * static_cast<float>(h);
    }
    const Vector2 shown = Vector2(width, height) * spriteSizeRate;
    auto* rect = slot.GetComponent<RectTransform>();
    rect->SetSizeDelta(shown);
    slot.gameObject().SetActive(true);
    slot.SetSprite(tag.name, false);
    slot.transform().SetLocalPosition(SlotPosition(tag, shown.y));
}

// Returns the reason a picture may not be loaded; PlaceImages takes an empty string as permission.
// Without a network manager there is no policy to ask, so the picture is refused.
std::string Text::RawRefusal(const TSpriteTag& tag) const {
    if (!allowRawImages) {
        return "raw images are taken in announcement texts only";
    }
    const net::NetworkManager* network = framework::ContextOf(*this).get<net::NetworkManager>();
    if (network == nullptr) {
        return "no URL policy";
    }
    // The strict schemes (https unless configured), as for purchase orders.
    return network->GetUrlPolicy().Check(tag.name, true);
}

void Text::PlaceRaw(RawImage& slot, const TSpriteTag& tag) {
    Parent(slot.transform());
    const float size = tag.size != 0 ? static_cast<float>(tag.size) : actualFontSize();
    auto* rect = slot.GetComponent<RectTransform>();
    rect->SetSizeDelta(Vector2(tag.width * size, size));
    slot.transform().SetLocalPosition(SlotPosition(tag, size));
    slot.gameObject().SetActive(true);
    // Placement runs after every mesh build, so a slot that already shows this address is only
    // moved and resized, not loaded again.
    if (slot.m_imgSrc == tag.name && slot.texture()) {
        return;
    }
    // Invisible until the picture is there; a picture that fails hides the slot.
    engine::Color c = slot.color();
    c.a = 0.0f;
    slot.SetColor(c);
    // Loading can end after the slot is destroyed, so the callback keeps a handle rather than a
    // reference.
    engine::Handle<RawImage> handle(&slot);
    // Set before the load starts, so that a result delivered at once still reaches it.
    slot.onTextureResult = [handle](bool loaded) {
        RawImage* image = handle.Get();
        if (image == nullptr) {
            return;
        }
        if (loaded) {
            engine::Color shown = image->color();
            shown.a = 1.0f;
            image->SetColor(shown);
        } else {
            engine::LogWarning(fmt::format("rich text: the raw image {} did not load", image->m_imgSrc));
            image->gameObject().SetActive(false);
        }
    };
    slot.SetTextureFromURL(tag.name);
}

void Text::PlaceImages() {
    const auto raws = static_cast<std::size_t>(
        std::count_if(m_tags.begin(), m_tags.end(), [](const TSpriteTag& t) { return t.raw; }));
    const std::size_t sprites = m_tags.size() - raws;
    // Slots are added as needed and never removed, so a text that changes often reuses its
    // objects. The growth also keeps the list index below in range for each tag.
    while (m_imageList.size() < sprites) {
        GameObject& go = GameObject::Create("Image");
        go.AddComponent<RectTransform>();
        auto& image = go.AddComponent<Image>();
        // Keeps the picture from catching pointer input over the text.
        image.SetRaycastTarget(false);
        Parent(go.transform());
        go.SetActive(false);
        m_imageList.emplace_back(&image);
    }
    while (m_rawImageList.size() < raws) {
        GameObject& go = GameObject::Create("RawImage");
        go.AddComponent<RectTransform>();
        auto& image = go.AddComponent<RawImage>();
        image.SetRaycastTarget(false);
        Parent(go.transform());
        go.SetActive(false);
        m_rawImageList.emplace_back(&image);
    }
    std::size_t nextSprite = 0;
    std::size_t nextRaw = 0;
    for (const TSpriteTag& tag : m_tags) {
        if (tag.raw) {
            // The index moves on even when the slot is destroyed or the tag inactive, so the n-th
            // raw tag always gets the n-th slot. Sprite tags are matched in the same way.
            RawImage* slot = m_rawImageList[nextRaw++].Get();
            if (slot == nullptr) {
                continue;
            }
            std::string refusal = tag.active ? RawRefusal(tag) : std::string();
            // Remembers the last refused name, so repeated placement of the same text does not log
            // the same warning each time.
            if (!refusal.empty() && m_lastRefused != tag.name) {
                engine::LogWarning(
                    fmt::format("rich text: the raw image {} is not shown: {}", tag.name, refusal));
                m_lastRefused = tag.name;
            }
            if (!tag.active || !refusal.empty()) {
                slot->gameObject().SetActive(false);
                continue;
            }
            PlaceRaw(*slot, tag);
        } else {
            Image* slot = m_imageList[nextSprite++].Get();
            if (slot == nullptr) {
                continue;
            }
            if (!tag.active) {
                slot->gameObject().SetActive(false);
                continue;
            }
            PlaceSprite(*slot, tag);
        }
    }
    // Hides the slots beyond the current tags: with five sprite slots and three sprite tags, the
    // last two go dark.
    for (std::size_t i = nextSprite; i < m_imageList.size(); ++i) {
        if (Image* slot = m_imageList[i].Get()) {
            slot->gameObject().SetActive(false);
        }
    }
    for (std::size_t i = nextRaw; i < m_rawImageList.size(); ++i) {
        if (RawImage* slot = m_rawImageList[i].Get()) {
            slot->gameObject().SetActive(false);
        }
    }
    m_spriteTagChanged = false;
}

// Makes the class available to templates as "RichText", with its own fields added to those of
// GameText. The strings are the names templates use, so renaming a member must leave its string as
// it is.
void RegisterRichTextTemplateType(engine::templates::TemplateTypes& types) {
    app::GameTextFields(types.Add<Text>("RichText"))
        .Field("keepSpriteRate", &Text::keepSpriteRate)
        .Field("autoUpdateTranslate", &Text::autoUpdateTranslate)
        .Field("imageBestFit", &Text::imageBestFit)
        .Field("enableEmoji", &Text::enableEmoji)
        .Field("allowRawImages", &Text::allowRawImages)
        .Field("imagePos", &Text::imagePos)
        .Field("spriteYOffset", &Text::spriteYOffset)
        .Field("spriteSizeRate", &Text::spriteSizeRate);
}

}  // namespace kestrow::ui
