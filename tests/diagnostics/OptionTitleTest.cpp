// The options title bar's tap codes: one reveals the developer group after a box with the device
// description, the other lifts the quality limit the options screen reads; a tap off the code
// starts it again.
#include "diagnostics/OptionTitle.h"

#include <gtest/gtest.h>

#include "app/base/QualityLimitSwitch.h"
#include "engine/GameObject.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::diagnostics {
namespace {

class OptionTitleTest : public ::testing::Test, protected kestrow::testing::LoginRig {
protected:
    OptionTitleTest() {
        // Wakes once its fields are set, as a template copy does.
        auto& bar = engine::GameObject::Create("Title");
        bar.SetActive(false);
        group = &engine::GameObject::Create("BtnGroup", &bar.transform());
        title = &bar.AddComponent<OptionTitle>();
        title->btnGroup = group;
        bar.SetActive(true);
        title->needRefreshCallback = [this] { ++refreshes; };
        Step(0.1);
    }
    void Taps(std::initializer_list<OptionTitle::Tap> taps) {
        for (OptionTitle::Tap tap : taps) {
            switch (tap) {
                case OptionTitle::Tap::Sound:
                    title->OnEvent("OnClickSound", {});
                    break;
                case OptionTitle::Tap::Music:
                    title->OnEvent("OnClickMusic", {});
                    break;
                case OptionTitle::Tap::Language:
                    title->OnEvent("OnClickLanguage", {});
                    break;
            }
        }
    }

    engine::GameObject* group = nullptr;
    OptionTitle* title = nullptr;
    int refreshes = 0;
};

using T = OptionTitle::Tap;

TEST_F(OptionTitleTest, TheGroupStartsHidden) {
    EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(app::IsFullQualityEnabled(facade));
}

#if KESTROW_DEVELOPER_TOOLS
TEST_F(OptionTitleTest, TheGroupCodeShowsTheBoxAndTheGroup) {
    Taps({T::Sound, T::Sound, T::Music, T::Music, T::Language});
    EXPECT_TRUE(group->activeSelf());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message.rfind("cpu:", 0), 0u) << boxes[0].message;
    EXPECT_NE(boxes[0].message.find("\ngpu:"), std::string::npos);
    EXPECT_NE(boxes[0].message.find("\nres:"), std::string::npos);
    EXPECT_NE(boxes[0].message.find(",q:"), std::string::npos);
    EXPECT_FALSE(app::IsFullQualityEnabled(facade));
}

TEST_F(OptionTitleTest, TheQualityCodeLiftsTheLimitOnce) {
    Taps({T::Language, T::Language, T::Music, T::Sound});
    EXPECT_TRUE(app::IsFullQualityEnabled(facade));
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(group->activeSelf());
}

TEST_F(OptionTitleTest, AWrongTapStartsTheCodeAgain) {
    // Sound, Sound, Language breaks the group code; the Language starts the quality code.
    Taps({T::Sound, T::Sound, T::Language, T::Language, T::Music, T::Sound});
    EXPECT_TRUE(app::IsFullQualityEnabled(facade));
    EXPECT_FALSE(group->activeSelf());
    Taps({T::Music, T::Sound, T::Sound, T::Music, T::Music, T::Language});
    EXPECT_TRUE(group->activeSelf()) << "a Music off the code restarts at nothing";
}

TEST_F(OptionTitleTest, TheSwitchGoesWithTheTitleBar) {
    Taps({T::Language, T::Language, T::Music, T::Sound});
    engine::Object::DestroyImmediate(&title->gameObject());
    EXPECT_FALSE(app::IsFullQualityEnabled(facade));
}
#endif

}  // namespace
}  // namespace kestrow::diagnostics
