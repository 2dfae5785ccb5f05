// Whole-file reads of regular files only (regular_file.h).
#include "kernel/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    // Read at once into a buffer of the file's size (and a byte more, so
    // that the first read already sees the end); it grows if the file does.
    std::string s(std::max<size_t>((size_t)st.st_size + 1, 4096), '\0');
    size_t nHave = 0;
    for (;;) {
        if (nHave == s.size()) s.resize(2 * s.size());
        ssize_t n = read(fd, s.data() + nHave, s.size() - nHave);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int nErr = errno;
            close(fd);
            errno = nErr;
            return false;
        }
        if (n == 0) break;
        nHave += (size_t)n;
    }
    s.resize(nHave);
    close(fd);
    sText = std::move(s);
    return true;
}

}  // namespace kernel
