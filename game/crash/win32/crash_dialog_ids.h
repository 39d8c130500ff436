// The control numbers of the Win32 error dialog: what its tests address.
#pragma once

namespace velva::game {

constexpr int kCrashSignId = 100;      // the error sign
constexpr int kCrashMessageId = 101;   // "An Error occured while running '...'"
constexpr int kCrashReportId = 102;    // the read-only report box
constexpr int kCrashEndId = 110;       // "&End"
constexpr int kCrashMailId = 111;      // "&Send email"
constexpr int kCrashContinueId = 112;  // "&Continue"

constexpr const wchar_t* kCrashDialogClass = L"VelvaCrashDialog";

}  // namespace velva::game
