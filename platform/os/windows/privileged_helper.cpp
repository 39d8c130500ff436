// The administrator's rights on Windows: no helper process, this process
// impersonates the logged-on account on the calling thread and does the
// requests itself; Stop reverts to its own account.
#include "platform/os/privileged_helper.h"

#include "platform/os/windows/windows_api.h"

#include <string>

#include "platform/os/file_info.h"
#include "platform/os/file_replacement.h"
#include "platform/os/folders.h"
#include "platform/os/safe_removal.h"
#include "platform/os/windows/account_logon.h"

namespace velva::os {

namespace {

constexpr intptr_t kNoToken = -1;

}  // namespace

std::unique_ptr<PrivilegedHelper> PrivilegedHelper::Start(const HelperLaunch& launch, std::string_view password,
                                                          HelperStart& outcome) {
  HANDLE token = nullptr;
  const LogonAnswer answer = LogOn(launch.user, password, LOGON32_LOGON_INTERACTIVE, token);
  outcome = answer == LogonAnswer::Refused ? HelperStart::Refused : HelperStart::Failed;
  if (answer != LogonAnswer::Accepted) return nullptr;
  // A logon whose rights this process cannot take on is no login: the work
  // would still run with the old rights.
  if (!ImpersonateLoggedOnUser(token)) {
    CloseHandle(token);
    return nullptr;
  }
  outcome = HelperStart::Accepted;
  return std::unique_ptr<PrivilegedHelper>(new PrivilegedHelper(reinterpret_cast<intptr_t>(token), 0));
}

PrivilegedHelper::~PrivilegedHelper() { Stop(); }

bool PrivilegedHelper::EnsureFolder(const std::string& folder) {
  return master_ != kNoToken && CreateFolders(folder);
}

bool PrivilegedHelper::WriteFile(const std::string& path, std::string_view data) {
  if (master_ == kNoToken || data.size() > kMaxHelperArgument) return false;
  FileInfo info;
  if (GetFileInfo(path, info) && info.kind == FileKind::Link) return false;
  return ReplaceFile(path, data);
}

bool PrivilegedHelper::Remove(HelperRemoval kind, const std::string& folder, const std::string& relative) {
  if (master_ == kNoToken) return false;
  const RemovalOutcome outcome = kind == HelperRemoval::File          ? RemoveFileInside(folder, relative)
                                 : kind == HelperRemoval::EmptyFolder ? RemoveEmptyFolderInside(folder, relative)
                                                                      : RemoveTreeInside(folder, relative);
  return outcome == RemovalOutcome::Removed || outcome == RemovalOutcome::Missing;
}

void PrivilegedHelper::Stop() {
  if (master_ == kNoToken) return;
  RevertToSelf();
  CloseHandle(reinterpret_cast<HANDLE>(master_));
  master_ = kNoToken;
}

int ServePrivilegedRequests() { return 1; }

}  // namespace velva::os
