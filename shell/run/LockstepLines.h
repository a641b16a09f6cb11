#pragma once
// The lines of a driven run's lockstep side channel (RunLockstep.h), one each way per frame and
// server: the driver's step and the server's answer. The loopback servers read and write them too.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrow::app {

namespace lockstep {

// The next space-separated word of `rest`, which moves past it.
inline std::string_view Word(std::string_view& rest) {
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

template <class T>
bool Number(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// "<a>:<b>", each a number.
template <class A, class B>
bool Pair(std::string_view text, std::pair<A, B>& pair) {
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && Number(text.substr(0, colon), pair.first) &&
           Number(text.substr(colon + 1), pair.second);
}

// Reads "<key> <n>" then "<listKey> <pair> ..." to the end.
template <class B>
bool CountAndPairs(std::string_view rest, std::string_view key, int& count, std::string_view listKey,
                   std::vector<std::pair<int, B>>& pairs) {
    if (Word(rest) != key || !Number(Word(rest), count) || Word(rest) != listKey) {
        return false;
    }
    for (std::string_view word = Word(rest); !word.empty(); word = Word(rest)) {
        std::pair<int, B> pair;
        if (!Pair(word, pair)) {
            return false;
        }
        pairs.push_back(pair);
    }
    return true;
}

// Appends " <a>:<b>".
template <class A, class B>
void AddPair(std::string& line, A a, B b) {
    line += ' ';
    line += std::to_string(a);
    line += ':';
    line += std::to_string(b);
}

// The words joined, for a failure's text.
template <class... Words>
std::string Text(const Words&... words) {
    std::string text;
    (text.append(words), ...);
    return text;
}

}  // namespace lockstep

// The driver's line: "step <seconds> ends <n> links <port>:<count> ...": per hall link the
// client's port and the messages it has sent there; the battle link is port 0 with the id of the
// last message sent there. `ends` is the room ends the battle room has told the hall so far.
struct LockstepStep {
    double now = 0.0;
    int ends = 0;
    std::vector<std::pair<int, std::int64_t>> links;
};

// A server's line: "ok ends <n> sent <port>:<count> ..." (messages sent on that link since it
// opened; the battle link's since the room began), or "fail <text>" when its wait ran out.
struct LockstepReply {
    int ends = 0;
    std::vector<std::pair<int, std::int64_t>> sent;
    std::string failure;
};

inline std::string FormatLockstepStep(const LockstepStep& step) {
    char now[40];
    std::snprintf(now, sizeof(now), "%.17g", step.now);
    std::string line = "step ";
    line += now;
    line += " ends ";
    line += std::to_string(step.ends);
    line += " links";
    for (const auto& [port, id] : step.links) {
        lockstep::AddPair(line, port, id);
    }
    return line;
}

inline std::optional<LockstepStep> ParseLockstepStep(std::string_view line) {
    LockstepStep step;
    if (lockstep::Word(line) != "step") {
        return std::nullopt;
    }
    const std::string now(lockstep::Word(line));
    char* end = nullptr;
    step.now = std::strtod(now.c_str(), &end);
    if (now.empty() || end != now.c_str() + now.size() ||
        !lockstep::CountAndPairs(line, "ends", step.ends, "links", step.links)) {
        return std::nullopt;
    }
    return step;
}

inline std::string FormatLockstepReply(const LockstepReply& reply) {
    std::string line = reply.failure.empty() ? "ok ends " : "fail ";
    if (!reply.failure.empty()) {
        line += reply.failure;
        return line;
    }
    line += std::to_string(reply.ends);
    line += " sent";
    for (const auto& [port, count] : reply.sent) {
        lockstep::AddPair(line, port, count);
    }
    return line;
}

// A server's failure line.
inline std::string FormatLockstepFailure(std::string text) {
    LockstepReply reply;
    reply.failure = std::move(text);
    return FormatLockstepReply(reply);
}

// A server's line of its room ends and its messages sent per link.
inline std::string FormatLockstepSent(int ends, std::vector<std::pair<int, std::int64_t>> sent) {
    LockstepReply reply;
    reply.ends = ends;
    reply.sent = std::move(sent);
    return FormatLockstepReply(reply);
}

inline std::optional<LockstepReply> ParseLockstepReply(std::string_view line) {
    LockstepReply reply;
    std::string_view rest = line;
    const std::string_view kind = lockstep::Word(rest);
    if (kind == "fail") {
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        reply.failure = rest.empty() ? "(no reason)" : std::string(rest);
        return reply;
    }
    if (kind != "ok" || !lockstep::CountAndPairs(rest, "ends", reply.ends, "sent", reply.sent)) {
        return std::nullopt;
    }
    return reply;
}

}  // namespace kestrow::app
