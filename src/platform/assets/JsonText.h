#pragma once
// The text of JSON documents the engine writes: two-space indents, one key per line, arrays of plain
// values (a position, a colour) on one line, keys in the document's own order, and every number
// through NumberText (the invariant culture's shortest round-trip form), so that one value always
// gives one text and a file written twice is the same bytes.

#include <nlohmann/json.hpp>

#include <string>

namespace hole {

class JsonText {
public:
    // The document as text, ending with a line break.
    static std::string Dump(const nlohmann::ordered_json& document);
};

}  // namespace hole
