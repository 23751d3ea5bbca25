/*
 * Turns an ordered JSON tree into text in one recursive walk that appends to a single string. Dump
 * starts Append at depth 0, and Append calls itself one level deeper for the contents of objects
 * and arrays. Whoever calls Append has already written the indent and key, so a value indents just
 * its inner lines and its closing bracket.
 */
#include "platform/assets/JsonText.h"

#include "platform/core/NumberText.h"

namespace hole {
namespace {

// Empty containers count as not plain too, so [[]] spreads over several lines.
bool IsPlain(const nlohmann::ordered_json& value) {
    return !value.is_object() && !value.is_array();
}

bool AllPlain(const nlohmann::ordered_json& array) {
    for (const auto& element : array) {
        if (!IsPlain(element)) return false;
    }
    return true;
}

void Indent(std::string& out, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void Append(std::string& out, const nlohmann::ordered_json& value, int depth) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::number_float:
            out += NumberText::FormatRoundTrip(value.get<double>());
            return;
        case nlohmann::ordered_json::value_t::number_integer:
            out += NumberText::Format(value.get<long long>());
            return;
        // Kept apart from signed integers because a value above the long long maximum, such as
        // 18446744073709551615, would not survive that conversion.
        case nlohmann::ordered_json::value_t::number_unsigned:
            out += std::to_string(value.get<unsigned long long>());
            return;
        case nlohmann::ordered_json::value_t::object: {
            if (value.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ",\n";
                first = false;
                Indent(out, depth + 1);
                // Dumping the key as a JSON string adds its quotes and escapes any quote,
                // backslash or control character inside it.
                out += nlohmann::ordered_json(it.key()).dump();
                out += ": ";
                Append(out, it.value(), depth + 1);
            }
            out += "\n";
            Indent(out, depth);
            out += "}";
            return;
        }
        case nlohmann::ordered_json::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            // One nested element breaks the whole array: [1, [2, 3]] puts 1 and [2, 3] on lines of
            // their own, while the inner array stays inline.
            const bool inline_ = AllPlain(value);
            out += inline_ ? "[" : "[\n";
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += inline_ ? ", " : ",\n";
                first = false;
                if (!inline_) Indent(out, depth + 1);
                Append(out, element, depth + 1);
            }
            if (!inline_) {
                out += "\n";
                Indent(out, depth);
            }
            out += "]";
            return;
        }
        default:
            // Strings, booleans and null: the library's own text (strings escaped, UTF-8 kept).
            out += value.dump();
            return;
    }
}

}  // namespace

std::string JsonText::Dump(const nlohmann::ordered_json& document) {
    std::string out;
    Append(out, document, 0);
    out += "\n";
    return out;
}

}  // namespace hole
