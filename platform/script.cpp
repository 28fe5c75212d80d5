/*
 * Keeps only a borrowed pointer, so the script must outlive its installation.
 */
#include "platform/script.h"

static PlatformScript* installedScript = nullptr;

void installPlatformScript(PlatformScript* script) { installedScript = script; }

PlatformScript* platformScript() { return installedScript; }
