// A disk that takes no more bytes, for the tests of failed writes: while the object lives,
// the process may not write a regular file past `bytes` (RLIMIT_FSIZE), so the kernel refuses
// the write as a full disk would (EFBIG in place of ENOSPC), through every layer of the
// program. SIGXFSZ is ignored meanwhile, so the refusal is an error code, not the end of the
// process. Creating, renaming and removing files still work, as on a full disk's metadata.
#pragma once

#include <csignal>
#include <sys/resource.h>

class Full_disk {
public:
    explicit Full_disk(rlim_t bytes = 16)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~Full_disk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    Full_disk(const Full_disk &) = delete;
    Full_disk &operator=(const Full_disk &) = delete;

private:
    rlimit saved_{};
    void (*previous_handler_)(int) = SIG_DFL;
};
