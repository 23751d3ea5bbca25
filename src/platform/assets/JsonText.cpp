#include "platform/assets/JsonText.h"

#include <cmath>

#include "platform/core/NumberText.h"

namespace hole {
namespace {

// --- files: indented, shortest round-trip numbers ---------------------------------------------------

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

// --- compact: no white space, numbers in the general 15-digit form ---------------------------------

void WriteCompact(const nlohmann::json& node, std::string& out) {
    switch (node.type()) {
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : node.items()) {
                if (!first) out += ',';
                first = false;
                out += nlohmann::json(key).dump();
                out += ':';
                WriteCompact(value, out);
            }
            out += '}';
            break;
        }
        case nlohmann::json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < node.size(); ++i) {
                if (i) out += ',';
                WriteCompact(node[i], out);
            }
            out += ']';
            break;
        }
        case nlohmann::json::value_t::number_float: {
            const double value = node.get<double>();
            out += std::isfinite(value) ? NumberText::Format(value) : "null";
            break;
        }
        default:
            // Strings (escaped), integers, booleans and null as the JSON library writes them.
            out += node.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            break;
    }
}

}  // namespace

std::string JsonText::Dump(const nlohmann::ordered_json& document) {
    std::string out;
    Append(out, document, 0);
    out += "\n";
    return out;
}

std::string JsonText::Compact(const nlohmann::json& node) {
    std::string out;
    WriteCompact(node, out);
    return out;
}

}  // namespace hole
