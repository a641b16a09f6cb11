/*
 * Declares the paged view and two companions that work through its public calls. The view owns the
 * page index and the state of the drag and the eased scroll. The tabs read the index and the count
 * every frame and send a selection back through GotoPage, while the auto-change component
 * subscribes to onPageChanged and calls GotoPage when its timer expires. Both companions look for
 * the view on their own object when enabled, so they belong beside it.
 */
#pragma once
// A scroll view made into pages: the active children of its content are grouped into pages, a
// drag that ends snaps to a page with an eased scroll, optional buttons step one page, and a
// recycle mode wraps around. Beside it, the strip of page tabs kept in step with the pages and
// the timer that turns the pages by itself.
//
// Positions are normalised along the scroll axis: 0 at the start (left or top), 1 at the end.

#include <functional>
#include <vector>

#include "app/ui/TweenerMethod.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/events/HandlerList.h"
#include "framework/util/CountDownTimer.h"
#include "ui/Button.h"
#include "ui/widgets/SelectButton.h"

namespace kestrow::ui {

class PageScroll2 : public engine::Cloneable<PageScroll2>,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
public:
    using PageChanged = framework::HandlerList<int>;

    PageScroll2();

    engine::Handle<engine::ui::RectTransform> contentRoot;
    engine::Handle<Button> prePageButton;
    engine::Handle<Button> nextPageButton;
    float scrollDuration = 1.0f;
    // How far a drag must go to turn the page: a share of the page and its gap where these are
    // smaller than the view, otherwise a share of the view, counted from the page's edge.
    float pageSensitive = 0.2f;
    app::TweenerMethod scrollMethod = app::TweenerMethod::QuartEaseOut;
    // Where a drag back to the previous page lands when the current page fills the view: at its
    // start if true, at its end if false.
    bool preToPageTop = false;
    bool activeToFirstPage = false;
    // Children per page; values below 1 count as 1.
    int combineCount = 1;
    // Makes NextPage and PrePage wrap, and leaves currentPage() unclamped.
    bool isRecycle = false;

    // Handlers receive the zero-based page index.
    PageChanged& onPageChanged();
    int currentPage() const;
    void SetCurrentPage(int page);
    int pageCount() const;
    bool scrolling() const;

    void GotoPage(int page, bool isImmediately);
    void GotoPage(int page);
    void NextPage(bool isImmediately);
    void NextPage();
    void PrePage(bool isImmediately);
    void PrePage();

    float GetPageSize(int pageIndex) const;
    float GetPageNormalPosition(int pageIndex, bool isEnd) const;
    float spacing() const;
    float scrollViewSize() const;
    float scrollTotalSize() const;
    float normalizedPosition() const;
    void SetNormalizedPosition(float value);
    bool vertical() const;
    float padding() const;
    const std::vector<engine::ui::RectTransform*>& children() const;

    // One active item per entry, copies of `templ` under the content; surplus items hidden.
    template <class TItem, class Range, class F>
    void SetContent(const TItem& templ, app::SceneObjectHelper::ItemList<TItem>* itemList,
                    const Range& contentList, F&& callback) {
        engine::ui::RectTransform* root = contentRoot.Get();
        if (root == nullptr) {
            LogMissingContent();
            return;
        }
        app::SceneObjectHelper::SetListContent(
            templ, root, itemList, &contentList, [&](int index, TItem& item, const auto& entry) {
                // A literal nullptr may be passed for no callback, and the call is then not
                // compiled at all. Another callback must be testable as a bool, as a std::function
                // is, because an empty one is skipped.
                if constexpr (!std::is_same_v<std::decay_t<F>, std::nullptr_t>) {
                    if (callback) {
                        callback(index, item, entry);
                    }
                }
            });
    }

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void LogMissingContent() const;
    void FrameStep(float dt);
    void StartScroll(float from, float to);
    void Snap();
    void OnScrollValueChanged();
    void RaisePageChanged(int page);
    float CellSize(int cell) const;

    engine::Handle<engine::ui::ScrollRect> scrollRect;
    engine::Handle<engine::ui::RectTransform> scrollRectTrans;
    engine::Handle<engine::ui::LayoutGroup> contentLayoutGroup;
    bool m_scrolling{false};
    bool m_isDown{false};
    float m_targetPosition{0.0f};
    float m_fromPosition{0.0f};
    // Signed distance from the drag's start in normalised units, positive towards the end of the
    // content.
    float m_dragDirection{0.0f};
    float m_startDragPosition{0.0f};
    float m_scrollCoolDown{0.0f};
    // May lie outside the present pages; currentPage() applies the clamp.
    int m_currentPage{0};
    int m_valueToken{0};
    // Scratch list refilled by children(), mutable because the const measuring methods use it. The
    // cells belong to the scene, so the pointers are good for immediate use and not for keeping.
    mutable std::vector<engine::ui::RectTransform*> m_children;
    PageChanged m_onPageChanged;
    framework::Callback<> m_pre, m_next;
};

class PageScrollTabs : public engine::Cloneable<PageScrollTabs> {
public:
    PageScrollTabs();

    engine::Handle<SelectButtonGroup> selectionGroup;
    engine::Handle<SelectButtonItem> selectionTemplate;

    void Refresh();
    void OnSelectionChanged(int index);
    const app::SceneObjectHelper::ItemList<SelectButtonItem>& selections() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    engine::Handle<PageScroll2> scroll;
    app::SceneObjectHelper::ItemList<SelectButtonItem> m_selections;
    int m_lastPage{-1};
    // No page count is -1, so the first Update with a view refreshes the strip.
    int m_last_PageCount{-1};
};

class PageScrollAutoChange : public engine::Cloneable<PageScrollAutoChange> {
public:
    PageScrollAutoChange();

    float interval = 5.0f;

    int nextPage() const;
    void Reset();
    void OnPageChanged(int index);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Holds a default until Awake replaces it with a timer of length interval.
    framework::CountDownTimer timer{5.0f};
    engine::Handle<PageScroll2> scroll;
    framework::Callback<int> m_changed;
};

}  // namespace kestrow::ui
