#pragma once

// Root passes every file permission, so a read-only file or folder would not
// refuse it. For its lifetime this drops that power (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER) from the calling thread's effective set, and
// puts it back after; for an ordinary user it does nothing.
class WithoutFileOverride {
public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    unsigned effective_[2] = {0, 0};
    bool changed_ = false;
};
