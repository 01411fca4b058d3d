#pragma once
// Plain writes of named files made to fail, as on a disk that failed or filled up under them: the
// writes of files a program makes itself (exports, copies), which pass by SQLite's file layer.
// Include it in one source of a test program only: it stands in for the C library's functions.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace failing_file_writes {
// The errno the writes fail with; 0 lets them through.
inline int gError = 0;
// Only the writes of the file of this path fail: the file itself, a file named after it and a
// nameless file made in its folder (as a file saved whole is first written).
inline QByteArray gPath;
inline QByteArray gNameless;

inline bool Fails(int fd)
{
    if (gError == 0 || gPath.isEmpty())
        return false;
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    const QByteArray written(target, int(size > 0 ? size : 0));
    if (!written.startsWith(gPath) && !written.startsWith(gNameless))
        return false;
    errno = gError;
    return true;
}

// Fails every write of the file `path` (and of its parts written first) with `error` while it
// lives; an empty path lets every write through.
class Refused {
public:
    Refused(const QString& path, int error)
    {
        gPath = QFile::encodeName(path);
        gNameless = QFile::encodeName(QFileInfo(path).absolutePath() + "/#");
        gError = path.isEmpty() ? 0 : error;
    }
    ~Refused()
    {
        gError = 0;
        gPath.clear();
    }
    Refused(const Refused&) = delete;
    Refused& operator=(const Refused&) = delete;
};
}  // namespace failing_file_writes

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    if (failing_file_writes::Fails(fd))
        return -1;
    using Fn = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "write"));
    return real(fd, data, size);
}
