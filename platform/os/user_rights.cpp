/*
 * Lets tests replace the system's administrator answer with a fixed one, held in a function-local
 * static.
 */
#include "platform/os/user_rights.h"

namespace velva::os {

namespace {

std::optional<bool>& Override() {
  static std::optional<bool> answer;
  return answer;
}

}  // namespace

bool EffectiveUserIsRoot() { return Override() ? *Override() : ProcessIsAdministrator(); }

void OverrideAdministratorAnswer(std::optional<bool> answer) { Override() = answer; }

}  // namespace velva::os
