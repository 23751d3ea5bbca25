#pragma once
// The rule for paths given relative to the data folder: they must stay inside it.
//
// A relative path is refused when it has a root ("/x"), a drive ("C:x", "C:\x"), or when, read with
// both '/' and '\' as separators, a ".." climbs above its start ("../x", "a/../../x", "..\x").
// "a/../b" stays inside and is fine. The check is lexical: links inside the data folder are the
// app's own.

#include <string>
#include <string_view>

namespace hole {

class DataRelativePath {
public:
    // Whether `relative` stays inside the folder it is taken from; `why` gets the reason when not.
    static bool StaysInside(std::string_view relative, std::string* why = nullptr);
};

}  // namespace hole
