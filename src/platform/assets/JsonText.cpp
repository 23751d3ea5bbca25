#include "platform/assets/JsonText.h"

#include <cmath>

#include "platform/core/NumberText.h"

namespace hole {
namespace {

void Write(const nlohmann::json& node, std::string& out) {
    switch (node.type()) {
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : node.items()) {
                if (!first) out += ',';
                first = false;
                out += nlohmann::json(key).dump();
                out += ':';
                Write(value, out);
            }
            out += '}';
            break;
        }
        case nlohmann::json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < node.size(); ++i) {
                if (i) out += ',';
                Write(node[i], out);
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

std::string JsonText::Compact(const nlohmann::json& node) {
    std::string out;
    Write(node, out);
    return out;
}

}  // namespace hole
