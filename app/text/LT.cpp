#include "app/text/LT.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/text/ColorConfig.h"
#include "app/text/GameText.h"
#include "app/text/ISpriteSizes.h"
#include "app/text/Localization.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "framework/base/RegistryBase.h"
#include "framework/text/Trim.h"

namespace kestrow::app {

namespace {

bool AllDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    return true;
}

// The game texts of `t` and below, depth-first in sibling order, inactive ones included. A walk of
// its own over the children, into a list the caller keeps, so a redraw allocates nothing.
void CollectKeyedTextCandidates(const engine::Transform& t, std::vector<GameText*>& out) {
    const engine::GameObject& go = t.gameObject();
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        if (auto* text = dynamic_cast<GameText*>(&go.GetComponentAt(i))) {
            out.push_back(text);
        }
    }
    for (const engine::Transform* child : t.children()) {
        CollectKeyedTextCandidates(*child, out);
    }
}

float Ratio(engine::Vector2 size) {
    return size.y >= 1.0f ? size.x / size.y : 0.0f;
}

// A builder for one open variable, reused across calls.
std::unique_ptr<LT::Builder> TakeBuilder(LT::State& state) {
    if (state.builders.empty()) {
        return std::make_unique<LT::Builder>();
    }
    auto builder = std::move(state.builders.back());
    state.builders.pop_back();
    builder->text.clear();
    builder->literal.clear();
    return builder;
}

bool InRange(std::span<const LT::Range> ranges, std::size_t at) {
    for (const auto& [begin, end] : ranges) {
        if (at >= begin && at < end) {
            return true;
        }
    }
    return false;
}

}  // namespace

// LT's statics serve the texts of every floor without a handed service, so they read the
// registry stepping its frame; this is the one place that does.
framework::RegistryBase* LT::LiveRegistry() {
    return framework::RegistryBase::Current();
}

Localization* LT::Service() {
    const framework::RegistryBase* registry = LiveRegistry();
    return registry != nullptr ? static_cast<Localization*>(registry->FindService(typeid(Localization)))
                               : nullptr;
}

LT::State* LT::TryState() {
    Localization* service = Service();
    return service != nullptr ? &service->templates() : nullptr;
}

std::string LT::GetText(std::string_view key) {
    const Localization* service = Service();
    if (service == nullptr) {
        return {};
    }
    const std::string id(key);
    return service->GetText(id);
}

std::string LT::GetText(std::string_view key, std::span<const framework::FormatArg> placeholderStr) {
    const Localization* service = Service();
    return service != nullptr ? service->GetText(std::string(key), placeholderStr) : std::string();
}

void LT::GetText(std::string& out, std::string_view key,
                 std::span<const framework::FormatArg> placeholderStr) {
    out.clear();
    if (const Localization* service = Service()) {
        service->GetTextTo(out, key, placeholderStr);
    }
}

std::string LT::Get(std::string_view text, std::span<const DataObject> data) {
    State local;
    State* state = TryState();
    State& use = state != nullptr ? *state : local;
    // A nested Get (a getter that formats its own text) stacks its objects above the outer
    // call's and takes them off again, so the outer call reads its own once more.
    const std::size_t outerBegin = use.dataBegin;
    const std::size_t begin = use.dataObjects.size();
    use.dataObjects.insert(use.dataObjects.end(), data.begin(), data.end());
    use.dataBegin = begin;
    const auto restore = [&] {
        use.dataObjects.erase(use.dataObjects.begin() + static_cast<std::ptrdiff_t>(begin),
                              use.dataObjects.end());
        use.dataBegin = outerBegin;
    };
    std::string out;
    try {
        ParseInto(use, out, text);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return out;
}

std::string LT::Parse(std::string_view text) {
    State local;
    State* state = TryState();
    std::string out;
    ParseInto(state != nullptr ? *state : local, out, text);
    return out;
}

void LT::ParseInto(State& state, std::string& out, std::string_view text, std::span<const Range> literal) {
    // Open variables, innermost last; each collects its body while its inner ones are evaluated.
    std::vector<std::unique_ptr<Builder>> open;
    const auto append = [&](std::string_view piece, bool isValue) {
        if (open.empty()) {
            out.append(piece);
            return;
        }
        Builder& body = *open.back();
        if (isValue && !piece.empty()) {
            body.literal.emplace_back(body.text.size(), body.text.size() + piece.size());
        }
        body.text.append(piece);
    };
    // A variable's result is a value of the variable that holds it.
    const auto close = [&] {
        auto body = std::move(open.back());
        open.pop_back();
        if (open.empty()) {
            Evaluate(state, out, *body);
        } else {
            Builder& holder = *open.back();
            const std::size_t begin = holder.text.size();
            Evaluate(state, holder.text, *body);
            if (holder.text.size() > begin) {
                holder.literal.emplace_back(begin, holder.text.size());
            }
        }
        state.builders.push_back(std::move(body));
    };
    bool stray = false;
    std::size_t start = 0;
    std::size_t nextLiteral = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (nextLiteral < literal.size() && i == literal[nextLiteral].first) {
            append(text.substr(start, i - start), false);
            const std::size_t end = std::min(literal[nextLiteral].second, text.size());
            append(text.substr(i, end - i), true);
            start = end;
            i = end - 1;
            ++nextLiteral;
            continue;
        }
        const char ch = text[i];
        if (ch != '{' && ch != '}') {
            continue;
        }
        append(text.substr(start, i - start), false);
        start = i + 1;
        if (ch == '{') {
            open.push_back(TakeBuilder(state));
        } else if (open.empty()) {
            // Kept as written; the text is still shown.
            stray = true;
            out.push_back('}');
        } else {
            close();
        }
    }
    append(text.substr(start), false);
    // Variables still open at the end close there, innermost first.
    while (!open.empty()) {
        close();
    }
    if (stray && state.reportedTexts.size() >= kMaxReportedTexts) {
        // Bounded memory: a flood of distinct broken texts is reported again rather than kept.
        state.reportedTexts.clear();
    }
    if (stray && state.reportedTexts.insert(std::string(text)).second) {
        engine::LogError(std::string(kTooManyClosing) + " in '" + std::string(text) + "'");
    }
}

void LT::Evaluate(State& state, std::string& out, const Builder& builder) {
    const std::string_view whole = builder.text;
    std::string_view body = framework::TrimWhiteSpace(whole);
    const std::size_t offset = body.empty() ? 0 : static_cast<std::size_t>(body.data() - whole.data());
    const std::size_t colon = body.find(':');
    if (colon == 1 && body[0] == 'i') {
        out.append("<quad name=").append(framework::TrimWhiteSpace(body.substr(2))).append(" />");
        return;
    }
    if (colon == 1 && body[0] == 'c') {
        out.append(ColorConfig::GetColorCode(body.substr(2)));
        return;
    }
    if (colon == 1 && body[0] == 's') {
        // "s:key,value,value": the values fill the text's holes as strings. A comma inside a
        // value that a variable produced belongs to that value.
        const std::size_t restAt = offset + 2;
        const std::string_view rest = whole.substr(restAt, body.size() - 2);
        std::vector<std::size_t> commas;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == ',' && !InRange(builder.literal, restAt + i)) {
                commas.push_back(i);
            }
        }
        const std::string key(rest.substr(0, commas.empty() ? rest.size() : commas.front()));
        std::vector<framework::FormatArg> args;
        for (std::size_t c = 0; c < commas.size(); ++c) {
            const std::size_t begin = commas[c] + 1;
            const std::size_t end = c + 1 < commas.size() ? commas[c + 1] : rest.size();
            args.emplace_back(rest.substr(begin, end - begin));
        }
        const Localization* service = Service();
        std::vector<Range> values;
        const std::string localised =
            service != nullptr ? service->GetText(key, args, &values) : std::string();
        if (state.depth >= kMaxNestedTexts) {
            engine::LogError("LT: text '" + key + "' nests deeper than " + std::to_string(kMaxNestedTexts) +
                             " texts; left unexpanded");
            out.append(localised);
            return;
        }
        ++state.depth;
        ParseInto(state, out, localised, values);
        --state.depth;
        return;
    }
    if (colon != std::string_view::npos && colon >= 1 && AllDigits(body.substr(0, colon))) {
        ResolvePath(state, out, body.substr(colon + 1));
        return;
    }
    ResolvePath(state, out, body);
}

void LT::ResolvePath(State& state, std::string& out, std::string_view path) {
    std::string answer;
    // By index and by copy: an object that answers by formatting its own text runs a nested Get,
    // which grows the list (it may move) and shrinks it back before it returns.
    const std::size_t end = state.dataObjects.size();
    for (std::size_t i = state.dataBegin; i < end && i < state.dataObjects.size(); ++i) {
        const DataObject object = state.dataObjects[i];
        if (object.getter != nullptr) {
            answer.clear();
            if (object.getter->GetVariable(path, answer)) {
                out.append(answer);
                return;
            }
            continue;
        }
        if (object.reader != nullptr) {
            if (auto value = object.reader->TryGetFieldPathValue(path)) {
                out.append(value->text);
                return;
            }
        }
    }
    out.append("{").append(path).append("}");
}

std::string LT::RememberTag(std::string_view kind, const std::string& name,
                            const std::function<std::string(engine::Vector2)>& format) {
    State* state = TryState();
    if (state == nullptr) {
        return format(engine::Vector2{});
    }
    std::string key(kind);
    key.append(name);
    const auto it = state->spriteTags.find(key);
    if (it != state->spriteTags.end()) {
        return it->second;
    }
    if (state->spriteSize) {
        return state->spriteTags.emplace(std::move(key), format(state->spriteSize(name))).first->second;
    }
    // The sprite index's size; not remembered until the index is read, so a tag made before
    // start-up finished is made again once the size is known.
    const ISpriteSizes* sprites = SpriteSizes(LiveRegistry());
    if (sprites == nullptr || !sprites->IsIndexReady()) {
        return format(engine::Vector2{});
    }
    return state->spriteTags.emplace(std::move(key), format(sprites->SpriteSize(name))).first->second;
}

std::string LT::FormatNativeSizeSpriteString(const std::string& name) {
    return RememberTag("native:", name, [&](engine::Vector2 size) {
        return framework::Format("<quad name={0} size={1} width={2} />", name, size.y, Ratio(size));
    });
}

std::string LT::FormatKeepRateSpriteString(const std::string& name) {
    return RememberTag("rate:", name, [&](engine::Vector2 size) {
        return framework::Format("<quad name={0} width={1} />", name, Ratio(size));
    });
}

std::string LT::FormatRelativeString(const std::string& name, int standardFontSize) {
    return RememberTag("relative" + std::to_string(standardFontSize) + ":", name, [&](engine::Vector2 size) {
        return framework::Format("<quad name={0} width={1} />", name,
                                 size.x / static_cast<float>(standardFontSize));
    });
}

void LT::SetTextStyle(GameText& text) {
    if (Localization* service = Service()) {
        service->SetTextStyle(text, false);
    }
}

void LT::SetTextColor(GameText& text) {
    if (Service() != nullptr) {
        Localization::SetTextColor(text);
    }
}

void LT::SetTextAuto(engine::GameObject& root, std::span<const DataObject> data) {
    // Per-thread scratch reused by every redraw; a redraw started inside one (a text that refreshes
    // a view) takes lists of its own.
    thread_local std::vector<GameText*> t_texts;
    thread_local std::string t_key;
    thread_local bool t_inUse = false;
    std::vector<GameText*> ownTexts;
    std::string ownKey;
    const bool nested = t_inUse;
    std::vector<GameText*>& texts = nested ? ownTexts : t_texts;
    std::string& key = nested ? ownKey : t_key;
    t_inUse = true;
    texts.clear();
    CollectKeyedTextCandidates(root.transform(), texts);
    for (GameText* text : texts) {
        key.clear();
        for (const char c : text->textKey()) {
            if (c != '#') {
                key.push_back(c);
            }
        }
        if (key.empty()) {
            continue;
        }
        text->SetText(Get(GetText(key), data));
        try {
            SetTextColor(*text);
        } catch (const std::out_of_range& error) {
            engine::LogError(std::string(error.what()) + " for the text " + key + " of " + root.name());
        }
    }
    t_inUse = nested;
}

void LT::SetSpriteSizeSource(SpriteSizeSource source) {
    if (State* state = TryState()) {
        state->spriteSize = std::move(source);
    }
}

}  // namespace kestrow::app
