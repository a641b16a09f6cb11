// Every sample template, read through the client's own template types, copied: the copy holds the
// same registered fields as its template in every component of its tree (handles pointing into
// the copy as they point into the template).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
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

TEST(TemplateCopyTest, ACopyOfEverySampleTemplateHoldsItsRegisteredFields) {
    const std::vector<std::string> templates = SampleTemplates();
    ASSERT_GT(templates.size(), 100u);
    kestrow::testing::TempFolder folder;
    engine::EngineConfig config;
    config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    config.persistentFolder = folder.path();
    Client client(std::move(config));
    const Client::CurrentScope current(client);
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

}  // namespace
}  // namespace kestrow::app
