#pragma once
// The zip package of a workbook: its parts read by name, and the whole package
// written anew with some parts replaced or dropped and every other part copied as
// it is stored.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/sheet/file_save.h"

struct zip;

namespace sheet {

// What a save found of the file the package came from, and where the package went.
struct WriteOutcome {
    std::string file_name;  // the file written
    // Empty, or how the file asked for differs from the one read ("was changed by
    // another program"); the package then went to file_name beside it.
    std::string diverted_because;
    // Empty, or what the user should know of a save that went through.
    std::string notice;
};

class Package {
public:
    // Reads the whole file now, so that nothing another program does to it later
    // reaches the parts or a save. Raises Exception when the file cannot be read or
    // is no zip package.
    explicit Package(const std::string& file_name);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Part names compare without letter case, as in the package format.
    bool Has(const std::string& part) const { return !StoredName(part).empty(); }
    // The name the part is stored under, empty when there is none.
    std::string StoredName(const std::string& part) const;
    // The part's bytes; raises Exception when it is missing or cannot be read.
    std::string Read(const std::string& part) const;

    // Writes the package (parts named as stored) to file_name, whole or not at all:
    // through a temporary file in its folder that replaces the file only when it is
    // complete, into the file behind a symbolic link, with the file's owner, group,
    // mode, access ACL and user extended attributes. A file with other names (hard
    // links), or one whose folder, owner or attributes let us make no replacement that
    // is like it, or that cannot be replaced, is written over in place, while a
    // complete copy of the package waits beside it as "<name> (saved copy).xlsx"
    // (that goes afterwards), like the file where the user may make it so, else
    // private to the user; only where the folder takes no new file (permission, a
    // read-only or full file system) is there none, and the outcome's notice says so.
    // Complete workbooks that saves killed earlier left hidden beside it get such
    // visible names first, and the notice names them; another user's that this user
    // may not read or remove are left alone. Names too long for the folder are cut to
    // fit. Raises Exception on failure, and the file is then as it was unless the
    // message says otherwise; the message names the complete package that it kept, or
    // says that none could be kept. Afterwards this package reads what it wrote.
    //
    // A save under the name the package was read from (or last written to) overwrites
    // nothing that another program wrote meanwhile: when that file is gone (a link
    // that leads nowhere included), unreadable, no file any more or holds other bytes
    // than were read, it is left alone and the package goes to a new file beside it,
    // "<name> (results).xlsx" or "<name> (results 2).xlsx" and so on, never over an
    // existing file, like the file as it was read where the user may make it so. A
    // file only touched, or replaced by a copy of the same bytes, is saved as usual.
    // Another save of this program that writes the file at the same moment counts as
    // another program: the later of the two waits for the first, then goes beside.
    WriteOutcome Write(const std::string& file_name, const std::map<std::string, std::string>& replaced,
                       const std::set<std::string>& dropped);

    const std::string& FileName() const { return file_name_; }

private:
    std::optional<std::string> ChangeOnDisk() const;

    std::string file_name_;
    std::unique_ptr<const std::string> bytes_;  // the package as read or written
    FileState state_;
    Likeness likeness_;                         // of the file as read or written
    zip* archive_ = nullptr;                    // over bytes_
};

// "Cannot open the workbook \"<file>\": <reason>."
std::string OpenFailure(const std::string& file_name, const std::string& reason);

// The whole file as it is now, and its state; raises Exception with the reason.
std::string ReadWhole(const std::string& file_name, FileState& state);

// True when the file is a whole zip package.
bool WholePackage(const std::string& file);

// The package's bytes marked, in the comment at their end, as the copy that a save
// keeps beside the workbook named while it writes the workbook over.
std::string MarkedCopy(const std::string& bytes, const std::string& workbook_name);
// True when the file is a whole package so marked for the workbook named.
bool IsMarkedCopy(const std::string& file, const std::string& workbook_name);

}  // namespace sheet
