/*
 * Walks the path part by part, counting how many folders deep it stands, and refuses as soon as
 * the count drops below zero.
 */
#include "platform/storage/DataRelativePath.h"

#include <cctype>

namespace hole {
namespace {

bool Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool DataRelativePath::StaysInside(std::string_view relative, std::string* why) {
    if (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
        return Refuse(why, "it starts at a root");
    if (relative.size() >= 2 && std::isalpha(static_cast<unsigned char>(relative[0])) && relative[1] == ':')
        return Refuse(why, "it names a drive");
    int depth = 0;
    std::size_t start = 0;
    // With `<=`, an empty path or a trailing separator gives one last empty part, which leaves the
    // depth alone.
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part == "..") {
            // Tested at each step, because "../x" ends at depth 0 yet has been outside.
            if (--depth < 0) return Refuse(why, "it climbs out with \"..\"");
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace hole
