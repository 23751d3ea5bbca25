#pragma once
// The text of JSON the engine writes, every number through NumberText (the invariant culture).
//
// Dump: documents the engine writes as files (scenes, templates, levels). Two-space indents, one key
// per line, arrays of plain values (a position, a colour) on one line, keys in the document's own
// order, numbers in their shortest round-trip form, so that one value always gives one text and a
// file written twice is the same bytes.
//
// Compact: JSON as one line of text with no white space anywhere; members in the node's order.
// Floating-point numbers are written as doubles with at most 15 significant digits ("1.5", "-3",
// "9.99999974737875E-06" for the float nearest 1e-5), integers as they are. A value that is not
// finite has no JSON form and is written null.

#include <string>

#include <nlohmann/json.hpp>

namespace hole {

class JsonText {
public:
    // The document as indented text, ending with a line break.
    static std::string Dump(const nlohmann::ordered_json& document);
    // The node as compact text.
    static std::string Compact(const nlohmann::json& node);
};

}  // namespace hole
