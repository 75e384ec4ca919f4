/*
 * Reads a workbook's zip package whole into memory and serves its parts by name without letter
 * case, then writes it anew: a complete archive is built in memory, with replaced parts deflated
 * and all others copied as their stored compressed bytes, and handed to ReplaceFile. A Package
 * keeps the bytes, file state and likeness of what it last read or wrote. ChangeOnDisk compares
 * the file on disk with those so that a save under the same name can go beside it. Write swaps in
 * the new archive only after ReplaceFile returns. MarkedCopy and IsMarkedCopy tag and recognize,
 * through the archive comment, the copy a save keeps beside the workbook.
 */
#include "platform/sheet/package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/sheet/file_save.h"
#include "platform/text/exception.h"

namespace sheet {
namespace {

// A part larger than this is taken for a damaged or hostile package.
constexpr zip_uint64_t kMaxPartSize = zip_uint64_t(1) << 30;

// Turns a bare libzip error code into its text through a temporary zip_error_t, which must be
// finished so that any message it built is freed.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// What the comment of a copy that a save keeps beside the workbook ends with.
std::string CopyMark(const std::string& workbook_name) {
    return "Zorv kept this copy of \"" + workbook_name + "\" while it wrote the workbook over.";
}

// Lets a unique_ptr drop its reference to a zip source with zip_source_free.
struct SourceCloser {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// The bytes of an in-memory source that an archive was written into.
std::string BufferBytes(zip_source_t* buffer) {
    // The buffer source must be opened before it can be read, and closed again on both the error
    // path and the normal path.
    if (zip_source_open(buffer) < 0) throw Exception(zip_error_strerror(zip_source_error(buffer)));
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer, chunk, sizeof chunk);
        if (n < 0) {
            std::string reason = zip_error_strerror(zip_source_error(buffer));
            zip_source_close(buffer);
            throw Exception(reason);
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    zip_source_close(buffer);
    return bytes;
}

// The package built in memory: the parts in their stored order.
std::string BuildArchive(zip_t* source, const std::map<std::string, std::string>& replaced,
                         const std::set<std::string>& dropped) {
    zip_error_t error;
    zip_error_init(&error);
    // Starts empty and grows as zip_close writes the archive into it.
    std::unique_ptr<zip_source_t, SourceCloser> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) throw Exception(zip_error_strerror(&error));
    // zip_open_from_source takes over a reference that zip_close frees, so the extra reference
    // keeps the buffer alive to be read afterwards and leaves it to the unique_ptr to release.
    zip_source_keep(buffer.get());
    zip_t* out = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!out) {
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw Exception(reason);
    }
    // Takes the error from whichever archive failed, source or output, but always discards the
    // unfinished output, so nothing half-built is returned.
    const auto fail = [&](zip_t* archive) {
        std::string reason = zip_error_strerror(zip_get_error(archive));
        zip_discard(out);
        throw Exception(reason);
    };
    const zip_int64_t count = zip_get_num_entries(source, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(source, i, 0, &st) < 0) fail(source);
        const std::string name = st.name;
        // A dropped part is left out altogether, and its index in source is skipped.
        if (dropped.count(name)) continue;
        zip_int64_t index = -1;
        // Names ending in a slash are folder entries, added again without data.
        if (!name.empty() && name.back() == '/') {
            index = zip_dir_add(out, name.c_str(), ZIP_FL_ENC_GUESS);
            if (index < 0) fail(out);
        } else if (auto it = replaced.find(name); it != replaced.end()) {
            // With no free flag the buffer points into the caller's map, which outlives zip_close
            // below, so the replaced bytes are never copied here.
            zip_source_t* part = zip_source_buffer(out, it->second.data(), it->second.size(), 0);
            if (!part) fail(out);
            index = zip_file_add(out, name.c_str(), part, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zip_source_free(part);
                fail(out);
            }
            // The replaced part is deflated, and the continue skips the stored time: it keeps
            // whatever time zip_file_add gave it.
            zip_set_file_compression(out, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
            continue;
        } else {
            // Copied as stored: the compressed bytes are not touched.
            zip_source_t* part = zip_source_zip(out, source, static_cast<zip_uint64_t>(i), ZIP_FL_COMPRESSED, 0, -1);
            if (!part) fail(out);
            index = zip_file_add(out, name.c_str(), part, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zip_source_free(part);
                fail(out);
            }
        }
        // A copied part or folder keeps the modification time it had, when the source recorded
        // one.
        if (st.valid & ZIP_STAT_MTIME) zip_file_set_mtime(out, static_cast<zip_uint64_t>(index), st.mtime, 0);
    }
    int comment_length = 0;
    // The package comment is carried over byte for byte; the format limits its length to 16 bits,
    // hence the cast.
    if (const char* comment = zip_get_archive_comment(source, &comment_length, ZIP_FL_ENC_RAW))
        zip_set_archive_comment(out, comment, static_cast<zip_uint16_t>(comment_length));
    // The whole archive is written into the buffer only here; on failure the output stays open and
    // fail discards it.
    if (zip_close(out) < 0) fail(out);
    return BufferBytes(buffer.get());
}

// Two spellings count as one file when their absolute, lexically normalized paths match, so
// "a/../b.xlsx" equals "b.xlsx"; symbolic links and other hard links are not resolved, and a path
// that cannot be made absolute matches only itself.
bool SameFileName(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    if (a == b) return true;
    std::error_code error;
    const fs::path x = fs::absolute(a, error).lexically_normal();
    if (error) return false;
    const fs::path y = fs::absolute(b, error).lexically_normal();
    return !error && x == y;
}

zip_t* OpenArchive(const std::string& file_name, const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The source points at bytes without copying them, so they must live as long as the archive,
    // which is why Package holds them behind a unique_ptr whose string never moves.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw Exception(OpenFailure(file_name, reason));
    }
    // ZIP_CHECKCONS makes libzip test the directory against the local headers, turning a damaged
    // file into ZIP_ER_INCONS here rather than a failure later.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive) return archive;
    // A source the archive did not take over is still ours to free.
    zip_source_free(source);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    // A file that is not a zip at all and one whose directory is inconsistent get the same plain
    // message for the user; other codes keep libzip's own text.
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
        throw Exception(OpenFailure(file_name, "it is no .xlsx workbook (the file is damaged, encrypted or of "
                                               "another format)"));
    throw Exception(OpenFailure(file_name, ZipErrorText(code)));
}

}  // namespace

std::string OpenFailure(const std::string& file_name, const std::string& reason) {
    return "Cannot open the workbook \"" + file_name + "\": " + reason + ".";
}

// A whole package: what a save wrote in full and could place nowhere, which its
// message named.
bool WholePackage(const std::string& file) {
    int error = 0;
    // Only opens with the consistency check and discards the archive again, so nothing is written.
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return false;
    zip_discard(archive);
    return true;
}

std::string MarkedCopy(const std::string& bytes, const std::string& workbook_name) {
    // The record that ends the package: 22 bytes, the last two the comment's length,
    // then the comment.
    constexpr size_t kEnd = 22;
    // Too short to hold the end record: the bytes come back unmarked.
    if (bytes.size() < kEnd) return bytes;
    const std::string signature("PK\x05\x06", 4);
    // A comment holds at most 0xFFFF bytes, so the record can start no earlier than that many
    // bytes plus 22 before the end; a 100-byte package gives a lowest of 0.
    const size_t lowest = bytes.size() > kEnd + 0xFFFF ? bytes.size() - kEnd - 0xFFFF : 0;
    // Searches backward, first at size minus 22, which is where the record of an uncommented
    // package sits; the post-decrement makes the first position tried size - 22, not size - 21.
    for (size_t at = bytes.size() - kEnd + 1; at-- > lowest;) {
        if (bytes.compare(at, 4, signature) != 0) continue;
        // The comment length is stored little-endian in the record's last two bytes.
        const size_t length = static_cast<unsigned char>(bytes[at + 20]) |
                              static_cast<size_t>(static_cast<unsigned char>(bytes[at + 21])) << 8;
        // Accepts only a record whose comment runs exactly to the end, which skips the same four
        // bytes found by chance inside compressed data.
        if (at + kEnd + length != bytes.size()) continue;
        std::string comment = bytes.substr(at + kEnd);
        // The mark is joined to an existing comment by a newline, the separator IsMarkedCopy
        // expects.
        comment += (comment.empty() ? "" : "\n") + CopyMark(workbook_name);
        // A mark that would push the comment past its 16-bit length leaves the bytes unmarked.
        if (comment.size() > 0xFFFF) return bytes;
        // Keeps the record up to its length field, then writes the new length low byte first,
        // followed by the new comment.
        std::string marked = bytes.substr(0, at + 20);
        marked += static_cast<char>(comment.size() & 0xFF);
        marked += static_cast<char>(comment.size() >> 8);
        return marked + comment;
    }
    return bytes;
}

bool IsMarkedCopy(const std::string& file, const std::string& workbook_name) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return false;
    int length = 0;
    const char* comment = zip_get_archive_comment(archive, &length, ZIP_FL_ENC_RAW);
    const std::string text = comment && length > 0 ? std::string(comment, static_cast<size_t>(length)) : "";
    zip_discard(archive);
    const std::string mark = CopyMark(workbook_name);
    // The mark must end the comment and be either all of it or follow a newline, matching how
    // MarkedCopy appends it.
    return text.size() >= mark.size() && text.compare(text.size() - mark.size(), mark.size(), mark) == 0 &&
           (text.size() == mark.size() || text[text.size() - mark.size() - 1] == '\n');
}

// The whole file as it is now, and its state; raises Exception with the reason.
std::string ReadWhole(const std::string& file_name, FileState& state) {
    // A file that changes while it is read is read again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // O_NONBLOCK keeps an open of a named pipe from waiting for a writer; such a file is then
        // refused as no regular file.
        const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT) throw Exception(OpenFailure(file_name, "the file does not exist"));
            throw Exception(OpenFailure(file_name, std::strerror(errno)));
        }
        const auto fail = [&](const std::string& reason) {
            ::close(fd);
            throw Exception(OpenFailure(file_name, reason));
        };
        struct stat before, after;
        if (::fstat(fd, &before) != 0) fail(std::strerror(errno));
        if (S_ISDIR(before.st_mode)) fail(std::strerror(EISDIR));
        if (!S_ISREG(before.st_mode)) fail("it is no regular file");
        // The same limit as for a single part bounds the whole file, both by its stated size and
        // while it is read.
        if (static_cast<zip_uint64_t>(before.st_size) > kMaxPartSize) fail("it is too large");
        std::string bytes;
        bytes.reserve(static_cast<size_t>(before.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(std::strerror(errno));
            if (n == 0) break;
            bytes.append(chunk, static_cast<size_t>(n));
            if (bytes.size() > kMaxPartSize) fail("it is too large");
        }
        if (::fstat(fd, &after) != 0) fail(std::strerror(errno));
        ::close(fd);
        state = StateOf(after);
        const FileState first = StateOf(before);
        // The read is trusted only when size and modification time did not move during it and the
        // bytes read match the size; otherwise it is tried again, three times in all.
        if (first.size == state.size && first.modified_ns == state.modified_ns &&
            bytes.size() == static_cast<size_t>(state.size))
            return bytes;
    }
    throw Exception(OpenFailure(file_name, "another program keeps writing it"));
}

Package::Package(const std::string& file_name) : file_name_(file_name) {
    bytes_ = std::make_unique<const std::string>(ReadWhole(file_name, state_));
    // A file whose attributes cannot be read is treated as belonging to the current effective user
    // and group with mode 0600.
    likeness_ = LikenessOf(file_name).value_or(Likeness{::geteuid(), ::getegid(), 0600, {}});
    try {
        archive_ = OpenArchive(file_name, *bytes_);
    } catch (const Exception& e) {
        // A damaged workbook's message also names the newest complete copy that an interrupted
        // save kept beside it.
        throw Exception(WithKeptCopy(file_name, e.Message()));
    }
}

Package::~Package() {
    if (archive_) zip_discard(archive_);
}

std::string Package::StoredName(const std::string& part) const {
    // ZIP_FL_NOCASE finds the part whatever its letter case; the stored spelling is what the
    // function returns.
    const zip_int64_t index = zip_name_locate(archive_, part.c_str(), ZIP_FL_NOCASE);
    if (index < 0) return {};
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(index), 0);
    return name ? name : "";
}

std::string Package::Read(const std::string& part) const {
    const zip_int64_t index = zip_name_locate(archive_, part.c_str(), ZIP_FL_NOCASE);
    if (index < 0) throw Exception(OpenFailure(file_name_, "the part " + part + " is missing"));
    zip_stat_t st;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        throw Exception(OpenFailure(file_name_, "the part " + part + " cannot be read"));
    // The declared size is checked before the buffer is allocated for it.
    if (st.size > kMaxPartSize) throw Exception(OpenFailure(file_name_, "the part " + part + " is too large"));
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        throw Exception(OpenFailure(file_name_, "the part " + part + " cannot be read: " +
                                                    zip_error_strerror(zip_get_error(archive_))));
    std::string bytes(static_cast<size_t>(st.size), '\0');
    zip_uint64_t done = 0;
    while (done < st.size) {
        const zip_int64_t n = zip_fread(file, bytes.data() + done, st.size - done);
        if (n <= 0) {
            std::string reason = n < 0 ? zip_error_strerror(zip_file_get_error(file)) : "it ends early";
            zip_fclose(file);
            throw Exception(OpenFailure(file_name_, "the part " + part + " is damaged: " + reason));
        }
        done += static_cast<zip_uint64_t>(n);
    }
    char extra;
    const zip_int64_t more = zip_fread(file, &extra, 1);  // also where the checksum is tested
    zip_fclose(file);
    // Reading one byte past the end must return 0; more data or an error there marks the part as
    // damaged.
    if (more != 0) throw Exception(OpenFailure(file_name_, "the part " + part + " is damaged"));
    return bytes;
}

WriteOutcome Package::Write(const std::string& file_name, const std::map<std::string, std::string>& replaced,
                           const std::set<std::string>& dropped) {
    std::unique_ptr<const std::string> bytes;
    try {
        // The archive is built before the disk is touched, so a failure here leaves the file as it
        // was.
        bytes = std::make_unique<const std::string>(BuildArchive(archive_, replaced, dropped));
    } catch (const Exception& e) {
        throw Exception(SaveFailure(file_name, e.Message()));
    }
    std::function<std::optional<std::string>()> still_as_read;
    // Only a save under the name last read or written checks for changes made by others; an empty
    // function tells ReplaceFile there is nothing to compare.
    if (SameFileName(file_name, file_name_)) still_as_read = [this] { return ChangeOnDisk(); };
    const Placed placed = ReplaceFile(file_name, *bytes, still_as_read, likeness_);
    // The new archive is opened before the old one is discarded, so a failure here leaves the
    // package reading its previous bytes.
    zip_t* reopened = OpenArchive(placed.file_name, *bytes);
    zip_discard(archive_);
    archive_ = reopened;
    // Moving the unique_ptr keeps the string at its address, so the archive just opened over it
    // stays valid.
    bytes_ = std::move(bytes);
    state_ = placed.state;
    // The likeness is read again from the file written, keeping the old one when that fails.
    likeness_ = LikenessOf(placed.file_name).value_or(likeness_);
    file_name_ = placed.file_name;
    return {placed.file_name, placed.diverted_because, placed.notice};
}

std::optional<std::string> Package::ChangeOnDisk() const {
    struct stat now;
    // stat follows a symbolic link, so a link that now leads nowhere reports ENOENT as removed.
    if (::stat(file_name_.c_str(), &now) != 0) {
        if (errno == ENOENT) return std::string("was removed or renamed by another program");
        return std::string("can no longer be reached (") + std::strerror(errno) + ")";
    }
    // Only the bytes count: a touch, or a copy of the same bytes put in its place (as
    // backup and sync tools do), leaves nothing to keep.
    const FileState state = StateOf(now);
    // A folder in its place may even have its number.
    if (!S_ISREG(now.st_mode)) return std::string("was replaced by another program");
    // A different device or inode means another file now stands under the name, rather than the
    // same file having been written.
    const std::string changed = state.device != state_.device || state.inode != state_.inode
                                    ? "was replaced by another program"
                                    : "was changed by another program";
    // A different size proves a change without reading; an equal size needs the whole file
    // compared byte for byte, so a touch alone returns nothing.
    if (state.size != state_.size) return changed;
    try {
        FileState ignored;
        // The state of this read is not needed; only the bytes are compared with those last read
        // or written.
        if (ReadWhole(file_name_, ignored) != *bytes_) return changed;
    } catch (const Exception&) {
        return std::string("can no longer be read");
    }
    return std::nullopt;
}


}  // namespace sheet
