#include "engine/script/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Splits on spaces and tabs; the text of pref-str keeps its inner spaces.
std::vector<std::string_view> Words(std::string_view line, size_t maxWords) {
    // A maxWords of 0 means no limit, because words.size() + 1 is at least 1 and so cannot match
    // it. With 3, "pref-str name  Ann Lee " gives "pref-str", "name" and "Ann Lee". The views
    // point into the caller's line and live no longer than its text.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Only trailing blanks were left; going on would add an empty word and upset the argument
        // counts.
        if (i >= line.size()) break;
        if (words.size() + 1 == maxWords) {
            std::string_view rest = line.substr(i);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
            words.push_back(rest);
            break;
        }
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be consumed, so "1.5s" fails although 1.5 has been written to out by then.
// The isfinite test turns away "inf" and "nan", which from_chars itself accepts.
bool ToDouble(std::string_view text, double& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// "12.5" fails because reading stops at the point, and a value too large for long long fails
// through ec.
bool ToInt(std::string_view text, long long& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A word from the file as it can go into a log line: bytes outside printable ASCII as \xNN,
// and no longer than a line should be, so a damaged file still gives one readable error.
std::string Shown(std::string_view word) {
    // Counts bytes of the word, not of the result: 40 escaped bytes come out as 160 characters
    // plus the dots.
    constexpr size_t MAX_SHOWN = 40;
    static const char* HEX = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < word.size() && i < MAX_SHOWN; ++i) {
        // Plain char may be signed, and a negative value shifted right would index HEX out of
        // range. The byte 0xE9 comes out as \xe9.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xf]);
        }
    }
    if (word.size() > MAX_SHOWN) out += "...";
    return out;
}

}  // namespace

ScriptParser::Result ScriptParser::Parse(std::string_view text) {
    Result result;
    int lineNumber = 0;
    // What the script has done so far, so impossible orders are caught before anything runs.
    bool inBackground = false;
    // Finger ID to its last position, kept so that touch-up, which names no coordinates, can still
    // be given some.
    std::map<long long, std::pair<float, float>> fingersDown;
    size_t start = 0;
    // Clears the commands already parsed, so a caller that overlooks ok still finds no half script
    // to run. The lambda returns a copy of result, which lets a branch report and leave in one
    // statement.
    auto fail = [&](const std::string& why) {
        result.ok = false;
        result.errorLine = lineNumber;
        result.error = "script line " + std::to_string(lineNumber) + ": " + why;
        result.script.commands.clear();
        return result;
    };
    // The test is <= so that an empty text still makes one pass: it yields one blank line, which
    // is skipped, and the result is a valid script without commands.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The cut comes before the split, so a # inside the text of pref-str starts a comment too:
        // "pref-str k a#b" stores "a".
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // Words does not split on a carriage return, so in a file with CRLF line ends "quit" would
        // otherwise be read as an unknown command.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> w = Words(line, 0);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        const std::string_view cmd = w[0];
        ScriptCommand c;
        c.line = lineNumber;
        // Counts the arguments without the command word. The branches test it first in their
        // conditions, so short-circuiting keeps w[1] and later words from being read when they do
        // not exist.
        auto need = [&](size_t args) { return w.size() == args + 1; };
        if (cmd == "wait") {
            c.kind = ScriptCommandKind::Wait;
            if (!need(1) || !ToDouble(w[1], c.number) || c.number < 0)
                return fail("wait takes seconds (a number >= 0)");
        } else if (cmd == "frames") {
            long long n = 0;
            c.kind = ScriptCommandKind::Frames;
            // The upper bound also keeps the count exact when it is stored as a double on the next
            // line.
            if (!need(1) || !ToInt(w[1], n) || n < 0 || n > 100000000) return fail("frames takes a whole number >= 0");
            c.number = static_cast<double>(n);
        } else if (cmd == "press" || cmd == "release" || cmd == "quit") {
            if (!need(0)) return fail(std::string(cmd) + " takes no arguments");
            c.kind = cmd == "press"     ? ScriptCommandKind::Press
                     : cmd == "release" ? ScriptCommandKind::Release
                                        : ScriptCommandKind::Quit;
        } else if (cmd == "tap") {
            double x = 0, y = 0;
            c.kind = ScriptCommandKind::Tap;
            if (!need(2) || !ToDouble(w[1], x) || !ToDouble(w[2], y)) return fail("tap takes X Y in screen pixels");
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
        } else if (cmd == "background" || cmd == "foreground" || cmd == "low-memory" || cmd == "context-lost") {
            if (!need(0)) return fail(std::string(cmd) + " takes no arguments");
            if (cmd == "background") {
                // Background and foreground must alternate, starting with background, and
                // context-lost is accepted only between the two. The low-memory command is allowed
                // in either state.
                if (inBackground) return fail("background: the game is in the background already");
                c.kind = ScriptCommandKind::Background;
                inBackground = true;
            } else if (cmd == "foreground") {
                if (!inBackground) return fail("foreground needs a background before it");
                c.kind = ScriptCommandKind::Foreground;
                inBackground = false;
            } else if (cmd == "low-memory") {
                c.kind = ScriptCommandKind::LowMemory;
            } else {
                if (!inBackground) return fail("context-lost goes between background and foreground");
                c.kind = ScriptCommandKind::ContextLost;
            }
        } else if (cmd == "touch-down" || cmd == "touch-move" || cmd == "touch-up") {
            const bool up = cmd == "touch-up";
            long long finger = 0;
            double x = 0, y = 0;
            // For touch-up the expected count is 1 and the coordinate tests are skipped, so x and
            // y stay 0 until the held position is copied in below.
            if (!need(up ? 1 : 3) || !ToInt(w[1], finger) || finger < 0 ||
                (!up && (!ToDouble(w[2], x) || !ToDouble(w[3], y))))
                return fail(std::string(cmd) + (up ? " takes ID (a whole number >= 0)"
                                                   : " takes ID X Y (a whole number >= 0, screen pixels)"));
            // Looked up once before any change: touch-down needs the finger to be absent, the
            // other two need it present.
            const auto held = fingersDown.find(finger);
            if (cmd == "touch-down") {
                if (held != fingersDown.end())
                    return fail("touch-down: finger " + std::to_string(finger) + " is down already");
                c.kind = ScriptCommandKind::TouchDown;
                fingersDown[finger] = {static_cast<float>(x), static_cast<float>(y)};
            } else if (held == fingersDown.end()) {
                return fail(std::string(cmd) + ": finger " + std::to_string(finger) + " is not down");
            } else if (up) {
                c.kind = ScriptCommandKind::TouchUp;
                // Read before the erase, which invalidates held. After "touch-down 1 10 20" and
                // "touch-move 1 30 40", "touch-up 1" carries x = 30 and y = 40.
                x = held->second.first;
                y = held->second.second;
                fingersDown.erase(held);
            } else {
                c.kind = ScriptCommandKind::TouchMove;
                held->second = {static_cast<float>(x), static_cast<float>(y)};
            }
            c.finger = finger;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
        } else if (cmd == "key") {
            c.kind = ScriptCommandKind::Key;
            if (!need(1) || (w[1] != "space" && w[1] != "enter" && w[1] != "escape" && w[1] != "back"))
                return fail("key takes space, enter, escape or back");
            c.key = std::string(w[1]);
        } else if (cmd == "language") {
            c.kind = ScriptCommandKind::Language;
            if (!need(1)) return fail("language takes one locale code");
            c.key = std::string(w[1]);
        } else if (cmd == "click") {
            c.kind = ScriptCommandKind::Click;
            if (!need(1)) return fail("click takes one object name");
            c.key = std::string(w[1]);
        } else if (cmd == "pref-int" || cmd == "pref-float") {
            c.kind = cmd == "pref-int" ? ScriptCommandKind::PrefInt : ScriptCommandKind::PrefFloat;
            if (!need(2)) return fail(std::string(cmd) + " takes KEY VALUE");
            c.key = std::string(w[1]);
            if (c.kind == ScriptCommandKind::PrefInt) {
                long long v = 0;
                // A double holds any 32-bit integer exactly, so the value survives being carried
                // in number and cast back by the runner.
                if (!ToInt(w[2], v) || v < INT32_MIN || v > INT32_MAX) return fail("pref-int takes a 32-bit integer");
                c.number = static_cast<double>(v);
            } else if (!ToDouble(w[2], c.number)) {
                return fail("pref-float takes a number");
            }
        } else if (cmd == "pref-str") {
            // Split again with a limit of 3, since w has already broken the text into single
            // words. Two words mean an empty text, which is allowed; one word means the key is
            // missing.
            std::vector<std::string_view> w3 = Words(line, 3);
            c.kind = ScriptCommandKind::PrefString;
            if (w3.size() < 2) return fail("pref-str takes KEY TEXT");
            c.key = std::string(w3[1]);
            c.text = w3.size() == 3 ? std::string(w3[2]) : std::string();
        } else if (cmd == "dump") {
            if (!need(1) || (w[1] != "scene" && w[1] != "prefs")) return fail("dump takes 'scene' or 'prefs'");
            c.kind = w[1] == "scene" ? ScriptCommandKind::DumpScene : ScriptCommandKind::DumpPrefs;
        } else if (cmd == "screenshot") {
            c.kind = ScriptCommandKind::Screenshot;
            if (!need(1)) return fail("screenshot takes one file name");
            c.key = std::string(w[1]);
        } else {
            return fail("unknown command '" + Shown(cmd) + "'");
        }
        // Reached only by a line whose branch accepted it; the others have returned through fail.
        result.script.commands.push_back(std::move(c));
        if (end == text.size()) break;
    }
    result.ok = true;
    return result;
}

namespace {

// Shortest text that reads back as the same value.
std::string Number(double value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest digits that round-trip. These fit in 32
    // bytes for any double, so the error code needs no check; nothing terminates the buffer, hence
    // the length from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Needs its own overload: 0.1f gives "0.1" here, but widened to double it would give
// "0.10000000149011612".
std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string ScriptParser::Format(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommandKind::Wait: return "wait " + Number(c.number);
        // Goes through an integer because Number may choose an exponent: 100000000 would become
        // "1e+08", which ToInt rejects.
        case ScriptCommandKind::Frames: return "frames " + std::to_string(static_cast<long long>(c.number));
        case ScriptCommandKind::Press: return "press";
        case ScriptCommandKind::Release: return "release";
        case ScriptCommandKind::Tap: return "tap " + Number(c.x) + " " + Number(c.y);
        case ScriptCommandKind::Click: return "click " + c.key;
        case ScriptCommandKind::PrefInt:
            return "pref-int " + c.key + " " + std::to_string(static_cast<long long>(c.number));
        case ScriptCommandKind::PrefFloat: return "pref-float " + c.key + " " + Number(c.number);
        // An empty text leaves a trailing blank, which Words drops, so Parse reads an empty text
        // again.
        case ScriptCommandKind::PrefString: return "pref-str " + c.key + " " + c.text;
        case ScriptCommandKind::DumpScene: return "dump scene";
        case ScriptCommandKind::DumpPrefs: return "dump prefs";
        case ScriptCommandKind::Screenshot: return "screenshot " + c.key;
        case ScriptCommandKind::Quit: return "quit";
        case ScriptCommandKind::Key: return "key " + c.key;
        case ScriptCommandKind::Language: return "language " + c.key;
        case ScriptCommandKind::Background: return "background";
        case ScriptCommandKind::Foreground: return "foreground";
        case ScriptCommandKind::LowMemory: return "low-memory";
        case ScriptCommandKind::ContextLost: return "context-lost";
        case ScriptCommandKind::TouchDown:
            return "touch-down " + std::to_string(c.finger) + " " + Number(c.x) + " " + Number(c.y);
        case ScriptCommandKind::TouchMove:
            return "touch-move " + std::to_string(c.finger) + " " + Number(c.x) + " " + Number(c.y);
        // Leaves out the position, as Parse takes it from the finger's earlier lines; the line is
        // therefore accepted only after a touch-down with the same ID.
        case ScriptCommandKind::TouchUp: return "touch-up " + std::to_string(c.finger);
    }
    // All the enumerators return above, so this serves only a value outside the enum.
    return "quit";
}

}  // namespace engine
