#include <cmath>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "platform/services/LocalRemoteConfigClient.h"

namespace fuzz {

// The bytes as a file of remote values, read by the client as it starts (the kept values use the
// server file's reader and format). Every key it reports reads in every type, as a remote value.
std::string RemoteConfigEntry(std::string_view bytes) {
    const std::filesystem::path folder = FreshScratchFolder();
    hole::RemoteConfigOptions options;
    options.serverFile = folder / "remote_config_server.json";
    options.activeFile = folder / "remote_config_active.json";
    options.offline = true;
    if (!WriteBytes(options.activeFile, bytes)) return {};
    hole::LocalRemoteConfigClient client(options);
    for (const std::string& key : client.Keys()) {
        const hole::ConfigValue value = client.GetValue(key);
        if (value.Source() != hole::ValueSource::RemoteValue)
            return "key '" + key + "' is not a remote value";
        value.LongValue();
        value.BooleanValue();
        if (!std::isfinite(value.DoubleValue()))
            return "key '" + key + "' reads as a number that is not finite";
    }
    return {};
}

}  // namespace fuzz
