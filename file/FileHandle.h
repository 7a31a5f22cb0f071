/*
 * Gives a Windows handle one owner: a move takes the handle and leaves INVALID_HANDLE_VALUE
 * behind, so the source's destructor closes nothing.
 */
#pragma once

#include <windows.h>

#include <utility>

// A handle of the system, closed when the object goes.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(HANDLE handle) : handle_(handle) {}
    ~TFileHandle() { Close(); }
    TFileHandle(TFileHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept {
        // Without this test, a move onto itself would close the handle and leave the object empty.
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // The handle, no longer closed by this object.
    HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

    void Close() {
        if (IsOpen()) {
            ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
        }
    }

private:
    // INVALID_HANDLE_VALUE, which CreateFileW returns on failure, is the only value counted as
    // closed.
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};
