/*
 * Gives UI tests a running engine and geometry checks that allow for rounding. The constructor
 * builds the harness from a fixed screen configuration, creates the canvas and steps once, so a
 * test body starts after that first step. A test adds rects with Child, calls Update so the engine
 * processes what it changed, and compares the result through Near or NearRect. TearDown runs while
 * the harness and its UI still exist, which is what lets a failed test save a picture.
 */
#pragma once
// An engine on a manual clock with a 1920 x 1080 screen and one overlay canvas, for UI tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSnapshot.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::engine::ui::testing {

inline EngineConfig UiConfig() {
    EngineConfig config;
    config.screen.width = 1920;
    config.screen.height = 1080;
    config.screen.dpi = 320.0f;
    return config;
}

class UiTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so harness must stay declared before canvas:
    // the canvas is created inside the engine the harness starts.
    UiTest() : harness(UiConfig()), canvas(Canvas::Create("Canvas")) { harness.Step(); }

    // A child rect of `parent` (the canvas when null) with the given size, anchored at the centre.
    RectTransform& Child(const std::string& name, Vector2 size, RectTransform* parent = nullptr) {
        RectTransform& rt = RectTransform::Create(name, parent != nullptr ? parent : &canvas.rectTransform());
        rt.SetSizeDelta(size);
        return rt;
    }
    void Update() { harness.Step(); }

    // A failed UI test leaves a picture of its screen behind for whoever reads the failure.
    void TearDown() override {
        if (!HasFailure()) {
            return;
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string file =
            ::testing::TempDir() + "kestrow-ui-" + info->test_suite_name() + "." + info->name() + ".png";
        std::string error;
        // A snapshot that cannot be written is only printed and adds no second failure to the
        // test.
        if (WriteUiSnapshot(file, &error)) {
            std::printf("UI snapshot of the failed test: %s\n", file.c_str());
        } else {
            std::printf("UI snapshot not written: %s\n", error.c_str());
        }
    }

    kestrow::testing::EngineHarness harness;
    // A reference only: the fixture does not own the canvas and never destroys it itself.
    Canvas& canvas;
};

// Each axis is compared on its own, so 0.0005 off in both x and y still passes. A NaN fails,
// because no comparison with it is true.
inline ::testing::AssertionResult Near(Vector2 expected, Vector2 actual, float eps = 1e-3f) {
    if (std::fabs(expected.x - actual.x) <= eps && std::fabs(expected.y - actual.y) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ") got ("
                                         << actual.x << ", " << actual.y << ")";
}

inline ::testing::AssertionResult NearRect(Rect expected, Rect actual, float eps = 1e-3f) {
    if (std::fabs(expected.x - actual.x) <= eps && std::fabs(expected.y - actual.y) <= eps &&
        std::fabs(expected.width - actual.width) <= eps &&
        std::fabs(expected.height - actual.height) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.width << ", "
           << expected.height << ") got (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
           << actual.height << ")";
}

}  // namespace kestrow::engine::ui::testing
