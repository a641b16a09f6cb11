/*
 * Two components that exercise list layouts by hand. Each finds its layout on its own object when
 * it starts up, then polls public flags in Update and turns a raised flag into one list operation.
 * The flexible test also supplies the callbacks through which the list measures and fills its
 * rows, and counts those calls. A missing layout makes Update or Fill return without doing
 * anything.
 */
#include "diagnostics/ListViewTests.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <charconv>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/layouts/FlexibleListLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::diagnostics {

void FlexibleListViewTest::Awake() {
    m_listView = GetComponent<ui::FlexibleListLayoutGroup>();
}

// The fitter case measures by writing the datum into the template itself, so the template keeps
// the text measured last. The padding is added before the cap: a preferred width of 300 gives 340,
// while 380 would give 420 and is cut to 400. In the integer case "3" gives a row 400 wide and 300
// high.
engine::Vector2 FlexibleListViewTest::GetContentSize(int, const std::string& datum) {
    ++GetContentSizeCount;
    engine::ui::Text* text = templ ? templ->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
    if (text != nullptr && text->GetComponent<engine::ui::ContentSizeFitter>() != nullptr) {
        text->SetText(datum);
        return {std::min(text->preferredWidth() + 40.0f, kMaxWidth), text->preferredHeight() + 20.0f};
    }
    // This mode's test data are integers; anything else sizes the row 0 high, with a line.
    int rows = 0;
    if (std::from_chars(datum.data(), datum.data() + datum.size(), rows).ec != std::errc()) {
        engine::LogWarning("FlexibleListViewTest: \"" + datum + "\" is not an integer");
        rows = 0;
    }
    return {kMaxWidth, static_cast<float>(rows) * 100.0f};
}

void FlexibleListViewTest::SetContent(int, engine::ui::RectTransform& item, const std::string& datum) {
    ++SetContentCount;
    if (auto* text = item.GetComponentInChildren<engine::ui::Text>(true)) {
        text->SetText(datum);
    }
}

void FlexibleListViewTest::Update() {
    ui::FlexibleListLayoutGroup* list = m_listView.Get();
    if (list == nullptr) {
        return;
    }
    // Each flag is cleared before its work, so raising it once runs the operation once. init comes
    // first, so an add raised in the same frame reaches the list after it was initialised. The
    // counters are zeroed before Init so that they include the calls Init makes.
    if (init) {
        init = false;
        GetContentSizeCount = 0;
        SetContentCount = 0;
        if (engine::ui::RectTransform* row = templ.Get()) {
            // The list gets the address of testData and callbacks that capture this, so the
            // component must outlive the list's use of them.
            list->Init<engine::ui::RectTransform>(
                *row, &testData,
                [this](int i, engine::ui::RectTransform& item, const std::string& d) {
                    SetContent(i, item, d);
                },
                [this](int i, const std::string& d) { return GetContentSize(i, d); });
        }
    }
    if (addFirst) {
        addFirst = false;
        list->AddFirst(data);
    }
    if (addLast) {
        addLast = false;
        list->AddLast(data);
        if (engine::ui::ScrollRect* scroll = list->scrollRect()) {
            scroll->SetNormalizedPosition(engine::Vector2{0.0f, 0.0f});
        }
    }
    if (insertData) {
        insertData = false;
        list->Insert(data, index);
    }
    // Insert and remove share index. With both flags raised in one frame the insert runs first,
    // and RemoveData then gets the same index.
    if (removeData) {
        removeData = false;
        list->RemoveData(index);
    }
    if (removeFirst) {
        removeFirst = false;
        list->RemoveFirst();
    }
    if (removeLast) {
        removeLast = false;
        list->RemoveLast();
    }
}

// For n = 5, colour 3 is (0.6, 0.2, 0.8): 3/5, then 6 mod 5 = 1 over 5, then 9 mod 5 = 4 over 5.
// With n at 0 the loop never runs, so nothing is divided by zero.
std::vector<engine::Color> ListLayoutGroupTest::Colors(int n) {
    std::vector<engine::Color> colors;
    for (int i = 0; i < n; ++i) {
        const float fn = static_cast<float>(n);
        colors.push_back({static_cast<float>(i) / fn, static_cast<float>((2 * i) % n) / fn,
                          static_cast<float>((i * i) % n) / fn, 1.0f});
    }
    return colors;
}

void ListLayoutGroupTest::Start() {
    m_listLayoutGroup = GetComponent<ui::ListLayoutGroup>();
    Fill();
}

void ListLayoutGroupTest::Update() {
    if (set) {
        set = false;
        Fill();
    }
}

void ListLayoutGroupTest::Fill() {
    ui::ListLayoutGroup* list = m_listLayoutGroup.Get();
    engine::ui::Image* row = templ.Get();
    if (list == nullptr || row == nullptr) {
        return;
    }
    // A negative length from the inspector counts as 0 and passes an empty set to the list.
    m_colors = Colors(std::max(0, dataLength));
    list->SetData<engine::ui::Image>(
        *row, m_colors, [](int, engine::ui::Image& item, const engine::Color& c) { item.SetColor(c); });
}

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
