#pragma once
// The text facade of every screen: localised texts with numbered holes (the language service's),
// the brace template language of Get/Parse, the inline sprite tags and style/colour application.
//
// Template language: text outside braces is copied; "{" opens a variable, "}" closes the
// innermost one, inner variables are evaluated first; a variable still open at the end is closed
// there. A body (trimmed) is "i:name" (a sprite tag), "c:name" (a colour code), "s:key[,v...]" (a
// localised text, expanded again), "digits:path" or a path read from the data objects.
//
// Two rules keep outside text from steering the expansion: a "}" without an open variable is kept
// as a literal (logged once per text), and values read through a path or a variable getter are
// inserted as they are, never read as markup (they may be player names, chat, mail). Only texts of
// our own tables, reached through "s:", are expanded again, to at most kMaxNestedTexts levels; the
// values an "s:" variable puts into that text's holes stay literal there, and a comma inside a value
// that came from a variable does not split it.
//
// The data objects are not owned: Get uses them while it runs and lets go when it returns, so a
// Parse outside a Get reads no data object (its paths stay as written).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/text/GameText.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "framework/text/Format.h"

namespace kestrow::framework {
class RegistryBase;
}  // namespace kestrow::framework

namespace kestrow::app {

class Localization;

// A value read through a field path: a string, another value's text form, or nothing (null).
struct PathValue {
    enum class Kind { Null, String, Other };
    Kind kind = Kind::Null;
    std::string text;
};

// An object the template language reads fields of by dotted path.
class IFieldPathReader {
public:
    virtual ~IFieldPathReader() = default;
    // Nothing when the path does not exist on this object.
    virtual std::optional<PathValue> TryGetFieldPathValue(std::string_view path) const = 0;
};

class LT {
public:
    static constexpr std::string_view kTooManyClosing = "Parse: Too many closing brackets";
    static constexpr int kMaxNestedTexts = 8;
    static constexpr std::size_t kMaxReportedTexts = 1024;

    // An object that answers variables by itself.
    class IVariableGetter {
    public:
        virtual ~IVariableGetter() = default;
        virtual bool GetVariable(std::string_view key, std::string& variable) const = 0;
    };

    // One data object of a Get call (not owned; it must outlive the call).
    struct DataObject {
        DataObject(const IVariableGetter& g) : getter(&g) {}   // NOLINT: a list of either kind
        DataObject(const IFieldPathReader& r) : reader(&r) {}  // NOLINT
        const IVariableGetter* getter = nullptr;
        const IFieldPathReader* reader = nullptr;
    };

    // Sprite pixel sizes (zero for an unknown sprite); the sprite service answers.
    using SpriteSizeSource = std::function<engine::Vector2(std::string_view name)>;

    // The language service's text; the empty text when there is no language service.
    static std::string GetText(std::string_view key);
    static std::string GetText(std::string_view key, std::span<const framework::FormatArg> placeholderStr);
    // The same into `out`, reusing its room (a text redrawn every second need not allocate).
    static void GetText(std::string& out, std::string_view key,
                        std::span<const framework::FormatArg> placeholderStr);
    static std::string GetText(std::string_view key,
                               std::initializer_list<framework::FormatArg> placeholderStr) {
        return GetText(key,
                       std::span<const framework::FormatArg>(placeholderStr.begin(), placeholderStr.size()));
    }

    static std::string Get(std::string_view text, std::span<const DataObject> data);
    static std::string Get(std::string_view text, std::initializer_list<DataObject> data) {
        return Get(text, std::span<const DataObject>(data.begin(), data.size()));
    }
    // With the data objects of the Get that is running (none outside a Get).
    static std::string Parse(std::string_view text);

    // Sprite tags, remembered per sprite name (and per standard size for the relative one).
    static std::string FormatNativeSizeSpriteString(const std::string& name);
    static std::string FormatKeepRateSpriteString(const std::string& name);
    static std::string FormatRelativeString(const std::string& name, int standardFontSize);

    static void SetTextStyle(GameText& text);
    static void SetTextColor(GameText& text);

    // Every game text below `root` (inactive ones too) with a text key gets the text of that key
    // read as a template against `data`; texts whose colour id asks for it get the language's
    // colour (an unknown colour id is logged and the colour left).
    static void SetTextAuto(engine::GameObject& root, std::span<const DataObject> data);
    static void SetTextAuto(engine::GameObject& root, std::initializer_list<DataObject> data) {
        SetTextAuto(root, std::span<const DataObject>(data.begin(), data.size()));
    }

    static void SetSpriteSizeSource(SpriteSizeSource source);

    // [begin, end) of a stretch of text that is a value, never markup.
    using Range = std::pair<std::size_t, std::size_t>;
    // The body of one open variable: its text and which stretches of it are values.
    struct Builder {
        std::string text;
        std::vector<Range> literal;
    };

    // What LT keeps between calls (one set per process, held by the language service).
    struct State {
        std::vector<DataObject> dataObjects;             // those of the running Gets, innermost last
        std::size_t dataBegin = 0;                       // where the innermost Get's objects begin
        std::vector<std::unique_ptr<Builder>> builders;  // free builders of nested variables
        std::unordered_map<std::string, std::string> spriteTags;
        std::unordered_set<std::string> reportedTexts;  // texts whose stray '}' was logged
        SpriteSizeSource spriteSize;
        int depth = 0;
    };

private:
    static framework::RegistryBase* LiveRegistry();
    // The language service of that registry, or null.
    static Localization* Service();
    // The language service's state, or nothing without a service.
    static State* TryState();
    // `literal`: ascending stretches of `text` copied as they are, braces and all.
    static void ParseInto(State& state, std::string& out, std::string_view text,
                          std::span<const Range> literal = {});
    static void Evaluate(State& state, std::string& out, const Builder& body);
    static void ResolvePath(State& state, std::string& out, std::string_view path);
    static std::string RememberTag(std::string_view kind, const std::string& name,
                                   const std::function<std::string(engine::Vector2)>& format);
};

}  // namespace kestrow::app
