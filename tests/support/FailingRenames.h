#pragma once
// The system's renames made to fail, as on a disk whose directory cannot take a new entry.
// Include it in one source of a test program only: it stands in for the C library's functions.
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <string_view>

namespace failing_renames {
// The errno the renames fail with; 0 lets them through.
inline int gError = 0;
// When set, only the renames onto a path of this ending fail.
inline const char* gOnto = nullptr;

inline bool Fails(const char* to)
{
    if (gError == 0)
        return false;
    if (gOnto != nullptr) {
        const std::string_view target(to);
        const std::string_view ending(gOnto);
        if (target.size() < ending.size() || target.substr(target.size() - ending.size()) != ending)
            return false;
    }
    errno = gError;
    return true;
}
}  // namespace failing_renames

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept
{
    if (failing_renames::Fails(to))
        return -1;
    using Fn = int (*)(int, const char*, int, const char*, unsigned int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "renameat2"));
    return real(fromDir, from, toDir, to, flags);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (failing_renames::Fails(to))
        return -1;
    using Fn = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" int link(const char* from, const char* to) noexcept
{
    if (failing_renames::Fails(to))
        return -1;
    using Fn = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "link"));
    return real(from, to);
}
