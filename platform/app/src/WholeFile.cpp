#include "WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace Kavri::Cam::App {
namespace {

// Makes a new temporary file beside `file`: its name carries the process id
// and a random number, and a name taken (left by a killed run, or by another
// writer) is passed over for another, so a stale file never stops a write.
int NewTemporary(const std::filesystem::path& file, std::filesystem::path& temporary) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0;; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".tmp-%d-%08llx", static_cast<int>(::getpid()),
                      static_cast<unsigned long long>(random() & 0xffffffffu));
        temporary = file.string() + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
    }
}

}  // namespace

std::optional<std::string> WriteWhole(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::path temporary;
    const int fd = NewTemporary(file, temporary);
    if (fd < 0) return "cannot write " + temporary.string() + ": " + std::strerror(errno);
    for (size_t written = 0; written < content.size();) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n <= 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return "cannot write " + temporary.string() + ": " + reason;
        }
        written += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 || std::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return "cannot write " + file.string() + ": " + reason;
    }
    return std::nullopt;
}


}  // namespace Kavri::Cam::App
