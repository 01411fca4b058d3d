#pragma once
// The system's syncs of files to the disk made to fail, as on a device that cannot write back what
// it was given.  Include it in one source of a test program only: it stands in for the C
// library's functions.
#include <cerrno>
#include <dlfcn.h>

namespace failing_syncs {
// The errno the syncs fail with; 0 lets them through.
inline int gError = 0;

// Refuses every sync while it lives.
class Refused {
public:
    explicit Refused(int error = EIO) { gError = error; }
    ~Refused() { gError = 0; }
    Refused(const Refused&) = delete;
    Refused& operator=(const Refused&) = delete;
};
}  // namespace failing_syncs

extern "C" int fsync(int fd)
{
    if (failing_syncs::gError != 0) {
        errno = failing_syncs::gError;
        return -1;
    }
    using Fn = int (*)(int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    if (failing_syncs::gError != 0) {
        errno = failing_syncs::gError;
        return -1;
    }
    using Fn = int (*)(int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}
