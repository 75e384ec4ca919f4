// Where the bytes of a save go on the file system: into a temporary file that
// replaces the workbook, over the workbook in place while a copy waits beside it,
// or beside it when another program changed it; with the workbook's owner, group,
// mode and attributes; and what killed saves left behind.
#include "platform/sheet/file_save.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/sheet/package.h"
#include "platform/text/exception.h"

namespace sheet {

std::string SaveFailure(const std::string& file_name, const std::string& reason) {
    return "Cannot save the workbook \"" + file_name + "\": " + reason + ".";
}

FileState StateOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_mode};
}

namespace {

// A failed step of a save: the message, the reason alone for the messages that
// build on it, whether the file written to still holds what it held, and the error.
class SaveError : public Exception {
public:
    SaveError(const std::string& file_name, const std::string& reason, bool intact = true, int code = 0)
        : Exception(SaveFailure(file_name, reason)), reason_(reason), intact_(intact), code_(code) {}
    const std::string& Reason() const { return reason_; }
    bool Intact() const { return intact_; }
    int Code() const { return code_; }  // the system's error number, 0 when there is none

private:
    std::string reason_;
    bool intact_;
    int code_;
};

std::atomic<unsigned> temp_counter{0};
SaveTestHooks test_hooks;

// True, with errno set, when a test makes the step fail.
bool Fails(SaveStep step) {
    const int code = test_hooks.failure ? test_hooks.failure(step) : 0;
    if (code != 0) errno = code;
    return code != 0;
}

// FNV-1a: short, stable names for longer texts.
std::uint64_t Hash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The longest name the folder takes, in bytes.
size_t NameLimit(const std::filesystem::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : 255;
}

// The text cut to at most max bytes, never inside a UTF-8 character.
std::string CutAt(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The space this process's id belongs to: the host and its process-id namespace, as
// 16 hex digits. A folder shared between machines or containers holds temporary
// files of processes that a process id of ours does not name.
const std::string& ProcessSpace() {
    static const std::string space = [] {
        std::string identity;
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) identity += host;
        identity += '\n';
        std::ifstream machine("/etc/machine-id");
        identity += std::string(std::istreambuf_iterator<char>(machine), {});
        char ns[64] = {};
        if (::readlink("/proc/self/ns/pid", ns, sizeof ns - 1) > 0) identity += ns;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Hash(identity)));
        return std::string(text);
    }();
    return space;
}

// Temporary files of this process space beside a workbook:
// ".<name>.zorv-<space>-<process>-<count>.tmp". A name too long for that in its
// folder is cut and ends in its hash ("~<8 hex digits>"), which tells apart the
// names cut alike.
constexpr size_t kTemporaryEnd = 6 + 16 + 1 + 9 + 1 + 10 + 4;  // ".zorv-<space>-<process>-<count>.tmp"
constexpr size_t kHashMark = 9;
std::string TemporaryPrefix(const std::string& name, const std::filesystem::path& folder) {
    std::string part = name;
    const size_t limit = NameLimit(folder);
    if (1 + name.size() + kTemporaryEnd > limit && limit > 1 + kTemporaryEnd + kHashMark) {
        char hash[kHashMark + 1];
        std::snprintf(hash, sizeof hash, "~%08llx", static_cast<unsigned long long>(Hash(name) & 0xFFFFFFFFu));
        part = CutAt(name, limit - 1 - kTemporaryEnd - kHashMark) + hash;
    }
    return "." + part + ".zorv-" + ProcessSpace() + "-";
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

constexpr const char* kAclAttribute = "system.posix_acl_access";
// Set on a workbook while it is written over: the name it was saved under and the
// copy of the changes, "<name>\0<copy>", which the open of any of its names finds
// should the save be cut off. Never carried to another file.
constexpr const char* kKeptCopyAttribute = "user.zorv.kept-copy";

bool AllDigits(const std::string& text, size_t at_most) {
    return !text.empty() && text.size() <= at_most && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether this user may remove the file from the folder: one it may write, where
// in a sticky folder only the file's owner, the folder's and root may.
bool MayRemove(const std::filesystem::path& folder, const struct stat& file) {
    struct stat st;
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 || ::stat(folder.c_str(), &st) != 0)
        return false;
    const uid_t user = ::geteuid();
    return (st.st_mode & S_ISVTX) == 0 || user == 0 || file.st_uid == user || st.st_uid == user;
}

// Removes the temporary files that a save of this workbook left half-written when
// its process ended during the save, and returns the complete ones, which hold a
// workbook that such a save could not place. Those of a process still running are
// its own business, and those of another host or container are never judged here.
std::vector<std::string> RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string prefix = TemporaryPrefix(name, folder);
    std::vector<std::string> whole;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (entry.rfind(prefix, 0) != 0 || !EndsWith(entry, ".tmp")) continue;
        const std::string rest = entry.substr(prefix.size(), entry.size() - prefix.size() - 4);
        const size_t dash = rest.find('-');
        if (dash == std::string::npos) continue;
        const std::string process = rest.substr(0, dash);
        // A process id has at most 7 digits; a longer run is not one of ours.
        if (!AllDigits(process, 9) || !AllDigits(rest.substr(dash + 1), 10)) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(process));
        if (pid == getpid() || pid <= 0) continue;
        // Running, here or under another user (who answers EPERM).
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Another user's file that this user may not read or remove is theirs: it
        // would be taken for damaged, or copied again at every save.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        if (!MayRemove(folder, st)) continue;
        // Another name of a file that a save named and could not unname (or was killed
        // before it did) holds no workbook lost.
        if (st.st_nlink == 1 && WholePackage(it->path())) {
            whole.push_back(it->path().string());
        } else {
            ::unlink(it->path().c_str());
        }
    }
    return whole;
}

// The folder a file stands in; "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// The file a save writes into: the one behind a symbolic link, or the name itself
// for a file that does not exist yet.
std::string RealTarget(const std::string& file_name) {
    struct stat link;
    if (::lstat(file_name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return file_name;
    char* real = ::realpath(file_name.c_str(), nullptr);
    if (!real) throw SaveError(file_name, std::string("the link leads nowhere (") + std::strerror(errno) + ")");
    std::string out = real;
    std::free(real);
    return out;
}

// Writes the bytes from the offset at (seek) or at the file's offset. The writes that
// step names are seams for the tests: told when half is written, and the writes over
// a file's own bytes can be made to fail there.
bool WriteAll(int fd, const std::string& bytes, bool seek, std::optional<SaveStep> step = std::nullopt,
              off_t at = 0) {
    const size_t half = bytes.size() / 2;
    for (size_t done = 0; done < bytes.size();) {
        const size_t chunk = done < half ? half - done : bytes.size() - done;
        const ssize_t n = seek ? ::pwrite(fd, bytes.data() + done, chunk, at + static_cast<off_t>(done))
                               : ::write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
        if (step && done == half) {
            if (test_hooks.half_written) test_hooks.half_written(*step);
            if (step == SaveStep::WriteInPlace && Fails(SaveStep::SecondHalf)) return false;
            if (step == SaveStep::Mark && Fails(SaveStep::Mark)) return false;
        }
    }
    return true;
}

// Tells the tests' seam what the save did to the disk.
void Happened(SaveEvent event, const std::string& where) {
    if (test_hooks.event) test_hooks.event(event, where);
}

// Removes the temporary name of a file that has its own; true when it is gone.
bool Unname(const std::string& temp) {
    return (!Fails(SaveStep::Unname) && ::unlink(temp.c_str()) == 0) || errno == ENOENT;
}

// True when both names lead to one file.
bool SameFile(const std::string& one, const std::string& other) {
    struct stat a, b;
    return ::lstat(one.c_str(), &a) == 0 && ::lstat(other.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Flushes the folder's names to the disk: 0, or the error. A folder this user may not
// open (one it may write but not read), or one whose file system flushes no folders
// (EINVAL, EROFS), has nothing to flush here.
int SyncFolder(const std::filesystem::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    int code = 0;
    if (Fails(SaveStep::FlushFolder) || ::fsync(dir) != 0) {
        code = errno == EINVAL || errno == EROFS ? 0 : errno;
    } else {
        Happened(SaveEvent::FlushFolder, folder.string());
    }
    ::close(dir);
    return code;
}

bool IsCarried(const std::string& attribute) {
    return attribute == kAclAttribute || (attribute.rfind("user.", 0) == 0 && attribute != kKeptCopyAttribute);
}

// An extended attribute's value; nothing when it is gone.
std::optional<std::string> AttributeOf(const std::string& file, const std::string& name) {
    for (;;) {
        const ssize_t size = ::getxattr(file.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t got = ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
    }
}

// Owned by this user and its group, read and write for the user alone.
Likeness PrivateLikeness() { return {::geteuid(), ::getegid(), 0600, {}}; }

// Gives the new file the likeness: its owner and group, the access ACL and user
// attributes, and no ACL where it has none (as one taken from the folder's default
// would be), then its mode (within mode_mask), which sets the ACL's mask as it was.
// False when this user may not give all of it.
bool GiveLikeness(int fd, const Likeness& like, mode_t mode_mask) {
    struct stat mine;
    if (::fstat(fd, &mine) != 0) return false;
    if ((mine.st_uid != like.owner || mine.st_gid != like.group) && ::fchown(fd, like.owner, like.group) != 0)
        return false;
    if (Fails(SaveStep::CopyAttributes)) return false;
    bool acl = false;
    for (const auto& [name, value] : like.attributes) {
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
        acl = acl || name == kAclAttribute;
    }
    if (!acl && ::fremovexattr(fd, kAclAttribute) != 0 && errno != ENODATA && errno != ENOTSUP) return false;
    // After the owner, which clears the set-id bits.
    return ::fchmod(fd, like.mode & mode_mask) == 0;
}

// A new file beside the workbook that holds its bytes: like the workbook where this
// user may give all of that, else private to the user, so that nobody reads or
// writes it whom the workbook does not let. Raises SaveError.
void GiveLikenessOrPrivacy(int fd, const std::string& file_name, const Likeness& like) {
    if (GiveLikeness(fd, like, 0777)) {
        // The user keeps reading and writing what it saved.
        if ((like.mode & 0600) == 0600 || ::fchmod(fd, (like.mode & 0777) | 0600) == 0) return;
    }
    if ((::fremovexattr(fd, kAclAttribute) == 0 || errno == ENODATA || errno == ENOTSUP) && ::fchmod(fd, 0600) == 0)
        return;
    const int code = errno;
    throw SaveError(file_name, std::strerror(code), true, code);
}

// Flushes the file's bytes to the disk; false, with errno set, when that fails.
bool Flush(int fd, const std::string& name, SaveEvent told = SaveEvent::FlushFile) {
    if (Fails(SaveStep::Flush) || ::fsync(fd) != 0) return false;
    Happened(told, name);
    return true;
}

// Writes the bytes into a new file in the folder, complete and on disk, and gives it
// a temporary name there (returned), for the caller to put in its place. With a
// likeness, the file has that owner, group, mode, ACL and user attributes, or, where
// this user may not give them all, nothing is made (exactly) or the file is private
// to the user (or_private); without one it is a new file as the folder makes it. It
// has no name while it is written where the file system allows, so a process killed
// meanwhile leaves nothing behind. Nothing also when the folder takes no new file
// from this user and the file should be made exactly like another.
std::optional<std::string> WriteTemporary(const std::string& file_name, const std::filesystem::path& folder,
                                          const std::string& base_name, const Likeness* like, bool or_private,
                                          const std::string& bytes, FileState& state) {
    const std::filesystem::path temp = folder / (TemporaryPrefix(base_name, folder) + std::to_string(getpid()) + "-" +
                                                 std::to_string(temp_counter++) + ".tmp");
    bool named = false;
    int fd = -1;
    if (!Fails(SaveStep::WriteTemporary)) {
        const mode_t create_mode = like ? 0600 : 0666;
        if (!test_hooks.named_temporary) fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, create_mode);
        if (fd < 0 && (test_hooks.named_temporary || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, create_mode);
            named = true;
        }
    }
    if (fd < 0) {
        const int code = errno;
        if (like && !or_private && (code == EACCES || code == EPERM || code == EROFS)) return std::nullopt;
        throw SaveError(file_name, std::strerror(code), true, code);
    }
    const auto fail = [&](int code) {
        ::close(fd);
        if (named) ::unlink(temp.c_str());
        throw SaveError(file_name, std::strerror(code), true, code);
    };
    if (like) {
        if (or_private) {
            try {
                GiveLikenessOrPrivacy(fd, file_name, *like);
            } catch (const SaveError& e) {
                fail(e.Code());
            }
        } else if (!GiveLikeness(fd, *like, 07777)) {
            ::close(fd);
            if (named) ::unlink(temp.c_str());
            return std::nullopt;
        }
    }
    if (!WriteAll(fd, bytes, false, SaveStep::WriteTemporary) || !Flush(fd, temp.string())) fail(errno);
    struct stat written;
    if (::fstat(fd, &written) != 0) fail(errno);
    state = StateOf(written);
    if (!named) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) fail(errno);
        named = true;
        Happened(SaveEvent::Name, temp.string());
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        throw SaveError(file_name, std::strerror(code), true, code);
    }
    return temp.string();
}

// Takes the space for a file of the given size before its old bytes are touched, so
// that a full disk stops the save while the file is as it was. 0, or the error. A
// file system without reservations (NFS before 4.2, sshfs and other user-space
// mounts) answers the system call itself with EOPNOTSUPP or ENOSYS, and the save goes
// on without one: the C library's posix_fallocate would instead emulate it by
// reading the file, which a descriptor opened for writing only refuses. The size
// stays as it is; the writes that follow make it.
int Reserve(int fd, off_t size) {
    for (;;) {
        if (!Fails(SaveStep::Reserve) && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
        if (errno != EINTR) break;
    }
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// Writes the bytes over the target's own content, for a file that must keep its
// place: one with several names (hard links), or one whose owner or folder does not
// let us make its replacement. A failed reservation or write leaves the old bytes and
// the old size; a SaveError that is not Intact() says the old bytes could not be
// written back. The copy (if any) is named on the file while it is written over.
FileState WriteInPlace(const std::string& file_name, const std::string& target, const std::string& bytes,
                       const std::string& copy) {
    std::string old;
    {
        const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) throw SaveError(file_name, std::strerror(errno));
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(in, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int code = errno;
                ::close(in);
                throw SaveError(file_name, std::strerror(code));
            }
            if (n == 0) break;
            old.append(chunk, static_cast<size_t>(n));
        }
        ::close(in);
    }
    const int fd = Fails(SaveStep::WriteInPlace) ? -1 : ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw SaveError(file_name, std::strerror(errno));
    if (bytes.size() > old.size()) {
        if (const int code = Reserve(fd, static_cast<off_t>(bytes.size()))) {
            // Gives back what a partial reservation took past the end.
            (void)::ftruncate(fd, static_cast<off_t>(old.size()));
            ::close(fd);
            throw SaveError(file_name, std::strerror(code));
        }
    }
    // A second name, in this folder or another, has no copy beside it; where the file
    // system keeps no user attributes only the name saved finds one.
    bool pointed = false;
    if (!copy.empty()) {
        std::error_code error;
        const std::string pointer = std::filesystem::path(target).filename().string() + '\0' +
                                    std::filesystem::absolute(copy, error).string();
        pointed = !error && ::fsetxattr(fd, kKeptCopyAttribute, pointer.data(), pointer.size(), 0) == 0;
        // On the disk before the first byte written over.
        if (pointed && (Fails(SaveStep::Flush) || ::fsync(fd) != 0)) {
            const int code = errno;
            (void)::fremovexattr(fd, kKeptCopyAttribute);
            // Gives back what the reservation took past the end.
            if (bytes.size() > old.size()) (void)::ftruncate(fd, static_cast<off_t>(old.size()));
            ::close(fd);
            throw SaveError(file_name, std::strerror(code));
        }
    } else {
        (void)::fremovexattr(fd, kKeptCopyAttribute);  // one a save cut off earlier left
    }
    Happened(SaveEvent::WriteOver, target);
    if (!WriteAll(fd, bytes, true, SaveStep::WriteInPlace) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
        !Flush(fd, target)) {
        const int code = errno;
        const bool back = !Fails(SaveStep::Restore) && WriteAll(fd, old, true) &&
                          ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
        const int restore_code = errno;
        if (back && pointed) (void)::fremovexattr(fd, kKeptCopyAttribute);
        ::close(fd);
        if (back) throw SaveError(file_name, std::strerror(code));
        throw SaveError(file_name,
                        std::string(std::strerror(code)) + ", and its old bytes could not be written back (" +
                            std::strerror(restore_code) + ")",
                        false);
    }
    if (pointed) (void)::fremovexattr(fd, kKeptCopyAttribute);
    struct stat written;
    const bool known = ::fstat(fd, &written) == 0;
    // The new bytes are on disk already; the file is no longer the old one.
    if (::close(fd) != 0 || !known) throw SaveError(file_name, std::strerror(errno), false);
    return StateOf(written);
}

// Gives the finished temporary file the name without replacing a file that has it: a
// second name, else a rename that refuses to replace, else, on file systems that
// have neither (many network and user-space mounts), a new file made under the name,
// with the likeness or private to the user, and written in full. False when the name
// is taken. Raises Exception when no way works; the temporary file is then left as
// it is. A temporary name that cannot be removed afterwards stays a second name of
// the file, or empty.
bool PlaceWithoutReplacing(const std::string& temp, const std::string& name, const std::string& bytes,
                           const Likeness& like, FileState& state) {
    if (!Fails(SaveStep::Link) && ::link(temp.c_str(), name.c_str()) == 0) {
        Happened(SaveEvent::Name, name);
        (void)Unname(temp);
        return true;
    }
    if (errno == EEXIST) return false;
    if (!Fails(SaveStep::RenameNoReplace) &&
        ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
        Happened(SaveEvent::Name, name);
        return true;
    }
    if (errno == EEXIST) return false;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw SaveError(name, std::strerror(errno));
    }
    Happened(SaveEvent::Name, name);
    const auto fail = [&](int code) {
        ::close(fd);
        ::unlink(name.c_str());  // the file made here, never one of another program
        throw SaveError(name, std::strerror(code));
    };
    if (Fails(SaveStep::CreateExclusive)) fail(errno);
    try {
        GiveLikenessOrPrivacy(fd, name, like);
    } catch (const SaveError& e) {
        fail(e.Code());
    }
    struct stat written;
    if (!WriteAll(fd, bytes, false) || !Flush(fd, name) || ::fstat(fd, &written) != 0) fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(name.c_str());
        throw SaveError(name, std::strerror(code));
    }
    state = StateOf(written);
    // Emptied, it is no workbook that a save cut off left.
    if (!Unname(temp)) (void)::truncate(temp.c_str(), 0);
    return true;
}

// "cases.xlsx" gives "cases (results).xlsx", then "cases (results 2).xlsx"; likewise
// for the other tags.
// A name too long for its folder keeps the start of its stem, "...", the tag and
// its extension.
std::string NumberedName(const std::filesystem::path& file, const std::string& tag, int number) {
    const std::string suffix = number == 1 ? " (" + tag + ")" : " (" + tag + " " + std::to_string(number) + ")";
    const std::string stem = file.stem().string(), extension = file.extension().string();
    std::string name = stem + suffix + extension;
    const size_t limit = NameLimit(FolderOf(file));
    constexpr const char* kCut = "...";
    const size_t kept = suffix.size() + extension.size() + 3;
    if (name.size() > limit && limit > kept) name = CutAt(stem, limit - kept) + kCut + suffix + extension;
    return (file.parent_path() / name).string();
}

// The most numbered names a save tries.
constexpr int kMostNumbers = 1000;

constexpr const char* kBesideTag = "results";
constexpr const char* kCopyTag = "saved copy";

// Added to the message of a failed save that kept the complete new workbook, so that
// what was saved is not lost. A temporary file (hidden) is kept only where the folder
// took no other name.
std::string KeptIn(const std::string& kept, bool as_it_was = true) {
    std::string text = as_it_was ? " The workbook is as it was; the" : " The";
    text += " saved workbook is kept in \"" + kept + "\"";
    if (EndsWith(kept, ".tmp")) text += "; give it a name ending in .xlsx to open it";
    return text + ".";
}

// Added to the message of a save whose new file took its name, but whose folder's
// flush failed.
std::string MayNotBeOnDisk() { return " The saved workbook is in it, but the disk may not keep it."; }

// Why a save that would write the workbook over stops before it does.
std::string NoCopyFirst(const std::string& reason) {
    return "no copy of the changes could be written beside it first (" + reason + ")";
}

// Added to the message of a failed save that could keep the new workbook nowhere.
std::string NotKept(bool as_it_was = true, const std::string& why = {}) {
    std::string text = as_it_was ? " The workbook is as it was, and the" : " The";
    text += " changes could not be kept in another file";
    if (!why.empty()) text += " either: its folder takes no new file (" + why + ")";
    return text + ".";
}

// The workbook asked for is left as another program made it: the bytes go to a new
// file beside it, like the workbook as it was read where this user may make it so,
// else private to the user.
Placed WriteBeside(const std::string& file_name, const std::string& bytes, const Likeness& as_read,
                   const std::string& reason) {
    namespace fs = std::filesystem;
    const fs::path path(file_name);
    const fs::path folder = FolderOf(path);
    const auto cannot = [&](const std::string& why) {
        return Exception("The workbook \"" + file_name + "\" " + reason +
                         " since it was opened and is left as it is; it cannot be saved beside it: " + why);
    };
    Placed placed;
    placed.diverted_because = reason;
    std::optional<std::string> temp;
    try {
        temp = WriteTemporary(NumberedName(path, kBesideTag, 1), folder, path.filename().string(), &as_read, true,
                              bytes, placed.state);
    } catch (const Exception& e) {
        throw cannot(e.Message() + NotKept(false));
    }
    for (int number = 1; number <= kMostNumbers; ++number) {
        placed.file_name = NumberedName(path, kBesideTag, number);
        try {
            if (!PlaceWithoutReplacing(*temp, placed.file_name, bytes, as_read, placed.state)) continue;
        } catch (const Exception& e) {
            throw cannot(e.Message() + KeptIn(*temp, false));
        }
        if (const int code = SyncFolder(folder))
            throw cannot(SaveFailure(placed.file_name, std::strerror(code)) + MayNotBeOnDisk());
        return placed;
    }
    throw cannot("every name for it is taken." + KeptIn(*temp, false));
}

// Gives a complete temporary file of the workbook a visible name that says what it
// is, "<name> (saved copy).xlsx" (or "(saved copy 2)", ..., never over a file); that
// name, or nothing when the folder takes none.
std::optional<std::string> CopyName(const std::string& temp, const std::filesystem::path& target,
                                    const std::string& bytes, const Likeness& like) {
    FileState ignored;
    for (int number = 1; number <= kMostNumbers; ++number) {
        const std::string name = NumberedName(target, kCopyTag, number);
        try {
            if (PlaceWithoutReplacing(temp, name, bytes, like, ignored)) return name;
        } catch (const Exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A complete temporary file of the workbook (its bytes given) kept for the user:
// under a visible name where the folder takes one, flushed with it; the name it has.
// The folder's flush fails only where unflushed is given, which then holds its error.
std::string KeepTemporary(const std::string& temp, const std::filesystem::path& target, const std::string& bytes,
                          int* unflushed = nullptr) {
    const std::string kept = CopyName(temp, target, bytes, LikenessOf(temp).value_or(PrivateLikeness())).value_or(temp);
    const int code = SyncFolder(FolderOf(target));
    if (unflushed) *unflushed = code;
    return kept;
}

// Turns a complete file of the bytes into the marked copy (see MarkedCopy) by writing
// only the end where the two differ, which a disk too full for a second copy still
// takes; where that write fails, the end is given back. The file is flushed either
// way, for it guards the workbook about to be written over: 0, with marked set when
// it is the marked copy, or the error when it may not be on the disk as it is.
int MarkInPlace(const std::string& file, const std::string& bytes, const std::string& marked_bytes, bool& marked) {
    marked = false;
    if (marked_bytes.size() <= bytes.size()) return 0;
    const size_t same = static_cast<size_t>(
        std::mismatch(bytes.begin(), bytes.end(), marked_bytes.begin()).first - bytes.begin());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return 0;  // untouched, as written and flushed
    const off_t at = static_cast<off_t>(same);
    marked = WriteAll(fd, marked_bytes.substr(same), true, SaveStep::Mark, at);
    const bool whole = marked || (WriteAll(fd, bytes.substr(same), true, std::nullopt, at) &&
                                  ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0);
    const int code = whole && Flush(fd, file, SaveEvent::FlushCopy) ? 0 : errno;
    ::close(fd);
    return code;
}

// What guards a save that writes over the workbook's own bytes.
struct Guard {
    std::string file;     // a complete copy of the new workbook, empty when none
    std::string why_not;  // why none could be made
    int unflushed = 0;    // the error of the flush of its name, which then may not be on the disk
    std::string left;     // a temporary name of the copy that could not be removed
};

// The copy made of the temporary file: its name, and the temporary name where that
// is left as a second one.
void Guarding(Guard& guard, const std::string& copy, const std::string& temp) {
    guard.file = copy;
    if (copy != temp && SameFile(copy, temp)) guard.left = temp;
}

// Removes the copy once the workbook needs it no longer: never while a temporary name
// of it is left, which alone would hold a whole workbook that the next save takes for
// one a save cut off left; as a second name, that save removes it.
void DropCopy(const Guard& guard) {
    if (!guard.file.empty() && (guard.left.empty() || Unname(guard.left))) ::unlink(guard.file.c_str());
}

// Errors that say the folder takes no new file: the user may not write there, the
// file system is read-only, or it is full.
bool TakesNoNewFile(int code) {
    return code == EACCES || code == EPERM || code == EROFS || code == ENOSPC || code == EDQUOT;
}

// Puts a complete copy of the new workbook in the workbook's folder, flushed with its
// name, "<name> (saved copy).xlsx" (or "(saved copy 2)", ..., never over a file), so
// that a save cut off while the workbook is written over keeps the changes. It is
// marked as that workbook's copy, for the open of a damaged workbook to find, and
// made like the workbook where the user may give that, else private to the user.
// Where the folder takes no new file there is none, and why_not says why; any other
// failure (a failing disk, say) raises SaveError.
Guard KeepCopy(const std::filesystem::path& target, const std::filesystem::path& folder, const std::string& bytes) {
    Guard guard;
    const std::string copy = MarkedCopy(bytes, target.filename().string());
    const Likeness like = LikenessOf(target.string()).value_or(PrivateLikeness());
    FileState ignored;
    std::string temp;
    try {
        temp = *WriteTemporary(NumberedName(target, kCopyTag, 1), folder, target.filename().string(), &like, true,
                               copy, ignored);
    } catch (const SaveError& e) {
        if (!TakesNoNewFile(e.Code())) throw;
        guard.why_not = e.Reason();
        return guard;
    }
    Guarding(guard, CopyName(temp, target, copy, like).value_or(temp), temp);
    guard.unflushed = SyncFolder(folder);
    return guard;
}

// The longest a save waits for another save of this program to let go of the
// workbook: far longer than one holds it, short enough that a lock never let go of
// (a program that takes such locks for its own ends) only delays the save.
constexpr std::chrono::seconds kLongestWait{30};

// Takes the lock on the open file, waiting while another save of this program holds
// it, until the time given. False where the file system has no such locks, where a
// program's record lock stands in the way (one that keeps the workbook open, as
// spreadsheet programs do), or once the time is up: the save goes on without one.
bool TakeLock(int fd, const std::string& target, std::chrono::steady_clock::time_point until, bool& waiting) {
    for (;;) {
        struct flock whole {};  // from the first byte on, however long the file grows
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (!Fails(SaveStep::Lock) && ::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) return false;
        struct flock holder {};
        holder.l_type = F_WRLCK;
        holder.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_GETLK, &holder) != 0) return false;
        // A lock of an open file, as ours are, belongs to no process.
        const bool ours = holder.l_type == F_UNLCK || holder.l_pid == -1;
        if (!ours || std::chrono::steady_clock::now() >= until) return false;
        if (holder.l_type == F_UNLCK) continue;  // let go of meanwhile
        if (!waiting) Happened(SaveEvent::Wait, target);
        waiting = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// An exclusive lock on the workbook file, which saves of this program hold from their
// last check that the workbook is as read through its replacement or the flush of its
// new bytes: a second save waits, then finds the workbook changed and goes beside it.
// The lock stays with the file it was taken on, so one replaced meanwhile is locked
// anew. Where none can be taken the save goes on without it, as other programs' saves
// do; it is let go of with the object.
class WorkbookLock {
public:
    explicit WorkbookLock(const std::string& target) {
        const auto until = std::chrono::steady_clock::now() + kLongestWait;
        bool waiting = false;
        for (int attempt = 0; attempt < 10; ++attempt) {
            // Opened to write, as a write lock asks; nothing is written through it.
            const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) return;
            struct stat locked, now;
            if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode) || !TakeLock(fd, target, until, waiting) ||
                ::stat(target.c_str(), &now) != 0) {
                ::close(fd);
                return;
            }
            if (now.st_dev == locked.st_dev && now.st_ino == locked.st_ino) {
                fd_ = fd;
                return;
            }
            ::close(fd);
        }
    }
    ~WorkbookLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    WorkbookLock(const WorkbookLock&) = delete;
    WorkbookLock& operator=(const WorkbookLock&) = delete;

private:
    int fd_ = -1;
};

// Writes the bytes to the file (target: its real path), whole or not at all, keeping
// its owner, group, mode, ACL, user attributes and other names. When still_as_read
// says the file is no longer the one read, the bytes go beside it; it is asked last
// before the file is replaced or written over, under the workbook's lock.
Placed PlaceBytes(const std::string& file_name, const std::string& target, const std::string& bytes,
                  const std::function<std::optional<std::string>()>& still_as_read, const Likeness& as_read) {
    namespace fs = std::filesystem;
    const fs::path path(target);
    const fs::path folder = FolderOf(path);
    const auto changed = [&]() -> std::optional<std::string> {
        return still_as_read ? still_as_read() : std::nullopt;
    };
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // Another program put a folder (say) where the workbook was.
        if (const std::optional<std::string> reason = changed()) return WriteBeside(file_name, bytes, as_read, *reason);
        throw SaveError(file_name, S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "it is no regular file");
    }
    // Written over in place only while a complete copy waits beside it; the copy goes
    // once the workbook holds the bytes, and is kept and named when it does not. Only
    // where the folder takes no new file is there none, and the save says so. A
    // complete replacement that could not take the workbook's place (temp) goes once
    // the copy is there, else guards the save itself.
    const auto in_place = [&](std::optional<std::string> temp) -> Placed {
        Guard guard;
        try {
            guard = KeepCopy(path, folder, bytes);
        } catch (const SaveError& e) {
            throw Exception(SaveFailure(file_name, NoCopyFirst(e.Reason())) +
                            (temp ? KeptIn(KeepTemporary(*temp, path, bytes)) : NotKept()));
        }
        if (temp && guard.file.empty()) {
            const std::string marked_bytes = MarkedCopy(bytes, path.filename().string());
            bool marked = false;
            const int code = MarkInPlace(*temp, bytes, marked_bytes, marked);
            Guarding(guard, KeepTemporary(*temp, path, marked ? marked_bytes : bytes, &guard.unflushed), *temp);
            if (code) guard.unflushed = code;
        } else if (temp) {
            ::unlink(temp->c_str());
        }
        if (guard.unflushed)
            throw Exception(SaveFailure(file_name, NoCopyFirst(std::strerror(guard.unflushed))) + KeptIn(guard.file));
        Placed placed{file_name, {}, {}, {}};
        std::optional<std::string> reason;
        {
            const WorkbookLock lock(target);
            reason = changed();
            try {
                if (!reason) placed.state = WriteInPlace(file_name, target, bytes, guard.file);
            } catch (const SaveError& e) {
                throw Exception(e.Message() + (guard.file.empty() ? NotKept(e.Intact(), guard.why_not)
                                                                  : KeptIn(guard.file, e.Intact())));
            }
        }
        if (reason) {
            DropCopy(guard);
            return WriteBeside(file_name, bytes, as_read, *reason);
        }
        if (guard.file.empty()) {
            placed.notice = "The workbook \"" + file_name +
                            "\" is saved; it was written over in place with no copy of the changes beside it "
                            "first, since its folder takes no new file (" + guard.why_not + ").";
        } else {
            DropCopy(guard);
        }
        return placed;
    };
    if (!exists) {
        if (const std::optional<std::string> reason = changed()) return WriteBeside(file_name, bytes, as_read, *reason);
    } else if (existing.st_nlink > 1) {
        return in_place(std::nullopt);
    }
    Placed placed{file_name, {}, {}, {}};
    std::optional<std::string> temp;
    try {
        // Exactly like the workbook, or written over in place.
        const std::optional<Likeness> like = exists ? LikenessOf(target) : std::nullopt;
        if (exists && !like) return in_place(std::nullopt);
        temp = WriteTemporary(file_name, folder, path.filename().string(), like ? &*like : nullptr, false, bytes,
                              placed.state);
    } catch (const SaveError& e) {
        throw Exception(e.Message() + NotKept());
    }
    if (!temp) return in_place(std::nullopt);
    std::optional<std::string> reason;
    bool renamed = false;
    int code = 0;
    {
        const WorkbookLock lock(target);
        reason = changed();
        if (!reason) {
            renamed = !Fails(SaveStep::Rename) && ::rename(temp->c_str(), target.c_str()) == 0;
            code = errno;
        }
    }
    if (reason) {
        ::unlink(temp->c_str());
        return WriteBeside(file_name, bytes, as_read, *reason);
    }
    if (!renamed) {
        // A file that cannot be replaced (one mounted on its own, say) can still be
        // written over.
        if (exists) return in_place(temp);
        throw Exception(SaveFailure(file_name, std::strerror(code)) + KeptIn(KeepTemporary(*temp, path, bytes), false));
    }
    Happened(SaveEvent::Name, target);
    if (const int unflushed = SyncFolder(folder))
        throw Exception(SaveFailure(file_name, std::strerror(unflushed)) + MayNotBeOnDisk());
    return placed;
}

// The number of the name that NumberedName gives the file with the tag, or 0 for
// another name.
int NumberOf(const std::string& entry, const std::filesystem::path& file, const std::string& tag) {
    const std::string end = ")" + file.extension().string();
    const size_t open = entry.rfind(" (" + tag);
    if (open == std::string::npos || !EndsWith(entry, end) || open + 2 + tag.size() > entry.size() - end.size())
        return 0;
    const std::string after = entry.substr(open + 2 + tag.size(), entry.size() - end.size() - open - 2 - tag.size());
    int number = 1;
    if (!after.empty()) {
        if (after[0] != ' ' || !AllDigits(after.substr(1), 4)) return 0;
        number = std::stoi(after.substr(1));
    }
    if (number < 1 || number > kMostNumbers) return 0;
    return std::filesystem::path(NumberedName(file, tag, number)).filename() == entry ? number : 0;
}

// True when every file a save may put beside the workbook (a temporary file, a
// copy, its results beside the name opened) can be named in its folder.
bool SaveNamesFit(const std::string& file_name) {
    namespace fs = std::filesystem;
    std::string target = file_name;
    try {
        target = RealTarget(file_name);
    } catch (const Exception&) {
    }
    const auto longest_temporary = [](const fs::path& file) {
        const fs::path folder = FolderOf(file);
        return folder / (TemporaryPrefix(file.filename().string(), folder) + std::string(9, '9') + "-" +
                         std::string(10, '9') + ".tmp");
    };
    const fs::path names[] = {
        longest_temporary(target),
        longest_temporary(file_name),
        NumberedName(target, kCopyTag, kMostNumbers),
        NumberedName(file_name, kBesideTag, kMostNumbers),
    };
    for (const fs::path& name : names)
        if (name.filename().string().size() > NameLimit(FolderOf(name)) || name.string().size() >= PATH_MAX)
            return false;
    return true;
}

// Gives the complete workbooks that saves of the file cut off earlier left hidden
// beside it visible names there; the names. Tidying after earlier saves: its failures
// stop no save.
std::vector<std::string> RecoverLeftovers(const std::filesystem::path& file) {
    const std::filesystem::path folder = FolderOf(file);
    std::vector<std::string> recovered;
    for (const std::string& temp : RemoveStaleTemporaries(folder, file.filename().string())) {
        try {
            FileState state;
            const std::string left = ReadWhole(temp, state);
            if (const std::optional<std::string> name =
                    CopyName(temp, file, left, LikenessOf(temp).value_or(PrivateLikeness())))
                recovered.push_back(*name);
        } catch (const Exception&) {
        }
    }
    if (!recovered.empty()) (void)SyncFolder(folder);
    return recovered;
}

}  // namespace

// The bytes to the file through its real path (see PlaceBytes). The complete
// workbooks that saves cut off earlier left hidden beside it get visible names
// first, which the notice gives: beside the file, and beside the link that leads to
// it, where a save that went beside the link made its temporary file.
Placed ReplaceFile(const std::string& file_name, const std::string& bytes,
                   const std::function<std::optional<std::string>()>& still_as_read, const Likeness& as_read) {
    std::string target;
    std::optional<std::string> reason;
    try {
        target = RealTarget(file_name);
    } catch (const SaveError&) {
        // The file behind the link was moved away: the bytes go beside the link.
        if (still_as_read) reason = still_as_read();
        if (!reason) throw;
    }
    std::vector<std::string> recovered;
    if (!reason) recovered = RecoverLeftovers(target);
    if (reason || target != file_name) {
        for (const std::string& name : RecoverLeftovers(file_name)) recovered.push_back(name);
    }
    Placed placed = reason ? WriteBeside(file_name, bytes, as_read, *reason)
                           : PlaceBytes(file_name, target, bytes, still_as_read, as_read);
    for (const std::string& name : recovered)
        placed.notice += std::string(placed.notice.empty() ? "" : " ") + "A save of \"" + file_name +
                         "\" that was cut off earlier left the workbook it was saving; it is kept in \"" + name +
                         "\".";
    return placed;
}

void SetSaveTestHooks(SaveTestHooks hooks) { test_hooks = std::move(hooks); }

std::optional<Likeness> LikenessOf(const std::string& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    Likeness like{st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777), {}};
    std::string names;
    for (;;) {
        const ssize_t size = ::listxattr(file.c_str(), nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return like;  // a file system without them
            return std::nullopt;
        }
        names.assign(static_cast<size_t>(size), '\0');
        const ssize_t got = ::listxattr(file.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    for (size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (!IsCarried(name)) continue;
        if (std::optional<std::string> value = AttributeOf(file, name)) like.attributes.emplace_back(name, *value);
    }
    return like;
}

std::string WithKeptCopy(const std::string& file_name, const std::string& message) {
    namespace fs = std::filesystem;
    std::string target;
    try {
        target = RealTarget(file_name);
    } catch (const Exception&) {
        return message;
    }
    const fs::path path(target);
    const fs::path folder = FolderOf(path);
    std::string newest;
    std::int64_t newest_ns = 0;
    // A complete copy that a save of the workbook under that name kept.
    const auto consider = [&](const fs::path& copy, const std::string& name) {
        struct stat st;
        if (::stat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !IsMarkedCopy(copy, name)) return;
        const std::int64_t ns = StateOf(st).modified_ns;
        if (newest.empty() || ns > newest_ns) {
            newest = copy.string();
            newest_ns = ns;
        }
    };
    std::error_code error;
    for (fs::directory_iterator it(folder, error), last; !error && it != last; it.increment(error)) {
        if (NumberOf(it->path().filename().string(), path, kCopyTag) == 0) continue;
        consider(path.parent_path() / it->path().filename(), path.filename().string());
    }
    // Found under any name of the workbook, one saved under another name included.
    if (const std::optional<std::string> pointer = AttributeOf(target, kKeptCopyAttribute)) {
        const size_t end = pointer->find('\0');
        if (end != std::string::npos) consider(pointer->substr(end + 1), pointer->substr(0, end));
    }
    if (newest.empty()) return message;
    return message + " A save of it may have been cut off while it wrote the workbook over; the workbook it was "
                     "saving is kept in \"" + newest + "\".";
}

std::optional<std::string> SaveRefusal(const std::string& file_name) {
    struct stat st;
    if (::stat(file_name.c_str(), &st) != 0) return SaveFailure(file_name, std::strerror(errno));
    // Marked read-only by its owner: kept so even for a user who could override it.
    if ((st.st_mode & 0222) == 0) return SaveFailure(file_name, "it is read-only");
    if (::access(file_name.c_str(), W_OK) != 0) return SaveFailure(file_name, std::strerror(errno));
    if (!SaveNamesFit(file_name))
        return SaveFailure(file_name, std::string("the files that a save puts beside it would have names too long for "
                                                  "its folder (") + std::strerror(ENAMETOOLONG) +
                                          "); a shorter name, or a shorter path to its folder, lets it be saved");
    return std::nullopt;
}

std::optional<std::string> OfficeLockFile(const std::string& file_name) {
    namespace fs = std::filesystem;
    std::vector<fs::path> places = {fs::path(file_name)};
    try {
        const std::string real = RealTarget(file_name);
        if (real != file_name) places.emplace_back(real);
    } catch (const Exception&) {
    }
    for (const fs::path& place : places) {
        const std::string name = place.filename().string();
        for (const std::string& lock : {".~lock." + name + "#", "~$" + name}) {
            const fs::path candidate = place.parent_path() / lock;
            struct stat st;
            if (::lstat(candidate.c_str(), &st) == 0) return candidate.string();
        }
    }
    return std::nullopt;
}

}  // namespace sheet
