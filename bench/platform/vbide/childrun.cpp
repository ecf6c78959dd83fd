#include "childrun.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace benchproject {

ChildRun runChild(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

long childPeakRssKb(const std::vector<std::string> &argv)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("peak"));
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", report.toStdString()};
    timed.insert(timed.end(), argv.begin(), argv.end());
    if (runChild(timed).exitCode != 0)
        return -1;
    QFile f(report);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const long kb = f.readAll().trimmed().toLong(&ok);
    return ok ? kb : -1;
}

} // namespace benchproject
