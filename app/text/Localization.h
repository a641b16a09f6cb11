#pragma once
// The language service: which language the client speaks, its texts (the main table with the
// update table laid over it), its fonts and font styles, and how styles, fonts and colours land
// on game text components. Every request goes through the asset loader; readiness is the four
// load steps being in. Main thread only.
//
// A language whose assets never all arrive does not hold start-up: after `kReadyTimeoutSeconds`
// the completion task logs what is missing and switches to the default language once.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/assets/ResourceManager.h"
#include "app/text/GameText.h"
#include "app/text/LT.h"
#include "config/rows/SharedRows.h"
#include "engine/Clock.h"
#include "engine/ui/Font.h"
#include "framework/registry/Context.h"
#include "framework/text/Format.h"
#include "framework/util/Singleton.h"

namespace kestrow::app {

class Localization : public framework::Singleton<Localization> {
public:
    static constexpr std::string_view LANGUAGE_PATH_ROOT = "Languages/";
    static constexpr std::string_view LANGUAGE_UPDATE_PATH_ROOT = "LanguageUpdate/";
    static constexpr std::string_view FONT_PATH_ROOT = "Font/";
    static constexpr std::string_view defaultFontName = "Arial";
    static constexpr std::string_view defaultFontBoldName = "Arial";
    static constexpr double kReadyTimeoutSeconds = 15.0;

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The loader every request goes through, the clock of the ready time-out and the registry
    // that holds the service (its task runner waits for the language, its controllers are
    // invalidated and its UI roots restyled once it is ready); required before SetLanguage.
    void Setup(std::shared_ptr<ResourceManager> loader, std::shared_ptr<engine::IClock> clock,
               framework::Context context);
    const framework::Context& context() const { return m_context; }

    // The language in use (the instance's), else the device's default.
    static std::string GetLanguageID();
    static std::string GetLanguageName();
    // By the device's system language (engine::DeviceInfo::systemLanguage).
    static std::string GetDefaultLangID();
    static std::string_view DefaultLangIdFor(std::string_view systemLanguage);

    // Loads the language and starts the completion task on the registry's task runner (or
    // leaves it to CompletionStep when there is no registry).
    void SetLanguage(std::string id);
    void Init();
    bool IsReady() const {
        return m_languageLoaded && m_fontStyleLoaded && m_languageFontLoaded && m_languageDefaultFontLoaded;
    }
    void ClearAll();
    // One frame of the completion task: true while it still waits. Once ready, invalidates every
    // controller and re-applies the styles of every game text.
    bool CompletionStep();

    // The text of id, or id itself when there is none; no allocation. The answer may be `id`
    // itself, so a temporary key is refused.
    const std::string& GetText(const std::string& id) const;
    const std::string& GetText(std::string&& id) const = delete;
    // With placeholder values filled (none: the stored text unchanged).
    // With `inserted`, the [begin, end) of every value put into a hole is appended to it.
    std::string GetText(const std::string& id, std::span<const framework::FormatArg> placeholderStr,
                        std::vector<std::pair<std::size_t, std::size_t>>* inserted = nullptr) const;
    // The same into `out`, reusing its room: no allocation once it is large enough.
    void GetTextTo(std::string& out, std::string_view id,
                   std::span<const framework::FormatArg> placeholderStr) const;
    static std::string ReplaceTextHolder(
        std::string_view text, std::span<const framework::FormatArg> holder,
        std::vector<std::pair<std::size_t, std::size_t>>* inserted = nullptr);
    // Appends the filled text to `out`.
    static void ReplaceTextHolderTo(std::string& out, std::string_view text,
                                    std::span<const framework::FormatArg> holder,
                                    std::vector<std::pair<std::size_t, std::size_t>>* inserted = nullptr);
    static const config::TextData::StringDict* textDict() { return config::TextData::GetStringAll(); }

    engine::ui::FontPtr GetFont(bool isBold) const;
    static const config::FontStyleData::IntDict* GetAllFontStyles() {
        return config::FontStyleData::GetIntAll();
    }
    static config::FontStyleData::RowPtr GetFontStyleData(const GameText& text);
    void SetTextStyle(GameText& text, bool force);
    int SetTextStyle(GameText& text, std::int32_t style);
    void SetTextStyleByFontStyle(GameText& text);
    // Throws std::out_of_range when the colour row is missing.
    static void SetTextColor(GameText& text);
    static std::int32_t GetFitTextStyle(const GameText& text);
    static std::int32_t GetNearlyTextStyle(float size, bool isBold);
    static std::string GetFontPath(std::string_view fontName);

    const std::string& language() const { return m_language; }
    // What the template facade keeps between calls.
    LT::State& templates() { return m_templates; }

private:
    struct Flags;
    void LoadLanguageTable();
    void LoadDefaultFont();
    void LoadLanguageFont();
    void LoadFontStyle();
    void ClearFont();
    void ReapplyStyles();
    void ReportTimeout();
    // Requests each path on its own and calls `done` with every font received once all answered.
    void LoadFontAsync(const std::vector<std::string>& paths,
                       std::function<void(std::vector<engine::ui::FontPtr>)> done);
    static engine::ui::FontPtr ReadFont(const AsyncResource& res);
    config::TableLanguage::RowPtr LanguageRow() const;

    std::string m_language;
    LT::State m_templates;
    std::shared_ptr<ResourceManager> m_loader;
    std::shared_ptr<engine::IClock> m_clock;
    framework::Context m_context;
    std::map<std::string, engine::ui::FontPtr, std::less<>> m_fontDict;
    std::map<std::string, engine::ui::FontPtr, std::less<>> m_defaultFontDict;
    // The last resort of GetFont: the system's "Arial" at size 16.
    engine::ui::FontPtr m_systemDefaultFont =
        std::make_shared<const engine::ui::Font>(engine::ui::Font{"Arial", 16, 0.5f, 1.0f});
    bool m_languageLoaded = false;
    bool m_fontStyleLoaded = false;
    bool m_languageFontLoaded = false;
    bool m_languageDefaultFontLoaded = false;
    bool m_taskRunning = false;
    bool m_fellBack = false;
    double m_requestedAt = 0.0;
    // Answers of an earlier language see a newer generation and are dropped.
    std::uint64_t m_generation = 0;
    // Loader callbacks that outlive the service see it expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace kestrow::app
