#pragma once
// The game's rich text: the game text (style, colour and key ids) plus inline images. Each
// "<quad name=… />" tag of the text (see RichTextTags.h) shows a sprite over the glyph the text
// model reserves for it, each emoji (with enableEmoji) a sprite of its own, and a "<quad _raw=… />"
// tag a picture from a web address, but only in an announcement text (allowRawImages) whose
// address passes the network's URL policy with the strict schemes (https unless configured); any
// other raw tag shows nothing and is logged once. Player and server text reaches a rich text only
// through app::EscapeRichText.
//
// Text change -> tags found (vertices dirty) -> mesh rebuilt (glyph positions known, reserved
// glyphs made invisible) -> late update (image slots placed). Slots are children or siblings of
// the text (imagePos), made when a text needs more than ever before and otherwise reused, only
// disabled when fewer are needed.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/text/GameText.h"
#include "app/text/LT.h"
#include "engine/Handle.h"
#include "framework/text/Format.h"
#include "ui/RichTextTags.h"
#include "ui/UIImage.h"

namespace kestrow::ui {

class Text : public engine::Cloneable<Text, app::GameText> {
public:
    enum class ImagePos : std::int32_t { Child = 0, Before = 1, After = 2 };
    static constexpr int MAX_NAME_LENGTH = richtext::kMaxNameLength;

    Text() = default;

    // Writing a style or colour id applies it through the language service.
    void SetTextStyle(std::int32_t id);
    void SetTextColor(std::int32_t id);

    void SetKey(std::string_view key, std::span<const framework::FormatArg> param = {});
    void SetKey(std::string_view key, std::initializer_list<framework::FormatArg> param) {
        SetKey(key, std::span<const framework::FormatArg>(param.begin(), param.size()));
    }
    // The key read as a template against one data object.
    void SetKeyWithObject(std::string_view key, const app::LT::DataObject& obj);
    using engine::ui::Graphic::SetColor;
    void SetColor(std::string_view hex);
    // The text's alpha and every sprite slot's; raw slots keep theirs.
    void SetAlpha(float alpha);
    // A single-line text with coinciding vertical anchors and a middle alignment gets the height
    // font size + 5.
    void InitHeight();

    const std::vector<TSpriteTag>& spriteTagList() const { return m_tags; }
    bool spriteTagChanged() const { return m_spriteTagChanged; }
    const std::vector<engine::Handle<Image>>& imageList() const { return m_imageList; }
    const std::vector<engine::Handle<RawImage>>& rawImageList() const { return m_rawImageList; }
    // The font size inline images take by default: the font size, or under best fit the size in
    // use in canvas units, truncated.
    float actualFontSize() const;

    void SetVerticesDirty() override;

    bool keepSpriteRate = true;
    bool autoUpdateTranslate = false;
    bool imageBestFit = false;
    bool enableEmoji = false;
    // Only announcement texts take raw images at all.
    bool allowRawImages = false;
    ImagePos imagePos = ImagePos::Child;
    float spriteYOffset = 0.0f;
    float spriteSizeRate = 1.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    void LeaveRaycastRegistry();
    void CollectSlots();
    void PlaceImages();
    void Parent(engine::Transform& slot);
    void PlaceSprite(Image& slot, const TSpriteTag& tag);
    void PlaceRaw(RawImage& slot, const TSpriteTag& tag);
    engine::Vector3 SlotPosition(const TSpriteTag& tag, float height) const;
    // The refusal, or empty when the raw tag may be fetched.
    std::string RawRefusal(const TSpriteTag& tag) const;

    std::vector<TSpriteTag> m_tags;
    std::vector<engine::Handle<Image>> m_imageList;
    std::vector<engine::Handle<RawImage>> m_rawImageList;
    std::string m_lastRefused;
    bool m_spriteTagChanged{false};
};

// Registers the rich text for templates ("RichText": the game text's fields and its own).
void RegisterRichTextTemplateType(engine::templates::TemplateTypes& types);

}  // namespace kestrow::ui
