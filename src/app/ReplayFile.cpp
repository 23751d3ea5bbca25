/*
 * Turns a replay, the recorded touches of a run, into text and back. Reading goes from the file's
 * bytes to lines: the first line is the header, and each later one is a touch or the closing
 * frame, checked against the lines before it. Any broken rule throws a ReplayFileError that names
 * the file, so a caller gets either a whole timeline or none. Writing produces the same line
 * format but checks nothing.
 */
#include "app/ReplayFile.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/core/NumberText.h"

namespace hole_app {
namespace {

constexpr std::string_view kMagic = "hole-replay";
constexpr std::string_view kLevelFileKey = "level-file=";

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // The last word has no blank after it, so the search gives npos; the minimum turns that
        // into the line's length, which also ends the loop.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Text of blanks alone gives an empty view. Past that check a non-blank character exists, so the
// second search must find one.
std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Holds what must be remembered between lines, the last frame and whether the screen is pressed,
// so each replay needs a Reader of its own and its events must be passed in file order.
class Reader {
public:
    explicit Reader(std::string name) : name_(std::move(name)) {}

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw ReplayFileError(name_ + ":" + std::to_string(line) + ": " + what);
    }

    int Count(int line, std::string_view text, const std::string& what) const {
        int value = 0;
        // The extra search refuses a plus sign and blanks, whatever the number parser accepts:
        // '+5' is an error.
        if (!hole::NumberText::TryParseInt(text, value) ||
            text.find_first_of(" \t+") != std::string_view::npos || value < 0)
            Fail(line, what + " must be a whole number of at least 0, not '" + std::string(text) + "'");
        return value;
    }

    float Fraction(int line, std::string_view text, const char* axis) const {
        float value = 0.0f;
        // The range test is written as a negation so that NaN, for which both comparisons are
        // false, is refused too.
        if (!hole::NumberText::TryParseFloat(text, value) || !(value >= 0.0f && value <= 1.0f))
            Fail(line, std::string("the touch's ") + axis + " must be a number from 0 to 1, not '" +
                           std::string(text) + "'");
        return value;
    }

    void Header(int line, std::string_view text, ReplayHeader& header) const {
        const std::vector<std::string_view> words = Words(text);
        if (words.empty() || words[0] != kMagic)
            Fail(line, "not a replay file: the first line must start with '" + std::string(kMagic) + "'");
        if (words.size() < 2) Fail(line, "the header has no format version");
        const int version = Count(line, words[1], "the format version");
        if (version != ReplayHeader::kVersion)
            Fail(line, "format version " + std::to_string(version) +
                           " is not known (this game reads version " +
                           std::to_string(ReplayHeader::kVersion) + ")");
        bool scene = false, startTemplate = false, completed = false;
        // Words 0 and 1 were the magic word and the version. The keys may come in any order,
        // except that level-file must be last.
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::string_view word = words[i];
            if (word.substr(0, kLevelFileKey.size()) == kLevelFileKey) {
                // The path is the rest of the line: it may hold spaces.
                const std::size_t at =
                    static_cast<std::size_t>(word.data() - text.data()) + kLevelFileKey.size();
                // Each word is a view into text, so the pointer difference is its offset there. A
                // word at offset 40 puts the path at 40 + 11 = 51. Anything after it, even
                // 'completed=3', becomes part of the path, and the check below then reports that
                // key as lacking.
                header.levelFile = std::string(Trimmed(text.substr(at)));
                if (header.levelFile.empty()) Fail(line, "'level-file=' names no file");
                break;
            }
            const std::size_t equals = word.find('=');
            if (equals == std::string_view::npos)
                Fail(line, "the header's '" + std::string(word) + "' is not key=value");
            const std::string key(word.substr(0, equals));
            const std::string_view value = word.substr(equals + 1);
            // One lookup serves two checks: a null pointer means an unknown key, and a flag
            // already set means a repeated one.
            bool* seen = key == "scene"       ? &scene
                         : key == "template"  ? &startTemplate
                         : key == "completed" ? &completed
                                              : nullptr;
            if (!seen) Fail(line, "the header has an unknown key '" + key + "'");
            if (*seen) Fail(line, "the header gives '" + key + "' twice");
            *seen = true;
            if (key == "scene") {
                if (value.empty()) Fail(line, "'scene=' names no scene");
                header.scene = std::string(value);
            } else if (key == "template") {
                header.startTemplate = Count(line, value, "'template'");
            } else {
                header.completed = Count(line, value, "'completed'");
            }
        }
        // These three keys are required; level-file may be left out and then stays as the header
        // had it.
        for (auto [given, key] :
             {std::pair{scene, "scene"}, {startTemplate, "template"}, {completed, "completed"}}) {
            if (!given) Fail(line, std::string("the header lacks '") + key + "='");
        }
    }

    void Event(int line, std::string_view text, ReplayTimeline& timeline) {
        const std::vector<std::string_view> words = Words(text);
        if (timeline.endFrame) Fail(line, "nothing may follow the 'end' line");
        if (words.size() < 2) Fail(line, "expected '<frame> press|release <x> <y>' or '<frame> end'");
        const int frame = Count(line, words[0], "the frame");
        // Equal frames are allowed, so a press and its release may share one frame; only going
        // back is refused.
        if (frame < lastFrame_)
            Fail(line, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame_));
        lastFrame_ = frame;
        const std::string_view action = words[1];
        if (action == "end") {
            // With the last touch at frame 120, an end at 120 is refused and 121 is the earliest
            // accepted. The screen may still be pressed at the end.
            if (words.size() != 2) Fail(line, "'end' takes nothing after it");
            // The run must have run the frame of the last touch.
            if (!timeline.touches.empty() && frame <= timeline.touches.back().frame)
                Fail(line, "the run ends before its last touch came (frame " +
                               std::to_string(timeline.touches.back().frame) + ")");
            timeline.endFrame = frame;
            return;
        }
        ReplayTouch touch;
        touch.frame = frame;
        if (action == "press") {
            // Presses and releases must alternate, starting with a press, because pressed_ begins
            // as false.
            if (pressed_) Fail(line, "a press while the screen is pressed already");
            touch.kind = ReplayTouch::Kind::Press;
        } else if (action == "release") {
            if (!pressed_) Fail(line, "a release while the screen is not pressed");
            touch.kind = ReplayTouch::Kind::Release;
        } else {
            Fail(line, "unknown action '" + std::string(action) + "' (press, release or end)");
        }
        // Counted only after the action is known, so a misspelt action is reported as such and not
        // as missing coordinates.
        if (words.size() != 4) Fail(line, "'" + std::string(action) + "' takes the touch's x and y");
        touch.position = {Fraction(line, words[2], "x"), Fraction(line, words[3], "y")};
        pressed_ = touch.kind == ReplayTouch::Kind::Press;
        timeline.touches.push_back(touch);
    }

private:
    std::string name_;
    int lastFrame_ = 0;
    bool pressed_ = false;
};

}  // namespace

// The header must be the very first line: blank lines and '#' comments are skipped only after it.
// They still count, so the numbers in errors match the file. Without an 'end' line the text is
// accepted and endFrame stays unset.
ReplayTimeline ParseReplayText(const std::string& text, const std::string& name) {
    Reader reader(name);
    ReplayTimeline timeline;
    std::istringstream lines(text);
    int number = 0;
    bool header = false;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Lines may end in CR LF; getline removes only the LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!header) {
            reader.Header(number, line, timeline.header);
            header = true;
            continue;
        }
        const std::string_view content = Trimmed(line);
        if (content.empty() || content.front() == '#') continue;
        reader.Event(number, content, timeline);
    }
    // Reached only for text with no lines at all; a blank first line has already failed in the
    // header.
    if (!header)
        reader.Fail(1, "the file is empty (a replay file starts with '" + std::string(kMagic) + "')");
    return timeline;
}

ReplayTimeline ReadReplayFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload reports a failure as false instead of throwing, so a missing path
    // and a directory both end in this message.
    if (!std::filesystem::is_regular_file(path, error))
        throw ReplayFileError(path.string() + ": there is no such replay file");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A stream that could not be opened has its fail bit set without end-of-file. An empty file
    // passes here and is refused by the parser.
    if (!in && !in.eof()) throw ReplayFileError(path.string() + ": the replay file cannot be read");
    return ParseReplayText(text.str(), path.string());
}

// The scene is written as it stands and must be a single word, since the reader splits the header
// at blanks. The level file goes last because its path runs to the end of the line.
std::string FormatReplay(const ReplayTimeline& timeline) {
    const ReplayHeader& h = timeline.header;
    std::string text = std::string(kMagic) + " " + std::to_string(ReplayHeader::kVersion) +
                       " scene=" + h.scene + " template=" + std::to_string(h.startTemplate) +
                       " completed=" + std::to_string(h.completed);
    if (!h.levelFile.empty()) {
        text += ' ';
        text += kLevelFileKey;
        text += h.levelFile;
    }
    text += "\n";
    // Touches are written in the order held, so they must already be sorted by frame to be read
    // back.
    for (const ReplayTouch& touch : timeline.touches) {
        text += std::to_string(touch.frame) +
                (touch.kind == ReplayTouch::Kind::Press ? " press " : " release ") +
                hole::NumberText::FormatRoundTrip(touch.position.x) + " " +
                hole::NumberText::FormatRoundTrip(touch.position.y) + "\n";
    }
    if (timeline.endFrame) text += std::to_string(*timeline.endFrame) + " end\n";
    return text;
}

}  // namespace hole_app
