// The template reader over arbitrary text, with the engine's and the UI's component types. Every input must
// end in a template or a TemplateError that leaves no object behind; a template read must copy and write
// again without a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/detail/World.h"
#include "engine/physics/Collider.h"
#include "engine/templates/Template.h"
#include "engine/ui/UiTemplateTypes.h"

namespace {

using namespace kestrow::engine;
namespace tpl = kestrow::engine::templates;

// A field of every codec kind, references included.
struct Probe : Cloneable<Probe> {
    float f = 0.0f;
    int i = 0;
    unsigned u = 0;
    bool b = false;
    std::string s;
    Color c;
    Quaternion q;
    Vector2 v2;
    Handle<GameObject> object;
    Handle<physics::SphereCollider> sphere;
    std::vector<Handle<Transform>> transforms;
    std::vector<float> floats;
    tpl::AssetRef asset;
};

Engine& TheEngine() {
    static std::unique_ptr<Engine> engine = [] {
        auto made = std::make_unique<Engine>();
        kestrow::engine::ui::RegisterUiTemplateTypes(made->templateTypes());
        made->templateTypes()
            .Add<Probe>("Probe")
            .Field("f", &Probe::f)
            .Field("i", &Probe::i)
            .Field("u", &Probe::u)
            .Field("b", &Probe::b)
            .Field("s", &Probe::s)
            .Field("c", &Probe::c)
            .Field("q", &Probe::q)
            .Field("v2", &Probe::v2)
            .Field("object", &Probe::object)
            .Field("sphere", &Probe::sphere)
            .Field("transforms", &Probe::transforms)
            .Field("floats", &Probe::floats)
            .Field("asset", &Probe::asset);
        return made;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = TheEngine();
    const std::size_t before = engine.world().objectCount();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameObject* read = nullptr;
    try {
        read = &tpl::ReadTemplate(text, "fuzz", engine.templateTypes());
    } catch (const tpl::TemplateError&) {
        if (engine.world().objectCount() != before) {
            std::abort();  // a refused template left objects behind
        }
        return 0;
    }
    GameObject& copy = Object::Instantiate(*read);
    const std::string written = tpl::WriteTemplate(*read, engine.templateTypes());
    GameObject& again = tpl::ReadTemplate(written, "fuzz", engine.templateTypes());
    if (tpl::WriteTemplate(again, engine.templateTypes()) != written) {
        std::abort();  // what the writer writes must read back to the same template
    }
    Object::DestroyImmediate(&again);
    Object::DestroyImmediate(&copy);
    Object::DestroyImmediate(read);
    return 0;
}
