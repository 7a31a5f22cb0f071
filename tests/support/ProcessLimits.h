#pragma once

#include <linux/capability.h>
#include <sys/resource.h>

#include <csignal>

// While alive, files this process writes cannot grow past `bytes`: a write beyond fails
// (as on a full disk) instead of raising SIGXFSZ.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    struct sigaction savedAction_ {};
};

// While alive, the calling thread obeys file permission bits even when it runs as root: the
// capabilities that let root read any file are out of its effective set.
class TPermissionBitsApply {
public:
    TPermissionBitsApply();
    ~TPermissionBitsApply();
    TPermissionBitsApply(const TPermissionBitsApply&) = delete;
    TPermissionBitsApply& operator=(const TPermissionBitsApply&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
    bool changed_ = false;
};
