/*
 * Ties the commands' registration to this component's life; Awake removes by name before adding,
 * so a leftover set is not doubled.
 */
#include "debug/GMCommandHost.h"

#include "platform/services/Services.h"

void GMCommandHost::Awake() {
    hole::ConsoleCommandRegistry& registry = hole::Services::Console().Commands();
    GMCommand::UnregisterCommands(registry);
    registry.AddProvider(commands_);
}

void GMCommandHost::OnDestroy() {
    GMCommand::UnregisterCommands(hole::Services::Console().Commands());
}
