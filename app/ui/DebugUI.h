#pragma once
// The developer overlay: one-frame 2D shapes over the screen (aim areas, hit circles, touch
// zones) and a foldable tree of object dumps. It hides itself when it wakes, so every call does
// nothing until something shows it. Shapes are drawn by pooled graphs through the engine's debug
// interface (developer builds; a release build fills the graphs and draws nothing); the tree is
// made from the overlay's two templates.
//
// Each engine has its own overlay: the static forms reach the one of the engine whose frame runs
// (as the engine's facades do); code handed the overlay calls its members.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/text/ObjectHelper.h"
#include "app/ui/Shapes.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine {
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace kestrow::engine

namespace kestrow::app {

class DebugUITreeViewItem;

// A node of the dump tree: the panel or one of its lines.
class IDebugUITreeNode {
public:
    virtual bool isFold() const = 0;
    virtual void SetIsFold(bool fold) = 0;
    virtual DebugUITreeViewItem& AddChild(DebugUITreeViewItem& node) = 0;
    virtual void Clear() = 0;

protected:
    ~IDebugUITreeNode() = default;
};

enum class EGraphType { None = 0, Line = 1, Rect = 2, Circle = 3, Ellipse = 4 };

// One pooled shape; idle when not due to be drawn.
class DebugUIGraph {
public:
    static constexpr int smooth = 50;  // segments of a circle or an ellipse

    DebugUIGraph();

    EGraphType type() const {
        KESTROW_PATCHABLE(DebugUIGraph, type);
        return m_type;
    }
    bool isShow() const {
        KESTROW_PATCHABLE(DebugUIGraph, isShow);
        return m_isShow;
    }
    engine::Color color() const {
        KESTROW_PATCHABLE(DebugUIGraph, color);
        return m_color;
    }

    void SetLine(engine::Vector2 p1, engine::Vector2 p2, engine::Color color);
    void SetRect(const TRect& rect, engine::Color color);
    void SetCircle(const TCircle& circle, engine::Color color);
    void SetEllipse(const TEllipse& ellipse, engine::Color color);

    // The shape as segments in screen pixels (y up), handed to `segment` in drawing order.
    void ForEachSegment(const std::function<void(engine::Vector2, engine::Vector2)>& segment) const;
    // Draws the shape into this frame's debug interface and makes the graph idle.
    void Draw();

    // The rectangle between two corners, drawn without a key.
    static void DrawScreenBox(engine::Vector3 leftTop, engine::Vector3 rightBottom, engine::Color color);

private:
    void Due(EGraphType type, engine::Color color);

    EGraphType m_type = EGraphType::None;
    bool m_isShow = false;
    engine::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<engine::Vector2, 2> m_points{};
    TRect m_rect;
    TCircle m_circle;
    TEllipse m_ellipse;
};

// One line of the tree.
class DebugUITreeViewItem : public engine::Cloneable<DebugUITreeViewItem>, public IDebugUITreeNode {
public:
    static constexpr std::string_view kFoldSprite = "debug_ui_tree_view_edge_fold";
    static constexpr std::string_view kUnfoldSprite = "debug_ui_tree_view_edge_unfold";

    DebugUITreeViewItem();

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Button> foldButton;

    bool isFold() const override;
    void SetIsFold(bool fold) override;
    DebugUITreeViewItem& AddChild(DebugUITreeViewItem& node) override;
    // Forgets the child lines (they stay under this line's object).
    void Clear() override;

    void Fold();
    void UnFold();
    void DoFold();
    void Show();
    void Hide();
    void ResetIcon();
    void OnClickFold();

    std::string_view titleText() const;
    std::vector<DebugUITreeViewItem*> children() const;
    // The fold sprite the icon shows, or empty while the icon is hidden.
    std::string_view iconSprite() const {
        KESTROW_PATCHABLE(DebugUITreeViewItem, iconSprite);
        return m_iconSprite;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_isFold = false;
    std::vector<engine::Handle<DebugUITreeViewItem>> m_children;
    std::string_view m_iconSprite;
    int m_clickToken = -1;
};

// The tree panel of object dumps, each line a field ObjectHelper registers: top-level lines under
// `contentTrans`; folds towards its fold button.
class DebugUITreeView : public engine::Cloneable<DebugUITreeView>, public IDebugUITreeNode {
public:
    static constexpr float toFoldDuration = 0.15f;

    DebugUITreeView();

    engine::Handle<engine::Transform> toHideTrans;
    engine::Handle<engine::Transform> contentTrans;
    engine::Handle<engine::Transform> foldTrans;
    engine::Handle<engine::ui::Text> foldButtonText;
    engine::Handle<engine::ui::Image> foldImage;
    engine::Handle<engine::ui::Button> foldButton;
    engine::Handle<engine::ui::Button> clearButton;

    bool isFold() const override;
    void SetIsFold(bool fold) override;
    DebugUITreeViewItem& AddChild(DebugUITreeViewItem& node) override;
    // Destroys every top-level line at once.
    void Clear() override;
    void OnClickClear();
    void OnClickFold();

    std::vector<DebugUITreeViewItem*> children() const;
    // Destroys the oldest top-level lines until at most `count` remain.
    void KeepNewest(std::size_t count);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ApplyFold();

    std::vector<engine::Handle<DebugUITreeViewItem>> m_children;
    float m_toFoldCoolDown = 0.0f;
    bool m_isFold = false;
    int m_foldToken = -1;
    int m_clearToken = -1;
};

// The overlay component.
class DebugUI : public engine::Cloneable<DebugUI> {
public:
    static constexpr std::size_t MAX_GRAPH_COUNT = 100;
    static constexpr std::size_t MAX_LOG_COUNT = 100;
    // A dumped list shows this many elements, then one line with the rest's count.
    static constexpr std::int64_t kMaxListElements = 100;
    // An element's text is cut to this many characters (UTF-16 units) in its line's name.
    static constexpr std::size_t kElementTextLength = 60;

    DebugUI();

    engine::Handle<DebugUITreeView> treeViewTemplate;
    engine::Handle<DebugUITreeViewItem> treeViewItemTemplate;

    // The running engine's overlay, or null.
    static DebugUI* Find();

    // ---- the static forms (nothing without an overlay) ----
    static bool IsShow();
    static void Show(bool show);
    static void DrawLine(engine::Vector2 p1, engine::Vector2 p2, engine::Color color,
                         std::string_view drawOncePerFrameKey = {});
    static void DrawRect(const TRect& rect, engine::Color color, std::string_view drawOncePerFrameKey = {});
    static void DrawCircle(const TCircle& circle, engine::Color color,
                           std::string_view drawOncePerFrameKey = {});
    static void DrawEllipse(const TEllipse& ellipse, engine::Color color,
                            std::string_view drawOncePerFrameKey = {});
    static void ClearNetMsg();
    static void Destroy();

    // ---- the overlay's own ----
    bool isShow() const;
    void SetShow(bool show);
    void AddLine(engine::Vector2 p1, engine::Vector2 p2, engine::Color color, std::string_view key = {});
    void AddRect(const TRect& rect, engine::Color color, std::string_view key = {});
    void AddCircle(const TCircle& circle, engine::Color color, std::string_view key = {});
    void AddEllipse(const TEllipse& ellipse, engine::Color color, std::string_view key = {});
    // Dumps a value read through the field registry into the tree (while shown): `typeName`
    // names the root line. A missing slot dumps as "null".
    void Log(const FieldSlot& value, std::string_view typeName, int maxDepth);
    template <class T>
    void Log(const FieldRegistry& fields, T& object, int maxDepth) {
        const FieldRef::Type* type = fields.Find<T>();
        Log(fields.SlotOf(object), type != nullptr ? std::string_view(type->name) : std::string_view("List"),
            maxDepth);
    }
    void ClearTree();
    // The battle clock the root line's prefix reads: a time while a battle runs or loads, else
    // nothing. Set by the battle's states; unset means no battle.
    void SetBattleClock(std::function<std::optional<double>()> battleTime);

    const std::vector<std::unique_ptr<DebugUIGraph>>& graphList() const {
        KESTROW_PATCHABLE(DebugUI, graphList);
        return m_graphList;
    }
    DebugUITreeView* treeView() const {
        KESTROW_PATCHABLE(DebugUI, treeView);
        return m_treeView.Get();
    }
    // Draws every due graph into this frame's debug interface, in list order.
    void DrawGraphs();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    DebugUIGraph* TakeGraph(std::string_view key);
    DebugUITreeView& EnsureTreeView();
    DebugUITreeViewItem& MakeLine(std::string_view name);
    void LoopLog(std::string_view name, const FieldSlot& slot, std::string_view typeName,
                 IDebugUITreeNode& parent, int maxDepth, int depth);

    std::vector<std::unique_ptr<DebugUIGraph>> m_graphList;
    std::unordered_map<std::string, bool> m_drawCounts;
    engine::Handle<DebugUITreeView> m_treeView;
    std::function<std::optional<double>()> m_battleTime;
    std::unordered_set<const void*> m_visiting;  // records on the dump's current path
    std::string m_lineText;                      // reused for every line's name
};

}  // namespace kestrow::app
