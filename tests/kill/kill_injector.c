/* A fault injector, preloaded into the program under test (LD_PRELOAD): it counts the
 * calls that change or flush files and ends the process with SIGKILL at the N-th one, as a
 * power cut or an OOM killer would end it.
 *
 *   KORV_KILL_ROOT   only calls on paths below this folder count (and calls on descriptors
 *                    opened there). The loader's opens of libraries, the locale, fonts and
 *                    /proc lie outside it, so the count does not drift with the build or the
 *                    machine, and nothing outside the test's folder can be lost anyway.
 *   KORV_KILL_AT     the number of the call that kills (1 is the first); 0 or unset: none.
 *   KORV_KILL_COUNT  a file the number of counted calls is written to when the process
 *                    ends normally (the driver's way of learning how many cases there are).
 *   KORV_KILL_LOG    a file each counted call is appended to ("N name path"), for a report.
 *
 * A kill at a write lets the first half of the bytes reach the file first, so a torn write
 * is among the cases. Calls the C library makes inside itself (fopen's open, a stream's
 * write when its buffer fills, mkstemp's open) do not pass through these wrappers: the
 * outer calls (fopen, fwrite, fflush, fclose, mkstemp) are counted in their place, and the
 * C++ streams write through write(2), which is. A system call made without the C
 * library's wrapper (syscall(SYS_openat2, ...)) is not seen.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define MAX_TRACKED_FD 4096

static char root[PATH_MAX];
static size_t root_len;
static long kill_at;
static atomic_long counted;
static const char* count_file;
static const char* log_file;
/* Descriptors opened on a path below the root: their writes and flushes count. */
static atomic_uchar tracked[MAX_TRACKED_FD];

static void write_count(void) {
    if (!count_file) return;
    /* Raw system calls: the wrappers below must not count their own bookkeeping. */
    int fd = (int)syscall(SYS_openat, AT_FDCWD, count_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    char text[32];
    int n = snprintf(text, sizeof text, "%ld\n", (long)atomic_load(&counted));
    if (n > 0) (void)syscall(SYS_write, fd, text, (size_t)n);
    syscall(SYS_close, fd);
}

__attribute__((constructor)) static void start(void) {
    const char* r = getenv("KORV_KILL_ROOT");
    if (r && r[0] == '/' && strlen(r) < sizeof root) {
        strcpy(root, r);
        root_len = strlen(root);
        while (root_len > 1 && root[root_len - 1] == '/') root[--root_len] = '\0';
    }
    const char* at = getenv("KORV_KILL_AT");
    kill_at = at ? strtol(at, NULL, 10) : 0;
    count_file = getenv("KORV_KILL_COUNT");
    log_file = getenv("KORV_KILL_LOG");
    if (count_file) atexit(write_count);
}

static int below_root(const char* path) {
    if (root_len == 0 || path == NULL) return 0;
    return strncmp(path, root, root_len) == 0 && (path[root_len] == '/' || path[root_len] == 0);
}

/* The absolute form of path as seen from dirfd (no links resolved: the folder part is
 * what the program named, which is below the root when the test's files are). */
static int path_below_root(int dirfd, const char* path) {
    if (root_len == 0 || path == NULL) return 0;
    if (path[0] == '/') return below_root(path);
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base)) return 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        ssize_t n = readlink(link, base, sizeof base - 1);
        if (n <= 0) return 0;
        base[n] = '\0';
    }
    return below_root(base);
}

static int fd_tracked(int fd) {
    return fd >= 0 && fd < MAX_TRACKED_FD && atomic_load(&tracked[fd]);
}

static void track(int fd, int yes) {
    if (fd >= 0 && fd < MAX_TRACKED_FD) atomic_store(&tracked[fd], (unsigned char)(yes ? 1 : 0));
}

static void log_call(long n, const char* name, const char* what) {
    if (!log_file) return;
    int fd = (int)syscall(SYS_openat, AT_FDCWD, log_file, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    char line[PATH_MAX + 64];
    int len = snprintf(line, sizeof line, "%ld %s %s\n", n, name, what ? what : "");
    if (len > 0)
        (void)syscall(SYS_write, fd, line,
                      (size_t)(len < (int)sizeof line ? len : (int)sizeof line - 1));
    syscall(SYS_close, fd);
}

static void die(void) {
    syscall(SYS_kill, getpid(), SIGKILL);
    _exit(9);
}

/* Counts one call; true when it is the one to die at. */
static int count_call(const char* name, const char* what) {
    long n = atomic_fetch_add(&counted, 1) + 1;
    log_call(n, name, what);
    return kill_at > 0 && n == kill_at;
}

static const char* fd_name(int fd, char* buf, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, buf, size - 1);
    if (n < 0) n = 0;
    buf[n] = '\0';
    return buf;
}

#define NEXT(type, name) ((type)dlsym(RTLD_NEXT, name))

/* A path call: counted (and maybe the end) when the path lies below the root. */
#define PATH_CALL(name, dirfd, path)                                               \
    do {                                                                           \
        if (path_below_root((dirfd), (path)) && count_call((name), (path))) die(); \
    } while (0)

#define FD_CALL(name, fd)                                                    \
    do {                                                                     \
        if (fd_tracked(fd)) {                                                \
            char buf_[PATH_MAX];                                             \
            if (count_call((name), fd_name((fd), buf_, sizeof buf_))) die(); \
        }                                                                    \
    } while (0)

static int open_mode_needed(int flags) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

static int opened(int fd, int dirfd, const char* path) {
    if (fd >= 0) track(fd, path_below_root(dirfd, path));
    return fd;
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (open_mode_needed(flags)) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    PATH_CALL("open", AT_FDCWD, path);
    return opened(NEXT(int (*)(const char*, int, ...), "open")(path, flags, mode), AT_FDCWD, path);
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (open_mode_needed(flags)) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    PATH_CALL("open", AT_FDCWD, path);
    return opened(NEXT(int (*)(const char*, int, ...), "open64")(path, flags, mode), AT_FDCWD,
                  path);
}

int openat(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (open_mode_needed(flags)) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    PATH_CALL("openat", dirfd, path);
    return opened(NEXT(int (*)(int, const char*, int, ...), "openat")(dirfd, path, flags, mode),
                  dirfd, path);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (open_mode_needed(flags)) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    PATH_CALL("openat", dirfd, path);
    return opened(NEXT(int (*)(int, const char*, int, ...), "openat64")(dirfd, path, flags, mode),
                  dirfd, path);
}

int creat(const char* path, mode_t mode) {
    PATH_CALL("creat", AT_FDCWD, path);
    return opened(NEXT(int (*)(const char*, mode_t), "creat")(path, mode), AT_FDCWD, path);
}

int creat64(const char* path, mode_t mode) {
    PATH_CALL("creat", AT_FDCWD, path);
    return opened(NEXT(int (*)(const char*, mode_t), "creat64")(path, mode), AT_FDCWD, path);
}

FILE* fopen(const char* path, const char* how) {
    PATH_CALL("fopen", AT_FDCWD, path);
    FILE* f = NEXT(FILE * (*)(const char*, const char*), "fopen")(path, how);
    if (f) opened(fileno(f), AT_FDCWD, path);
    return f;
}

FILE* fopen64(const char* path, const char* how) {
    PATH_CALL("fopen", AT_FDCWD, path);
    FILE* f = NEXT(FILE * (*)(const char*, const char*), "fopen64")(path, how);
    if (f) opened(fileno(f), AT_FDCWD, path);
    return f;
}

/* The C library's own temporaries: their open happens inside it, so the name is counted
 * here and the descriptor is watched from then on. */
static int made_temporary(int fd, const char* template_name) {
    if (fd >= 0) track(fd, path_below_root(AT_FDCWD, template_name));
    return fd;
}

int mkstemp(char* template_name) {
    PATH_CALL("mkstemp", AT_FDCWD, template_name);
    return made_temporary(NEXT(int (*)(char*), "mkstemp")(template_name), template_name);
}

int mkostemp(char* template_name, int flags) {
    PATH_CALL("mkostemp", AT_FDCWD, template_name);
    return made_temporary(NEXT(int (*)(char*, int), "mkostemp")(template_name, flags),
                          template_name);
}

int mkstemps(char* template_name, int suffix) {
    PATH_CALL("mkstemps", AT_FDCWD, template_name);
    return made_temporary(NEXT(int (*)(char*, int), "mkstemps")(template_name, suffix),
                          template_name);
}

int mkostemps(char* template_name, int suffix, int flags) {
    PATH_CALL("mkostemps", AT_FDCWD, template_name);
    return made_temporary(NEXT(int (*)(char*, int, int), "mkostemps")(template_name, suffix, flags),
                          template_name);
}

/* A copy of a watched descriptor is watched too. */
static int copied(int from, int to) {
    if (to >= 0) track(to, fd_tracked(from));
    return to;
}

int dup(int fd) {
    return copied(fd, NEXT(int (*)(int), "dup")(fd));
}

int dup2(int fd, int to) {
    return copied(fd, NEXT(int (*)(int, int), "dup2")(fd, to));
}

int dup3(int fd, int to, int flags) {
    return copied(fd, NEXT(int (*)(int, int, int), "dup3")(fd, to, flags));
}

/* Writes through a stream reach the file when its buffer is flushed, inside the C library:
 * the stream calls that may flush are counted instead. */
static int stream_tracked(FILE* f) {
    return f != NULL && fd_tracked(fileno(f));
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
    if (stream_tracked(f)) FD_CALL("fwrite", fileno(f));
    return NEXT(size_t(*)(const void*, size_t, size_t, FILE*), "fwrite")(data, size, count, f);
}

int fflush(FILE* f) {
    if (stream_tracked(f)) FD_CALL("fflush", fileno(f));
    return NEXT(int (*)(FILE*), "fflush")(f);
}

int fclose(FILE* f) {
    if (stream_tracked(f)) {
        FD_CALL("fclose", fileno(f));
        track(fileno(f), 0);
    }
    return NEXT(int (*)(FILE*), "fclose")(f);
}

int syncfs(int fd) {
    FD_CALL("syncfs", fd);
    return NEXT(int (*)(int), "syncfs")(fd);
}

int sync_file_range(int fd, off_t offset, off_t size, unsigned flags) {
    FD_CALL("sync_file_range", fd);
    return NEXT(int (*)(int, off_t, off_t, unsigned), "sync_file_range")(fd, offset, size, flags);
}

int fallocate(int fd, int mode, off_t offset, off_t size) {
    FD_CALL("fallocate", fd);
    return NEXT(int (*)(int, int, off_t, off_t), "fallocate")(fd, mode, offset, size);
}

int posix_fallocate(int fd, off_t offset, off_t size) {
    FD_CALL("posix_fallocate", fd);
    return NEXT(int (*)(int, off_t, off_t), "posix_fallocate")(fd, offset, size);
}

int close(int fd) {
    track(fd, 0);
    return NEXT(int (*)(int), "close")(fd);
}

/* A write that is the one to die at lets half of its bytes through first. */
static ssize_t torn_write(int fd, const void* data, size_t size, off_t offset, int positioned) {
    size_t half = size / 2;
    if (half > 0) {
        if (positioned) {
            (void)syscall(SYS_pwrite64, fd, data, half, offset);
        } else {
            (void)syscall(SYS_write, fd, data, half);
        }
    }
    die();
    return -1;
}

static int write_counts(const char* name, int fd) {
    if (!fd_tracked(fd)) return 0;
    char buf[PATH_MAX];
    return count_call(name, fd_name(fd, buf, sizeof buf));
}

ssize_t write(int fd, const void* data, size_t size) {
    if (write_counts("write", fd)) return torn_write(fd, data, size, 0, 0);
    return NEXT(ssize_t(*)(int, const void*, size_t), "write")(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    if (write_counts("pwrite", fd)) return torn_write(fd, data, size, offset, 1);
    return NEXT(ssize_t(*)(int, const void*, size_t, off_t), "pwrite")(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    if (write_counts("pwrite", fd)) return torn_write(fd, data, size, offset, 1);
    return NEXT(ssize_t(*)(int, const void*, size_t, off_t), "pwrite64")(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    FD_CALL("writev", fd);
    return NEXT(ssize_t(*)(int, const struct iovec*, int), "writev")(fd, iov, count);
}

ssize_t copy_file_range(int in, off_t* in_off, int out, off_t* out_off, size_t size,
                        unsigned flags) {
    FD_CALL("copy_file_range", out);
    return NEXT(ssize_t(*)(int, off_t*, int, off_t*, size_t, unsigned), "copy_file_range")(
        in, in_off, out, out_off, size, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t size) {
    FD_CALL("sendfile", out);
    return NEXT(ssize_t(*)(int, int, off_t*, size_t), "sendfile")(out, in, offset, size);
}

ssize_t sendfile64(int out, int in, off_t* offset, size_t size) {
    FD_CALL("sendfile", out);
    return NEXT(ssize_t(*)(int, int, off_t*, size_t), "sendfile64")(out, in, offset, size);
}

int fsync(int fd) {
    FD_CALL("fsync", fd);
    return NEXT(int (*)(int), "fsync")(fd);
}

int fdatasync(int fd) {
    FD_CALL("fdatasync", fd);
    return NEXT(int (*)(int), "fdatasync")(fd);
}

int ftruncate(int fd, off_t size) {
    FD_CALL("ftruncate", fd);
    return NEXT(int (*)(int, off_t), "ftruncate")(fd, size);
}

int ftruncate64(int fd, off_t size) {
    FD_CALL("ftruncate", fd);
    return NEXT(int (*)(int, off_t), "ftruncate64")(fd, size);
}

int fchmod(int fd, mode_t mode) {
    FD_CALL("fchmod", fd);
    return NEXT(int (*)(int, mode_t), "fchmod")(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    FD_CALL("fchown", fd);
    return NEXT(int (*)(int, uid_t, gid_t), "fchown")(fd, owner, group);
}

int truncate(const char* path, off_t size) {
    PATH_CALL("truncate", AT_FDCWD, path);
    return NEXT(int (*)(const char*, off_t), "truncate")(path, size);
}

int chmod(const char* path, mode_t mode) {
    PATH_CALL("chmod", AT_FDCWD, path);
    return NEXT(int (*)(const char*, mode_t), "chmod")(path, mode);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    PATH_CALL("fchmodat", dirfd, path);
    return NEXT(int (*)(int, const char*, mode_t, int), "fchmodat")(dirfd, path, mode, flags);
}

int fchownat(int dirfd, const char* path, uid_t owner, gid_t group, int flags) {
    PATH_CALL("fchownat", dirfd, path);
    return NEXT(int (*)(int, const char*, uid_t, gid_t, int), "fchownat")(dirfd, path, owner, group,
                                                                          flags);
}

int rename(const char* from, const char* to) {
    PATH_CALL("rename", AT_FDCWD, to);
    return NEXT(int (*)(const char*, const char*), "rename")(from, to);
}

int renameat(int fromfd, const char* from, int tofd, const char* to) {
    PATH_CALL("renameat", tofd, to);
    return NEXT(int (*)(int, const char*, int, const char*), "renameat")(fromfd, from, tofd, to);
}

int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned flags) {
    PATH_CALL("renameat2", tofd, to);
    return NEXT(int (*)(int, const char*, int, const char*, unsigned), "renameat2")(
        fromfd, from, tofd, to, flags);
}

int unlink(const char* path) {
    PATH_CALL("unlink", AT_FDCWD, path);
    return NEXT(int (*)(const char*), "unlink")(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    PATH_CALL("unlinkat", dirfd, path);
    return NEXT(int (*)(int, const char*, int), "unlinkat")(dirfd, path, flags);
}

int remove(const char* path) {
    PATH_CALL("remove", AT_FDCWD, path);
    return NEXT(int (*)(const char*), "remove")(path);
}

int rmdir(const char* path) {
    PATH_CALL("rmdir", AT_FDCWD, path);
    return NEXT(int (*)(const char*), "rmdir")(path);
}

int link(const char* from, const char* to) {
    PATH_CALL("link", AT_FDCWD, to);
    return NEXT(int (*)(const char*, const char*), "link")(from, to);
}

int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) {
    /* linkat(fd, "", dirfd, name, AT_EMPTY_PATH) names an unnamed temporary: count by the
     * name it gets. */
    PATH_CALL("linkat", tofd, to);
    return NEXT(int (*)(int, const char*, int, const char*, int), "linkat")(fromfd, from, tofd, to,
                                                                            flags);
}

int symlink(const char* target, const char* path) {
    PATH_CALL("symlink", AT_FDCWD, path);
    return NEXT(int (*)(const char*, const char*), "symlink")(target, path);
}

int symlinkat(const char* target, int dirfd, const char* path) {
    PATH_CALL("symlinkat", dirfd, path);
    return NEXT(int (*)(const char*, int, const char*), "symlinkat")(target, dirfd, path);
}

int mkdir(const char* path, mode_t mode) {
    PATH_CALL("mkdir", AT_FDCWD, path);
    return NEXT(int (*)(const char*, mode_t), "mkdir")(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    PATH_CALL("mkdirat", dirfd, path);
    return NEXT(int (*)(int, const char*, mode_t), "mkdirat")(dirfd, path, mode);
}
