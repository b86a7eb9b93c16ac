#include "WithoutFileOverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool get(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool set(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

}

WithoutFileOverride::WithoutFileOverride() {
    __user_cap_data_struct data[2] = {};
    if (!get(data))
        return;
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    const unsigned dropped = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    if ((data[0].effective & dropped) == 0)
        return;
    data[0].effective &= ~dropped;
    changed_ = set(data);
}

WithoutFileOverride::~WithoutFileOverride() {
    if (!changed_)
        return;
    __user_cap_data_struct data[2] = {};
    if (!get(data))
        return;
    data[0].effective = effective_[0];
    data[1].effective = effective_[1];
    set(data);
}
