#pragma once
// The fuzz targets: plain functions from an input's bytes to a finding, empty when every promise of
// the code under test held for that input. A crash or a sanitizer report is a finding too; it stops
// the process.
//
// libFuzzer's driver (fuzz/FuzzMain.cpp, `make fuzz T=<name>`) aborts on a finding, and the normal
// test suite feeds every input kept under tests/fuzz/regressions/<name>/ to the same function.
// The loader target needs a running engine (hole::Engine) made by its caller.

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Entry = std::string (*)(std::string_view bytes);

struct Target {
    const char* name;  // the folder of its seeds and regressions
    Entry entry;
};

// Every target, in a fixed order.
const std::vector<Target>& Targets();
// The target of this name, or nullptr.
const Target* FindTarget(std::string_view name);

// Once per process, before the first input: every type registered, the log kept off stderr.
void PrepareProcess();

// --- the entries ---------------------------------------------------------------------------------
std::string SceneLoaderEntry(std::string_view bytes);
std::string SettingsEntry(std::string_view bytes);
std::string Base64Entry(std::string_view bytes);
std::string DecryptEntry(std::string_view bytes);
std::string DecryptChecksumEntry(std::string_view bytes);
std::string TuningFieldEntry(std::string_view bytes);
std::string RemoteConfigEntry(std::string_view bytes);
std::string CommandLineEntry(std::string_view bytes);

}  // namespace fuzz
