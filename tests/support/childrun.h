#pragma once
// Runs a body in a child process and tells how it ended: by its own end (the body ran
// through: code 0; it raised: code 3), or by a signal. A test ends a save there at any
// step without ending itself.
#include <functional>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct ChildEnd {
    bool exited = false; // ran to its end (code) rather than ended by a signal
    int code = 0;
    int signal = 0;
    pid_t pid = 0;
};

inline ChildEnd runInChild(const std::function<void()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const int s : {SIGTERM, SIGHUP, SIGINT})
            std::signal(s, SIG_DFL);
        int code = 0;
        try {
            body();
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildEnd end;
    end.pid = pid;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

} // namespace testsupport
