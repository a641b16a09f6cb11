/*
 * Draws debugging shapes over the screen and lists logged values as a foldable tree. Static calls
 * look up the current engine's overlay and do nothing when there is none. Shapes go into a pool of
 * reusable graphs, which DrawGraphs paints and frees in a pass registered while the overlay is
 * enabled in developer builds. Logged values arrive as field slots, which LoopLog walks
 * recursively into tree lines, made from templates where the overlay has them. Lines and views are
 * held through handles, so each use checks that the object still exists.
 */
#include "app/ui/DebugUI.h"

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Utf16.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/text/Format.h"

#if KESTROW_DEVELOPER_TOOLS
#include <imgui.h>

#include "engine/Device.h"
#include "engine/ui/DebugGui.h"
#endif

namespace kestrow::app {

namespace {

// Where an engine keeps its overlay.
struct DebugUISlot final : engine::EngineExtension {
    engine::Handle<DebugUI> instance;
};

constexpr float kDebugTreeFoldedAlpha = 0.4f;

void SetDebugTreeLineActive(DebugUITreeViewItem& item, bool active) {
    item.gameObject().SetActive(active);
}

}  // namespace

// ---- DebugUIGraph ----

DebugUIGraph::DebugUIGraph() {
    KESTROW_PATCHABLE_CONSTRUCTOR(DebugUIGraph);
}

// Every setter ends here, after storing its shape. The type selects which stored shape
// ForEachSegment reads, and the show flag keeps the graph taken until Draw clears it.
void DebugUIGraph::Due(EGraphType type, engine::Color color) {
    m_type = type;
    m_color = color;
    m_isShow = true;
}

void DebugUIGraph::SetLine(engine::Vector2 p1, engine::Vector2 p2, engine::Color color) {
    KESTROW_PATCHABLE(DebugUIGraph, SetLine, p1, p2, color);
    m_points = {p1, p2};
    Due(EGraphType::Line, color);
}

void DebugUIGraph::SetRect(const TRect& rect, engine::Color color) {
    KESTROW_PATCHABLE(DebugUIGraph, SetRect, rect, color);
    m_rect = rect;
    Due(EGraphType::Rect, color);
}

void DebugUIGraph::SetCircle(const TCircle& circle, engine::Color color) {
    KESTROW_PATCHABLE(DebugUIGraph, SetCircle, circle, color);
    m_circle = circle;
    Due(EGraphType::Circle, color);
}

void DebugUIGraph::SetEllipse(const TEllipse& ellipse, engine::Color color) {
    KESTROW_PATCHABLE(DebugUIGraph, SetEllipse, ellipse, color);
    m_ellipse = ellipse;
    Due(EGraphType::Ellipse, color);
}

// Breaks the current shape into straight lines in bottom-up screen coordinates, so Draw needs to
// handle nothing but lines. A graph that holds no shape yields none.
void DebugUIGraph::ForEachSegment(
    const std::function<void(engine::Vector2, engine::Vector2)>& segment) const {
    KESTROW_PATCHABLE(DebugUIGraph, ForEachSegment, segment);
    const auto ellipse = [&segment](float cx, float cy, float rx, float ry) {
        const auto at = [&](int k) {
            // The modulo brings the last end point back to angle 0, so the outline closes on
            // exactly the point where it began.
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k % smooth) / smooth;
            return engine::Vector2{cx + std::cos(a) * rx, cy + std::sin(a) * ry};
        };
        for (int k = 0; k < smooth; ++k) {
            segment(at(k), at(k + 1));
        }
    };
    switch (m_type) {
        case EGraphType::Line:
            segment(m_points[0], m_points[1]);
            break;
        case EGraphType::Rect: {
            // Rectangles are given by their centre: x 10 with width 4 runs from 8 to 12.
            const float left = m_rect.x - m_rect.width / 2;
            const float right = m_rect.x + m_rect.width / 2;
            const float top = m_rect.y + m_rect.height / 2;
            const float bottom = m_rect.y - m_rect.height / 2;
            segment({left, top}, {left, bottom});
            segment({left, bottom}, {right, bottom});
            segment({right, bottom}, {right, top});
            segment({right, top}, {left, top});
            break;
        }
        case EGraphType::Circle:
            // A circle is an ellipse with equal radii. The ellipse below stores full width and
            // height, hence the halving there.
            ellipse(m_circle.x, m_circle.y, m_circle.radius, m_circle.radius);
            break;
        case EGraphType::Ellipse:
            ellipse(m_ellipse.x, m_ellipse.y, m_ellipse.width / 2, m_ellipse.height / 2);
            break;
        case EGraphType::None:
            break;
    }
}

void DebugUIGraph::Draw() {
    KESTROW_PATCHABLE(DebugUIGraph, Draw);
#if KESTROW_DEVELOPER_TOOLS
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float height = static_cast<float>(engine::Screen::height());
    const ImU32 color = ImGui::ColorConvertFloat4ToU32(ImVec4(m_color.r, m_color.g, m_color.b, m_color.a));
    ForEachSegment([&](engine::Vector2 a, engine::Vector2 b) {
        // Shapes come bottom-up; the interface runs top-down.
        list->AddLine(ImVec2(a.x, height - a.y), ImVec2(b.x, height - b.y), color);
    });
#endif
    // Frees the graph for TakeGraph, so a shape lasts for one Draw and has to be requested again
    // to stay visible. This happens with or without the developer tools.
    m_isShow = false;
}

void DebugUIGraph::DrawScreenBox(engine::Vector3 leftTop, engine::Vector3 rightBottom, engine::Color color) {
    KESTROW_PATCHABLE_STATIC(DebugUIGraph, DrawScreenBox, leftTop, rightBottom, color);
    // Turns two corners into centre and size, ignoring z. Corners (10, 50) and (30, 20) give
    // centre (20, 35), width 20 and height -30; the negative height merely swaps top and bottom,
    // and the outline is the same.
    DebugUI::DrawRect(TRect((leftTop.x + rightBottom.x) / 2, (leftTop.y + rightBottom.y) / 2,
                            rightBottom.x - leftTop.x, rightBottom.y - leftTop.y),
                      color);
}

// ---- DebugUITreeViewItem ----

DebugUITreeViewItem::DebugUITreeViewItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(DebugUITreeViewItem);
}

void DebugUITreeViewItem::Awake() {
    if (engine::ui::Button* button = foldButton.Get()) {
        // The listener captures this, so the token is kept for OnDestroy to remove it before the
        // item is gone.
        m_clickToken = button->onClick().AddListener([this] { OnClickFold(); });
    }
}

void DebugUITreeViewItem::OnDestroy() {
    if (engine::ui::Button* button = foldButton.Get(); button != nullptr && m_clickToken >= 0) {
        button->onClick().RemoveListener(m_clickToken);
    }
}

bool DebugUITreeViewItem::isFold() const {
    KESTROW_PATCHABLE(DebugUITreeViewItem, isFold);
    return m_isFold;
}

void DebugUITreeViewItem::SetIsFold(bool fold) {
    KESTROW_PATCHABLE(DebugUITreeViewItem, SetIsFold, fold);
    if (fold != m_isFold) {
        DoFold();
    }
}

// Moves the node under this line and remembers it by handle. Neither the fold state nor the icon
// is updated, so call Fold or UnFold once the children are in, as LoopLog does.
DebugUITreeViewItem& DebugUITreeViewItem::AddChild(DebugUITreeViewItem& node) {
    KESTROW_PATCHABLE(DebugUITreeViewItem, AddChild, node);
    node.transform().SetParent(&transform(), false);
    m_children.emplace_back(node);
    return node;
}

// Forgets the children without destroying their objects; DebugUITreeView::Clear does destroy its
// lines.
void DebugUITreeViewItem::Clear() {
    KESTROW_PATCHABLE(DebugUITreeViewItem, Clear);
    m_children.clear();
}

// Switches off the direct children only. Deeper lines sit beneath them in the hierarchy and keep
// their own fold state, which is back in place when this line unfolds.
void DebugUITreeViewItem::Fold() {
    KESTROW_PATCHABLE(DebugUITreeViewItem, Fold);
    for (auto& child : m_children) {
        if (DebugUITreeViewItem* line = child.Get()) {
            line->Hide();
        }
    }
    m_isFold = true;
    // Must follow the new fold state, because the icon is chosen from it.
    ResetIcon();
}

void DebugUITreeViewItem::UnFold() {
    KESTROW_PATCHABLE(DebugUITreeViewItem, UnFold);
    for (auto& child : m_children) {
        if (DebugUITreeViewItem* line = child.Get()) {
            line->Show();
        }
    }
    m_isFold = false;
    ResetIcon();
}

void DebugUITreeViewItem::DoFold() {
    KESTROW_PATCHABLE(DebugUITreeViewItem, DoFold);
    if (m_isFold) {
        UnFold();
    } else {
        Fold();
    }
}

void DebugUITreeViewItem::Show() {
    KESTROW_PATCHABLE(DebugUITreeViewItem, Show);
    SetDebugTreeLineActive(*this, true);
}

void DebugUITreeViewItem::Hide() {
    KESTROW_PATCHABLE(DebugUITreeViewItem, Hide);
    SetDebugTreeLineActive(*this, false);
}

void DebugUITreeViewItem::ResetIcon() {
    KESTROW_PATCHABLE(DebugUITreeViewItem, ResetIcon);
    // A line without children has no icon name and its image is switched off, as there is nothing
    // to unfold.
    m_iconSprite = m_children.empty() ? std::string_view() : m_isFold ? kFoldSprite : kUnfoldSprite;
    if (engine::ui::Image* image = icon.Get()) {
        image->gameObject().SetActive(!m_children.empty());
    }
}

void DebugUITreeViewItem::OnClickFold() {
    KESTROW_PATCHABLE(DebugUITreeViewItem, OnClickFold);
    DoFold();
}

std::string_view DebugUITreeViewItem::titleText() const {
    KESTROW_PATCHABLE(DebugUITreeViewItem, titleText);
    const engine::ui::Text* text = title.Get();
    // The object's name is the fallback because MakeLine stores the text there when a line has no
    // title. The view points into the component or object and does not survive a change of that
    // text.
    return text != nullptr ? std::string_view(text->text()) : std::string_view(gameObject().name());
}

std::vector<DebugUITreeViewItem*> DebugUITreeViewItem::children() const {
    KESTROW_PATCHABLE(DebugUITreeViewItem, children);
    std::vector<DebugUITreeViewItem*> lines;
    for (const auto& child : m_children) {
        if (DebugUITreeViewItem* line = child.Get()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// ---- DebugUITreeView ----

DebugUITreeView::DebugUITreeView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(DebugUITreeView);
}

void DebugUITreeView::Awake() {
    if (engine::ui::Button* button = foldButton.Get()) {
        m_foldToken = button->onClick().AddListener([this] { OnClickFold(); });
    }
    if (engine::ui::Button* button = clearButton.Get()) {
        m_clearToken = button->onClick().AddListener([this] { OnClickClear(); });
    }
    // Puts the foldable part in the position that matches the initial state before any click.
    ApplyFold();
}

void DebugUITreeView::OnDestroy() {
    if (engine::ui::Button* button = foldButton.Get(); button != nullptr && m_foldToken >= 0) {
        button->onClick().RemoveListener(m_foldToken);
    }
    if (engine::ui::Button* button = clearButton.Get(); button != nullptr && m_clearToken >= 0) {
        button->onClick().RemoveListener(m_clearToken);
    }
}

bool DebugUITreeView::isFold() const {
    KESTROW_PATCHABLE(DebugUITreeView, isFold);
    return m_isFold;
}

void DebugUITreeView::SetIsFold(bool fold) {
    KESTROW_PATCHABLE(DebugUITreeView, SetIsFold, fold);
    if (fold == m_isFold) {
        return;
    }
    m_isFold = fold;
    // Starts the animation that Update runs down. A change made halfway begins again with the full
    // duration.
    m_toFoldCoolDown = toFoldDuration;
    engine::ui::SetText(foldButtonText, fold ? "+" : "-");
    const float alpha = fold ? kDebugTreeFoldedAlpha : 1.0f;
    if (engine::ui::Image* image = foldImage.Get()) {
        engine::Color c = image->color();
        c.a = alpha;
        image->SetColor(c);
    }
    if (engine::ui::Text* text = foldButtonText.Get()) {
        engine::Color c = text->color();
        c.a = alpha;
        text->SetColor(c);
    }
}

DebugUITreeViewItem& DebugUITreeView::AddChild(DebugUITreeViewItem& node) {
    KESTROW_PATCHABLE(DebugUITreeView, AddChild, node);
    // Without a content transform the lines hang directly under the view.
    engine::Transform* parent = contentTrans.Get() != nullptr ? contentTrans.Get() : &transform();
    node.transform().SetParent(parent, false);
    m_children.emplace_back(node);
    return node;
}

void DebugUITreeView::Clear() {
    KESTROW_PATCHABLE(DebugUITreeView, Clear);
    for (auto& child : m_children) {
        if (DebugUITreeViewItem* line = child.Get()) {
            engine::Object::DestroyImmediate(&line->gameObject());
        }
    }
    m_children.clear();
}

void DebugUITreeView::OnClickClear() {
    KESTROW_PATCHABLE(DebugUITreeView, OnClickClear);
    Clear();
}

void DebugUITreeView::OnClickFold() {
    KESTROW_PATCHABLE(DebugUITreeView, OnClickFold);
    SetIsFold(!m_isFold);
}

std::vector<DebugUITreeViewItem*> DebugUITreeView::children() const {
    KESTROW_PATCHABLE(DebugUITreeView, children);
    std::vector<DebugUITreeViewItem*> lines;
    for (const auto& child : m_children) {
        if (DebugUITreeViewItem* line = child.Get()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Trims from the front, which holds the oldest lines because AddChild appends. With five live
// lines and a count of 3, the first two are destroyed; a count of 0 empties the view.
void DebugUITreeView::KeepNewest(std::size_t count) {
    KESTROW_PATCHABLE(DebugUITreeView, KeepNewest, count);
    // Handles to destroyed lines go first, or they would take up places meant for live ones.
    std::erase_if(m_children, [](const engine::Handle<DebugUITreeViewItem>& line) { return !line; });
    while (m_children.size() > count) {
        if (DebugUITreeViewItem* oldest = m_children.front().Get()) {
            engine::Object::DestroyImmediate(&oldest->gameObject());
        }
        m_children.erase(m_children.begin());
    }
}

void DebugUITreeView::Update() {
    if (m_toFoldCoolDown <= 0.0f) {
        return;
    }
    // Stopping at exactly 0 gives ApplyFold one last call with the final position and scale.
    m_toFoldCoolDown = std::max(0.0f, m_toFoldCoolDown - engine::Time::deltaTime());
    ApplyFold();
}

void DebugUITreeView::ApplyFold() {
    engine::Transform* part = toHideTrans.Get();
    if (part == nullptr) {
        return;
    }
    // The share of the animation still to run, from 1 down to 0; toFoldDuration must therefore
    // stay above zero.
    const float left = m_toFoldCoolDown / toFoldDuration;
    // 1 means fully open and 0 fully folded. With a quarter of the time left, t is 0.25 when
    // folding and 0.75 when unfolding.
    const float t = m_isFold ? left : 1.0f - left;
    const engine::Vector3 from = foldTrans.Get() != nullptr ? foldTrans->localPosition() : engine::Vector3{};
    // The same t moves the part between the fold position and its own origin and scales it, so it
    // shrinks into that point.
    part->SetLocalPosition(engine::Vector3::Lerp(from, engine::Vector3{}, t));
    part->SetLocalScale(engine::Vector3{t, t, t});
}

// ---- DebugUI ----

DebugUI::DebugUI() {
    KESTROW_PATCHABLE_CONSTRUCTOR(DebugUI);
    // One above the maximum, matching the extra graph that TakeGraph allows.
    m_graphList.reserve(MAX_GRAPH_COUNT + 1);
}

// Gives null without a running engine, before an overlay has woken, and after it was destroyed. A
// hidden overlay is still found, which is what lets Show bring it back.
DebugUI* DebugUI::Find() {
    KESTROW_PATCHABLE_STATIC(DebugUI, Find);
    engine::Engine* running = engine::Engine::TryCurrent();
    DebugUISlot* slot = running != nullptr ? running->FindExtension<DebugUISlot>() : nullptr;
    return slot != nullptr ? slot->instance.Get() : nullptr;
}

bool DebugUI::IsShow() {
    KESTROW_PATCHABLE_STATIC(DebugUI, IsShow);
    const DebugUI* overlay = Find();
    return overlay != nullptr && overlay->isShow();
}

void DebugUI::Show(bool show) {
    KESTROW_PATCHABLE_STATIC(DebugUI, Show, show);
    if (DebugUI* overlay = Find()) {
        overlay->SetShow(show);
    }
}

void DebugUI::DrawLine(engine::Vector2 p1, engine::Vector2 p2, engine::Color color,
                       std::string_view drawOncePerFrameKey) {
    KESTROW_PATCHABLE_STATIC(DebugUI, DrawLine, p1, p2, color, drawOncePerFrameKey);
    if (DebugUI* overlay = Find()) {
        overlay->AddLine(p1, p2, color, drawOncePerFrameKey);
    }
}

void DebugUI::DrawRect(const TRect& rect, engine::Color color, std::string_view drawOncePerFrameKey) {
    KESTROW_PATCHABLE_STATIC(DebugUI, DrawRect, rect, color, drawOncePerFrameKey);
    if (DebugUI* overlay = Find()) {
        overlay->AddRect(rect, color, drawOncePerFrameKey);
    }
}

void DebugUI::DrawCircle(const TCircle& circle, engine::Color color, std::string_view drawOncePerFrameKey) {
    KESTROW_PATCHABLE_STATIC(DebugUI, DrawCircle, circle, color, drawOncePerFrameKey);
    if (DebugUI* overlay = Find()) {
        overlay->AddCircle(circle, color, drawOncePerFrameKey);
    }
}

void DebugUI::DrawEllipse(const TEllipse& ellipse, engine::Color color,
                          std::string_view drawOncePerFrameKey) {
    KESTROW_PATCHABLE_STATIC(DebugUI, DrawEllipse, ellipse, color, drawOncePerFrameKey);
    if (DebugUI* overlay = Find()) {
        overlay->AddEllipse(ellipse, color, drawOncePerFrameKey);
    }
}

void DebugUI::ClearNetMsg() {
    KESTROW_PATCHABLE_STATIC(DebugUI, ClearNetMsg);
    if (DebugUI* overlay = Find()) {
        overlay->ClearTree();
    }
}

void DebugUI::Destroy() {
    KESTROW_PATCHABLE_STATIC(DebugUI, Destroy);
    if (DebugUI* overlay = Find()) {
        engine::Object::DestroyImmediate(&overlay->gameObject());
    }
}

bool DebugUI::isShow() const {
    KESTROW_PATCHABLE(DebugUI, isShow);
    return gameObject().activeSelf();
}

void DebugUI::SetShow(bool show) {
    KESTROW_PATCHABLE(DebugUI, SetShow, show);
    gameObject().SetActive(show);
}

// Hands out a graph to fill, or null when the request is to be dropped: the overlay is hidden, the
// key has already been used since the last Update, or the pool is full. The Add methods drop such
// shapes silently.
DebugUIGraph* DebugUI::TakeGraph(std::string_view key) {
    // Checked before the key is marked, so a request made while hidden does not use the key up.
    if (!gameObject().activeInHierarchy()) {
        return nullptr;
    }
    if (!key.empty()) {
        auto it = m_drawCounts.find(std::string(key));
        if (it == m_drawCounts.end()) {
            it = m_drawCounts.emplace(std::string(key), false).first;
        }
        if (it->second) {
            return nullptr;
        }
        // Marked before a graph is found, so a key counts as used even if the pool turns out to be
        // full. Requests with an empty key skip this limit.
        it->second = true;
    }
    for (auto& graph : m_graphList) {
        if (!graph->isShow()) {
            return graph.get();
        }
    }
    // At most one graph past the limit.
    if (m_graphList.size() > MAX_GRAPH_COUNT) {
        return nullptr;
    }
    // Graphs are held by pointer, so one handed out earlier stays valid when the vector grows.
    return m_graphList.emplace_back(std::make_unique<DebugUIGraph>()).get();
}

void DebugUI::AddLine(engine::Vector2 p1, engine::Vector2 p2, engine::Color color, std::string_view key) {
    KESTROW_PATCHABLE(DebugUI, AddLine, p1, p2, color, key);
    if (DebugUIGraph* graph = TakeGraph(key)) {
        graph->SetLine(p1, p2, color);
    }
}

void DebugUI::AddRect(const TRect& rect, engine::Color color, std::string_view key) {
    KESTROW_PATCHABLE(DebugUI, AddRect, rect, color, key);
    if (DebugUIGraph* graph = TakeGraph(key)) {
        graph->SetRect(rect, color);
    }
}

void DebugUI::AddCircle(const TCircle& circle, engine::Color color, std::string_view key) {
    KESTROW_PATCHABLE(DebugUI, AddCircle, circle, color, key);
    if (DebugUIGraph* graph = TakeGraph(key)) {
        graph->SetCircle(circle, color);
    }
}

void DebugUI::AddEllipse(const TEllipse& ellipse, engine::Color color, std::string_view key) {
    KESTROW_PATCHABLE(DebugUI, AddEllipse, ellipse, color, key);
    if (DebugUIGraph* graph = TakeGraph(key)) {
        graph->SetEllipse(ellipse, color);
    }
}

void DebugUI::DrawGraphs() {
    KESTROW_PATCHABLE(DebugUI, DrawGraphs);
    for (auto& graph : m_graphList) {
        if (graph->isShow()) {
            graph->Draw();
        }
    }
}

// The clock may be left unset or return nothing; Log then leaves the time out of the root line.
void DebugUI::SetBattleClock(std::function<std::optional<double>()> battleTime) {
    KESTROW_PATCHABLE(DebugUI, SetBattleClock, battleTime);
    m_battleTime = std::move(battleTime);
}

void DebugUI::Awake() {
    // Registered before it hides itself, so the static calls can find it while it is inactive. A
    // later overlay in the same engine takes the place over.
    gameObject().engine().Extension<DebugUISlot>().instance = *this;
    gameObject().SetActive(false);
}

void DebugUI::OnEnable() {
#if KESTROW_DEVELOPER_TOOLS
    // The pass is keyed by this, which is what OnDisable uses to remove it; a hidden overlay
    // therefore paints nothing.
    gameObject().engine().Extension<engine::ui::DebugGui>().AddPass(this, [this] { DrawGraphs(); });
#endif
}

void DebugUI::OnDisable() {
#if KESTROW_DEVELOPER_TOOLS
    if (auto* gui = gameObject().engine().FindExtension<engine::ui::DebugGui>()) {
        gui->RemovePass(this);
    }
#endif
}

void DebugUI::OnDestroy() {
    if (auto* slot = gameObject().engine().FindExtension<DebugUISlot>();
        slot != nullptr && slot->instance.Get() == this) {
        slot->instance = nullptr;
    }
}

// Lets each key draw once more. The entries stay in the map, so a key used every frame is not
// inserted again.
void DebugUI::Update() {
    for (auto& [key, drawn] : m_drawCounts) {
        drawn = false;
    }
}

// Builds the view on first need, and again if it has been destroyed since. Without a template it
// is a bare object with just the component.
DebugUITreeView& DebugUI::EnsureTreeView() {
    if (DebugUITreeView* view = m_treeView.Get()) {
        return *view;
    }
    if (const DebugUITreeView* model = treeViewTemplate.Get()) {
        m_treeView = engine::Object::Instantiate(*model, &transform(), false);
        m_treeView->gameObject().SetActive(true);  // the content keeps its templates inactive
    } else {
        m_treeView =
            engine::GameObject::Create("DebugUITreeView", &transform()).AddComponent<DebugUITreeView>();
    }
    return *m_treeView;
}

// The new line is parented to the overlay for the moment; the caller moves it to its place with
// AddChild.
DebugUITreeViewItem& DebugUI::MakeLine(std::string_view name) {
    DebugUITreeViewItem* line = nullptr;
    if (const DebugUITreeViewItem* model = treeViewItemTemplate.Get()) {
        line = &engine::Object::Instantiate(*model, &transform(), false);
        // The copy starts out inactive like its template, so it has to be switched on.
        line->gameObject().SetActive(true);
    } else {
        line = &engine::GameObject::Create("DebugUITreeViewItem", &transform())
                    .AddComponent<DebugUITreeViewItem>();
    }
    if (engine::ui::Text* text = line->title.Get()) {
        text->SetText(name);
    } else {
        line->gameObject().SetName(std::string(name));
    }
    return *line;
}

void DebugUI::ClearTree() {
    KESTROW_PATCHABLE(DebugUI, ClearTree);
    EnsureTreeView().Clear();
}

void DebugUI::Log(const FieldSlot& value, std::string_view typeName, int maxDepth) {
    KESTROW_PATCHABLE_OVERLOAD(
        DebugUI, static_cast<void (DebugUI::*)(const FieldSlot&, std::string_view, int)>(&DebugUI::Log),
        "Log", value, typeName, maxDepth);
    // Nothing is read or built while the overlay is hidden, so values logged then do not appear
    // later.
    if (!isShow()) {
        return;
    }
    DebugUITreeView& view = EnsureTreeView();
    std::string rootName;
    if (value.kind == FieldSlot::Kind::Missing) {
        rootName = "null";
    } else {
        // With a clock that has a value, the root line starts with the time in brackets, followed
        // by the type name.
        const std::optional<double> battleTime = m_battleTime ? m_battleTime() : std::nullopt;
        rootName = battleTime ? framework::Format("[{0}]{1}", *battleTime, std::string(typeName))
                              : std::string(typeName);
    }
    m_visiting.clear();
    LoopLog(rootName, value, typeName, view, maxDepth, 0);
    // Trimmed after adding, so the new entry counts too. The limit applies to root lines, not to
    // the lines nested in them.
    view.KeepNewest(MAX_LOG_COUNT);
}

// Adds one line for the slot under the parent and recurses into list elements and record members.
// The type name passed in is used only for a collection that is not opened, since a record brings
// its own.
void DebugUI::LoopLog(std::string_view name, const FieldSlot& slot, std::string_view typeName,
                      IDebugUITreeNode& parent, int maxDepth, int depth) {
    const auto line = [&](std::string_view suffixA, std::string_view suffixB) -> DebugUITreeViewItem& {
        // The text buffer is shared by all levels of the recursion, so it is filled and handed to
        // MakeLine at once, and the name must never be a view into it.
        m_lineText.assign(name);
        m_lineText.append(suffixA);
        m_lineText.append(suffixB);
        DebugUITreeViewItem& item = MakeLine(m_lineText);
        parent.AddChild(item);
        return item;
    };
    const auto finish = [](DebugUITreeViewItem& item) { item.Fold(); };
    if (slot.kind == FieldSlot::Kind::Missing) {
        finish(line(" = null", {}));
        return;
    }
    if (slot.kind == FieldSlot::Kind::Value) {
        finish(line(" = ", ObjectHelper::ToPathValue(slot).text));
        return;
    }
    const std::string ownText =
        slot.kind == FieldSlot::Kind::Record ? slot.record.type->name : std::string(typeName);
    // The root has depth 0, so a maxDepth of 0 gives a single line and 1 opens the root alone.
    // Returning before the insert below leaves the visiting set untouched.
    if (depth >= maxDepth) {
        finish(line(" = ", ownText));
        return;
    }
    // The set holds the addresses of the records now being opened, from the root down. Meeting one
    // of them again ends the branch, which stops records that point back at each other from
    // recursing forever.
    if (slot.kind == FieldSlot::Kind::Record && !m_visiting.insert(slot.record.object).second) {
        finish(line(" = ", "(cycle)"));
        return;
    }
    DebugUITreeViewItem& item = line({}, {});
    if (slot.kind == FieldSlot::Kind::Collection) {
        const std::int64_t count = slot.count ? slot.count() : 0;
        // Only a collection with at can be listed by number. A string-keyed map shows no elements,
        // just its own line.
        const std::int64_t shown = slot.at ? std::min(count, kMaxListElements) : 0;
        for (std::int64_t i = 0; i < shown; ++i) {
            const FieldSlot element = slot.at(i);
            std::string text = element.kind == FieldSlot::Kind::Missing
                                   ? std::string("null")
                                   : ObjectHelper::ToPathValue(element).text;
            // Long element texts are cut so that the label stays short; the length is counted in
            // UTF-16 units.
            if (engine::Utf16Length(text) > kElementTextLength) {
                text = std::string(engine::Utf16Prefix(text, kElementTextLength)) + "...";
            }
            const std::string elementName = "[" + std::to_string(i) + "]  " + text;
            LoopLog(elementName, element, "List", item, maxDepth, depth + 1);
        }
        // With 130 elements and a limit of 100 this line would say 30 more. The second test keeps
        // it away from maps, which list nothing.
        if (count > shown && shown > 0) {
            m_lineText = "\xE2\x80\xA6 " + std::to_string(count - shown) + " more";
            item.AddChild(MakeLine(m_lineText)).Fold();
        }
    } else {
        for (const FieldRef::Type::Member& member : slot.record.type->members) {
            const FieldSlot field = member.read(slot.record.object);
            // Null fields are left out to save lines, whereas a null list element above gets one,
            // so the numbering has no gaps.
            if (field.kind == FieldSlot::Kind::Missing) {
                continue;
            }
            std::string fieldName = member.name;
            if (field.kind == FieldSlot::Kind::Collection) {
                // A field guns with three elements is labelled "guns(3)", so its size can be read
                // without unfolding it.
                fieldName += "(" + std::to_string(field.count ? field.count() : 0) + ")";
            }
            LoopLog(fieldName, field, "List", item, maxDepth, depth + 1);
        }
        // Removed on the way out, so a record shared by two sibling fields is written out under
        // both.
        m_visiting.erase(slot.record.object);
    }
    // Folding comes last: it hides the children just added and shows the icon if there are any, so
    // each new entry starts collapsed.
    finish(item);
}

}  // namespace kestrow::app
