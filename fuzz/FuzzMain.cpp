// libFuzzer's entry points for one target of tests/fuzz/FuzzTargets.h, chosen when the executable
// is built (HOLE_FUZZ_TARGET). A finding aborts, so libFuzzer keeps the input as a crash.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/core/Engine.h"

namespace {

const fuzz::Target* target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    target = fuzz::FindTarget(HOLE_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target '%s'\n", HOLE_FUZZ_TARGET);
        std::abort();
    }
    fuzz::PrepareProcess();
    // The loader builds into scenes of a running engine; never destroyed, as libFuzzer exits
    // from within its loop.
    static hole::Engine* engine = new hole::Engine();
    (void)engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string finding = target->entry(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!finding.empty()) {
        std::fprintf(stderr, "fuzz finding in %s: %s\n", target->name, finding.c_str());
        std::abort();
    }
    return 0;
}
