#pragma once
// The development audit of sprite use, one per client: every sprite the UI shows is counted under
// the UI path it was shown at; the sprite files of the UI texture folder are listed once, and the
// report lists each with the paths that used it, most used first. It prints only while the debug
// overlay shows. Developer builds only.

#if KESTROW_DEVELOPER_TOOLS

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/SpriteUseRecorder.h"

namespace kestrow::engine {
class Transform;
}
namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::diagnostics {

struct SpriteUsePathCounter {
    std::string path;
    int count = 0;
    std::string ToString() const;  // "path (count)"
};

struct SpriteUseState {
    std::string name;  // sub-folder and file name
    std::vector<SpriteUsePathCounter> pathCounters;
    std::string ToString() const;  // "name (paths)"
};

class SpriteUseAudit final : public app::ISpriteUseRecorder {
public:
    // The sub-folders CheckSpriteObsolete treats as obsolete.
    static constexpr std::string_view kObsoleteFolders[] = {"gunUpgrade", "gunStorage"};

    // `textureFolder`: the UI texture folder whose sub-folders hold one picture per sprite.
    explicit SpriteUseAudit(std::filesystem::path textureFolder)
        : m_textureFolder(std::move(textureFolder)) {}

    void StaticSpriteUse(std::string_view spriteName, const engine::Transform* trans) override;
    // The names from just below the panel root (the first ancestor with a perspective layer) down
    // to `trans`, each followed by "/"; empty for none.
    static std::string GetStackName(const engine::Transform* trans);
    // Whether the sprite is one of the obsolete folders' files.
    bool CheckSpriteObsolete(std::string_view spriteName, const engine::Transform* trans);
    void CacheAllSpName();
    // While the debug overlay shows: every listed sprite with its use paths, most paths first,
    // also written to the log; nothing otherwise.
    std::vector<SpriteUseState> PrintUnusedSprites();

    // The client's audit (set at start-up in developer builds), or null.
    static SpriteUseAudit* In(const framework::RegistryBase* registry);
    static void SetIn(framework::RegistryBase& registry, std::shared_ptr<SpriteUseAudit> audit);

    const std::map<std::string, std::map<std::string, int>, std::less<>>& spriteUseSt() const {
        return m_spriteUseSt;
    }
    const std::map<std::string, std::string, std::less<>>& spriteNameDt() const { return m_spriteNameDt; }

private:
    void ListFolder(const std::filesystem::path& folder,
                    std::map<std::string, std::string, std::less<>>& into) const;

    std::filesystem::path m_textureFolder;
    std::map<std::string, std::map<std::string, int>, std::less<>> m_spriteUseSt;
    std::map<std::string, std::string, std::less<>> m_spriteNameDt;
    std::map<std::string, std::string, std::less<>> m_obsoleteSpriteNames;
    bool m_obsoleteListed = false;
};

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
