#pragma once
// The announcement board (module "Announce"): one tab per announcement type, the page titles of
// the chosen type and the chosen page's text, whose links can be tapped. A link opens a module
// only when it is one of kLinkModules, and an address only when it is https on a host the URL
// policy allows; anything else is logged and ignored.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "app/ui/PrefabInstantiate.h"
#include "data/social/SocialData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ScrollRect.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "hall/social/AnnounceProxy.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/UIText.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/MenuPanel.h"

namespace kestrow::net {
class NetworkManager;
}

namespace kestrow::hall {

// The content text: "<a href=T>text</a>" is drawn as the coloured text, and a tap on it raises
// the link with target T.
class AnnounceLinkedImageText final : public engine::Cloneable<AnnounceLinkedImageText, ui::Text>,
                                      public engine::ui::IPointerClickHandler,
                                      public engine::ui::IPointerDownHandler,
                                      public engine::ui::IPointerUpHandler {
public:
    struct HrefInfo {
        std::int32_t startIndex = 0;
        std::int32_t endIndex = 0;
        std::string name;
        std::vector<engine::Rect> boxes;
    };
    using HrefClickEvent = std::function<void(const HrefInfo&)>;

    static constexpr std::string_view kHrefColor = "47fcfeff";
    // Texts longer than this are drawn as written, without links (one log line).
    static constexpr std::size_t kMaxLinkedText = 64 * 1024;
    // A target or a link text longer than these is no link.
    static constexpr std::size_t kMaxTarget = 512;
    static constexpr std::size_t kMaxLinkText = 256;

    AnnounceLinkedImageText() {}

    // The links of `text` into `links`, and the text as drawn. Vertex indices count four per
    // UTF-16 unit of the drawn text.
    static std::string ScanLinks(std::string_view text, std::vector<HrefInfo>& links);

    void SetText(std::string_view value) override;
    // The text as written (the component draws the output text).
    const std::string& authorText() const;
    const std::string& outputText() const;
    const std::vector<HrefInfo>& hrefInfos() const;
    void SetOnHrefClick(HrefClickEvent handler);
    // Raises the link of every box holding the local point, once per box.
    void ClickAt(engine::Vector2 localPoint);

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    std::string m_authorText;
    std::string m_OutputText;
    std::vector<HrefInfo> m_HrefInfos;
    HrefClickEvent m_OnHrefClick;
};

class AnnounceText final : public engine::Cloneable<AnnounceText, app::EventHandleItem> {
public:
    using LinkCallback = std::function<void(const AnnounceLinkedImageText::HrefInfo&)>;

    AnnounceText() { KESTROW_PATCHABLE_CONSTRUCTOR(AnnounceText); }

    engine::Handle<AnnounceLinkedImageText> text;

    void SetData(const data::PageData& data, LinkCallback onClickHrefInfo);
    void OnHrefClick(const AnnounceLinkedImageText::HrefInfo& link);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LinkCallback m_OnClickHrefInfo;
};

class AnnounceItem final : public engine::Cloneable<AnnounceItem, app::EventHandleItem> {
public:
    using ClickCallback = std::function<void(const data::PageData&)>;

    AnnounceItem() { KESTROW_PATCHABLE_CONSTRUCTOR(AnnounceItem); }

    engine::Handle<ui::Image> selectedImage;
    engine::Handle<ui::Image> newSign;
    engine::Handle<ui::Image> dot;
    engine::Handle<ui::Image> line;
    engine::Handle<engine::ui::Text> content;

    void SetData(const data::PageData* data, bool isSelected, ClickCallback onClickItemCbk);
    // The title in the current language, trimmed and cut to the constants-table length (twice it
    // in English), never inside a character.
    static std::string CheckTitle(const data::PageData& data);
    static std::string CutTitle(std::string_view title, std::string_view languageId, int maxDisplayNum);
    void SetColor(bool isSelected);
};

class AnnounceView final : public engine::Cloneable<AnnounceView, app::View> {
public:
    static constexpr std::array<std::string_view, 3> announceTypeKey = {"GENRAL_NOTICE", "GENERAL_ACTIVITY",
                                                                        "GENRAL_UPDATE"};
    static constexpr std::array<std::string_view, 3> announceTypeIcon = {"", "icon_activity",
                                                                         "icon_version_update"};
    // The screens a link may open.
    static constexpr std::array<std::string_view, 7> kLinkModules = {
        "Mail", "Chat", "Friends", "RankingList", "PersonalInfo", "Avatar", "Option"};

    AnnounceView() { KESTROW_PATCHABLE_CONSTRUCTOR(AnnounceView); }

    engine::Handle<app::PrefabInstantiate> menuHolder;
    engine::Handle<ui::MenuPanel> menu;
    engine::Handle<ui::ListLayoutGroup> announceTitleGroup;
    engine::Handle<AnnounceText> announceContent;
    engine::Handle<engine::GameObject> noAnnounceObj;
    engine::Handle<engine::GameObject> menuRoot;
    engine::Handle<engine::GameObject> announcesRoot;
    engine::Handle<engine::ui::ScrollRect> itemScrollRect;
    engine::Handle<engine::ui::ScrollRect> contentScrollRect;
    std::function<void()> needCloseCallback;
    std::int32_t itemIndex{0};

    AnnounceProxy* proxy() const;
    bool hasAnnounce() const;
    const data::PageData* selectedPage() const;
    // The index of an announcement type into the tables: outside 0 to 2 it is 0.
    static std::size_t TypeSlot(std::int32_t type);
    // The link's place: a listed module id, an allowed https address, or nothing.
    enum class LinkTarget { Module, Address, Refused };
    static LinkTarget Classify(std::string_view name, const net::NetworkManager* network);

    void SetIndex(std::int32_t i);
    void ResetUI();
    void SetNoAnnounce();
    void OnClickAnounceItem(const data::PageData& page);
    void OnLabelChanged(int index);
    void RefreshUI();
    void RefreshLabel();
    void RefreshAnnounceItem();
    void RefreshContent();
    void OnClickHrefInfo(const AnnounceLinkedImageText::HrefInfo& link);
    int GetCurrentPageIndex(const data::PageData& page) const;

protected:
    void Awake() override;
    void OnRefresh() override;

private:
    const AnnounceProxy::Pages* SelectedPages() const;
    int SelectedTab() const;

    // The shown page as (type, index in its type); pages are refilled in place by the proxy.
    const data::PageData* m_selectedPage{nullptr};
    int m_tab{0};
};

class AnnounceModule final : public framework::UIMediator<AnnounceView> {
public:
    static constexpr std::string_view kModuleId = "Announce";

    explicit AnnounceModule(AnnounceView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(AnnounceModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<AnnounceView>, OnInit)

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::hall
