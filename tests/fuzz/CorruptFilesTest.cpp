// Every shipped scene and level template, cut at byte offsets and corrupted: each copy gives a
// clean error naming the file, or loads with every object of the file (tests/fuzz/LoadRoundTrip.h).
// A crash or sanitizer report stops the run; each input's time is measured.
//
// The quick form (the normal suite): 500 cut offsets per file, spread evenly (every offset of a
// smaller file), and 300 mutations over all the files, from a fixed seed. HOLE_CORRUPT_FULL=1 (make
// corrupt-files) cuts at every offset and makes 10,000 mutations.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "fuzz/LoadRoundTrip.h"
#include "support/BuildPaths.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// A single input slower than this is a failure; the promise is 1 s, the bound leaves room for a
// loaded machine and the sanitizers. The slowest input is reported either way.
constexpr double kSlowSeconds = 5.0;
constexpr int kQuickCuts = 500;
constexpr int kQuickMutations = 300;
constexpr int kFullMutations = 10000;
constexpr std::uint32_t kSeed = 20261225;
constexpr int kDeep = 10000;

bool FullForm() {
    const char* full = std::getenv("HOLE_CORRUPT_FULL");
    return full && std::string(full) == "1";
}

fs::path AssetsFolder() {
    return hole::test::SourceDir() / "assets";
}

// The shipped scenes and level templates as asset paths, found by listing their folders.
std::vector<std::string> ShippedFiles() {
    std::vector<std::string> files;
    for (const char* folder : {"scenes", "templates/levels"}) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(AssetsFolder() / folder, ignored)) {
            if (entry.path().extension() == ".json")
                files.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a run over one file saw.
struct Figures {
    int tried = 0;
    int loaded = 0;
    int errors = 0;
    int findings = 0;
    int overOneSecond = 0;
    double slowest = 0.0;
    std::string slowestInput;
};

class CorruptFiles : public hole::test::EngineFixture, public ::testing::WithParamInterface<std::string> {
protected:
    CorruptFiles() { fuzz::PrepareProcess(); }

    // Loads one copy, counts it, and fails on a finding or a slow input.
    void Try(const std::string& text, const std::string& what) {
        const auto start = std::chrono::steady_clock::now();
        const fuzz::LoadOutcome outcome = fuzz::LoadAndRoundTrip(GetParam(), text);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++figures_.tried;
        ++(outcome.loaded ? figures_.loaded : figures_.errors);
        if (seconds > figures_.slowest) {
            figures_.slowest = seconds;
            figures_.slowestInput = what;
        }
        if (seconds > 1.0) ++figures_.overOneSecond;
        EXPECT_LE(seconds, kSlowSeconds) << what << " took " << seconds << " s";
        if (!outcome.finding.empty()) {
            // The first few in full; the count says the rest.
            if (++figures_.findings <= 5) ADD_FAILURE() << what << ": " << outcome.finding;
        }
    }

    void Report(const char* form) {
        std::printf(
            "%s %s: %d tried, %d loaded, %d clean errors, %d findings, %d over 1 s, slowest %.3f s (%s)\n",
            form, GetParam().c_str(), figures_.tried, figures_.loaded, figures_.errors, figures_.findings,
            figures_.overOneSecond, figures_.slowest, figures_.slowestInput.c_str());
        RecordProperty("tried", figures_.tried);
        RecordProperty("findings", figures_.findings);
        EXPECT_EQ(figures_.findings, 0);
    }

    std::string Shipped() const { return ReadText(AssetsFolder() / GetParam()); }

    Figures figures_;
};

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class CutFiles : public CorruptFiles {};

TEST_P(CutFiles, EveryCutGivesACleanErrorNamingTheFile) {
    const std::string text = Shipped();
    ASSERT_FALSE(text.empty()) << GetParam();
    // The whole file loads: the cuts are measured against a file that works.
    const fuzz::LoadOutcome whole = fuzz::LoadAndRoundTrip(GetParam(), text);
    ASSERT_TRUE(whole.loaded) << whole.error;
    ASSERT_EQ(whole.finding, "");

    const std::size_t size = text.size();
    const std::size_t cuts = FullForm() ? size : std::min<std::size_t>(size, kQuickCuts);
    for (std::size_t i = 0; i < cuts; ++i) {
        const std::size_t offset = i * size / cuts;
        Try(text.substr(0, offset), "cut at byte " + std::to_string(offset));
    }
    Report(FullForm() ? "cut (every offset)" : "cut");
}

INSTANTIATE_TEST_SUITE_P(Shipped, CutFiles, ::testing::ValuesIn(ShippedFiles()), TestName);

// --- mutations -----------------------------------------------------------------------------------

// Raw texts put in place of a value: what no JSON writer of ours would give.
const char* const kRawNumbers[] = {
    "NaN",
    "Infinity",
    "-Infinity",
    "1e400",
    "-1e400",
    "1e39",
    "-3.5e38",
    "1e308",
    "1e-400",
    "18446744073709551616",
    "9223372036854775808",
    "-9223372036854775809",
    "2147483648",
    "4294967296",
    "256",
    "-1",
    "123456789012345678901234567890",
};
const ordered_json kWrongTypes[] = {
    "text",
    "",
    0,
    -1,
    1.5,
    true,
    false,
    nullptr,
    ordered_json::array(),
    ordered_json::object(),
    {1, 2, 3},
    {{"a", 1}},
    "#GGGGGG",
    "templates/none.json",
};
constexpr const char* kMarker = "\x01mutation\x01";

// Every value of the document, outermost first (no recursion: files may be deep).
std::vector<ordered_json*> Values(ordered_json& root) {
    std::vector<ordered_json*> all{&root};
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i]->is_structured()) {
            for (auto& child : *all[i]) all.push_back(&child);
        }
    }
    return all;
}

std::string DeepArray() {
    return std::string(kDeep, '[') + std::string(kDeep, ']');
}
std::string DeepObjects() {
    std::string text;
    for (int i = 0; i < kDeep; ++i) text += R"([{"name": "deep", "children": )";
    text += "[]";
    for (int i = 0; i < kDeep; ++i) text += "}]";
    return text;
}

class Mutator {
public:
    Mutator(const std::string& text, std::uint32_t seed) : text_(text), random_(seed) {
        document_ = ordered_json::parse(text);
    }

    // The mutation number `index`: the kinds take turns. `what` says what was done.
    std::string Make(int index, std::string& what) {
        switch (index % 8) {
            case 0:
                return FlipBytes(what);
            case 1:
                return Replace(what, "a wrong type", [&] { return Pick(kWrongTypes).dump(); });
            case 2:
                return Replace(what, "a raw number", [&] { return std::string(Pick(kRawNumbers)); });
            case 3:
                return Replace(what, "an array nested " + std::to_string(kDeep) + " deep", DeepArray);
            case 4:
                return NestChildren(what);
            case 5:
                return RemoveKey(what);
            case 6:
                return DanglingReference(what);
            default:
                return MoveId(what);
        }
    }

private:
    template <class T, std::size_t N>
    const T& Pick(const T (&values)[N]) {
        return values[std::uniform_int_distribution<std::size_t>(0, N - 1)(random_)];
    }
    std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    std::string FlipBytes(std::string& what) {
        std::string copy = text_;
        const int flips = 1 + static_cast<int>(Below(8));
        what = "bytes flipped at";
        for (int i = 0; i < flips; ++i) {
            const std::size_t at = Below(copy.size());
            copy[at] = static_cast<char>(copy[at] ^ (1 + Below(255)));
            what += " " + std::to_string(at);
        }
        return copy;
    }

    // One value (not the root) replaced by raw text.
    std::string Replace(std::string& what, const std::string& kind, const std::function<std::string()>& raw) {
        ordered_json copy = document_;
        std::vector<ordered_json*> values = Values(copy);
        const std::size_t at = 1 + Below(values.size() - 1);
        what =
            kind + " in place of value " + std::to_string(at) + " (" + values[at]->dump().substr(0, 40) + ")";
        *values[at] = kMarker;
        std::string text = copy.dump(1);
        const std::string quoted = ordered_json(kMarker).dump();
        text.replace(text.find(quoted), quoted.size(), raw());
        return text;
    }

    // Some object's children become objects nested far deeper than the loader allows.
    std::string NestChildren(std::string& what) {
        ordered_json copy = document_;
        std::vector<ordered_json*> objects;
        for (ordered_json* value : Values(copy)) {
            if (value->is_object() && value->contains("name") && !value->contains("template"))
                objects.push_back(value);
        }
        ordered_json* object = objects[Below(objects.size())];
        what = "objects nested " + std::to_string(kDeep) + " deep under '" + (*object)["name"].dump() + "'";
        (*object)["children"] = kMarker;
        std::string text = copy.dump(1);
        const std::string quoted = ordered_json(kMarker).dump();
        text.replace(text.find(quoted), quoted.size(), DeepObjects());
        return text;
    }

    // A key of some object left out.
    std::string RemoveKey(std::string& what) {
        ordered_json copy = document_;
        std::vector<ordered_json*> objects;
        for (ordered_json* value : Values(copy)) {
            if (value->is_object() && !value->empty()) objects.push_back(value);
        }
        ordered_json* object = objects[Below(objects.size())];
        auto it = object->begin();
        std::advance(it, static_cast<std::ptrdiff_t>(Below(object->size())));
        const std::string key = it.key();
        what = "the key '" + key + "' left out";
        object->erase(key);
        return copy.dump(1);
    }

    // A whole number in a component's fields (a reference, mostly) names an id no object has.
    std::string DanglingReference(std::string& what) {
        ordered_json copy = document_;
        std::vector<ordered_json*> numbers;
        for (ordered_json* value : Values(copy)) {
            if (!value->is_object() || !value->contains("type")) continue;
            for (auto it = value->begin(); it != value->end(); ++it) {
                if (it.value().is_number_integer() && it.key() != "id") numbers.push_back(&it.value());
            }
        }
        if (numbers.empty()) return RemoveKey(what);
        ordered_json* number = numbers[Below(numbers.size())];
        what = "the reference " + number->dump() + " made to name id 987654321";
        *number = 987654321;
        return copy.dump(1);
    }

    // An object's or a component's id changed, so what names it dangles.
    std::string MoveId(std::string& what) {
        ordered_json copy = document_;
        std::vector<ordered_json*> ids;
        for (ordered_json* value : Values(copy)) {
            if (value->is_object() && value->contains("id")) ids.push_back(&(*value)["id"]);
        }
        if (ids.empty()) return RemoveKey(what);
        ordered_json* id = ids[Below(ids.size())];
        what = "the id " + id->dump() + " changed to 987654322";
        *id = 987654322;
        return copy.dump(1);
    }

    std::string text_;
    ordered_json document_;
    std::mt19937 random_;
};

// FNV-1a: each file its own fixed sequence, the same with any compiler.
std::uint32_t NameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

class CorruptedFiles : public CorruptFiles {};

TEST_P(CorruptedFiles, EveryMutationGivesACleanErrorOrKeepsEveryObject) {
    const std::string text = Shipped();
    const std::size_t files = ShippedFiles().size();
    const int total = FullForm() ? kFullMutations : kQuickMutations;
    const int mine = static_cast<int>((static_cast<std::size_t>(total) + files - 1) / files);
    Mutator mutator(text, kSeed ^ NameHash(GetParam()));
    for (int i = 0; i < mine; ++i) {
        std::string what;
        const std::string copy = mutator.Make(i, what);
        Try(copy, "mutation " + std::to_string(i) + ": " + what);
    }
    Report(FullForm() ? "mutated (full)" : "mutated");
}

INSTANTIATE_TEST_SUITE_P(Shipped, CorruptedFiles, ::testing::ValuesIn(ShippedFiles()), TestName);

}  // namespace
