// A system handle closed when its owner goes.
#pragma once

#include "platform/os/windows/windows_api.h"

#include <utility>

namespace velva::os {

// Owns at most one handle and closes it exactly once, either on Close, on destruction or when a
// move assignment overwrites it.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  // INVALID_HANDLE_VALUE is stored as null, so both failure values that Windows calls return end
  // up as the same empty state.
  explicit OwnedHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~OwnedHandle() { Close(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    // Self-move is skipped, because Close would otherwise shut the handle it is about to keep.
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  explicit operator bool() const { return handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Gives up ownership: the caller must close the returned handle.
  HANDLE release() { return std::exchange(handle_, nullptr); }
  void Close() {
    // exchange clears handle_ before closing, so a second Close does nothing.
    if (handle_ != nullptr) CloseHandle(std::exchange(handle_, nullptr));
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace velva::os
