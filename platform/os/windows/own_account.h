// The account this process runs as, in the forms the system's access lists
// take: shared by the backends that make objects only this account (or,
// elevated, only administrators) may open.
#pragma once

#include <string>

namespace velva::os {

// The SID of this process's user as text ("S-1-5-21-..."); "" when the
// token cannot be read.
std::wstring OwnUserSidText();

// An SDDL access list ("D:P(...)") that grants everything, inherited by
// whatever is made inside, to this user and the local system alone — or,
// when `elevated`, to the Administrators group and the local system alone,
// so the same user's unelevated programs cannot change it. "" when the
// user's SID cannot be read.
std::wstring PrivateAccessList(bool elevated);

}  // namespace velva::os
