#pragma once
// Runs the `hole` executable in a child process under the limits a player's device may impose: fewer
// file descriptors, or an unprivileged user (so file modes stop it even when the tests run as root).

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/HoleProcess.h"

namespace hole::test {

struct Restrictions {
    int descriptorLimit = 0;    // > 0: RLIMIT_NOFILE of the child
    bool unprivileged = false;  // run as "nobody" when the tests run as root
};

// The account the child runs as with `unprivileged` ("nobody"); null when there is none.
inline const passwd* UnprivilegedUser() {
    return getpwnam("nobody");
}

inline ProcessResult RunHoleRestricted(const std::vector<std::string>& arguments, Restrictions limits) {
    ProcessResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return result;
    const std::string binary = HoleBinary();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const passwd* nobody = UnprivilegedUser();
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;

    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        // Only the three standard streams pass to the game, so the descriptor limit means the same in
        // any test runner.
        for (int fd = 3; fd < 4096; ++fd) close(fd);
        if (limits.unprivileged && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
        }
        if (limits.descriptorLimit > 0) {
            const rlimit limit{static_cast<rlim_t>(limits.descriptorLimit),
                               static_cast<rlim_t>(limits.descriptorLimit)};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
        }
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace hole::test
