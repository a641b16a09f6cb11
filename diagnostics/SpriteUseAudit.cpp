/*
 * Counts where sprites are used and sets those counts against the PNG files in the texture
 * folders. StaticSpriteUse gathers counts per sprite and hierarchy path as the program runs, and
 * PrintUnusedSprites joins them with the file list, which is read on demand, then logs and returns
 * the report. SetIn publishes one object both as the recorder and as the service that In finds.
 */
#include "diagnostics/SpriteUseAudit.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <system_error>

#include "app/ui/DebugUI.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/base/RegistryBase.h"
#include "framework/text/Format.h"
#include "ui/space/PerspectiveLayer.h"

namespace kestrow::diagnostics {

std::string SpriteUsePathCounter::ToString() const {
    return framework::Format("{0} ({1})", path, count);
}

// The number is of distinct paths, not uses: a sprite used 50 times on one path shows (1) here and
// (50) on its path line.
std::string SpriteUseState::ToString() const {
    return framework::Format("{0} ({1})", name, static_cast<int>(pathCounters.size()));
}

void SpriteUseAudit::StaticSpriteUse(std::string_view spriteName, const engine::Transform* trans) {
    auto it = m_spriteUseSt.find(spriteName);
    if (it == m_spriteUseSt.end()) {
        it = m_spriteUseSt.emplace(std::string(spriteName), std::map<std::string, int>{}).first;
    }
    ++it->second[GetStackName(trans)];
}

// Climbs from the transform to the nearest panel root, then joins the names in reverse so the
// outermost comes first: Icon under Top under a panel gives "Top/Icon/". Without a panel above,
// the path starts at the topmost parent. A null transform and a panel root itself both give an
// empty path.
std::string SpriteUseAudit::GetStackName(const engine::Transform* trans) {
    if (trans == nullptr) {
        return {};
    }
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = trans; t != nullptr; t = t->parent()) {
        if (t->gameObject().GetComponent<ui::PerspectiveLayer>() != nullptr) {
            break;  // the panel root itself is not named
        }
        chain.push_back(t);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += (*it)->gameObject().name();
        path += '/';
    }
    return path;
}

void SpriteUseAudit::ListFolder(const std::filesystem::path& folder,
                                std::map<std::string, std::string, std::less<>>& into) const {
    // With the error code passed in, a folder that cannot be opened lists nothing instead of
    // throwing.
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".png" && it->is_regular_file(error)) {
            // The key is the name without its extension, so ui/star.png is stored as "star" with
            // "ui/star.png". emplace keeps the first entry when two folders hold the same name.
            into.emplace(it->path().stem().string(),
                         folder.filename().string() + "/" + it->path().filename().string());
        }
    }
}

void SpriteUseAudit::CacheAllSpName() {
    // A filled list is not read again, so files added later go unseen; an empty one is retried on
    // the next call. Only direct subfolders are searched.
    if (!m_spriteNameDt.empty()) {
        return;
    }
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_textureFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error)) {
            ListFolder(it->path(), m_spriteNameDt);
        }
    }
}

bool SpriteUseAudit::CheckSpriteObsolete(std::string_view spriteName, const engine::Transform*) {
    if (!m_obsoleteListed) {
        // Set before listing, so the folders are read once even if they yield nothing.
        m_obsoleteListed = true;
        for (std::string_view folder : kObsoleteFolders) {
            ListFolder(m_textureFolder / folder, m_obsoleteSpriteNames);
        }
    }
    return m_obsoleteSpriteNames.find(spriteName) != m_obsoleteSpriteNames.end();
}

std::vector<SpriteUseState> SpriteUseAudit::PrintUnusedSprites() {
    CacheAllSpName();
    std::vector<SpriteUseState> states;
    // While the overlay is hidden the result is empty, which does not mean that no sprites were
    // found.
    if (!app::DebugUI::IsShow()) {
        return states;
    }
    // Goes by files, so used sprites are reported too, and a recorded name with no file is left
    // out.
    for (const auto& [sprite, file] : m_spriteNameDt) {
        SpriteUseState state{file, {}};
        if (const auto uses = m_spriteUseSt.find(sprite); uses != m_spriteUseSt.end()) {
            for (const auto& [path, count] : uses->second) {
                state.pathCounters.push_back({path, count});
            }
        }
        states.push_back(std::move(state));
    }
    // Sprites with the most paths come first and unused ones last; the stable sort keeps equal
    // ones in name order.
    std::stable_sort(states.begin(), states.end(), [](const SpriteUseState& a, const SpriteUseState& b) {
        return a.pathCounters.size() > b.pathCounters.size();
    });
    for (const SpriteUseState& state : states) {
        std::string line = state.ToString();
        for (const SpriteUsePathCounter& counter : state.pathCounters) {
            line += "\n  " + counter.ToString();
        }
        engine::LogInfo("Sprite use: " + line);
    }
    return states;
}

SpriteUseAudit* SpriteUseAudit::In(const framework::RegistryBase* registry) {
    return registry != nullptr ? static_cast<SpriteUseAudit*>(registry->FindService(typeid(SpriteUseAudit)))
                               : nullptr;
}

void SpriteUseAudit::SetIn(framework::RegistryBase& registry, std::shared_ptr<SpriteUseAudit> audit) {
    // The weak pointer must be made before audit is moved from on the next line, or it would be
    // empty. It adds no ownership.
    app::SetFace<app::ISpriteUseRecorder>(&registry, std::weak_ptr<app::ISpriteUseRecorder>(audit));
    registry.SetService(typeid(SpriteUseAudit), std::move(audit));
}

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
