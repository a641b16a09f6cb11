#pragma once
// The full-screen picture behind every hall screen: each push of the navigation stack shows the
// pushed screen's own picture (size and blur with it), the played map's picture behind the battle
// results, and the default picture without blur everywhere else. The party screen slides it.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Texture.h"
#include "engine/templates/RecordFields.h"
#include "engine/templates/TemplateTypes.h"
#include "engine/ui/Image.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "framework/util/SingletonBehaviour.h"

namespace kestrow::hall {

// One screen's picture.
struct CustomBG {
    std::string bgName;  // appended to the manager's prefix
    bool blur = false;
    engine::Vector2 size;
    std::vector<std::string> moduleName;  // the module ids showing it
};

class HallBackgroudManager final
    : public engine::Cloneable<HallBackgroudManager, framework::SingletonBehaviour<HallBackgroudManager>> {
public:
    static constexpr std::string_view kPrefix = "Texture/Single/Hall/";

    HallBackgroudManager() = default;

    engine::Handle<engine::ui::RawImage> image;
    engine::Handle<engine::Component> blurEffect;
    std::string defaultBG;
    engine::Vector2 defaultSize;
    std::vector<CustomBG> customBG;
    std::string prefix{kPrefix};

    // Follows the navigation stack's pushes of that client from here on; a second call changes
    // nothing.
    void Init(framework::Context context);

    // Loads one picture and calls back with it (null when none could be read); by default
    // through the asset loader.
    using PictureLoad =
        std::function<void(const std::string& path, std::function<void(engine::TexturePtr)> done)>;
    void SetPictureLoad(PictureLoad load) { m_load = std::move(load); }

    void EnableBlur(bool enable);
    // The first entry listing exactly that id; an empty record without one.
    const CustomBG& GetCustomBG(std::string_view moduleName) const;
    // The picture of the selected battle's map; empty without a row or a picture.
    std::string GetBattleSceneBackground() const;
    void SetImage(const std::string& imageName, engine::Vector2 size, bool blur);
    void MoveX(float x);
    void MovePos(engine::Vector2 pos);
    void ResetPos();
    void ResetPosX(float x);

    // The picture shown last, or requested last when its load is under way.
    const std::string& currentImage() const { return m_requested; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnPushModule(const framework::Body& body);
    void Apply(engine::Vector2 size, bool blur);

    void LoadPicture(const std::string& path, std::function<void(engine::TexturePtr)> done) const;

    PictureLoad m_load;
    framework::Context m_context;
    framework::Callback<const framework::Body&> m_onPush;
    bool m_subscribed{false};
    // Every request counts up, so only the latest one's load is applied.
    std::uint64_t m_sequence{0};
    std::string m_shown;      // the picture the image holds
    std::string m_requested;  // the picture asked for last
    std::set<std::string, std::less<>> m_reportedModules;
};

}  // namespace kestrow::hall

namespace kestrow::engine::templates {

// A screen's picture as {"bgName": file, "blur": bool, "size": [w, h], "moduleName": [ids]}.
template <>
struct FieldCodec<hall::CustomBG> : RecordCodec<hall::CustomBG> {
    static const RecordFields<hall::CustomBG>& Fields() {
        static const auto fields = RecordFields<hall::CustomBG>("a picture record")
                                       .Field("bgName", &hall::CustomBG::bgName)
                                       .Field("blur", &hall::CustomBG::blur)
                                       .Field("size", &hall::CustomBG::size)
                                       .Field("moduleName", &hall::CustomBG::moduleName);
        return fields;
    }
};

}  // namespace kestrow::engine::templates
