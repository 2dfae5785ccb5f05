// Whole-file reads of regular files only (regular_file.h).
#include "kernel/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kernel {

bool ReadRegularFile(const std::string& sPath, std::string& sText) {
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
    int fd = open(sPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return false;
    }
    std::string s;
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int nErr = errno;
            close(fd);
            errno = nErr;
            return false;
        }
        if (n == 0) break;
        s.append(buf, (size_t)n);
    }
    close(fd);
    sText = std::move(s);
    return true;
}

}  // namespace kernel
