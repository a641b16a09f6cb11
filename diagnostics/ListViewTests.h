#pragma once
// Test-scene components that drive the list layouts from inspector flags: the flexible list
// (add, insert and remove by flag, counting its fill and size calls) and the recycling list
// (filled with generated colours). Nothing in the game makes them. Developer builds only.

#if KESTROW_DEVELOPER_TOOLS

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::ui {
class FlexibleListLayoutGroup;
class ListLayoutGroup;
}  // namespace kestrow::ui

namespace kestrow::diagnostics {

class FlexibleListViewTest final : public engine::Cloneable<FlexibleListViewTest> {
public:
    static constexpr float kMaxWidth = 400.0f;

    std::vector<std::string> testData;
    std::string data;
    std::int32_t index = 0;
    engine::Handle<engine::ui::RectTransform> templ;  // the row template
    bool init = false;
    bool addFirst = false;
    bool addLast = false;
    bool insertData = false;
    bool removeFirst = false;
    bool removeLast = false;
    bool removeData = false;
    int GetContentSizeCount = 0;
    int SetContentCount = 0;

    // The row size the list asks for: from the template text's preferred size when it has a
    // content-size fitter, else 400 wide and the datum (an integer) × 100 high.
    engine::Vector2 GetContentSize(int row, const std::string& datum);
    void SetContent(int row, engine::ui::RectTransform& item, const std::string& datum);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<ui::FlexibleListLayoutGroup> m_listView;
};

class ListLayoutGroupTest final : public engine::Cloneable<ListLayoutGroupTest> {
public:
    engine::Handle<engine::ui::Image> templ;  // the row image
    std::int32_t dataLength = 5;
    bool set = false;

    // Colour i of n: (i / n, (2i mod n) / n, (i × i mod n) / n), opaque.
    static std::vector<engine::Color> Colors(int n);

protected:
    void Start() override;
    void Update() override;

private:
    void Fill();

    engine::Handle<ui::ListLayoutGroup> m_listLayoutGroup;
    std::vector<engine::Color> m_colors;
};

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
