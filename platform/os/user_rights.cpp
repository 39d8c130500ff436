#include "platform/os/user_rights.h"

#include <unistd.h>

bool EffectiveUserIsRoot() { return geteuid() == 0; }
