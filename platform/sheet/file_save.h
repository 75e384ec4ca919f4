#pragma once
// Where the bytes of a save go on the file system: the workbook replaced by a
// complete new file, or written over in place while a complete copy waits beside
// it, or left alone when another program changed it and the bytes put beside it;
// the workbook's owner, group, mode and attributes carried over; what saves that
// were cut off left behind. The package (package.h) makes the bytes.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct stat;

namespace sheet {

// A file as it was read or written: what a later save compares with.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;
    mode_t mode = 0;
};
FileState StateOf(const struct stat& st);

// Who may read and write a file: its owner, group and mode, and the access ACL and
// "user." extended attributes that a file made like it carries.
struct Likeness {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::vector<std::pair<std::string, std::string>> attributes;
};
// Nothing when the file cannot be reached or its attributes read.
std::optional<Likeness> LikenessOf(const std::string& file);

// Where the bytes went.
struct Placed {
    std::string file_name;
    FileState state;
    std::string diverted_because;
    std::string notice;
};

// Writes the bytes to the file, whole or not at all, through its real path (see
// Package::Write). When still_as_read (set for a save under the name the bytes were
// read from) says the file is no longer the one read, the bytes go beside it, like
// the file as it was read (as_read) where the user may make them so; that last
// check and the write it allows hold a lock on the file, which a second save of this
// program waits for. Raises Exception on failure.
Placed ReplaceFile(const std::string& file_name, const std::string& bytes,
                   const std::function<std::optional<std::string>()>& still_as_read, const Likeness& as_read);

// "Cannot save the workbook \"<file>\": <reason>."
std::string SaveFailure(const std::string& file_name, const std::string& reason);

// Why a save into the existing file would be refused (the user may not write it, or
// it is marked read-only), or nothing.
std::optional<std::string> SaveRefusal(const std::string& file_name);

// The message of a workbook that cannot be opened for damage, naming the newest
// complete copy that a save of it kept beside it, if there is one: a save cut off
// while it wrote the workbook over leaves its changes there.
std::string WithKeptCopy(const std::string& file_name, const std::string& message);

// Steps of a save that the tests make fail as some file systems do.
enum class SaveStep {
    Link,             // a second name for the temporary file
    RenameNoReplace,  // a rename that never replaces
    CreateExclusive,  // a new file under a name not yet taken, written in full
    Rename,           // the temporary file over the workbook
    WriteTemporary,   // a temporary file made in the folder for the new bytes
    WriteInPlace,     // the workbook opened to write its own bytes over
    Reserve,          // the space for a larger workbook taken before that
    SecondHalf,       // the second half of the bytes written over the workbook's own
    Restore,          // the old bytes written back over the workbook after that failed
    Mark,             // the end of a replacement written over to mark it as the copy
    CopyAttributes,   // the ACL and extended attributes onto the temporary file
    Flush,            // a file's bytes flushed to the disk, or the note on the workbook of its copy
    FlushFolder,      // a folder's names flushed to the disk
    Unname,           // the temporary name of a file that got its own removed
    Lock,             // the workbook locked against other saves of this program
};

// What a save did to the disk, told in order to the tests.
enum class SaveEvent {
    FlushFile,    // a file's bytes flushed (the file as it is or will be named)
    FlushFolder,  // a folder's names flushed
    Name,         // a new file given a name
    WriteOver,    // the first byte written over the workbook's own
    FlushCopy,    // a replacement kept as the copy flushed, marked or given back as it was
    Wait,         // the workbook found locked by another save of this program, which this one waits for
};

// Seams for the tests of the save.
struct SaveTestHooks {
    // Called when half of the new bytes are written by the write of that step
    // (WriteTemporary or WriteInPlace).
    std::function<void(SaveStep)> half_written;
    bool named_temporary = false;          // the temporary file has a name from the start
    std::function<int(SaveStep)> failure;  // the errno a step fails with, 0 to let it run
    std::function<void(SaveEvent, const std::string&)> event;  // with the file or folder
};
void SetSaveTestHooks(SaveTestHooks hooks);

}  // namespace sheet
