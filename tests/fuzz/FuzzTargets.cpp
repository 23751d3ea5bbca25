/*
 * Ties each target's name to its entry function and holds the set-up the entries share. The table
 * is a function-local static, built on the first call and constant afterwards, so pointers from
 * FindTarget, a linear scan over it, stay valid between calls.
 */
#include "fuzz/FuzzTargets.h"

#include "app/RegisterTypes.h"
#include "platform/core/Log.h"

namespace fuzz {

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"scene_loader", &SceneLoaderEntry},
        {"settings", &SettingsEntry},
        {"base64", &Base64Entry},
        {"decrypt", &DecryptEntry},
        {"decrypt_checksum", &DecryptChecksumEntry},
        {"tuning_field", &TuningFieldEntry},
        {"remote_config", &RemoteConfigEntry},
        {"command_line", &CommandLineEntry},
    };
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& target : Targets()) {
        if (name == target.name) return &target;
    }
    return nullptr;
}

void PrepareProcess() {
    hole_app::RegisterAllTypes();
    hole::Log::SetEchoToStderr(false);
}

}  // namespace fuzz
