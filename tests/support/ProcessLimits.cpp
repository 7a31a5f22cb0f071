/*
 * Changes a process limit or a thread's capabilities in a constructor and puts the saved state
 * back in the destructor, so overlapping objects of one class must end in reverse order.
 */
#include "tests/support/ProcessLimits.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

TFileSizeLimit::TFileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // Ignored before the limit drops, so that no write in between can end the process.
    sigaction(SIGXFSZ, &ignore, &savedAction_);
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Only the soft limit moves, so it can be raised again without privileges.
    const rlimit limit{std::min(bytes, saved_.rlim_max), saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
}

TPermissionBitsApply::TPermissionBitsApply() {
    if (syscall(SYS_capget, &header_, saved_) != 0) {
        return;
    }
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(saved_), std::end(saved_), std::begin(reduced));
    // Only the effective bits go; the permitted set still holds them, which lets the destructor
    // raise them again.
    reduced[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    reduced[CAP_TO_INDEX(CAP_DAC_READ_SEARCH)].effective &= ~CAP_TO_MASK(CAP_DAC_READ_SEARCH);
    changed_ = syscall(SYS_capset, &header_, reduced) == 0;
}

TPermissionBitsApply::~TPermissionBitsApply() {
    if (changed_) {
        syscall(SYS_capset, &header_, saved_);
    }
}
