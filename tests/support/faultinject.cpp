// Preloaded (LD_PRELOAD) into a program under test: the Nth call of one system call sends
// the process a signal first, as a kill or a Ctrl+C at that moment would.
//   TOLVAN_FAULT=CALL:N:SIGNAL   CALL one of renameat2, rename, write, fsync, ftruncate,
//                                unlink, linkat; SIGNAL a number (9 kills), or -ERRNO: the
//                                call fails with that error instead (-5: EIO)
//   TOLVAN_FAULT_PATH=TEXT       only calls on a path (or a file) whose name holds TEXT count
//   TOLVAN_CREATED_MODES=FILE    each file made (open with O_CREAT or O_TMPFILE) on such a
//                                path adds a line "MODE PATH" (octal) to FILE
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdarg>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

char g_call[32];
int g_at;
int g_signal;
std::atomic<int> g_seen; // calls come from several threads (a save flushes its files together)

__attribute__((constructor)) void readFault()
{
    const char *fault = getenv("TOLVAN_FAULT");
    if (fault)
        sscanf(fault, "%31[^:]:%d:%d", g_call, &g_at, &g_signal);
}

int named(const char *path)
{
    const char *text = getenv("TOLVAN_FAULT_PATH");
    return !text || (path && strstr(path, text));
}

int fileNamed(int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return !getenv("TOLVAN_FAULT_PATH");
    path[n] = '\0';
    return named(path);
}

// The error the call fails with, 0 when it is made.
int counted(const char *call, int matches)
{
    if (!matches || g_at <= 0 || strcmp(call, g_call) != 0 || ++g_seen != g_at)
        return 0;
    if (g_signal < 0)
        return -g_signal;
    kill(getpid(), g_signal);
    return 0;
}

// The mode a file is made with, before the umask, as the program asked for it.
void noteCreated(const char *path, int flags, mode_t mode)
{
    const char *log = getenv("TOLVAN_CREATED_MODES");
    if (!log || !*log || !(flags & O_CREAT || (flags & O_TMPFILE) == O_TMPFILE) || !named(path))
        return;
    if (FILE *f = fopen(log, "a")) {
        fprintf(f, "%o %s\n", unsigned(mode), path);
        fclose(f);
    }
}

// An open of either name: the file noted when it is made, then opened as asked.
int openNoted(int (*real)(const char *, int, ...), const char *path, int flags, mode_t mode)
{
    noteCreated(path, flags, mode);
    return real(path, flags, mode);
}

mode_t modeArgument(int flags, va_list args)
{
    return flags & O_CREAT || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

// The call the program would have made.
template <typename Call>
Call realCall(const char *name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    static const auto real = realCall<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    if (const int error = counted("renameat2", named(to))) {
        errno = error;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

int rename(const char *from, const char *to)
{
    static const auto real = realCall<int (*)(const char *, const char *)>("rename");
    if (const int error = counted("rename", named(to))) {
        errno = error;
        return -1;
    }
    return real(from, to);
}

ssize_t write(int fd, const void *data, size_t size)
{
    static const auto real = realCall<ssize_t (*)(int, const void *, size_t)>("write");
    if (const int error = fd > 2 ? counted("write", fileNamed(fd)) : 0) {
        errno = error;
        return -1;
    }
    return real(fd, data, size);
}

int fsync(int fd)
{
    static const auto real = realCall<int (*)(int)>("fsync");
    if (const int error = counted("fsync", fileNamed(fd))) {
        errno = error;
        return -1;
    }
    return real(fd);
}

int ftruncate(int fd, off_t size)
{
    static const auto real = realCall<int (*)(int, off_t)>("ftruncate");
    if (const int error = counted("ftruncate", fileNamed(fd))) {
        errno = error;
        return -1;
    }
    return real(fd, size);
}

int unlink(const char *path)
{
    static const auto real = realCall<int (*)(const char *)>("unlink");
    if (const int error = counted("unlink", named(path))) {
        errno = error;
        return -1;
    }
    return real(path);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static const auto real = realCall<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (const int error = counted("linkat", named(to))) {
        errno = error;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

int open(const char *path, int flags, ...)
{
    static const auto real = realCall<int (*)(const char *, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openNoted(real, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static const auto real = realCall<int (*)(const char *, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openNoted(real, path, flags, mode);
}

} // extern "C"
