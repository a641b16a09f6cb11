/*
 * Shows announcement pages on a tabbed board and makes the links in their text clickable. Link
 * markup is scanned into coloured text plus vertex ranges, the mesh build turns those ranges into
 * boxes, and a click inside a box travels through AnnounceText to the view, which classifies the
 * target before it opens a screen or an address. The view's state is a tab and an item index, from
 * which RefreshUI derives the selected page anew. Pages are held by pointer into the proxy's list
 * and told apart by address, so they must stay in place while the board shows them.
 */
#include "hall/social/AnnounceModule.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/text/Localization.h"
#include "app/ui/PrefabInstantiate.h"
#include "app/ui/UIColors.h"
#include "config/constants/CommonConfig.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Utf16.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Trim.h"
#include "framework/text/Utf8.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::hall {
namespace {

// White space as the C locale has it, or the '>' that ends a link's target.
bool EndsTarget(char c) {
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return. Bytes of multi-byte UTF-8 characters fall outside it whether char is signed or not,
    // so they may be part of a target.
    return c == '>' || c == ' ' || (c >= '\t' && c <= '\r');
}

// Offsets are in bytes: start is the '<' of the opening tag, end is one past "</a>". The two views
// point into the scanned text and are valid only as long as it is.
struct FoundLink {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string_view target;
    std::string_view label;
};

// The first "<a href=T>label</a>" at or after `from`: T of 1 to kMaxTarget bytes, none of them
// white space or '>'; the label, line breaks allowed, up to the first "</a>" within kMaxLinkText
// bytes. A scan, not a pattern: a bounded repetition in a regular expression keeps a copy of its
// state per count, a fifth of a megabyte for these bounds.
std::optional<FoundLink> FindLink(std::string_view text, std::size_t from) {
    constexpr std::string_view kOpen = "<a href=";
    constexpr std::string_view kClose = "</a>";
    // After a rejected opening the search resumes one byte further, so a broken tag cannot hide a
    // good one. In "<a href=<a href=x>y</a>" the opening at 0 fails at the space in its target,
    // and the one at 8 is found with target x and label y.
    for (std::size_t at = text.find(kOpen, from); at != std::string_view::npos;
         at = text.find(kOpen, at + 1)) {
        const std::size_t targetStart = at + kOpen.size();
        std::size_t targetEnd = targetStart;
        // Runs up to one byte past kMaxTarget, so that a target of exactly the maximum can be told
        // from one that is too long.
        while (targetEnd < text.size() && targetEnd - targetStart <= AnnounceLinkedImageText::kMaxTarget &&
               !EndsTarget(text[targetEnd])) {
            ++targetEnd;
        }
        const std::size_t length = targetEnd - targetStart;
        // The end-of-text test has to come before text[targetEnd] is read, because the loop may
        // have stopped at the end of the text.
        if (length == 0 || length > AnnounceLinkedImageText::kMaxTarget || targetEnd == text.size() ||
            text[targetEnd] != '>') {
            continue;
        }
        const std::size_t labelStart = targetEnd + 1;
        // The window leaves room for the closing tag, so a label of exactly kMaxLinkText bytes
        // still matches. It also bounds the work spent on an opening that is never closed.
        const std::size_t close =
            text.substr(labelStart, AnnounceLinkedImageText::kMaxLinkText + kClose.size()).find(kClose);
        if (close == std::string_view::npos) {
            continue;
        }
        // For "<a href=x>y</a>" the label starts at 10 and close is 1, so end is 10 + 1 + 4 = 15,
        // the length of the whole link.
        return FoundLink{at, labelStart + close + kClose.size(), text.substr(targetStart, length),
                         text.substr(labelStart, close)};
    }
    return std::nullopt;
}

// A handle that yields no object is skipped, so the board works with parts left unwired.
void AnnounceShow(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

template <class T>
void AnnounceShowComponent(const engine::Handle<T>& component, bool active) {
    if (T* shown = component.Get()) {
        shown->gameObject().SetActive(active);
    }
}

}  // namespace

// --- linked text ---

std::string AnnounceLinkedImageText::ScanLinks(std::string_view text, std::vector<HrefInfo>& links) {
    // Cleared before the size test, so that a text too long to scan does not keep the links of the
    // one before it.
    links.clear();
    if (text.size() > kMaxLinkedText) {
        engine::LogWarning(fmt::format("Announce: a text of {} bytes is drawn without links", text.size()));
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t units = 0;  // UTF-16 units of `out`
    // Every piece goes through here so that units stays in step with out; a direct append to out
    // would shift the vertex ranges of all later links.
    const auto append = [&out, &units](std::string_view piece) {
        out.append(piece);
        units += engine::Utf16Length(piece);
    };
    const std::string colorOpen = fmt::format("<color=#{}>", kHrefColor);
    std::size_t start = 0;
    for (auto link = FindLink(text, 0); link; link = FindLink(text, link->end)) {
        append(text.substr(start, link->start - start));
        append(colorOpen);
        HrefInfo info;
        // Four vertices are counted per UTF-16 unit, tags included, so this must come after the
        // colour tag is appended and before the label is. With 10 units in front and a label of 3,
        // startIndex is 40 and endIndex is 13 * 4 - 1 = 51, the label's last vertex.
        info.startIndex = static_cast<std::int32_t>(units * 4);
        info.endIndex = static_cast<std::int32_t>((units + engine::Utf16Length(link->label)) * 4) - 1;
        info.name = std::string(link->target);
        links.push_back(std::move(info));
        append(link->label);
        append("</color>");
        start = link->end;
    }
    // The text after the last link, or the whole text when no link was found, as start is then
    // still 0.
    append(text.substr(start));
    return out;
}

void AnnounceLinkedImageText::SetText(std::string_view value) {
    m_authorText = std::string(value);
    // Output text and links are replaced together. The new links have no boxes until the next
    // OnPopulateMesh, so ClickAt cannot hit them before then.
    m_OutputText = ScanLinks(m_authorText, m_HrefInfos);
    ui::Text::SetText(m_OutputText);
}

const std::string& AnnounceLinkedImageText::authorText() const {
    return m_authorText;
}

const std::string& AnnounceLinkedImageText::outputText() const {
    return m_OutputText;
}

const std::vector<AnnounceLinkedImageText::HrefInfo>& AnnounceLinkedImageText::hrefInfos() const {
    return m_HrefInfos;
}

void AnnounceLinkedImageText::SetOnHrefClick(HrefClickEvent handler) {
    m_OnHrefClick = std::move(handler);
}

void AnnounceLinkedImageText::Awake() {
    ui::Text::Awake();
    // The text has to take raycasts itself, because link clicks arrive through its own
    // OnPointerClick.
    SetRaycastTarget(true);
}

void AnnounceLinkedImageText::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    // The base class fills the mesh first; the link boxes are measured from the vertices it has
    // put there.
    ui::Text::OnPopulateMesh(vh);
    const int count = vh.currentVertCount();
    engine::ui::UIVertex vertex;
    for (HrefInfo& info : m_HrefInfos) {
        info.boxes.clear();
        // A link that begins beyond the generated vertices gets no box and so cannot be clicked.
        if (info.startIndex >= count) {
            continue;
        }
        // The box starts from the link's first vertex; starting from zero would stretch it to the
        // origin.
        vh.PopulateUIVertex(vertex, info.startIndex);
        engine::Vector2 lo(vertex.position.x, vertex.position.y);
        engine::Vector2 hi = lo;
        // Stops short of endIndex itself: for 40 and 51 it reads vertices 40 to 50. The other
        // three corners of an upright glyph quad already span its box. The test against count
        // covers a mesh that ends within the link.
        for (int i = info.startIndex; i < info.endIndex && i < count; ++i) {
            vh.PopulateUIVertex(vertex, i);
            const engine::Vector2 p(vertex.position.x, vertex.position.y);
            if (p.x < lo.x) {
                // Left of the box: the link went on on a new line.
                info.boxes.push_back(engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y));
                lo = hi = p;
                continue;
            }
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        // Closes the box still open after the loop, which for a link on one line is its only one.
        info.boxes.push_back(engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y));
    }
}

// localPoint must be in the text's local space, the one the boxes were measured in; OnPointerClick
// converts the screen position for this.
void AnnounceLinkedImageText::ClickAt(engine::Vector2 localPoint) {
    for (const HrefInfo& info : m_HrefInfos) {
        for (const engine::Rect& box : info.boxes) {
            // Edges count as inside: a one-line box of glyph corners has its edges on the glyphs.
            if (localPoint.x >= box.xMin() && localPoint.x <= box.xMax() && localPoint.y >= box.yMin() &&
                localPoint.y <= box.yMax() && m_OnHrefClick) {
                m_OnHrefClick(info);
            }
        }
    }
}

void AnnounceLinkedImageText::OnPointerClick(engine::ui::PointerEventData& eventData) {
    const auto* rect = GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    if (const auto local = engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *rect, eventData.position, nullptr)) {
        ClickAt(*local);
    }
}

void AnnounceLinkedImageText::OnPointerDown(engine::ui::PointerEventData& eventData) {}

void AnnounceLinkedImageText::OnPointerUp(engine::ui::PointerEventData& eventData) {}

// --- content ---

void AnnounceText::SetData(const data::PageData& data, LinkCallback onClickHrefInfo) {
    KESTROW_PATCHABLE(AnnounceText, SetData, data, onClickHrefInfo);
    m_OnClickHrefInfo = std::move(onClickHrefInfo);
    if (AnnounceLinkedImageText* shown = text.Get()) {
        // Set ahead of SetText so that the flag already holds when the new content arrives.
        shown->allowRawImages = true;
        shown->SetText(data.content.ToString(app::Localization::GetLanguageID()));
    }
}

void AnnounceText::OnHrefClick(const AnnounceLinkedImageText::HrefInfo& link) {
    KESTROW_PATCHABLE(AnnounceText, OnHrefClick, link);
    if (m_OnClickHrefInfo) {
        m_OnClickHrefInfo(link);
    }
}

void AnnounceText::OnEnable() {
    EventHandleItem::OnEnable();
    if (AnnounceLinkedImageText* shown = text.Get()) {
        // The handler captures this without owning it. OnDisable takes it off again, so the text
        // widget does not call into a disabled item.
        shown->SetOnHrefClick([this](const AnnounceLinkedImageText::HrefInfo& link) { OnHrefClick(link); });
    }
}

void AnnounceText::OnDisable() {
    if (AnnounceLinkedImageText* shown = text.Get()) {
        shown->SetOnHrefClick(nullptr);
    }
}

// --- title row ---

std::string AnnounceItem::CutTitle(std::string_view title, std::string_view languageId, int maxDisplayNum) {
    KESTROW_PATCHABLE_STATIC(AnnounceItem, CutTitle, title, languageId, maxDisplayNum);
    const std::string_view trimmed = framework::TrimWhiteSpace(title);
    // English gets twice the units of other languages: a maxDisplayNum of 10 allows 20 units for
    // EN and 10 otherwise. A negative setting counts as 0 and gives an empty title. The title is
    // trimmed first, so outer spaces do not use up the limit, and nothing is added to mark a cut.
    const std::size_t limit =
        static_cast<std::size_t>(std::max(0, maxDisplayNum)) * (languageId == "EN" ? 2 : 1);
    if (engine::Utf16Length(trimmed) <= limit) {
        return std::string(trimmed);
    }
    return std::string(engine::Utf16Prefix(trimmed, limit));
}

std::string AnnounceItem::CheckTitle(const data::PageData& data) {
    KESTROW_PATCHABLE_STATIC(AnnounceItem, CheckTitle, data);
    // Read once, so that the title's text and its length limit follow the same language.
    const std::string language = app::Localization::GetLanguageID();
    return CutTitle(data.title.ToString(language), language,
                    config::CommonConfig::announceTitleMaxDisplayNum());
}

void AnnounceItem::SetData(const data::PageData* data, bool isSelected, ClickCallback onClickItemCbk) {
    KESTROW_PATCHABLE(AnnounceItem, SetData, data, isSelected, onClickItemCbk);
    if (data == nullptr) {
        engine::ui::SetText(content, "");
        return;
    }
    const data::PageData* page = data;
    // The click holds the page by pointer, not by copy, because the view finds a page by its
    // address. The page has to outlive the row's use of this callback.
    onClick = framework::Callback<>([page, callback = std::move(onClickItemCbk)] {
        if (callback) {
            callback(*page);
        }
    });
    AnnounceShowComponent(newSign, !data->read);
    // Cut first, then escaped: the limit then counts the title's own characters, and the cut
    // cannot fall inside an escape.
    engine::ui::SetText(content, app::EscapeRichText(CheckTitle(*data)));
    SetColor(isSelected);
}

void AnnounceItem::SetColor(bool isSelected) {
    KESTROW_PATCHABLE(AnnounceItem, SetColor, isSelected);
    AnnounceShowComponent(selectedImage, isSelected);
    const engine::Color color = app::UIColors::FormatColor(isSelected ? "14cefc" : "8c959d");
    for (const auto* image : {&dot, &line}) {
        if (ui::Image* shown = image->Get()) {
            shown->SetColor(color);
        }
    }
}

// --- board ---

AnnounceProxy* AnnounceView::proxy() const {
    KESTROW_PATCHABLE(AnnounceView, proxy);
    return context().proxy<AnnounceProxy>();
}

// True as soon as the list has one group, even a group without pages, which is why ResetUI tests
// the first group separately. A true result also means that proxy() is not null, and callers rely
// on that.
bool AnnounceView::hasAnnounce() const {
    KESTROW_PATCHABLE(AnnounceView, hasAnnounce);
    const AnnounceProxy* announces = proxy();
    return announces != nullptr && !announces->announceList().empty();
}

const data::PageData* AnnounceView::selectedPage() const {
    KESTROW_PATCHABLE(AnnounceView, selectedPage);
    return m_selectedPage;
}

// Maps a type to an index valid for announceTypeKey. A negative type or one past the end falls
// back to slot 0, so a type unknown here still gets a title and an icon.
std::size_t AnnounceView::TypeSlot(std::int32_t type) {
    KESTROW_PATCHABLE_STATIC(AnnounceView, TypeSlot, type);
    return type >= 0 && type < static_cast<std::int32_t>(announceTypeKey.size())
               ? static_cast<std::size_t>(type)
               : 0;
}

AnnounceView::LinkTarget AnnounceView::Classify(std::string_view name, const net::NetworkManager* network) {
    KESTROW_PATCHABLE_STATIC(AnnounceView, Classify, name, network);
    // Screen names are matched whole and before addresses, so a listed name never reaches the URL
    // policy.
    if (std::find(kLinkModules.begin(), kLinkModules.end(), name) != kLinkModules.end()) {
        return LinkTarget::Module;
    }
    // The strict schemes (https unless configured) on the allowed hosts.
    if (network != nullptr && network->GetUrlPolicy().Check(name, true).empty()) {
        return LinkTarget::Address;
    }
    return LinkTarget::Refused;
}

void AnnounceView::Awake() {
    app::View::Awake();
    // A menu wired directly takes precedence; the holder's prefab is used only when there is none.
    if (!menu.Get()) {
        if (app::PrefabInstantiate* holder = menuHolder.Get()) {
            if (ui::MenuPanel* made = holder->GetIns<ui::MenuPanel>()) {
                menu = made;
            }
        }
    }
    if (ui::MenuPanel* tabs = menu.Get()) {
        tabs->SetOnSelect([this](int index) { OnLabelChanged(index); });
    }
}

const AnnounceProxy::Pages* AnnounceView::SelectedPages() const {
    const AnnounceProxy* announces = proxy();
    if (announces == nullptr) {
        return nullptr;
    }
    const auto& list = announces->announceList();
    // The list may have become shorter since the tab was chosen, so the index is tested at each
    // use. The pointer returned refers into the proxy's list and is not meant to be kept.
    if (m_tab < 0 || m_tab >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(m_tab)].second;
}

int AnnounceView::SelectedTab() const {
    return m_tab;
}

void AnnounceView::SetIndex(std::int32_t i) {
    KESTROW_PATCHABLE(AnnounceView, SetIndex, i);
    itemIndex = i;
    ResetUI();
}

void AnnounceView::ResetUI() {
    KESTROW_PATCHABLE(AnnounceView, ResetUI);
    // Must be set before OnClickAnounceItem runs below: GetCurrentPageIndex searches the pages of
    // m_tab, and the first page of tab 0 would not be found under another tab.
    m_tab = 0;
    if (ui::MenuPanel* tabs = menu.Get()) {
        tabs->Select(0);
    }
    SetNoAnnounce();
    if (!hasAnnounce()) {
        m_selectedPage = nullptr;
        return;
    }
    const auto& first = proxy()->announceList().front().second;
    if (first.empty()) {
        m_selectedPage = nullptr;
        return;
    }
    OnClickAnounceItem(first.front());
    RefreshLabel();
    RefreshAnnounceItem();
    RefreshContent();
}

// Both sides follow from the one flag, so either the board's parts or the empty notice is switched
// on, not both.
void AnnounceView::SetNoAnnounce() {
    KESTROW_PATCHABLE(AnnounceView, SetNoAnnounce);
    const bool any = hasAnnounce();
    AnnounceShowComponent(announceContent, any);
    AnnounceShow(menuRoot, any);
    AnnounceShow(announcesRoot, any);
    AnnounceShow(noAnnounceObj, !any);
}

int AnnounceView::GetCurrentPageIndex(const data::PageData& page) const {
    KESTROW_PATCHABLE(AnnounceView, GetCurrentPageIndex, page);
    const AnnounceProxy::Pages* pages = SelectedPages();
    if (pages == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < pages->size(); ++i) {
        // Compares addresses, not ids: a copy of a page gives -1, so callers must pass the object
        // from the proxy's list.
        if (&(*pages)[i] == &page) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AnnounceView::OnClickAnounceItem(const data::PageData& page) {
    KESTROW_PATCHABLE(AnnounceView, OnClickAnounceItem, page);
    m_selectedPage = &page;
    itemIndex = GetCurrentPageIndex(page);
    // A page outside the current tab clears the selection and returns before anything is marked as
    // read or redrawn.
    if (itemIndex == -1) {
        m_selectedPage = nullptr;
        return;
    }
    if (!page.read) {
        // The proxy refills in place; the page object stays.
        proxy()->SetRead(page.type, page.id);
    }
    // Runs after SetRead so that the redrawn title rows pick up the changed read state.
    RefreshUI();
}

void AnnounceView::OnLabelChanged(int index) {
    KESTROW_PATCHABLE(AnnounceView, OnLabelChanged, index);
    itemIndex = 0;
    // Both scroll areas go back to their start, so the new tab does not open at the previous tab's
    // scroll position.
    for (const auto* scroll : {&itemScrollRect, &contentScrollRect}) {
        if (engine::ui::ScrollRect* shown = scroll->Get()) {
            shown->SetVerticalNormalizedPosition(1.0f);
        }
    }
    // SelectedPages looks up m_tab, so it has to change before the new tab's first page is taken.
    m_tab = index;
    if (ui::MenuPanel* tabs = menu.Get()) {
        tabs->Select(index);
    }
    if (hasAnnounce()) {
        const AnnounceProxy::Pages* pages = SelectedPages();
        m_selectedPage = pages != nullptr && !pages->empty() ? &pages->front() : nullptr;
        RefreshUI();
    }
}

void AnnounceView::OnRefresh() {
    RefreshUI();
}

void AnnounceView::RefreshUI() {
    KESTROW_PATCHABLE(AnnounceView, RefreshUI);
    if (ui::MenuPanel* tabs = menu.Get()) {
        tabs->Select(m_tab);
    }
    SetNoAnnounce();
    if (!hasAnnounce()) {
        m_selectedPage = nullptr;
        return;
    }
    const AnnounceProxy::Pages* pages = SelectedPages();
    // The pointer is derived afresh from tab and index, since the list may have changed since the
    // last refresh. With 3 pages, indexes 0 to 2 select a page, while -1 or 3 leaves none
    // selected.
    m_selectedPage = pages != nullptr && itemIndex >= 0 && itemIndex < static_cast<int>(pages->size())
                         ? &(*pages)[static_cast<std::size_t>(itemIndex)]
                         : nullptr;
    RefreshLabel();
    RefreshAnnounceItem();
    RefreshContent();
}

void AnnounceView::RefreshLabel() {
    KESTROW_PATCHABLE(AnnounceView, RefreshLabel);
    ui::MenuPanel* tabs = menu.Get();
    const AnnounceProxy* announces = proxy();
    if (tabs == nullptr || announces == nullptr) {
        return;
    }
    tabs->SetData(announces->announceList(), [](int, ui::MenuPanelItem::Data& tab, const auto& entry) {
        const std::size_t slot = TypeSlot(entry.first);
        tab.title = app::LT::GetText(announceTypeKey[slot]);
        tab.icon = std::string(announceTypeIcon[slot]) + "_normal";
        // The red dot is keyed by the type itself, not by its slot, so two unknown types that
        // share the look of slot 0 keep separate dots.
        tab.SetRedDot(std::string(AnnounceModule::kModuleId), "", entry.first);
    });
    // SetData has just refilled the tabs, so the current one is selected again.
    tabs->Select(m_tab);
}

void AnnounceView::RefreshAnnounceItem() {
    KESTROW_PATCHABLE(AnnounceView, RefreshAnnounceItem);
    ui::ListLayoutGroup* list = announceTitleGroup.Get();
    const AnnounceProxy::Pages* pages = SelectedPages();
    if (list == nullptr || pages == nullptr) {
        return;
    }
    // The rows hold pointers to the proxy's own pages. Copies would break both the comparison with
    // m_selectedPage and the lookup by address after a click.
    std::vector<const data::PageData*> rows;
    rows.reserve(pages->size());
    for (const data::PageData& page : *pages) {
        rows.push_back(&page);
    }
    list->SetData<AnnounceItem>(rows, [this](int, AnnounceItem& item, const data::PageData* const& page) {
        item.SetData(page, page == m_selectedPage,
                     [this](const data::PageData& clicked) { OnClickAnounceItem(clicked); });
    });
}

void AnnounceView::RefreshContent() {
    KESTROW_PATCHABLE(AnnounceView, RefreshContent);
    if (m_selectedPage == nullptr) {
        return;
    }
    if (AnnounceText* shown = announceContent.Get()) {
        shown->SetData(*m_selectedPage,
                       [this](const AnnounceLinkedImageText::HrefInfo& link) { OnClickHrefInfo(link); });
    }
}

void AnnounceView::OnClickHrefInfo(const AnnounceLinkedImageText::HrefInfo& link) {
    KESTROW_PATCHABLE(AnnounceView, OnClickHrefInfo, link);
    const std::string name = link.name;  // the link's page may go with the close
    switch (Classify(name, context().get<net::NetworkManager>())) {
        case LinkTarget::Module:
            // The name is on the list of screens, but its controller may still not be registered.
            // The board then stays open and the click is only logged.
            if (auto* facade = context().registryOrNull();
                facade != nullptr && facade->GetController(name) != nullptr) {
                facade->ShowModule(name);
            } else {
                engine::LogWarning(fmt::format("Announce: the link's screen {} is not registered", name));
                return;
            }
            break;
        case LinkTarget::Address:
            engine::Application::OpenURL(name);
            break;
        case LinkTarget::Refused:
            // The name comes from the page's text and may hold any bytes, so it is made printable
            // before it goes into the log.
            engine::LogWarning(
                fmt::format("Announce: the link {} is neither a listed screen nor an allowed address",
                            framework::PrintableText(name)));
            return;
    }
    // Reached only when a screen or an address was opened; the refused and unregistered cases have
    // returned, leaving the board open.
    if (needCloseCallback) {
        needCloseCallback();
    }
}

// --- module ---

void AnnounceModule::OnInit() {
    KESTROW_PATCHABLE(AnnounceModule, OnInit);
    UIMediator::OnInit();
    if (AnnounceView* view = innerView()) {
        // The view does not know its mediator; this callback is how a followed link closes the
        // board.
        view->needCloseCallback = [this] { Close(); };
    }
}

void AnnounceModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    if (AnnounceView* view = innerView()) {
        // Each opening starts again at the first tab and its first page, whatever was selected
        // before.
        view->SetIndex(0);
    }
}

}  // namespace kestrow::hall
