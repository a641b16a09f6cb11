/*
 * Switches the client's language by loading its text tables, fonts and font styles, then puts the
 * result on text components. SetLanguage settles on an id that has a table row and calls Init,
 * which raises the generation counter, clears the four ready flags and starts four loads; each
 * load sets its own flag when its answer arrives. A task polls CompletionStep until the flags are
 * set, then has the controllers invalidated and the styles applied again. Setup has to run first,
 * since Init throws without a loader. The lookup and styling methods read whatever tables and
 * fonts are in at that moment and fall back when something is absent.
 */
#include "app/text/Localization.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "app/text/ITextStyleRoots.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/TaskManager.h"

namespace kestrow::app {

namespace {

using config::FontStyleData;
using config::TableLanguage;
using config::TableTextColor;
using config::TextData;
using engine::ui::FontPtr;

// Pairs a system language name, as the device reports it, with a TableLanguage id. The match is
// exact and case-sensitive, and several names may share one id, as the three Chinese entries do.
struct LangOfSystem {
    std::string_view systemLanguage;
    std::string_view id;
};
constexpr LangOfSystem kLangOfSystem[] = {
    {"Chinese", "CH"},
    {"ChineseSimplified", "CH"},
    {"ChineseTraditional", "CH"},
    {"Spanish", "SP"},
    {"Russian", "RU"},
    {"Korean", "KO"},
    {"Japanese", "JA"},
    {"French", "FR"},
    {"German", "GR"},
};
// Also covers English devices, which have no entry in the table above.
constexpr std::string_view kFallbackLanguage = "EN";

bool IsBoldStyle(engine::ui::FontStyle style) {
    return style == engine::ui::FontStyle::Bold || style == engine::ui::FontStyle::BoldAndItalic;
}

// The per-frame wait of SetLanguage, as a task of the registry's runner.
class CompletionTask final : public framework::ITask {
public:
    // Holds the service by plain reference, so the weak pointer is the only way to tell whether
    // that reference may still be used.
    CompletionTask(std::weak_ptr<int> alive, Localization& service)
        : m_alive(std::move(alive)), m_service(service) {}
    bool Step() override {
        // Has to be tested before m_service is touched: the runner can still hold this task after
        // the service is destroyed. Returning false ends the wait.
        if (m_alive.expired()) {
            return false;
        }
        return m_service.CompletionStep();
    }
    framework::YieldValue Current() const override { return {}; }
    void Reset() override {}

private:
    std::weak_ptr<int> m_alive;  // the service's: ends with it
    Localization& m_service;
};

}  // namespace

// A null clock is accepted: SetLanguage then records 0.0 and CompletionStep skips the time-out, so
// the wait has no limit. A null loader is only noticed later, when Init throws.
void Localization::Setup(std::shared_ptr<ResourceManager> loader, std::shared_ptr<engine::IClock> clock,
                         framework::Context context) {
    m_loader = std::move(loader);
    m_clock = std::move(clock);
    m_context = std::move(context);
}

// Works before the service exists and before the first SetLanguage, when m_language is still
// empty. The device default is not checked against TableLanguage here, so the id returned may have
// no row.
std::string Localization::GetLanguageID() {
    const Localization* self = instance();
    return self != nullptr && !self->m_language.empty() ? self->m_language : GetDefaultLangID();
}

// Gives an empty string when the current id has no row.
std::string Localization::GetLanguageName() {
    const auto row = TableLanguage::Get(GetLanguageID());
    return row ? row->name : std::string();
}

// Linear search over the short table; a name that is not listed, such as "Dutch", gives "EN". The
// view returned points at constant data and stays valid for the whole run.
std::string_view Localization::DefaultLangIdFor(std::string_view systemLanguage) {
    for (const auto& entry : kLangOfSystem) {
        if (entry.systemLanguage == systemLanguage) {
            return entry.id;
        }
    }
    return kFallbackLanguage;
}

std::string Localization::GetDefaultLangID() {
    return std::string(DefaultLangIdFor(engine::Device::info().systemLanguage));
}

// Can be called again while an earlier language is still loading: Init outdates the earlier
// requests, and the task already running goes on to wait for the new ones.
void Localization::SetLanguage(std::string id) {
    if (!TableLanguage::Get(id)) {
        // A device language the content does not ship (or a stale option) falls back to the
        // device's default, then to English; only content without either is an error.
        std::string fallback = GetDefaultLangID();
        // With an unknown id on a French device, "FR" is tried first and "EN" only if "FR" has no
        // row. If the id asked for was already the device default, the choice goes straight to
        // "EN".
        if (fallback == id || !TableLanguage::Get(fallback)) {
            fallback = std::string(kFallbackLanguage);
        }
        // When "EN" has no row either, the id stays as given and Init throws std::out_of_range
        // through LanguageRow, before any task is added.
        if (TableLanguage::Get(fallback)) {
            engine::LogWarning("Localization: no TableLanguage row for language '" + id + "'; using '" +
                               fallback + "'");
            id = std::move(fallback);
        }
    }
    m_language = std::move(id);
    Init();
    // Restarts the time-out for this request, also when the running task is the one from an
    // earlier call.
    m_requestedAt = m_clock ? m_clock->Now() : 0.0;
    // One task is enough, because it polls the shared flags and is not bound to a particular
    // language.
    if (m_taskRunning) {
        return;
    }
    if (framework::TaskManager* tasks = m_context.tasks()) {
        m_taskRunning = true;
        tasks->AddTask(std::make_shared<CompletionTask>(m_alive, *this));
    }
}

// The order matters. The generation is raised first because each load captures it, and the flags
// are cleared before the loads start because a font load that finds its fonts cached sets its flag
// at once.
void Localization::Init() {
    if (!m_loader) {
        throw std::logic_error("Localization: Setup must come before SetLanguage");
    }
    ++m_generation;
    ClearAll();
    LoadLanguageTable();
    LoadDefaultFont();
    LoadLanguageFont();
    LoadFontStyle();
}

// IsReady is false from here until the new loads are in. The font dictionaries are left alone, so
// LoadDefaultFont and LoadLanguageFont can still reuse what they hold.
void Localization::ClearAll() {
    TextData::Clear();
    m_languageLoaded = false;
    m_fontStyleLoaded = false;
    m_languageFontLoaded = false;
    m_languageDefaultFontLoaded = false;
}

// Gives the loaders a row they can use without a null check; a missing one becomes an exception
// that names the language.
config::TableLanguage::RowPtr Localization::LanguageRow() const {
    auto row = TableLanguage::Get(m_language);
    if (!row) {
        throw std::out_of_range("Localization: no TableLanguage row for language '" + m_language + "'");
    }
    return row;
}

// Requests the main and the update table as one group, so both are handled in a single callback
// and their order does not depend on which arrives first.
void Localization::LoadLanguageTable() {
    const auto row = LanguageRow();
    const std::vector<std::string> paths{std::string(LANGUAGE_PATH_ROOT) + row->fileName,
                                         std::string(LANGUAGE_UPDATE_PATH_ROOT) + row->fileName};
    const std::weak_ptr<int> alive = m_alive;
    const std::uint64_t generation = m_generation;
    m_loader->GetResourceByPathAsync(paths, [this, alive, generation, paths](const GroupResourceMap& group) {
        // The expiry test comes first because m_generation may only be read while the service
        // exists. An answer for an earlier language is dropped, as its texts would otherwise mix
        // with the current ones.
        if (alive.expired() || generation != m_generation) {
            return;
        }
        // Walks the path list and not the answer map, which keeps the main table ahead of the
        // update table that overrides it.
        for (const std::string& path : paths) {
            const auto it = group.find(path);
            if (it == group.end() || !it->second || !it->second->loadedAsset) {
                // Only the main table is reported; an absent update table is a normal case.
                if (path.starts_with(LANGUAGE_PATH_ROOT)) {
                    engine::LogWarning("Localization: text table '" + path + "' is missing");
                }
                continue;
            }
            // The update table adds to and overrides the main one.
            TextData::SetManualClear(true);
            TextData::SetCheckConflict(false);
            try {
                config::TableManager::LoadOneTableByContent<TextData>(it->second->loadedAsset->bytes());
            } catch (const std::exception& error) {
                engine::LogError(std::string("Localization: ") + error.what());
                // A table that fails to parse does not set the flag, but the other one still can.
                // With neither loaded, the text step stays open until the time-out.
                continue;
            }
            // One table of the two is enough to count the texts as loaded.
            m_languageLoaded = true;
        }
    });
}

// The default font does not depend on the language, so it is loaded until it is once in the
// dictionary and then kept across language changes.
void Localization::LoadDefaultFont() {
    if (m_defaultFontDict.contains(defaultFontName)) {
        m_languageDefaultFontLoaded = true;
        return;
    }
    const std::string path = std::string(FONT_PATH_ROOT) + std::string(defaultFontName);
    const std::weak_ptr<int> alive = m_alive;
    const std::uint64_t generation = m_generation;
    // The same path is passed twice, so two answers are awaited; LoadFontAsync keeps one font per
    // name, and the result holds no duplicate.
    LoadFontAsync({path, path}, [this, alive, generation](std::vector<FontPtr> fonts) {
        if (alive.expired()) {
            return;
        }
        for (auto& font : fonts) {
            // Runs for an answer of an earlier generation too, since the font is just as valid for
            // the next language. Only the flag below is tied to the current request.
            m_defaultFontDict.try_emplace(font->name, font);
        }
        if (generation == m_generation) {
            m_languageDefaultFontLoaded = true;
        }
    });
}

// Skips the request when both of the row's fonts are already held, for example when the same
// language is set again. Otherwise the previous language's fonts are dropped before the new ones
// are asked for, and GetFont answers with the default font in between.
void Localization::LoadLanguageFont() {
    const auto row = LanguageRow();
    if (m_fontDict.contains(row->fontName) && m_fontDict.contains(row->fontBoldName)) {
        m_languageFontLoaded = true;
        return;
    }
    ClearFont();
    std::vector<std::string> paths{GetFontPath(row->fontName)};
    // A language may use one font for both weights, which then needs a single request.
    if (row->fontBoldName != row->fontName) {
        paths.push_back(GetFontPath(row->fontBoldName));
    }
    const std::weak_ptr<int> alive = m_alive;
    const std::uint64_t generation = m_generation;
    LoadFontAsync(paths, [this, alive, generation](std::vector<FontPtr> fonts) {
        if (alive.expired() || generation != m_generation) {
            return;
        }
        // The key is the name inside the font record, not the requested path. GetFont and the
        // reuse test above look up the row's names, so the two must agree for the font to be
        // found.
        for (auto& font : fonts) {
            m_fontDict.try_emplace(font->name, font);
        }
        // Set even when no font arrived: a missing language font does not hold up readiness,
        // because GetFont falls back to the default ones.
        m_languageFontLoaded = true;
    });
}

void Localization::ClearFont() {
    // The paths to unload are rebuilt from the dictionary's keys, so this loop has to come before
    // the clear.
    if (m_loader->useStreamAsset()) {
        for (const auto& [name, font] : m_fontDict) {
            m_loader->UnloadResouce(GetFontPath(name), true, true, true);
        }
    }
    m_fontDict.clear();
}

// Unlike the text table, a missing or unreadable style table does not block readiness: each
// outcome is logged and the flag is set all the same.
void Localization::LoadFontStyle() {
    const std::string path = std::string(LANGUAGE_PATH_ROOT) + LanguageRow()->fontStyleName;
    const std::weak_ptr<int> alive = m_alive;
    const std::uint64_t generation = m_generation;
    m_loader->GetResourceByPathAsync(path, [this, alive, generation, path](const AsyncResourcePtr& res) {
        if (alive.expired() || generation != m_generation) {
            return;
        }
        if (res->loadedAsset) {
            try {
                config::TableManager::LoadOneTableByContent<FontStyleData>(res->loadedAsset->bytes());
            } catch (const std::exception& error) {
                engine::LogError(std::string("Localization: ") + error.what());
            }
        } else {
            engine::LogWarning("Localization: font style table '" + path +
                               "' is missing; the previous styles stay");
        }
        m_fontStyleLoaded = true;
        // The bytes have been parsed by now, so the asset is released on the failure paths as
        // well.
        m_loader->UnloadResouce(path, false, false, true);
    });
}

// Returns null both for an asset without text and for text that does not parse. The parse error is
// logged here, and the caller then adds its own line with the path.
engine::ui::FontPtr Localization::ReadFont(const AsyncResource& res) {
    const auto text = res.text();
    if (!text) {
        return nullptr;
    }
    std::string error;
    auto font = engine::ui::Font::Parse(*text, &error);
    if (!font) {
        engine::LogError("Localization: font '" + res.path + "' is not a font record: " + error);
        return nullptr;
    }
    return std::make_shared<const engine::ui::Font>(std::move(*font));
}

// The paths must not be empty, since done is only called from an answer. It runs once, with the
// fonts in the order they arrived, which need not be the order of the paths.
void Localization::LoadFontAsync(const std::vector<std::string>& paths,
                                 std::function<void(std::vector<FontPtr>)> done) {
    struct Pending {
        std::size_t answered = 0;
        std::vector<FontPtr> fonts;
    };
    // The counter, the fonts and the callback are shared by the loader's callbacks, which may run
    // after this method has returned.
    auto pending = std::make_shared<Pending>();
    // Fixed before the first request, so an answer that comes during the loop cannot be taken for
    // the last one.
    const std::size_t count = paths.size();
    auto shared = std::make_shared<std::function<void(std::vector<FontPtr>)>>(std::move(done));
    for (const std::string& path : paths) {
        m_loader->GetResourceByPathAsync(path, [pending, count, shared, path](const AsyncResourcePtr& res) {
            if (auto font = ReadFont(*res)) {
                const bool known = std::any_of(pending->fonts.begin(), pending->fonts.end(),
                                               [&](const FontPtr& f) { return f->name == font->name; });
                if (!known) {
                    pending->fonts.push_back(std::move(font));
                }
            } else {
                engine::LogWarning("Localization: font '" + path + "' is missing");
            }
            // Failed answers are counted too; otherwise one missing font would keep done from ever
            // running.
            if (++pending->answered == count) {
                (*shared)(std::move(pending->fonts));
            }
        });
    }
}

bool Localization::CompletionStep() {
    if (IsReady()) {
        // Cleared before the controllers are invalidated. If one of them calls SetLanguage during
        // that, a new task is added; with the flag still set, the call would rely on this task,
        // which is about to end.
        m_taskRunning = false;
        if (auto* facade = m_context.registryOrNull()) {
            facade->InvalidateAll();
        }
        ReapplyStyles();
        return false;
    }
    // Measured from m_requestedAt, which ReportTimeout moves forward, so a stuck load is reported
    // once per time-out period and not on each frame.
    if (m_clock && m_clock->Now() - m_requestedAt >= kReadyTimeoutSeconds) {
        ReportTimeout();
    }
    return true;
}

// Expects a clock, which its caller has checked. It either switches to a fallback language or,
// when there is none left, logs the error and goes on waiting.
void Localization::ReportTimeout() {
    std::string missing;
    const auto add = [&](bool loaded, std::string_view what) {
        if (!loaded) {
            missing += missing.empty() ? "" : ", ";
            missing += what;
        }
    };
    add(m_languageLoaded, "text table");
    add(m_languageDefaultFontLoaded, "default fonts");
    add(m_languageFontLoaded, "language fonts");
    add(m_fontStyleLoaded, "font style table");
    std::string fallback = GetDefaultLangID();
    // If "FR" fails on a German device, "GR" is tried; if "GR" itself is what failed, "EN" is.
    if (fallback == m_language) {
        fallback = std::string(kFallbackLanguage);
    }
    // m_fellBack is not set back anywhere, so the service switches by itself at most once in its
    // lifetime. Later time-outs end in this branch.
    if (m_fellBack || fallback == m_language || !TableLanguage::Get(fallback)) {
        engine::LogError("Localization: language '" + m_language + "' is not ready after " +
                         framework::FloatToText(static_cast<float>(kReadyTimeoutSeconds)) +
                         " s (missing: " + missing + "); no language to fall back to");
        m_requestedAt = m_clock->Now();
        return;
    }
    engine::LogError("Localization: language '" + m_language + "' is not ready after " +
                     framework::FloatToText(static_cast<float>(kReadyTimeoutSeconds)) +
                     " s (missing: " + missing + "); falling back to '" + fallback + "'");
    m_fellBack = true;
    // Set directly and not through SetLanguage, because the task that led here is still running
    // and goes on to wait for the new loads.
    m_language = fallback;
    Init();
    m_requestedAt = m_clock->Now();
}

void Localization::ReapplyStyles() {
    if (engine::Engine::TryCurrent() == nullptr) {
        return;
    }
    // Below the UI roots once they exist; before that every text of the scene.
    if (ITextStyleRoots* roots = TextStyleRoots(m_context.registryOrNull())) {
        roots->ReloadFontStyle();
        return;
    }
    for (GameText* text : engine::Object::FindObjectsOfType<GameText>(true)) {
        SetTextStyle(*text, false);
    }
}

// The reference points into the table row when one is found, so it should not be kept across a
// language change, which clears the table.
const std::string& Localization::GetText(const std::string& id) const {
    const auto row = TextData::GetStringAll() != nullptr ? TextData::GetStringAll()->Find(id) : nullptr;
    return row != nullptr ? (*row)->text : id;
}

std::string Localization::GetText(const std::string& id, std::span<const framework::FormatArg> placeholderStr,
                                  std::vector<std::pair<std::size_t, std::size_t>>* inserted) const {
    const auto* row = TextData::GetStringAll() != nullptr ? TextData::GetStringAll()->Find(id) : nullptr;
    if (row == nullptr) {
        return id;
    }
    // Without values the text is returned untouched, its braces included.
    if (placeholderStr.empty()) {
        return (*row)->text;
    }
    return ReplaceTextHolder((*row)->text, placeholderStr, inserted);
}

// The id must not view into out, which is emptied before the id is read again for the not-found
// case.
void Localization::GetTextTo(std::string& out, std::string_view id,
                             std::span<const framework::FormatArg> placeholderStr) const {
    // The key as the table's dictionary takes it, in room kept for this thread.
    thread_local std::string key;
    key.assign(id);
    out.clear();
    const auto* row = TextData::GetStringAll() != nullptr ? TextData::GetStringAll()->Find(key) : nullptr;
    if (row == nullptr) {
        out.append(id);
        return;
    }
    ReplaceTextHolderTo(out, (*row)->text, placeholderStr);
}

std::string Localization::ReplaceTextHolder(std::string_view text,
                                            std::span<const framework::FormatArg> holder,
                                            std::vector<std::pair<std::size_t, std::size_t>>* inserted) {
    std::string out;
    out.reserve(text.size() + 16);
    ReplaceTextHolderTo(out, text, holder, inserted);
    return out;
}

// Copies plain runs as they are and replaces each {index:label}. With the values "Ann" and 5, "Hi
// {0:name}, {1:level}" becomes "Hi Ann, 5". The label has no effect on the result.
void Localization::ReplaceTextHolderTo(std::string& out, std::string_view text,
                                       std::span<const framework::FormatArg> holder,
                                       std::vector<std::pair<std::size_t, std::size_t>>* inserted) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '{') {
            const std::size_t next = std::min(text.find('{', i), text.size());
            out.append(text.substr(i, next - i));
            i = next;
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            // An unclosed placeholder keeps the rest of the text as written.
            out.append(text.substr(i));
            break;
        }
        const std::string_view content = text.substr(i + 1, close - i - 1);
        // The number is read only when there is a colon; a placeholder without one uses value 0.
        std::size_t index = 0;
        const std::size_t colon = content.find(':');
        if (colon != std::string_view::npos) {
            for (char ch : content.substr(0, colon)) {
                if (ch >= '0' && ch <= '9') {
                    // Characters other than digits are skipped. The cap of 1048576 keeps a long
                    // run of digits from overflowing, as the next step reaches at most about ten
                    // times that.
                    index = std::min<std::size_t>(index * 10 + static_cast<std::size_t>(ch - '0'), 1u << 20);
                }
            }
        }
        if (index < holder.size()) {
            const framework::FormatArg& arg = holder[index];
            const std::size_t begin = out.size();
            // A null value leaves nothing behind: the placeholder disappears and no range is
            // recorded for it.
            if (!arg.IsNull()) {
                framework::TryFormatTo(out, "{0}", std::span<const framework::FormatArg>(&arg, 1));
            }
            if (inserted != nullptr && out.size() > begin) {
                // The offsets count from the start of out, including text that was in it before
                // the call.
                inserted->emplace_back(begin, out.size());
            }
        } else {
            // An index past the values keeps the inner text without its braces: with two values,
            // "{7:gold}" becomes "7:gold".
            out.append(content);
        }
        i = close + 1;
    }
}

// Tries the language's font, then the default one, then the built-in system font, so the result is
// not null even before anything has loaded.
engine::ui::FontPtr Localization::GetFont(bool isBold) const {
    if (const auto row = TableLanguage::Get(m_language)) {
        const auto it = m_fontDict.find(isBold ? row->fontBoldName : row->fontName);
        if (it != m_fontDict.end()) {
            return it->second;
        }
    }
    const auto it = m_defaultFontDict.find(isBold ? defaultFontBoldName : defaultFontName);
    return it != m_defaultFontDict.end() ? it->second : m_systemDefaultFont;
}

config::FontStyleData::RowPtr Localization::GetFontStyleData(const GameText& text) {
    return FontStyleData::Get(text.textStyle());
}

// Returns the size the style asks for, or the size the text already had when it keeps its template
// style or the style has no row. In those two cases only the font is changed.
int Localization::SetTextStyle(GameText& text, std::int32_t style) {
    const int remembered = text.fontSize();
    if (style != GameText::kTemplateStyle) {
        if (const auto row = FontStyleData::Get(style)) {
            auto font = GetFont(row->isBold());
            if (text.font() != font) {
                text.SetFont(std::move(font));
            }
            text.SetFontSize(row->fontSize);
            text.SetFontStyle(static_cast<engine::ui::FontStyle>(row->fontStyle));
            return row->fontSize;
        }
    }
    SetTextStyleByFontStyle(text);
    return remembered;
}

void Localization::SetTextStyle(GameText& text, bool /*force*/) {
    const int size = SetTextStyle(text, text.textStyle());
    // Best fit is left off for text that may overflow vertically, spans several lines or keeps its
    // template style.
    if (text.verticalOverflow() == engine::ui::VerticalWrapMode::Overflow || text.multiLine() ||
        text.textStyle() == GameText::kTemplateStyle) {
        return;
    }
    text.SetResizeTextForBestFit(true);
    // The style's size becomes the upper limit for best fit.
    text.SetResizeTextMaxSize(size);
}

void Localization::SetTextStyleByFontStyle(GameText& text) {
    auto font = GetFont(IsBoldStyle(text.fontStyle()));
    if (text.font() != font) {
        text.SetFont(std::move(font));
    }
}

// A text with the template colour keeps the colour it was made with.
void Localization::SetTextColor(GameText& text) {
    if (text.textColor() == GameText::kTemplateColor) {
        return;
    }
    const auto row = TableTextColor::Get(text.textColor());
    if (!row) {
        throw std::out_of_range("Localization: no TableTextColor row " + std::to_string(text.textColor()));
    }
    text.SetColor(row->value);
}

// Estimates the largest font size at which the text fits its rectangle, then looks for a style of
// the same weight that is no larger. Without a match the text's present style is returned.
std::int32_t Localization::GetFitTextStyle(const GameText& text) {
    const float pw = text.preferredWidth();
    const float ph = text.preferredHeight();
    // Written as a negation so that NaN is turned away along with zero and negative sizes, before
    // the divisions below.
    if (!(pw > 0.0f && ph > 0.0f)) {
        return text.textStyle();
    }
    const auto fs = static_cast<float>(text.fontSize());
    const engine::Rect rect = text.rectTransform().rect();
    const float w = rect.width;
    const float h = rect.height;
    // Scales the current size by the room in each direction. At size 20, with a preferred 200 x 25
    // in a 100 x 50 rectangle, the height allows 40 and the width 10, so the fit is 10. The cast
    // rounds down.
    const int fit =
        std::min(static_cast<int>(std::min(w, h)), static_cast<int>(std::min(h * fs / ph, w * fs / pw)));
    const bool bold = IsBoldStyle(text.fontStyle());
    std::int32_t found = text.textStyle();
    bool any = false;
    if (const auto* all = FontStyleData::GetIntAll()) {
        // The first qualifying row in table order wins.
        for (const auto& [id, row] : *all) {
            if (row->isBold() == bold && row->fontSize <= fit && !any) {
                found = id;
                any = true;
            }
        }
    }
    return found;
}

// Relies on the rows of one weight coming in rising size order, since it stops at the first row
// larger than the requested size.
std::int32_t Localization::GetNearlyTextStyle(float size, bool isBold) {
    std::int32_t id = GameText::kTemplateStyle;
    float previous = 0.0f;
    const auto* all = FontStyleData::GetIntAll();
    if (all == nullptr) {
        return id;
    }
    for (const auto& [key, row] : *all) {
        if (row->isBold() != isBold) {
            continue;
        }
        const auto rowSize = static_cast<float>(row->fontSize);
        if (rowSize <= size) {
            id = key;
            previous = rowSize;
            continue;
        }
        // Compares the distance to the larger row with that to the last smaller one, and a tie
        // goes to the larger. With rows of 20 and 24, 22 gives 24 and 21 gives 20. With no smaller
        // row the distance is taken from 0, so 9 against a first row of 20 stays at the template
        // style.
        if (rowSize - size <= size - previous) {
            id = key;
        }
        break;
    }
    return id;
}

// The folder is the name up to its last dash, so the weights of a family share one: "Sans-Bold"
// gives "Font/Sans/Sans-Bold".
std::string Localization::GetFontPath(std::string_view fontName) {
    const std::size_t dash = fontName.rfind('-');
    const std::string_view folder =
        dash == std::string_view::npos ? std::string_view() : fontName.substr(0, dash);
    std::string path(FONT_PATH_ROOT);
    path.append(folder).append("/").append(fontName);
    return path;
}

}  // namespace kestrow::app
