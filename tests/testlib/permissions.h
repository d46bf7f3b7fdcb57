#pragma once

#include <QtGlobal>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testlib {

// File modes bind this thread as they bind a user, also when the tests run as root: for as
// long as it lives, the capabilities that pass over them (writing, searching and changing
// files of any mode) are left out of the thread's effective set. A user without them is not
// changed.
class HonourFileModes {
public:
    HonourFileModes()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            qFatal("capget failed");
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        if (syscall(SYS_capset, &m_header, reduced) != 0)
            qFatal("capset failed");
    }
    ~HonourFileModes() { syscall(SYS_capset, &m_header, m_saved); }
    HonourFileModes(const HonourFileModes &) = delete;
    HonourFileModes &operator=(const HonourFileModes &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

} // namespace testlib
