// Every sample template, read through the client's own template types, copied: the copy holds the
// same registered fields as its template in every component of its tree (handles pointing into
// the copy as they point into the template).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "shell/Client.h"
#include "tests/support/TempFolder.h"

namespace kestrow::app {
namespace {

namespace fs = std::filesystem;

// The logical paths of the sample files that are templates.
std::vector<std::string> SampleTemplates() {
    std::vector<std::string> paths;
    const fs::path content = KESTROW_CONTENT_SOURCE_DIR;
    for (const auto& file : fs::recursive_directory_iterator(content)) {
        if (file.path().extension() != ".json") {
            continue;
        }
        const auto text = engine::ReadFileText(file.path().string());
        const auto json = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (json.is_object() && json.contains("template") && json.contains("root")) {
            paths.push_back(fs::relative(file.path(), content).replace_extension().generic_string());
        }
    }
    return paths;
}

// The template form of a tree, its root's name left out: the registered fields of every component.
nlohmann::json Fields(const engine::GameObject& root) {
    nlohmann::json json =
        engine::templates::WriteTemplateJson(root, engine::Engine::Current().templateTypes());
    json["root"].erase("name");
    return json;
}

// The client on the sample content, current for the test.
class TemplateCopyTest : public ::testing::Test {
protected:
    static engine::EngineConfig Config(const kestrow::testing::TempFolder& folder) {
        engine::EngineConfig config;
        config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
        config.persistentFolder = folder.path();
        return config;
    }

    kestrow::testing::TempFolder folder;
    Client client{Config(folder)};
    const Client::CurrentScope current{client};
};

TEST_F(TemplateCopyTest, ACopyOfEverySampleTemplateHoldsItsRegisteredFields) {
    const std::vector<std::string> templates = SampleTemplates();
    ASSERT_GT(templates.size(), 100u);
    // Copies below a template run no callback, so nothing but the copy itself sets their fields.
    engine::GameObject& shelf = engine::GameObject::CreateTemplate("shelf");
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        const auto text = engine::ReadFileText(std::string(KESTROW_CONTENT_SOURCE_DIR "/") + path + ".json");
        engine::GameObject& templ = engine::templates::ReadTemplate(
            text.value_or("{}"), path, engine::Engine::Current().templateTypes());
        engine::GameObject& copy = engine::Object::Instantiate(templ, &shelf.transform());
        ASSERT_TRUE(copy.isTemplate());
        EXPECT_EQ(Fields(copy), Fields(templ));
    }
}

// The language gives its font to every text below the UI roots, the inactive templates a screen
// copies from too (a message box's): each copy of a text class draws in the font its template has.
TEST_F(TemplateCopyTest, ACopyOfATextDrawsInTheFontItsTemplateWasGiven) {
    const auto font = std::make_shared<const engine::ui::Font>(engine::ui::Font{"Noto-Bold"});
    // Below a template no callback runs: no text styles itself anew.
    engine::GameObject& shelf = engine::GameObject::CreateTemplate("shelf");
    for (const char* type : {"Text", "GameText", "RichText"}) {
        SCOPED_TRACE(type);
        engine::GameObject& templ = engine::templates::ReadTemplate(
            std::string(
                R"({"template": 1, "root": {"name": "Box", "components": [{"type": "RectTransform"}, )") +
                R"({"type": ")" + type + R"("}]}})",
            "UI/Box", engine::Engine::Current().templateTypes());
        templ.GetComponent<engine::ui::Text>()->SetFont(font);
        const engine::ui::Text* copy =
            engine::Object::Instantiate(templ, &shelf.transform()).GetComponent<engine::ui::Text>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->font(), font);
    }
}

}  // namespace
}  // namespace kestrow::app
