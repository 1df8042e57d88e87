// Running part of a test as an ordinary user: permissions mean nothing to root, and the
// tests run as root in CI. Header only and free of the program's layers, so that every test
// program can use it.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korv::test {

// An ordinary user and two groups for the tests that need another owner (root only).
constexpr uid_t kUser = 64011;
constexpr uid_t kOtherUser = 64012;
constexpr gid_t kGroup = 64021;
constexpr gid_t kOtherGroup = 64022;

// Runs fn in a child process as uid (groups: gid and the extra ones); the result of fn,
// false when the child could not become the user.
inline bool as_user(uid_t uid, gid_t gid, std::vector<gid_t> extra,
                    const std::function<bool()>& fn) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool ok = ::setgroups(extra.size(), extra.data()) == 0 && ::setgid(gid) == 0 &&
                        ::setuid(uid) == 0;
        ::_exit(ok && fn() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives the folder and everything below it to kUser when this process is root, so that
// the ordinary user may work there.
inline void give_to_ordinary_user(const std::filesystem::path& folder) {
    if (::geteuid() != 0) return;
    (void)::lchown(folder.c_str(), kUser, kGroup);
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
        (void)::lchown(e.path().c_str(), kUser, kGroup);
    }
}

// What fn returns, run as kUser in a child process when this one is root and here
// otherwise; nothing when the child could not become the user or did not end normally.
inline std::optional<std::string> as_ordinary_user(const std::function<std::string()>& fn) {
    if (::geteuid() != 0) return fn();
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        const gid_t none[1] = {kGroup};
        if (::setgroups(1, none) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0) {
            ::_exit(1);
        }
        const std::string out = fn();
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(pipe_fds[1], out.data() + done, out.size() - done);
            if (n <= 0) ::_exit(1);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string result;
    char buf[4096];
    ssize_t n = 0;
    while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0)
        result.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

}  // namespace korv::test
