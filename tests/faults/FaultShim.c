// SPDX-License-Identifier: MIT
// Fails one file-system call on purpose. Loaded before the C library (linked into a
// test program, or through LD_PRELOAD into a built program), it stands in front of the
// library's file calls and, while armed, counts those that touch one folder (names
// under it, descriptors opened there) or one chosen descriptor. It can write the calls
// it counts to a list, with the errors each of them can give, and it makes the call of
// a chosen number fail with a chosen error, or do only part of its work (a short read
// or write). Every other call, and every call while disarmed, goes straight through.
//
// Armed from the environment when loaded (for a program run whole):
//   WL_FAULTS_ROOT   the folder whose names and descriptors count
//   WL_FAULTS_FD     a descriptor that counts as well (1: standard output)
//   WL_FAULTS_AT     the number (from 1) of the call to fail; 0 or unset: none
//   WL_FAULTS_ERROR  the error's name (EIO, ENOSPC, ..., SHORT)
//   WL_FAULTS_LOG    the file the calls are listed in, one a line
// or from inside a test program through wl_faults_begin / wl_faults_end.
//
// Calls the C library makes inside itself (fopen's open, readdir's getdents) are not
// seen: the calls counted are those a program or Qt makes through the library's
// exported names, which is where their errors reach the program's code.
#define _GNU_SOURCE
#undef _FORTIFY_SOURCE

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

#define KNOWN_FDS 65536

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static int g_armed;
static char g_root[PATH_MAX];
static size_t g_rootLength;
static int g_extraFd = -1;
static long g_count;
static long g_failAt;
static int g_error;  // the errno to give; 0 with g_short
static int g_short;  // a read or write does half its work
static int g_fired;  // the chosen call has failed
static int g_logFd = -1;
static unsigned char g_known[KNOWN_FDS];  // descriptors opened under the folder

// The errors worth giving, by what the call does (from the calls' manual pages, plus
// EIO, which a failing disk gives anywhere).
#define ERRS_OPEN "EACCES EIO EINTR"
#define ERRS_CREATE "EACCES EIO EINTR ENOSPC EDQUOT"
#define ERRS_READ "EIO EINTR SHORT"
#define ERRS_READ_ONE "EIO EINTR"
#define ERRS_WRITE "EIO ENOSPC EDQUOT EINTR SHORT"
#define ERRS_WRITE_ONE "EIO ENOSPC EDQUOT EINTR"
#define ERRS_SYNC "EIO ENOSPC EDQUOT"
#define ERRS_CLOSE "EIO EINTR"
#define ERRS_NAME "EACCES EIO ENOSPC EDQUOT"  // rename, link
#define ERRS_REMOVE "EACCES EIO"
#define ERRS_LOOK "EACCES EIO"               // stat by name, access, xattr reads
#define ERRS_FD "EIO"                        // fstat, fstatfs, readdir, closedir
#define ERRS_SIZE "EIO EINTR"                // ftruncate
#define ERRS_ROOM "EIO ENOSPC EDQUOT EINTR"  // fallocate
#define ERRS_LOCK "EINTR ENOLCK"
#define ERRS_OWNER "EIO EPERM"
#define ERRS_SETATTR "EIO EACCES ENOSPC EDQUOT"
#define ERRS_MAP "ENOMEM"
#define ERRS_DIR "EACCES EIO ENOMEM"

static const struct {
    const char* name;
    int value;
} kErrors[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EACCES", EACCES},
               {"EINTR", EINTR}, {"ENOMEM", ENOMEM}, {"EPERM", EPERM},   {"ENOLCK", ENOLCK},
               {"EROFS", EROFS}, {"EFBIG", EFBIG}};

static void* real(const char* name)
{
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL) {
        static const char msg[] = "FaultShim: a C library call is missing\n";
        (void)!write(2, msg, sizeof msg - 1);
        abort();
    }
    return f;
}

// The C library's own function (or the next stand-in's) behind this one; taken through
// a void* as POSIX has dlsym's callers do.
#define REAL(ret, name, params)                       \
    static ret(*real_##name) params = NULL;           \
    if (real_##name == NULL) {                        \
        void* found_ = real(#name);                   \
        memcpy(&real_##name, &found_, sizeof found_); \
    }

static void arm(const char* root, int fd, long at, const char* error, const char* log)
{
    memset(g_known, 0, sizeof g_known);
    g_root[0] = '\0';
    g_rootLength = 0;
    if (root != NULL && *root != '\0' && realpath(root, g_root) != NULL)
        g_rootLength = strlen(g_root);
    g_extraFd = fd;
    g_count = 0;
    g_failAt = at;
    g_error = 0;
    g_short = 0;
    g_fired = 0;
    if (error != NULL && strcmp(error, "SHORT") == 0)
        g_short = 1;
    for (size_t i = 0; error != NULL && i < sizeof kErrors / sizeof kErrors[0]; ++i)
        if (strcmp(error, kErrors[i].name) == 0)
            g_error = kErrors[i].value;
    if (g_logFd >= 0) {
        REAL(int, close, (int));
        real_close(g_logFd);
    }
    g_logFd = -1;
    if (log != NULL && *log != '\0') {
        REAL(int, open, (const char*, int, ...));
        g_logFd = real_open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    g_armed = 1;
}

__attribute__((constructor)) static void armFromEnvironment(void)
{
    const char* root = getenv("WL_FAULTS_ROOT");
    const char* fd = getenv("WL_FAULTS_FD");
    if ((root == NULL || *root == '\0') && (fd == NULL || *fd == '\0'))
        return;
    const char* at = getenv("WL_FAULTS_AT");
    arm(root, fd != NULL && *fd != '\0' ? atoi(fd) : -1, at != NULL ? atol(at) : 0,
        getenv("WL_FAULTS_ERROR"), getenv("WL_FAULTS_LOG"));
}

// For a test program: arms the shim (at 0 fails nothing; log may be NULL).
void wl_faults_begin(const char* root, int fd, long at, const char* error, const char* log)
{
    pthread_mutex_lock(&g_lock);
    arm(root, fd, at, error, log);
    pthread_mutex_unlock(&g_lock);
}

// Disarms it; returns the number of calls counted.
long wl_faults_end(void)
{
    pthread_mutex_lock(&g_lock);
    g_armed = 0;
    if (g_logFd >= 0) {
        REAL(int, close, (int));
        real_close(g_logFd);
        g_logFd = -1;
    }
    const long count = g_count;
    pthread_mutex_unlock(&g_lock);
    return count;
}

// Whether the chosen call has failed since wl_faults_begin.
int wl_faults_fired(void)
{
    return g_fired;
}

static int knownFd(int fd)
{
    return (fd >= 0 && fd < KNOWN_FDS && g_known[fd]) || (fd >= 0 && fd == g_extraFd);
}

static void noteFd(int fd, int known)
{
    if (fd >= 0 && fd < KNOWN_FDS)
        g_known[fd] = (unsigned char)(known != 0);
}

static int underRoot(const char* absolute)
{
    return g_rootLength > 0 && strncmp(absolute, g_root, g_rootLength) == 0 &&
           (absolute[g_rootLength] == '/' || absolute[g_rootLength] == '\0');
}

// Whether a name, taken relative to a folder descriptor, lies under the folder.
static int counts(int dirfd, const char* path)
{
    if (!g_armed || path == NULL)
        return 0;
    // A descriptor named through /proc stands for that descriptor.
    static const char* const prefixes[] = {"/proc/self/fd/", "/dev/fd/"};
    for (size_t i = 0; i < 2; ++i) {
        const size_t n = strlen(prefixes[i]);
        if (strncmp(path, prefixes[i], n) == 0)
            return knownFd(atoi(path + n));
    }
    if (path[0] == '/')
        return underRoot(path);
    if (dirfd != AT_FDCWD)
        return knownFd(dirfd);
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == NULL)
        return 0;
    char whole[2 * PATH_MAX + 2];
    snprintf(whole, sizeof whole, "%s/%s", cwd, path);
    return underRoot(whole);
}

enum Verdict { PASS, FAIL, SHORTEN };

// Counts one call and says what to do with it. errs: the errors this call can give,
// listed in the log.
static enum Verdict decide(int countsHere, const char* call, const char* errs)
{
    if (!g_armed || !countsHere)
        return PASS;
    pthread_mutex_lock(&g_lock);
    enum Verdict verdict = PASS;
    const long number = ++g_count;
    if (g_logFd >= 0) {
        char line[256];
        const int n = snprintf(line, sizeof line, "%ld %s %s\n", number, call, errs);
        REAL(ssize_t, write, (int, const void*, size_t));
        (void)!real_write(g_logFd, line, (size_t)n);
    }
    if (number == g_failAt) {
        g_fired = 1;
        verdict = g_short ? SHORTEN : FAIL;
    }
    pthread_mutex_unlock(&g_lock);
    return verdict;
}

#define FAILED(value)    \
    do {                 \
        errno = g_error; \
        return value;    \
    } while (0)

// ---- opening and closing

static int openFlagsCreate(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

static int openCommon(const char* which, int dirfd, const char* path, int flags, mode_t mode)
{
    const int here = counts(dirfd, path);
    if (decide(here, which, openFlagsCreate(flags) ? ERRS_CREATE : ERRS_OPEN) == FAIL)
        FAILED(-1);
    int fd;
    if (dirfd == AT_FDCWD && strcmp(which, "open") == 0) {
        REAL(int, open, (const char*, int, ...));
        fd = real_open(path, flags, mode);
    } else {
        REAL(int, openat, (int, const char*, int, ...));
        fd = real_openat(dirfd, path, flags, mode);
    }
    if (fd >= 0 && g_armed)
        noteFd(fd, here);
    return fd;
}

#define MODE_ARG(flags, mode)           \
    mode_t mode = 0;                    \
    if (openFlagsCreate(flags)) {       \
        va_list ap;                     \
        va_start(ap, flags);            \
        mode = (mode_t)va_arg(ap, int); \
        va_end(ap);                     \
    }

int open(const char* path, int flags, ...)
{
    MODE_ARG(flags, mode);
    return openCommon("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    MODE_ARG(flags, mode);
    return openCommon("open", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    MODE_ARG(flags, mode);
    return openCommon("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    MODE_ARG(flags, mode);
    return openCommon("openat", dirfd, path, flags, mode);
}

int close(int fd)
{
    REAL(int, close, (int));
    const int here = knownFd(fd);
    const enum Verdict verdict = decide(here, "close", ERRS_CLOSE);
    if (g_armed)
        noteFd(fd, 0);
    // A descriptor is gone after close whatever it returns, as on Linux.
    const int result = real_close(fd);
    if (verdict == FAIL)
        FAILED(-1);
    return result;
}

int dup(int fd)
{
    REAL(int, dup, (int));
    const int copy = real_dup(fd);
    if (copy >= 0 && g_armed)
        noteFd(copy, knownFd(fd));
    return copy;
}

// Not counted, only followed: a copy of a descriptor under the folder is one too. The
// third argument, an int or a pointer, is passed on in a register either way.
int fcntl(int fd, int cmd, ...)
{
    REAL(int, fcntl, (int, int, ...));
    va_list ap;
    va_start(ap, cmd);
    const unsigned long arg = va_arg(ap, unsigned long);
    va_end(ap);
    const int result = real_fcntl(fd, cmd, arg);
    if (result >= 0 && g_armed && (cmd == F_DUPFD || cmd == F_DUPFD_CLOEXEC))
        noteFd(result, knownFd(fd));
    return result;
}

// The same function under the name the headers give it with 64-bit offsets.
int fcntl64(int fd, int cmd, ...) __attribute__((alias("fcntl")));

// ---- reading and writing

static size_t half(size_t count)
{
    return count / 2 > 0 ? count / 2 : count;
}

ssize_t read(int fd, void* buf, size_t count)
{
    REAL(ssize_t, read, (int, void*, size_t));
    const enum Verdict v = decide(knownFd(fd), "read", count > 1 ? ERRS_READ : ERRS_READ_ONE);
    if (v == FAIL)
        FAILED(-1);
    return real_read(fd, buf, v == SHORTEN ? half(count) : count);
}

static ssize_t preadCommon(int fd, void* buf, size_t count, off_t at)
{
    REAL(ssize_t, pread64, (int, void*, size_t, off_t));
    const enum Verdict v = decide(knownFd(fd), "pread", count > 1 ? ERRS_READ : ERRS_READ_ONE);
    if (v == FAIL)
        FAILED(-1);
    return real_pread64(fd, buf, v == SHORTEN ? half(count) : count, at);
}

ssize_t pread(int fd, void* buf, size_t count, off_t at)
{
    return preadCommon(fd, buf, count, at);
}

ssize_t pread64(int fd, void* buf, size_t count, off_t at)
{
    return preadCommon(fd, buf, count, at);
}

ssize_t write(int fd, const void* buf, size_t count)
{
    REAL(ssize_t, write, (int, const void*, size_t));
    const enum Verdict v = decide(knownFd(fd), "write", count > 1 ? ERRS_WRITE : ERRS_WRITE_ONE);
    if (v == FAIL)
        FAILED(-1);
    return real_write(fd, buf, v == SHORTEN ? half(count) : count);
}

ssize_t writev(int fd, const struct iovec* iov, int n)
{
    REAL(ssize_t, writev, (int, const struct iovec*, int));
    if (decide(knownFd(fd), "writev", ERRS_WRITE_ONE) == FAIL)
        FAILED(-1);
    return real_writev(fd, iov, n);
}

static ssize_t pwriteCommon(int fd, const void* buf, size_t count, off_t at)
{
    REAL(ssize_t, pwrite64, (int, const void*, size_t, off_t));
    const enum Verdict v = decide(knownFd(fd), "pwrite", count > 1 ? ERRS_WRITE : ERRS_WRITE_ONE);
    if (v == FAIL)
        FAILED(-1);
    return real_pwrite64(fd, buf, v == SHORTEN ? half(count) : count, at);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t at)
{
    return pwriteCommon(fd, buf, count, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t at)
{
    return pwriteCommon(fd, buf, count, at);
}

#define FD_CALL(ret, name, errs, params, args, failed) \
    ret name params                                    \
    {                                                  \
        REAL(ret, name, params);                       \
        if (decide(knownFd(fd), #name, errs) == FAIL)  \
            FAILED(failed);                            \
        return real_##name args;                       \
    }

// The same call under a second exported name (stat and stat64): counted as the first.
#define FD_CALL_AS(ret, name, shown, errs, params, args, failed) \
    ret name params                                              \
    {                                                            \
        REAL(ret, name, params);                                 \
        if (decide(knownFd(fd), shown, errs) == FAIL)            \
            FAILED(failed);                                      \
        return real_##name args;                                 \
    }

FD_CALL(int, fsync, ERRS_SYNC, (int fd), (fd), -1)
FD_CALL(int, fdatasync, ERRS_SYNC, (int fd), (fd), -1)
FD_CALL(int, fstat, ERRS_FD, (int fd, struct stat* st), (fd, st), -1)
FD_CALL_AS(int, fstat64, "fstat", ERRS_FD, (int fd, struct stat64* st), (fd, st), -1)
FD_CALL(int, ftruncate, ERRS_SIZE, (int fd, off_t size), (fd, size), -1)
FD_CALL_AS(int, ftruncate64, "ftruncate", ERRS_SIZE, (int fd, off64_t size), (fd, size), -1)
FD_CALL(int, fallocate, ERRS_ROOM, (int fd, int mode, off_t at, off_t size), (fd, mode, at, size),
        -1)
FD_CALL_AS(int, fallocate64, "fallocate", ERRS_ROOM, (int fd, int mode, off64_t at, off64_t size),
           (fd, mode, at, size), -1)
FD_CALL(int, flock, ERRS_LOCK, (int fd, int op), (fd, op), -1)
FD_CALL(int, fchown, ERRS_OWNER, (int fd, uid_t uid, gid_t gid), (fd, uid, gid), -1)
FD_CALL(int, fchmod, ERRS_OWNER, (int fd, mode_t mode), (fd, mode), -1)
FD_CALL(ssize_t, flistxattr, ERRS_LOOK, (int fd, char* list, size_t size), (fd, list, size), -1)
FD_CALL(ssize_t, fgetxattr, ERRS_LOOK, (int fd, const char* name, void* value, size_t size),
        (fd, name, value, size), -1)
FD_CALL(int, fsetxattr, ERRS_SETATTR,
        (int fd, const char* name, const void* value, size_t size, int flags),
        (fd, name, value, size, flags), -1)
FD_CALL(int, fremovexattr, ERRS_SETATTR, (int fd, const char* name), (fd, name), -1)
FD_CALL(int, fstatfs, ERRS_FD, (int fd, struct statfs* st), (fd, st), -1)
FD_CALL_AS(int, fstatfs64, "fstatfs", ERRS_FD, (int fd, struct statfs64* st), (fd, st), -1)
FD_CALL(int, fstatvfs, ERRS_FD, (int fd, struct statvfs* st), (fd, st), -1)
FD_CALL_AS(int, fstatvfs64, "fstatvfs", ERRS_FD, (int fd, struct statvfs64* st), (fd, st), -1)
FD_CALL(void*, mmap, ERRS_MAP, (void* at, size_t size, int prot, int flags, int fd, off_t off),
        (at, size, prot, flags, fd, off), MAP_FAILED)
FD_CALL_AS(void*, mmap64, "mmap", ERRS_MAP,
           (void* at, size_t size, int prot, int flags, int fd, off64_t off),
           (at, size, prot, flags, fd, off), MAP_FAILED)

// ---- names

#define NAME_CALL(ret, name, shown, errs, here, params, args) \
    ret name params                                           \
    {                                                         \
        REAL(ret, name, params);                              \
        if (decide(here, shown, errs) == FAIL)                \
            FAILED(-1);                                       \
        return real_##name args;                              \
    }

NAME_CALL(int, stat, "stat", ERRS_LOOK, counts(AT_FDCWD, path), (const char* path, struct stat* st),
          (path, st))
NAME_CALL(int, stat64, "stat", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, struct stat64* st), (path, st))
NAME_CALL(int, lstat, "lstat", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, struct stat* st), (path, st))
NAME_CALL(int, lstat64, "lstat", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, struct stat64* st), (path, st))
NAME_CALL(int, fstatat, "fstatat", ERRS_LOOK, counts(dirfd, path),
          (int dirfd, const char* path, struct stat* st, int flags), (dirfd, path, st, flags))
NAME_CALL(int, fstatat64, "fstatat", ERRS_LOOK, counts(dirfd, path),
          (int dirfd, const char* path, struct stat64* st, int flags), (dirfd, path, st, flags))
NAME_CALL(int, statx, "statx", ERRS_LOOK, counts(dirfd, path),
          (int dirfd, const char* path, int flags, unsigned mask, struct statx* st),
          (dirfd, path, flags, mask, st))
NAME_CALL(int, faccessat, "faccessat", ERRS_LOOK, counts(dirfd, path),
          (int dirfd, const char* path, int mode, int flags), (dirfd, path, mode, flags))
NAME_CALL(int, access, "access", ERRS_LOOK, counts(AT_FDCWD, path), (const char* path, int mode),
          (path, mode))
NAME_CALL(ssize_t, readlink, "readlink", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, char* buf, size_t size), (path, buf, size))
NAME_CALL(ssize_t, readlinkat, "readlinkat", ERRS_LOOK, counts(dirfd, path),
          (int dirfd, const char* path, char* buf, size_t size), (dirfd, path, buf, size))
NAME_CALL(int, rename, "rename", ERRS_NAME, counts(AT_FDCWD, from) || counts(AT_FDCWD, to),
          (const char* from, const char* to), (from, to))
NAME_CALL(int, renameat, "renameat", ERRS_NAME, counts(fromDir, from) || counts(toDir, to),
          (int fromDir, const char* from, int toDir, const char* to), (fromDir, from, toDir, to))
NAME_CALL(int, renameat2, "renameat2", ERRS_NAME, counts(fromDir, from) || counts(toDir, to),
          (int fromDir, const char* from, int toDir, const char* to, unsigned flags),
          (fromDir, from, toDir, to, flags))
NAME_CALL(int, link, "link", ERRS_NAME, counts(AT_FDCWD, from) || counts(AT_FDCWD, to),
          (const char* from, const char* to), (from, to))
NAME_CALL(int, linkat, "linkat", ERRS_NAME,
          counts(fromDir, from) || knownFd(fromDir) || counts(toDir, to),
          (int fromDir, const char* from, int toDir, const char* to, int flags),
          (fromDir, from, toDir, to, flags))
NAME_CALL(int, unlink, "unlink", ERRS_REMOVE, counts(AT_FDCWD, path), (const char* path), (path))
NAME_CALL(int, unlinkat, "unlinkat", ERRS_REMOVE, counts(dirfd, path),
          (int dirfd, const char* path, int flags), (dirfd, path, flags))
NAME_CALL(int, mkdir, "mkdir", ERRS_NAME, counts(AT_FDCWD, path), (const char* path, mode_t mode),
          (path, mode))
NAME_CALL(ssize_t, listxattr, "listxattr", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, char* list, size_t size), (path, list, size))
NAME_CALL(ssize_t, llistxattr, "llistxattr", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, char* list, size_t size), (path, list, size))
NAME_CALL(ssize_t, getxattr, "getxattr", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, const char* name, void* value, size_t size), (path, name, value, size))
NAME_CALL(ssize_t, lgetxattr, "lgetxattr", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, const char* name, void* value, size_t size), (path, name, value, size))
NAME_CALL(int, statfs, "statfs", ERRS_LOOK, counts(AT_FDCWD, path),
          (const char* path, struct statfs* st), (path, st))

// ---- folders

DIR* opendir(const char* path)
{
    REAL(DIR*, opendir, (const char*));
    const int here = counts(AT_FDCWD, path);
    if (decide(here, "opendir", ERRS_DIR) == FAIL)
        FAILED(NULL);
    DIR* dir = real_opendir(path);
    if (dir != NULL && g_armed)
        noteFd(dirfd(dir), here);
    return dir;
}

DIR* fdopendir(int fd)
{
    REAL(DIR*, fdopendir, (int));
    if (decide(knownFd(fd), "fdopendir", ERRS_DIR) == FAIL)
        FAILED(NULL);
    return real_fdopendir(fd);
}

struct dirent* readdir(DIR* dir)
{
    REAL(struct dirent*, readdir, (DIR*));
    if (decide(knownFd(dirfd(dir)), "readdir", ERRS_FD) == FAIL)
        FAILED(NULL);
    return real_readdir(dir);
}

struct dirent64* readdir64(DIR* dir)
{
    REAL(struct dirent64*, readdir64, (DIR*));
    if (decide(knownFd(dirfd(dir)), "readdir", ERRS_FD) == FAIL)
        FAILED(NULL);
    return real_readdir64(dir);
}

int closedir(DIR* dir)
{
    REAL(int, closedir, (DIR*));
    const int fd = dirfd(dir);
    const enum Verdict verdict = decide(knownFd(fd), "closedir", ERRS_FD);
    if (g_armed)
        noteFd(fd, 0);
    const int result = real_closedir(dir);
    if (verdict == FAIL)
        FAILED(-1);
    return result;
}
