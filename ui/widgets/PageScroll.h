#pragma once
// A pager over a scroll view whose content is a recycling list or a grid: after a drag it glides
// one page on or back, or back to the page the drag began on, and keeps a row of page dots in
// step; a click on a dot jumps to its page. A page is one cell plus one spacing along the scroll
// axis.

#include <functional>
#include <vector>

#include "app/util/SceneObjectHelper.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/Toggles.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::ui {

class PageIconGroup : public engine::Cloneable<PageIconGroup> {
public:
    PageIconGroup();

    engine::Handle<engine::ui::ToggleGroup> parent;
    engine::Handle<Toggle> itemTemplate;
    std::function<void(int)> onPageChanged;

    const app::SceneObjectHelper::ItemList<Toggle>& toggleList() const;
    int pageCount() const;
    // Shows `count` dots with `currentPage` on; a count of 0 changes nothing.
    void SetPageCount(int currentPage, int count);
    void OnPageChanged(bool isOn);

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    int m_pageCount{-1};
    app::SceneObjectHelper::ItemList<Toggle> m_toggleList;
    bool m_notifyChanged{true};
};

class PageScroll : public engine::Cloneable<PageScroll>,
                   public engine::ui::IBeginDragHandler,
                   public engine::ui::IEndDragHandler {
public:
    PageScroll();

    engine::Handle<ListLayoutGroup> listLayoutGroup;
    engine::Handle<engine::ui::GridLayoutGroup> gridLayoutGroup;
    engine::Handle<PageIconGroup> pageIconGroup;
    float scrollSpeed = 1.0f;
    float pageSensitive = 0.2f;

    int GetPageCount() const;
    int GetCurrentPage() const;
    float GetPagePosition(int page) const;
    int GetPositionPage(float pos) const;
    float normalizedPosition() const;
    void SetNormalizedPosition(float value);
    bool scrolling() const;

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::Vector2 position);
    void OnPageChanged(int index);
    void UpdatePageIcon();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    bool vertical() const;
    float itemSize() const;
    float cellSpacing() const;
    float padding() const;
    float scrollTotalSize() const;
    // The content's cell size, spacing and rectangle: the list's when there is one, else the grid's.
    struct Geometry {
        engine::Vector2 cellSize, spacing;
        float startPadding = 0.0f;
        const engine::ui::RectTransform* rect = nullptr;
    };
    Geometry geometry() const;
    // The page's position as a normalised position, within the scroll range.
    float PageTarget(int page) const;

    engine::Handle<engine::ui::ScrollRect> scrollRect;
    bool m_scrolling{false};
    float m_deltaDistance{0.0f};
    float m_targetPosition{0.0f};
    float m_dragDirection{0.0f};
    float m_startDragPosition{0.0f};
    int m_lastPage{0};
    int m_valueToken{0};
};

}  // namespace kestrow::ui
