/*
 * Loads a text into a scratch scene, writes the objects back and compares the result with the
 * input twice: first as JSON trees, then byte for byte after a second load and write. Each helper
 * returns an empty string for agreement or a description of the first difference, and that string
 * becomes the outcome's finding. A refusal by the loader is an expected result, and turns into a
 * finding only if its message lacks the file's name.
 */
#include "fuzz/LoadRoundTrip.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <typeinfo>
#include <vector>

#include "leveltool/LevelCheck.h"
#include "leveltool/LevelFile.h"
#include "platform/assets/LoadError.h"
#include "platform/assets/SceneWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace fuzz {
namespace {

using nlohmann::json;

// A missing key or a value that is not an array counts as 0, so leaving out "components" equals
// writing an empty list.
std::size_t Count(const json& entry, const char* key) {
    return entry.contains(key) && entry[key].is_array() ? entry[key].size() : 0;
}

// Whether the objects written back are the objects of the file: the same tree of names, template
// instances and component types. An instance written back always carries its root's name, which
// the file may leave to the template, and nothing inside it (that comes from its file).
std::string CompareObjects(const json& given, const json& written, const std::string& where) {
    // Equal sizes are settled first because the loop indexes both arrays with the same i.
    if (given.size() != written.size())
        return where + ": the file has " + std::to_string(given.size()) + " objects, " +
               std::to_string(written.size()) + " were written back";
    for (std::size_t i = 0; i < given.size(); ++i) {
        const json& a = given[i];
        const json& b = written[i];
        // Positions are appended at each level, so the third child of the first root in "a.json"
        // is reported as "a.json/0/2".
        const std::string at = where + "/" + std::to_string(i);
        const bool instance = a.contains("template");
        if (instance != b.contains("template")) return at + ": a template instance on one side only";
        if (instance && a["template"] != b["template"]) return at + ": another template was written";
        const std::string name = a.contains("name") ? a["name"].get<std::string>() : "?";
        // The name check is skipped only for an instance whose entry gives no name, since the
        // written one then carries the template's.
        if ((!instance || a.contains("name")) && b.value("name", std::string("?")) != name)
            return at + ": '" + name + "' was written back as '" + b.value("name", std::string("?")) + "'";
        if (Count(a, "components") != Count(b, "components"))
            return at + " '" + name + "': " + std::to_string(Count(a, "components")) + " components, " +
                   std::to_string(Count(b, "components")) + " written back";
        for (std::size_t c = 0; !instance && c < Count(a, "components"); ++c) {
            if (a["components"][c]["type"] != b["components"][c]["type"])
                return at + " '" + name + "': component " + std::to_string(c) + " changed its type";
        }
        // Stands in for absent "children", so a leaf without the key matches one with an empty
        // list. The recursion is as deep as the file nests, and only files the loader accepted get
        // here.
        const json none = json::array();
        const std::string inner = CompareObjects(a.contains("children") ? a["children"] : none,
                                                 b.contains("children") ? b["children"] : none, at);
        if (!inner.empty()) return inner;
    }
    return {};
}

std::vector<const hole::SceneObject*> Roots(const level_tool::LevelFile& file) {
    return std::vector<const hole::SceneObject*>(file.roots.begin(), file.roots.end());
}

// The written text loads again and writes the same bytes.
std::string WriteAgain(const std::string& name, const std::string& written, hole::Scene& scene) {
    // Declared outside the try so that Unload below also runs after a LoadError.
    level_tool::LevelFile again;
    std::string finding;
    try {
        again = level_tool::LoadLevelText(name + " (written back)", written, scene);
        const std::string rewritten = hole::SceneWriter::ToText(Roots(again));
        if (rewritten != written) {
            std::size_t at = 0;
            while (at < written.size() && at < rewritten.size() && written[at] == rewritten[at]) ++at;
            // Shows up to 80 bytes starting 40 before the difference: a mismatch at byte 100
            // quotes from byte 60, one at byte 25 from byte 0. The position never exceeds either
            // length, so substr cannot throw even when one text is a prefix of the other.
            const std::size_t from = at < 40 ? 0 : at - 40;
            finding = "written again, the text differs from byte " + std::to_string(at) + ": '" +
                      written.substr(from, 80) + "' became '" + rewritten.substr(from, 80) + "'";
        }
    } catch (const hole::LoadError& e) {
        finding = std::string("the written text does not load: ") + e.what();
    }
    level_tool::Unload(again);
    return finding;
}

}  // namespace

LoadOutcome LoadAndRoundTrip(const std::string& name, const std::string& text) {
    LoadOutcome outcome;
    hole::Engine& engine = hole::Engine::Get();
    hole::Scene scratch(engine, "fuzz load", -1);
    level_tool::LevelFile file;
    try {
        file = level_tool::LoadLevelText(name, text, scratch);
        // Written before the checks: a level's check moves its path to the start, as play would.
        const std::string written = hole::SceneWriter::ToText(Roots(file));
        // A LoadError from this check leaves loaded false, so a file the check refuses counts as
        // an error just like one the loader refuses.
        level_tool::CheckLoadedLevelFile(file);
        outcome.loaded = true;
        outcome.finding =
            CompareObjects(file.document->json["objects"], json::parse(written)["objects"], name);
        // Runs only after a clean comparison, so an earlier finding is not overwritten.
        if (outcome.finding.empty()) outcome.finding = WriteAgain(name, written, scratch);
    } catch (const hole::LoadError& e) {
        outcome.error = e.what();
        if (outcome.error.find(name) == std::string::npos)
            outcome.finding = "the error does not name the file: " + outcome.error;
    } catch (const std::exception& e) {
        // Any other standard exception breaks the promise of a LoadError, so it is a finding
        // whatever its message says. It can also arrive after loaded was set.
        outcome.finding = std::string("not a LoadError but ") + typeid(e).name() + ": " + e.what();
    }
    // Reached after success and after either handler, while the scratch scene still exists.
    level_tool::Unload(file);
    return outcome;
}

}  // namespace fuzz
