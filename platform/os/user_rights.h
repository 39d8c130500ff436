// Who the running process is, as far as machine-wide changes are concerned.
// On this system "administrator" means an effective user id of 0.
#pragma once

namespace velva::os {

// True when the process may change machine-wide locations (effective uid 0).
bool EffectiveUserIsRoot();

}  // namespace velva::os
