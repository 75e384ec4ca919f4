// Where and how a save writes: through symbolic links, into hard-linked files, with
// the file's owner, mode, ACL and attributes, refusing read-only files, whole or not
// at all when the saving process is killed in the middle, beside the workbook when
// another program saved it meanwhile, on file systems that lack links or safe
// renames; and the lock files of office programs.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <fstream>

#include "platform/sheet/cell_text.h"
#include "platform/sheet/file_save.h"
#include "platform/sheet/package.h"
#include "platform/sheet/sheet.h"
#include "support/xlsx_fixture.h"

namespace {

namespace fx = xlsx_fixture;
namespace fs = std::filesystem;
using sheet::Variant;

constexpr uid_t kNobody = 65534;

fx::Parts Parts() {
    return fx::Workbook(fx::SheetXml("<row r=\"2\"><c r=\"A2\"><v>100</v></c></row>", "A2"), fx::SharedStrings({}));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct stat StatOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

Variant Read(const fs::path& file, int row, int column) {
    sheet::Application app;
    return app.Workbooks().Open(file.string()).Worksheets().Item(1).Cells(row, column).Value();
}

// Opens the workbook, sets A2, and the cells of row 4 from column 2 on to as many
// numbers as grow says (which makes it larger), and saves it under its own name.
sheet::SaveOutcome SetAndSave(const fs::path& file, double value, int grow = 0) {
    sheet::Application app;
    sheet::Workbook& book = app.Workbooks().Open(file.string());
    sheet::Worksheet& cases = book.Worksheets().Item(1);
    cases.Cells(2, 1).SetValue(value);
    for (int column = 2; column < 2 + grow; ++column) cases.Cells(4, column).SetValue(column * 7.25);
    return book.SaveAs(file.string());
}

// A workbook of some pages, as saved workbooks of design cases are.
fx::Parts LargeParts() {
    std::string row;
    for (int column = 1; column <= 800; ++column)
        row += "<c r=\"" + sheet::ColumnLetters(column) + "3\"><v>" + std::to_string(column * 7919 % 100003) + "</v></c>";
    return fx::Workbook(fx::SheetXml("<row r=\"2\"><c r=\"A2\"><v>100</v></c></row><row r=\"3\">" + row + "</row>",
                                     "A2:ADT3"),
                        fx::SharedStrings({}));
}

// Runs the body in a child process, as the user and group given unless they are
// -1; its exit code.
int InChild(const std::function<int()>& body, uid_t user = static_cast<uid_t>(-1),
            gid_t group = static_cast<gid_t>(-1)) {
    const pid_t child = fork();
    if (child == 0) {
        if (group != static_cast<gid_t>(-1) && (setgroups(0, nullptr) != 0 || setgid(group) != 0)) _exit(90);
        if (user != static_cast<uid_t>(-1) && setuid(user) != 0) _exit(90);
        int code = 91;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the body in a child process as the unprivileged user "nobody".
int AsNobody(const std::function<int()>& body) { return InChild(body, kNobody, kNobody); }

class WorkbookSaves : public ::testing::Test {
protected:
    void SetUp() override { fx::Write(file, Parts()); }
    void TearDown() override { sheet::SetSaveTestHooks({}); }

    // The workbook written anew with the mode 0640, opened, and its A2 set to 5.
    sheet::Workbook& OpenChanged(sheet::Application& app) {
        fx::Write(file, Parts());
        ::chmod(file.c_str(), 0640);
        sheet::Workbook& book = app.Workbooks().Open(file.string());
        book.Worksheets().Item(1).Cells(2, 1).SetValue(5.0);
        return book;
    }

    // Removes what a case left beside the workbook.
    void KeepOnlyTheWorkbook() const {
        for (const std::string& name : Names(folder.Path()))
            if (name != file.filename()) fs::remove_all(folder / name);
    }

    std::vector<std::string> Names(const fs::path& path) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fx::TempFolder folder;
    fs::path file = folder / "cases.xlsx";
};

TEST_F(WorkbookSaves, ALinkedWorkbookIsSavedIntoTheFileBehindTheLink) {
    fs::create_directory(folder / "real");
    const fs::path real = folder / "real" / "book.xlsx";
    fs::rename(file, real);
    fs::create_symlink("real/book.xlsx", file);
    ::chmod(real.c_str(), 0640);
    SetAndSave(file, 5);
    EXPECT_TRUE(fs::is_symlink(file)) << "the link stays a link";
    EXPECT_EQ(Read(real, 2, 1), Variant(5.0));
    EXPECT_EQ(StatOf(real).st_mode & 07777, 0640u);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases.xlsx", "real"}));
    EXPECT_EQ(Names(folder / "real"), std::vector<std::string>{"book.xlsx"});

    fs::remove(real);
    sheet::Application app;
    EXPECT_THROW(app.Workbooks().Open(file.string()), Exception);
}

TEST_F(WorkbookSaves, AHardLinkedWorkbookKeepsAllItsNames) {
    const fs::path other = folder / "other.xlsx";
    fs::create_hard_link(file, other);
    const ino_t inode = StatOf(file).st_ino;
    SetAndSave(file, 6);
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_nlink, 2u);
    EXPECT_EQ(Read(other, 2, 1), Variant(6.0));
    EXPECT_EQ(ReadFile(other), ReadFile(file));
    // A smaller workbook leaves no old bytes at the end.
    sheet::Application app;
    sheet::Workbook& book = app.Workbooks().Open(file.string());
    book.Worksheets().Item(1).Cells(2, 1).SetValue(std::monostate{});
    book.SaveAs(file.string());
    EXPECT_EQ(Read(other, 2, 1), Variant(std::monostate{}));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases.xlsx", "other.xlsx"}));
}

// Every bit of the mode stays, the set-id bits too, which a change of owner clears;
// a file of the saver's own keeps a group other than the saver's.
TEST_F(WorkbookSaves, TheOwnerGroupAndModeStay) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const struct {
        uid_t owner;
        gid_t group;
        mode_t mode;
    } cases[] = {
        {kNobody, kNobody, 0604},
        {kNobody, kNobody, 06775},
        {0, kNobody, 0640},  // root's own, of the group "nogroup"
    };
    for (const auto& c : cases) {
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        SetAndSave(file, c.mode);
        const struct stat st = StatOf(file);
        EXPECT_EQ(st.st_uid, c.owner) << std::oct << c.mode;
        EXPECT_EQ(st.st_gid, c.group) << std::oct << c.mode;
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.mode;
        EXPECT_EQ(Read(file, 2, 1), Variant(double(c.mode)));
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"cases.xlsx"});
    }
}

TEST_F(WorkbookSaves, AWorkbookTheUserMayNotWriteIsRefused) {
    const std::string before = ReadFile(file);
    ::chmod(file.c_str(), 0444);
    {
        sheet::Application app;
        sheet::Workbook& book = app.Workbooks().Open(file.string());
        try {
            book.CheckSavable();
            ADD_FAILURE() << "a read-only workbook passed";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Cannot save the workbook \"" + file.string() + "\": it is read-only.");
        }
    }
    EXPECT_EQ(ReadFile(file), before);
    ::chmod(file.c_str(), 0644);
    sheet::Application app;
    EXPECT_NO_THROW(app.Workbooks().Open(file.string()).CheckSavable());

    if (geteuid() != 0) GTEST_SKIP() << "the rest needs another user";
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    // Root's file, writable for root only.
    const int code = AsNobody([&] {
        sheet::Application nobody;
        sheet::Workbook& book = nobody.Workbooks().Open(file.string());
        try {
            book.CheckSavable();
        } catch (const Exception& e) {
            return e.Message() == "Cannot save the workbook \"" + file.string() + "\": Permission denied." ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(WorkbookSaves, AFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs another user";
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    const ino_t inode = StatOf(file).st_ino;
    EXPECT_EQ(AsNobody([&] {
                  SetAndSave(file, 8);
                  return 0;
              }),
              0);
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(StatOf(file).st_uid, kNobody);
    EXPECT_EQ(Read(file, 2, 1), Variant(8.0));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"cases.xlsx"});
}

// Starts a save of a changed (and larger) workbook in a child process, with the hooks
// given, and kills it once the write of the step given is half done; the child's
// process id.
pid_t KillDuringSave(const fs::path& file, sheet::SaveStep at, sheet::SaveTestHooks hooks = {}) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        hooks.half_written = [&](sheet::SaveStep step) {
            if (step != at) return;
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            for (;;) pause();
        };
        sheet::SetSaveTestHooks(hooks);
        try {
            SetAndSave(file, 9, 300);
        } catch (...) {
        }
        _exit(2);  // the hook never came
    }
    close(ready[1]);
    pollfd wait_for{ready[0], POLLIN, 0};
    const bool stopped = poll(&wait_for, 1, 20000) == 1;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    EXPECT_TRUE(stopped) << "the save never reached its middle";
    EXPECT_TRUE(WIFSIGNALED(status));
    return child;
}

sheet::SaveTestHooks NamedTemporaries() {
    sheet::SaveTestHooks hooks;
    hooks.named_temporary = true;
    return hooks;
}

TEST_F(WorkbookSaves, AKillDuringTheSaveLeavesTheWorkbookWholeAndNoStrayFile) {
    const std::string before = ReadFile(file);
    KillDuringSave(file, sheet::SaveStep::WriteTemporary);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"cases.xlsx"});
}

TEST_F(WorkbookSaves, TheNextSaveTidiesWhatAKilledSaveLeft) {
    const std::string before = ReadFile(file);
    // Where a file system gives temporary files no unnamed start, a kill leaves one.
    const pid_t killed = KillDuringSave(file, sheet::SaveStep::WriteTemporary, NamedTemporaries());
    EXPECT_EQ(ReadFile(file), before);
    const std::vector<std::string> left = Names(folder.Path());
    ASSERT_EQ(left.size(), 2u);
    // ".cases.xlsx.zorv-<host and process space>-<process>-<count>.tmp"
    const std::string prefix = ".cases.xlsx.zorv-";
    ASSERT_EQ(left[0].rfind(prefix, 0), 0u) << left[0];
    const std::string space = left[0].substr(prefix.size(), 16);
    EXPECT_EQ(space.find_first_not_of("0123456789abcdef"), std::string::npos) << left[0];
    EXPECT_EQ(left[0].substr(prefix.size() + 16).rfind("-" + std::to_string(killed) + "-", 0), 0u) << left[0];
    EXPECT_EQ(left[1], "cases.xlsx");
    const std::string dead = std::to_string(killed);
    const std::string elsewhere = space == "0123456789abcdef" ? "fedcba9876543210" : "0123456789abcdef";
    const std::vector<std::string> staying = {
        ".cases.xlsx.tmp",                                        // someone else's
        prefix + elsewhere + "-" + dead + "-0.tmp",               // another host's save, which may be running
        prefix + dead + "-0.tmp",                                 // named without a host: not judged
        prefix + space + "-1-0.tmp",                              // a process that still runs
        prefix + space + "-99999999999999999999-0.tmp",           // no process id, nor a stop for the save
        ".other.xlsx.zorv-" + space + "-" + dead + "-0.tmp",      // another workbook's
        "cases.xlsx",
    };
    for (const std::string& name : staying)
        if (name != "cases.xlsx") std::ofstream(folder / name) << "busy";
    // A whole workbook that a save killed before it placed it left: it is given a
    // visible name, and the save says so.
    const fs::path whole = folder / (prefix + space + "-" + dead + "-7.tmp");
    fx::Write(whole, Parts());
    ::chmod(whole.c_str(), 0640);
    const fs::path recovered = folder / "cases (saved copy).xlsx";
    std::vector<std::string> events;
    sheet::SaveTestHooks hooks;
    hooks.event = [&](sheet::SaveEvent event, const std::string& where) {
        if (event == sheet::SaveEvent::Name) events.push_back("name " + fs::path(where).filename().string());
        if (event == sheet::SaveEvent::FlushFolder) events.push_back("flush folder");
    };
    sheet::SetSaveTestHooks(hooks);
    EXPECT_EQ(SetAndSave(file, 10).Notice, "A save of \"" + file.string() + "\" that was cut off earlier left the "
                                           "workbook it was saving; it is kept in \"" + recovered.string() + "\".");
    sheet::SetSaveTestHooks({});
    // Its name is on the disk before the save goes on.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 2),
              (std::vector<std::string>{"name " + recovered.filename().string(), "flush folder"}));
    EXPECT_EQ(Read(file, 2, 1), Variant(10.0));
    EXPECT_EQ(Read(recovered, 2, 1), Variant(100.0));
    EXPECT_EQ(StatOf(recovered).st_mode & 0777, 0640u);
    std::vector<std::string> sorted = staying;
    sorted.push_back(recovered.filename());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Names(folder.Path()), sorted);
}

// The half-written temporary file that a killed save leaves where temporary files
// are named from the start, and the killed process.
std::pair<fs::path, pid_t> KilledSavesLeftover(const fs::path& file) {
    const pid_t killed = KillDuringSave(file, sheet::SaveStep::WriteTemporary, NamedTemporaries());
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().find("-" + std::to_string(killed) + "-") != std::string::npos)
            return {entry.path(), killed};
    ADD_FAILURE() << "the killed save left nothing";
    return {};
}

// A colleague's complete leftover of a killed save, which this user may not read (in
// a group folder) or may not remove (in a sticky folder), is theirs: three saves
// leave it as it is and copy it nowhere.
TEST_F(WorkbookSaves, AColleaguesLeftoverThatTheUserMayNotReadOrRemoveIsLeftAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "needs other users";
    constexpr uid_t kColleague = 4242;
    constexpr gid_t kGroup = 4343;
    const struct {
        const char* what;
        mode_t folder_mode;
        mode_t leftover_mode;
    } cases[] = {
        {"unreadable, in a group folder", 02775, 0600},
        {"readable, in a sticky folder", 01777, 0644},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0700), 0);
        fx::Write(file, Parts());
        const fs::path leftover = KilledSavesLeftover(file).first;
        const std::string theirs = fx::Bytes(LargeParts());
        fx::SaveInPlace(leftover, theirs);
        ASSERT_EQ(::chown(leftover.c_str(), kColleague, kGroup), 0);
        ASSERT_EQ(::chmod(leftover.c_str(), c.leftover_mode), 0);
        ASSERT_EQ(::chown(folder.Path().c_str(), 0, kGroup), 0);
        ASSERT_EQ(::chmod(folder.Path().c_str(), c.folder_mode), 0);
        ASSERT_EQ(::chown(file.c_str(), kNobody, kGroup), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
        // The user: "nobody", in the group.
        EXPECT_EQ(InChild(
                      [&] {
                          for (int save = 1; save <= 3; ++save) {
                              const sheet::SaveOutcome outcome = SetAndSave(file, save);
                              if (!outcome.Notice.empty() || outcome.Beside) return save;
                          }
                          return 0;
                      },
                      kNobody, kGroup),
                  0)
            << c.what;
        EXPECT_EQ(Read(file, 2, 1), Variant(3.0)) << c.what;
        EXPECT_EQ(ReadFile(leftover), theirs) << c.what;
        EXPECT_EQ(StatOf(leftover).st_uid, kColleague) << c.what;
        std::vector<std::string> expected = {leftover.filename(), "cases.xlsx"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(folder.Path()), expected) << c.what;
        fs::remove(leftover);
    }
}

// A temporary file of a save still running under another user (kill answers EPERM)
// is left alone, half-written or whole; once that process has ended, the next save
// removes the half-written one and gives the whole one a visible name.
TEST_F(WorkbookSaves, ASaveStillRunningUnderAnotherUserIsLeftAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "needs another user";
    const auto [half, ended] = KilledSavesLeftover(file);
    // This test's own process, run by root, is the save still running.
    const fs::path running_half = fx::OfProcess(half, getpid(), 0), running_whole = fx::OfProcess(half, getpid(), 1);
    fs::rename(half, running_half);
    fx::Write(running_whole, Parts());
    ASSERT_EQ(::chmod(running_half.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(running_whole.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    const auto save_as_nobody = [&](double value) {
        std::string notice = "failed";
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) return notice;
        AsNobody([&] {
            const std::string text = SetAndSave(file, value).Notice;
            return write(pipe_ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
        });
        close(pipe_ends[1]);
        char buffer[4096];
        const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
        close(pipe_ends[0]);
        return got >= 0 ? std::string(buffer, static_cast<size_t>(got)) : notice;
    };
    EXPECT_EQ(save_as_nobody(5), "");
    EXPECT_EQ(Read(file, 2, 1), Variant(5.0));
    std::vector<std::string> expected = {running_half.filename(), running_whole.filename(), "cases.xlsx"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder.Path()), expected);

    fs::rename(running_half, fx::OfProcess(half, ended, 0));
    fs::rename(running_whole, fx::OfProcess(half, ended, 1));
    const fs::path recovered = folder / "cases (saved copy).xlsx";
    EXPECT_EQ(save_as_nobody(6), "A save of \"" + file.string() + "\" that was cut off earlier left the workbook it "
                                 "was saving; it is kept in \"" + recovered.string() + "\".");
    EXPECT_EQ(Read(recovered, 2, 1), Variant(100.0));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases (saved copy).xlsx", "cases.xlsx"}));
}

// Another program saves the workbook while it is open here: what it saved stays, and
// the workbook as opened, with the cell set here, goes to a new file beside it.
TEST_F(WorkbookSaves, AnotherProgramsSaveMeanwhileStaysAndTheWorkbookGoesBeside) {
    const fs::path beside = folder / "cases (results).xlsx";
    const std::string theirs = fx::Bytes(fx::OpenpyxlShaped(
        fx::Workbook(fx::SheetXml("<row r=\"2\"><c r=\"A2\"><v>555</v></c></row>", "A2"), fx::SharedStrings({}),
                     fx::SheetXml("<row r=\"1\"><c r=\"A1\"><v>8</v></c></row>"))));
    // What the file holds after the other program, nothing when it is gone.
    using Writer = std::function<std::optional<std::string>()>;
    const auto same_size = [&] {
        std::string bytes = ReadFile(file);
        bytes[bytes.size() / 2] ^= 0x20;
        return bytes;
    };
    const auto same_size_and_time = [&]() -> std::optional<std::string> {
        const struct stat before = StatOf(file);
        const std::string bytes = same_size();
        fx::SaveInPlace(file, bytes);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        EXPECT_EQ(StatOf(file).st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        return bytes;
    };
    const struct {
        const char* what;
        Writer writer;
        std::string reason;
    } cases[] = {
        {"in place", [&] { fx::SaveInPlace(file, theirs); return std::optional(theirs); },
         "was changed by another program"},
        {"by rename", [&] { fx::SaveByRename(file, theirs); return std::optional(theirs); },
         "was replaced by another program"},
        {"in place, same size and time", same_size_and_time, "was changed by another program"},
        {"by rename, same size", [&] { fx::SaveByRename(file, same_size()); return std::optional(ReadFile(file)); },
         "was replaced by another program"},
        {"removed", [&] { fs::remove(file); return std::optional<std::string>(); },
         "was removed or renamed by another program"},
    };
    for (const auto& c : cases) {
        sheet::Application app;
        sheet::Workbook& book = OpenChanged(app);
        const std::optional<std::string> left = c.writer();
        EXPECT_EQ(book.SaveAs(file.string()).Beside, (sheet::SavedBeside{file.string(), beside.string(), c.reason})) << c.what;
        if (left) {
            EXPECT_EQ(ReadFile(file), *left) << c.what;
        } else {
            EXPECT_FALSE(fs::exists(file)) << c.what;
        }
        EXPECT_EQ(book.FullName(), beside.string()) << c.what;
        EXPECT_EQ(Read(beside, 2, 1), Variant(5.0)) << c.what;
        const fx::Parts saved = fx::Read(beside);
        for (const auto& [name, bytes] : Parts()) {
            if (name != "xl/worksheets/sheet1.xml" && name != "xl/workbook.xml") {
                EXPECT_EQ(fx::Part(saved, name), bytes) << c.what << ": " << name << " as opened";
            }
        }
        EXPECT_EQ(StatOf(beside).st_mode & 0777, 0640u) << c.what;
        std::vector<std::string> expected = {"cases (results).xlsx"};
        if (left) expected.push_back("cases.xlsx");
        EXPECT_EQ(Names(folder.Path()), expected) << c.what;
        fs::remove(beside);
    }
}

// A workbook opened through a link whose file is then moved away, or one that a
// folder takes the place of: the workbook goes beside the name it was opened under.
TEST_F(WorkbookSaves, ALinkThatLeadsNowhereOrAFolderInTheWorkbooksPlaceSendsItBeside) {
    const fs::path real = folder / "real" / "book.xlsx";
    const fs::path archived = folder / "real" / "book (archived).xlsx";
    const fs::path beside = folder / "cases (results).xlsx";
    const struct {
        const char* what;
        bool link;
        std::function<void()> other_program;
        std::string reason;
        std::vector<std::string> names;  // in the workbook's folder afterwards
    } cases[] = {
        {"the file behind the link renamed", true, [&] { fs::rename(real, archived); },
         "was removed or renamed by another program", {"cases (results).xlsx", "cases.xlsx", "real"}},
        {"the file behind the link turned into a folder", true, [&] { fs::remove(real); fs::create_directory(real); },
         "was replaced by another program", {"cases (results).xlsx", "cases.xlsx", "real"}},
        {"the workbook turned into a folder", false, [&] { fs::remove(file); fs::create_directory(file); },
         "was replaced by another program", {"cases (results).xlsx", "cases.xlsx"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(file);
        fs::remove_all(folder / "real");
        if (c.link) {
            fs::create_directory(folder / "real");
            fx::Write(real, Parts());
            ::chmod(real.c_str(), 0640);
            fs::create_symlink("real/book.xlsx", file);
        } else {
            fx::Write(file, Parts());
            ::chmod(file.c_str(), 0640);
        }
        sheet::Application app;
        sheet::Workbook& book = app.Workbooks().Open(file.string());
        book.Worksheets().Item(1).Cells(2, 1).SetValue(5.0);
        c.other_program();
        EXPECT_EQ(book.SaveAs(file.string()).Beside, (sheet::SavedBeside{file.string(), beside.string(), c.reason}))
            << c.what;
        EXPECT_EQ(book.FullName(), beside.string()) << c.what;
        EXPECT_EQ(Read(beside, 2, 1), Variant(5.0)) << c.what;
        EXPECT_EQ(StatOf(beside).st_mode & 0777, 0640u) << c.what;
        EXPECT_EQ(Names(folder.Path()), c.names) << c.what;
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(file)) << c.what;
        }
        if (fs::exists(archived)) {
            EXPECT_EQ(Read(archived, 2, 1), Variant(100.0)) << c.what;
        }
        fs::remove(beside);
    }
}

// What another program does without changing a byte sends nothing beside: a touch
// (a backup tool), a copy of the same bytes put in its place (as rsync and sync
// clients do), new permissions.
TEST_F(WorkbookSaves, AFileOnlyTouchedOrReplacedByTheSameBytesIsSavedAsUsual) {
    const auto copied_in = [&] {
        const fs::path copy = folder / ".cases.xlsx.sync";
        fs::copy_file(file, copy);
        const struct stat before = StatOf(file);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        EXPECT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
        fs::rename(copy, file);
    };
    const struct {
        const char* what;
        std::function<void()> other_program;
        mode_t mode;
    } cases[] = {
        {"touched", [&] {
             const timespec times[2] = {{0, UTIME_OMIT}, {1600000000, 0}};
             EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
         }, 0640},
        {"replaced by a copy", copied_in, 0640},
        {"given new permissions", [&] { ::chmod(file.c_str(), 0660); }, 0660},
    };
    for (const auto& c : cases) {
        sheet::Application app;
        sheet::Workbook& book = OpenChanged(app);
        c.other_program();
        EXPECT_EQ(book.SaveAs(file.string()).Beside, std::nullopt) << c.what;
        EXPECT_EQ(book.FullName(), file.string()) << c.what;
        EXPECT_EQ(Read(file, 2, 1), Variant(5.0)) << c.what;
        EXPECT_EQ(StatOf(file).st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"cases.xlsx"}) << c.what;
    }
}

// Network and user-space file systems (sshfs without its hard-link extension, gvfs)
// answer a hard link with EPERM and a rename that must not replace with EINVAL.
sheet::SaveTestHooks LikeAShareWithoutLinks(int exclusive_write = 0) {
    sheet::SaveTestHooks hooks;
    hooks.failure = [=](sheet::SaveStep step) {
        switch (step) {
            case sheet::SaveStep::Link: return EPERM;
            case sheet::SaveStep::RenameNoReplace: return EINVAL;
            case sheet::SaveStep::CreateExclusive: return exclusive_write;
            default: return 0;
        }
    };
    return hooks;
}

const std::string kTheirs = fx::Bytes(fx::Workbook(fx::SheetXml("<row r=\"2\"><c r=\"A2\"><v>555</v></c></row>", "A2"),
                                                   fx::SharedStrings({})));

TEST_F(WorkbookSaves, OnAShareWithoutLinksTheWorkbookStillGoesBesideWithoutReplacingAFile) {
    const std::string someone = "someone's results";
    std::ofstream(folder / "cases (results).xlsx") << someone;
    sheet::SetSaveTestHooks(LikeAShareWithoutLinks());
    sheet::Application app;
    sheet::Workbook& book = OpenChanged(app);
    fx::SaveInPlace(file, kTheirs);
    const fs::path beside = folder / "cases (results 2).xlsx";
    EXPECT_EQ(book.SaveAs(file.string()).Beside,
              (sheet::SavedBeside{file.string(), beside.string(), "was changed by another program"}));
    EXPECT_EQ(Read(beside, 2, 1), Variant(5.0));
    EXPECT_EQ(StatOf(beside).st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(folder / "cases (results).xlsx"), someone);
    EXPECT_EQ(ReadFile(file), kTheirs);
    EXPECT_EQ(Names(folder.Path()),
              (std::vector<std::string>{"cases (results 2).xlsx", "cases (results).xlsx", "cases.xlsx"}));
    // The next save there is a save as usual.
    book.Worksheets().Item(1).Cells(2, 1).SetValue(6.0);
    EXPECT_EQ(book.SaveAs(beside.string()).Beside, std::nullopt);
    EXPECT_EQ(Read(beside, 2, 1), Variant(6.0));
}

// A save through a link whose file another program changed goes beside the link, and
// makes its temporary file there, under the link's name. Killed once that holds the
// whole workbook, it leaves it there: the next save through the link names it.
TEST_F(WorkbookSaves, WhatASaveKilledBesideALinkLeftIsNamedByTheNextSave) {
    fs::create_directory(folder / "real");
    const fs::path real = folder / "real" / "book.xlsx";
    fx::Write(real, Parts());
    fs::remove(file);
    fs::create_symlink("real/book.xlsx", file);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        sheet::SaveTestHooks hooks;
        hooks.event = [&](sheet::SaveEvent event, const std::string& where) {
            if (event != sheet::SaveEvent::Name || fs::path(where).parent_path() != folder.Path()) return;
            if (write(ready[1], "n", 1) != 1) _exit(3);
            for (;;) pause();
        };
        try {
            sheet::Application app;
            sheet::Workbook& book = app.Workbooks().Open(file.string());
            book.Worksheets().Item(1).Cells(2, 1).SetValue(9.0);
            fx::SaveInPlace(real, kTheirs);
            sheet::SetSaveTestHooks(hooks);
            book.SaveAs(file.string());
        } catch (...) {
        }
        _exit(2);  // the hook never came
    }
    pollfd wait_for{ready[0], POLLIN, 0};
    const bool named = poll(&wait_for, 1, 20000) == 1;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(named) << "the save never named a file beside the link";
    const std::vector<std::string> left = Names(folder.Path());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].rfind(".cases.xlsx.zorv-", 0), 0u) << left[0];

    const fs::path recovered = folder / "cases (saved copy).xlsx";
    EXPECT_EQ(SetAndSave(file, 10).Notice, "A save of \"" + file.string() + "\" that was cut off earlier left the "
                                           "workbook it was saving; it is kept in \"" + recovered.string() + "\".");
    EXPECT_EQ(Read(recovered, 2, 1), Variant(9.0));
    EXPECT_EQ(Read(real, 2, 1), Variant(10.0));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases (saved copy).xlsx", "cases.xlsx", "real"}));
    EXPECT_EQ(Names(folder / "real"), std::vector<std::string>{"book.xlsx"});

    // Also where the file behind the link has gone since, and the save goes beside the
    // link once more.
    sheet::Application app;
    sheet::Workbook& book = app.Workbooks().Open(file.string());
    book.Worksheets().Item(1).Cells(2, 1).SetValue(11.0);
    fs::rename(real, folder / "real" / "moved.xlsx");
    fx::Write(fx::OfProcess(folder / left[0], child, 1), Parts());
    const sheet::SaveOutcome outcome = book.SaveAs(file.string());
    const fs::path second = folder / "cases (saved copy 2).xlsx";
    EXPECT_EQ(outcome.Notice, "A save of \"" + file.string() + "\" that was cut off earlier left the workbook it "
                              "was saving; it is kept in \"" + second.string() + "\".");
    EXPECT_EQ(Read(second, 2, 1), Variant(100.0));
    EXPECT_EQ(Read(folder / "cases (results).xlsx", 2, 1), Variant(11.0));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases (results).xlsx", "cases (saved copy 2).xlsx",
                                                              "cases (saved copy).xlsx", "cases.xlsx", "real"}));
}

// A workbook that cannot be replaced (a file mounted on its own answers a rename with
// EBUSY) is written over in place.
TEST_F(WorkbookSaves, AWorkbookThatCannotBeReplacedIsWrittenOverInPlace) {
    sheet::SaveTestHooks hooks;
    hooks.failure = [](sheet::SaveStep step) { return step == sheet::SaveStep::Rename ? EBUSY : 0; };
    sheet::SetSaveTestHooks(hooks);
    const ino_t inode = StatOf(file).st_ino;
    SetAndSave(file, 5);
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(Read(file, 2, 1), Variant(5.0));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"cases.xlsx"});
}

// When no way places the saved workbook, it is kept complete in a file that the
// message names: under a visible name where the folder takes one, else the temporary
// file where it was written.
TEST_F(WorkbookSaves, ASaveThatFindsNoPlaceKeepsItsFileAndNamesIt) {
    sheet::SaveTestHooks nowhere;
    nowhere.failure = [](sheet::SaveStep step) {
        return step == sheet::SaveStep::Rename ? EBUSY : step == sheet::SaveStep::WriteInPlace ? EIO : 0;
    };
    sheet::SaveTestHooks no_rename;
    no_rename.failure = [](sheet::SaveStep step) { return step == sheet::SaveStep::Rename ? EIO : 0; };
    const std::string beside = (folder / "cases (results).xlsx").string();
    const std::string copy = (folder / "copy.xlsx").string();
    const struct {
        const char* what;
        sheet::SaveTestHooks hooks;
        std::function<void()> other_program;
        std::string target;
        std::string kept;     // empty: the temporary file, the one other name in the folder
        std::string message;  // before the kept file's name, and after it
        std::string end;
    } cases[] = {
        {"beside, on a full share", LikeAShareWithoutLinks(ENOSPC), [&] { fx::SaveInPlace(file, kTheirs); },
         file.string(), "",
         "The workbook \"" + file.string() + "\" was changed by another program since it was opened and is left as "
         "it is; it cannot be saved beside it: Cannot save the workbook \"" + beside +
         "\": No space left on device. The saved workbook is kept in \"",
         "\"; give it a name ending in .xlsx to open it."},
        {"in place", nowhere, [] {}, file.string(), (folder / "cases (saved copy).xlsx").string(),
         "Cannot save the workbook \"" + file.string() + "\": Input/output error. The workbook is as it was; the "
         "saved workbook is kept in \"", "\"."},
        {"under a new name", no_rename, [] {}, copy, (folder / "copy (saved copy).xlsx").string(),
         "Cannot save the workbook \"" + copy + "\": Input/output error. The saved workbook is kept in \"", "\"."},
    };
    for (const auto& c : cases) {
        sheet::Application app;
        sheet::Workbook& book = OpenChanged(app);
        c.other_program();
        const std::string left = ReadFile(file);
        sheet::SetSaveTestHooks(c.hooks);
        std::string message;
        try {
            book.SaveAs(c.target);
            ADD_FAILURE() << c.what << ": saved";
        } catch (const Exception& e) {
            message = e.Message();
        }
        sheet::SetSaveTestHooks({});
        const std::vector<std::string> names = Names(folder.Path());
        ASSERT_EQ(names.size(), 2u) << c.what;
        const fs::path kept = c.kept.empty() ? folder / names[0] : fs::path(c.kept);
        if (c.kept.empty()) {
            EXPECT_EQ(names[0][0], '.') << c.what;
        }
        EXPECT_EQ(message, c.message + kept.string() + c.end) << c.what;
        EXPECT_EQ(Read(kept, 2, 1), Variant(5.0)) << c.what;
        EXPECT_EQ(ReadFile(file), left) << c.what;
        // A later save leaves it for the user.
        SetAndSave(file, 6);
        EXPECT_TRUE(fs::exists(kept)) << c.what;
        fs::remove(kept);
    }
}

// The roads that write a workbook over in place, as the tests' hooks make them.
struct InPlaceRoad {
    const char* what;
    bool second_name;  // a hard link "other.xlsx"
    sheet::SaveTestHooks hooks;
};

std::vector<InPlaceRoad> InPlaceRoads() {
    const auto refusing_rename = [](sheet::SaveTestHooks hooks) {
        const std::function<int(sheet::SaveStep)> before = hooks.failure;
        hooks.failure = [before](sheet::SaveStep step) {
            if (step == sheet::SaveStep::Rename) return EBUSY;
            return before ? before(step) : 0;
        };
        return hooks;
    };
    return {
        {"a workbook with a second name", true, {}},
        {"a workbook that refuses a rename over it", false, refusing_rename({})},
        {"the same, where temporary files are named from the start", false, refusing_rename(NamedTemporaries())},
        {"the same on a share without links", false, refusing_rename(LikeAShareWithoutLinks())},
    };
}

// With the failure of the step given added to the road's.
sheet::SaveTestHooks Failing(sheet::SaveTestHooks hooks, sheet::SaveStep failing, int code) {
    const std::function<int(sheet::SaveStep)> before = hooks.failure;
    hooks.failure = [=](sheet::SaveStep step) {
        if (step == failing) return code;
        return before ? before(step) : 0;
    };
    return hooks;
}

std::string SaveMessage(const fs::path& file, double value, int grow) {
    try {
        SetAndSave(file, value, grow);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "saved";
}

// What opening the workbook says, or "opened".
std::string OpenMessage(const fs::path& file) {
    try {
        Read(file, 2, 1);
    } catch (const Exception& e) {
        return e.Message();
    }
    return "opened";
}

// What the open of a damaged workbook adds when a save of it kept its changes.
std::string KeptSentence(const fs::path& copy) {
    return " A save of it may have been cut off while it wrote the workbook over; the workbook it was saving is "
           "kept in \"" + copy.string() + "\".";
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A file system without space reservation (NFS before 4.2, sshfs and other
// user-space mounts) answers it with EOPNOTSUPP or ENOSYS: a workbook of some
// pages with a second name, growing, is saved all the same.
TEST_F(WorkbookSaves, AWorkbookIsWrittenOverInPlaceWhereTheFileSystemHasNoReservation) {
    const fs::path other = folder / "other.xlsx";
    for (const int answer : {EOPNOTSUPP, ENOSYS}) {
        fx::Write(file, LargeParts());
        fs::remove(other);
        fs::create_hard_link(file, other);
        const std::uintmax_t before = fs::file_size(file);
        ASSERT_GT(before, 8192u);
        int asked = 0;
        sheet::SaveTestHooks hooks;
        hooks.failure = [&](sheet::SaveStep step) {
            if (step != sheet::SaveStep::Reserve) return 0;
            ++asked;
            return answer;
        };
        sheet::SetSaveTestHooks(hooks);
        EXPECT_EQ(SaveMessage(file, 5, 300), "saved") << answer;
        sheet::SetSaveTestHooks({});
        EXPECT_EQ(asked, 1) << answer;
        EXPECT_GT(fs::file_size(file), before) << answer;
        EXPECT_EQ(Read(other, 2, 1), Variant(5.0)) << answer;
        EXPECT_EQ(Read(other, 4, 301), Variant(301 * 7.25)) << answer;
        EXPECT_EQ(Read(other, 3, 800), Variant(35011.0)) << answer << ": 800 * 7919 mod 100003, as it was";
        EXPECT_EQ(StatOf(file).st_nlink, 2u) << answer;
        EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases.xlsx", "other.xlsx"})) << answer;
    }
}

// Makes the fallocate system call of this process answer EOPNOTSUPP, as the file
// systems without reservations do; false where the kernel filters no system calls.
bool WithoutReservations() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The same where the system call itself answers so: the save runs nothing that
// emulates a reservation, which would read the file through a descriptor opened for
// writing and fail with "Bad file descriptor".
TEST_F(WorkbookSaves, AWorkbookIsWrittenOverInPlaceWhereTheSystemCallHasNoReservation) {
    fx::Write(file, LargeParts());
    const fs::path other = folder / "other.xlsx";
    fs::create_hard_link(file, other);
    char message[512] = {};
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const int code = InChild([&] {
        close(pipe_ends[0]);
        if (!WithoutReservations()) return 77;
        const std::string text = SaveMessage(file, 5, 300);
        if (write(pipe_ends[1], text.data(), std::min(text.size(), sizeof message - 1)) < 0) return 3;
        return text == "saved" ? 0 : 1;
    });
    close(pipe_ends[1]);
    if (read(pipe_ends[0], message, sizeof message - 1) < 0) message[0] = 0;
    close(pipe_ends[0]);
    if (code == 77) GTEST_SKIP() << "this kernel filters no system calls";
    EXPECT_EQ(code, 0) << message;
    EXPECT_EQ(Read(other, 2, 1), Variant(5.0));
    EXPECT_EQ(Read(other, 4, 301), Variant(301 * 7.25));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases.xlsx", "other.xlsx"}));
}

// Whatever fails while the workbook is written over in place (the reservation on a
// full disk, the open, a write after its first half), the workbook is given back its
// old bytes and size under every name, and the saved workbook is kept complete
// beside it under a name the message gives; a second failure takes the next name.
TEST_F(WorkbookSaves, AFailedSaveInPlaceLeavesTheWorkbookAsItWasAndKeepsWhatItSaved) {
    const fs::path other = folder / "other.xlsx";
    const struct {
        sheet::SaveStep step;
        int code;
    } failures[] = {
        {sheet::SaveStep::Reserve, ENOSPC},
        {sheet::SaveStep::WriteInPlace, EACCES},
        {sheet::SaveStep::SecondHalf, EIO},
    };
    for (const InPlaceRoad& road : InPlaceRoads()) {
        for (const auto& f : failures) {
            const std::string what = std::string(road.what) + ", " + std::strerror(f.code);
            fx::Write(file, LargeParts());
            if (road.second_name) fs::create_hard_link(file, other);
            const std::string before = ReadFile(file);
            sheet::SetSaveTestHooks(Failing(road.hooks, f.step, f.code));
            std::vector<std::string> copies;
            for (const char* name : {"cases (saved copy).xlsx", "cases (saved copy 2).xlsx"}) {
                const fs::path copy = folder / name;
                EXPECT_EQ(SaveMessage(file, copies.size() + 5.0, 300),
                          "Cannot save the workbook \"" + file.string() + "\": " + std::strerror(f.code) +
                              ". The workbook is as it was; the saved workbook is kept in \"" + copy.string() + "\".")
                    << what;
                EXPECT_EQ(ReadFile(file), before) << what;
                if (road.second_name) {
                    EXPECT_EQ(ReadFile(other), before) << what;
                }
                EXPECT_EQ(Read(copy, 2, 1), Variant(copies.size() + 5.0)) << what;
                EXPECT_EQ(Read(copy, 4, 301), Variant(301 * 7.25)) << what;
                copies.push_back(name);
            }
            sheet::SetSaveTestHooks({});
            std::vector<std::string> expected = copies;
            expected.push_back("cases.xlsx");
            if (road.second_name) expected.push_back("other.xlsx");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Names(folder.Path()), expected) << what;
            for (const std::string& name : expected)
                if (name != "cases.xlsx") fs::remove(folder / name);
        }
    }
}

// Only a folder that takes no new file (a full one, say) sends the workbook in place
// without a copy. A copy whose write fails otherwise (a failing disk) stops the save
// with the workbook as it was; a replacement that was written already, and could
// not take the workbook's place, is kept and named.
TEST_F(WorkbookSaves, AFailingDiskUnderTheCopyStopsTheSaveWithTheWorkbookAsItWas) {
    const fs::path other = folder / "other.xlsx";
    const std::string copy = (folder / "cases (saved copy).xlsx").string();
    for (const InPlaceRoad& road : InPlaceRoads()) {
        // A replacement written before the copy is flushed first.
        const int copy_flush = road.second_name ? 1 : 2;
        for (const int code : {EIO, ENOSPC}) {
            const std::string what = std::string(road.what) + ", " + std::strerror(code);
            fx::Write(file, LargeParts());
            if (road.second_name) fs::create_hard_link(file, other);
            const std::string before = ReadFile(file);
            sheet::SaveTestHooks hooks = road.hooks;
            const std::function<int(sheet::SaveStep)> road_failure = hooks.failure;
            int flushes = 0;
            hooks.failure = [&](sheet::SaveStep step) {
                if (step == sheet::SaveStep::Flush && ++flushes == copy_flush) return code;
                return road_failure ? road_failure(step) : 0;
            };
            sheet::SetSaveTestHooks(hooks);
            std::string message = "saved";
            std::string notice;
            try {
                notice = SetAndSave(file, 5, 300).Notice;
            } catch (const Exception& e) {
                message = e.Message();
            }
            sheet::SetSaveTestHooks({});
            std::vector<std::string> names = {"cases.xlsx"};
            if (code == EIO) {
                const std::string stop = "Cannot save the workbook \"" + file.string() + "\": no copy of the changes "
                                         "could be written beside it first (Input/output error). The workbook is as "
                                         "it was";
                if (road.second_name) {
                    EXPECT_EQ(message, stop + ", and the changes could not be kept in another file.") << what;
                } else {
                    EXPECT_EQ(message, stop + "; the saved workbook is kept in \"" + copy + "\".") << what;
                    EXPECT_EQ(Read(copy, 2, 1), Variant(5.0)) << what;
                    names.insert(names.begin(), "cases (saved copy).xlsx");
                }
                EXPECT_EQ(ReadFile(file), before) << what;
            } else {
                EXPECT_EQ(message, "saved") << what;
                // Where a replacement was written already, that guarded the save.
                EXPECT_EQ(notice, road.second_name ? "The workbook \"" + file.string() + "\" is saved; it was written "
                                                     "over in place with no copy of the changes beside it first, since "
                                                     "its folder takes no new file (No space left on device)."
                                                   : "")
                    << what;
                EXPECT_EQ(Read(file, 2, 1), Variant(5.0)) << what;
            }
            if (road.second_name) {
                EXPECT_EQ(ReadFile(other), ReadFile(file)) << what;
                names.push_back("other.xlsx");
            }
            EXPECT_EQ(Names(folder.Path()), names) << what;
            fs::remove(copy);
            fs::remove(other);
        }
    }
}

// A write over the workbook that fails after it grew the file past twice its old size
// leaves the old bytes and the old size.
TEST_F(WorkbookSaves, AFailedWriteThatGrewTheWorkbookLeavesItsOldSize) {
    const fs::path other = folder / "other.xlsx";
    fs::create_hard_link(file, other);
    const std::string before = ReadFile(file);
    sheet::SetSaveTestHooks(Failing({}, sheet::SaveStep::SecondHalf, EIO));
    const std::string copy = (folder / "cases (saved copy).xlsx").string();
    EXPECT_EQ(SaveMessage(file, 5, 2000), "Cannot save the workbook \"" + file.string() + "\": Input/output error. "
                                          "The workbook is as it was; the saved workbook is kept in \"" + copy + "\".");
    ASSERT_GT(fs::file_size(copy) / 2, 2 * before.size()) << "the first half is past twice the old size";
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(ReadFile(other), before);
}

// A write over the workbook that fails, and whose old bytes cannot be written back
// either, says that the workbook is damaged; the saved one is kept complete beside it,
// and the open of the damaged workbook names it under each of its names, in its
// folder or another.
TEST_F(WorkbookSaves, AWorkbookWhoseOldBytesCannotBeWrittenBackNamesItsCopyUnderEveryName) {
    fx::Write(file, LargeParts());
    const fs::path other = folder / "other.xlsx";
    fs::create_directory(folder / "elsewhere");
    const fs::path elsewhere = folder / "elsewhere" / "third.xlsx";
    fs::create_hard_link(file, other);
    fs::create_hard_link(file, elsewhere);
    sheet::SetSaveTestHooks(Failing(Failing({}, sheet::SaveStep::SecondHalf, EIO), sheet::SaveStep::Restore, EIO));
    const fs::path copy = folder / "cases (saved copy).xlsx";
    EXPECT_EQ(SaveMessage(file, 5, 300), "Cannot save the workbook \"" + file.string() + "\": Input/output error, "
                                         "and its old bytes could not be written back (Input/output error). The "
                                         "saved workbook is kept in \"" + copy.string() + "\".");
    sheet::SetSaveTestHooks({});
    EXPECT_EQ(Read(copy, 2, 1), Variant(5.0));
    for (const fs::path& name : {file, other, elsewhere}) {
        const std::string message = OpenMessage(name);
        EXPECT_EQ(message.rfind("Cannot open the workbook \"" + name.string() + "\": ", 0), 0u) << message;
        EXPECT_TRUE(EndsWith(message, KeptSentence(copy))) << message;
    }
}

// What each road does to the disk, in order: a new file is flushed before it takes a
// name, its folder after that and before the save goes on; the copy's folder before
// the first byte of the workbook is written over, and a replacement kept as the copy
// once more after its end is marked, or given back where the mark finds no room.
TEST_F(WorkbookSaves, NewFilesAreFlushedBeforeTheyTakeANameAndTheCopysFolderBeforeTheWorkbookIsWrittenOver) {
    const fs::path other = folder / "other.xlsx";
    std::vector<std::string> events;
    sheet::SaveTestHooks hooks;
    hooks.event = [&](sheet::SaveEvent event, const std::string& where) {
        std::string name = fs::path(where).filename();
        if (name.rfind(".cases.xlsx.zorv-", 0) == 0) name = "<temporary>";
        switch (event) {
            case sheet::SaveEvent::FlushFile: events.push_back("flush file " + name); break;
            case sheet::SaveEvent::FlushFolder:
                events.push_back(fs::path(where) == folder.Path() ? "flush folder" : "flush folder " + where);
                break;
            case sheet::SaveEvent::Name: events.push_back("name " + name); break;
            case sheet::SaveEvent::WriteOver: events.push_back("write over " + name); break;
            case sheet::SaveEvent::FlushCopy: events.push_back("flush copy " + name); break;
            case sheet::SaveEvent::Wait: events.push_back("wait " + name); break;
        }
    };
    // A replacement that cannot take the workbook's place, on a disk too full for a
    // second copy: marked, it becomes the copy.
    const auto too_full = [made = std::make_shared<int>(0)](sheet::SaveStep step) {
        if (step == sheet::SaveStep::Rename) return EBUSY;
        return step == sheet::SaveStep::WriteTemporary && ++*made % 2 == 0 ? ENOSPC : 0;
    };
    const auto too_full_for_the_mark = [too_full](sheet::SaveStep step) {
        return step == sheet::SaveStep::Mark ? ENOSPC : too_full(step);
    };
    const struct {
        const char* what;
        std::function<void()> before;
        bool another_program;
        std::vector<std::string> then;  // after the new file's flush and first name
        std::function<int(sheet::SaveStep)> failure;
    } roads[] = {
        {"replaced", [] {}, false, {"name cases.xlsx", "flush folder"}, {}},
        {"written over in place, the replacement kept as the copy", [] {}, false,
         {"flush copy <temporary>", "name cases (saved copy).xlsx", "flush folder", "write over cases.xlsx",
          "flush file cases.xlsx"},
         too_full},
        {"the same where the mark finds no room", [] {}, false,
         {"flush copy <temporary>", "name cases (saved copy).xlsx", "flush folder", "write over cases.xlsx",
          "flush file cases.xlsx"},
         too_full_for_the_mark},
        {"written over in place", [&] { fs::create_hard_link(file, other); }, false,
         {"name cases (saved copy).xlsx", "flush folder", "write over cases.xlsx", "flush file cases.xlsx"}, {}},
        // The replacement, written before the change is seen, goes again.
        {"beside", [&] { fs::remove(other); }, true,
         {"flush file <temporary>", "name <temporary>", "name cases (results).xlsx", "flush folder"}, {}},
    };
    for (const auto& road : roads) {
        road.before();
        sheet::Application app;
        sheet::Workbook& book = app.Workbooks().Open(file.string());
        book.Worksheets().Item(1).Cells(2, 1).SetValue(5.0);
        if (road.another_program) fx::SaveInPlace(file, kTheirs);
        events.clear();
        hooks.failure = road.failure;
        sheet::SetSaveTestHooks(hooks);
        book.SaveAs(file.string());
        sheet::SetSaveTestHooks({});
        std::vector<std::string> expected = {"flush file <temporary>", "name <temporary>"};
        expected.insert(expected.end(), road.then.begin(), road.then.end());
        EXPECT_EQ(events, expected) << road.what;
    }
}

// A flush that fails fails the save. Before the workbook is written over (the copy's
// folder, the replacement kept as the copy, the note on the workbook that names its
// copy) the workbook stays as it was and the message names the copy with the
// changes; after the workbook was replaced, or the changes went beside it, the
// message says that the disk may not keep them.
TEST_F(WorkbookSaves, AFailedFlushFailsTheSave) {
    const fs::path other = folder / "other.xlsx";
    const std::string copy = (folder / "cases (saved copy).xlsx").string();
    const std::string beside = (folder / "cases (results).xlsx").string();
    using Failure = std::function<int(sheet::SaveStep)>;
    // The step fails with EIO the n-th time it comes; the road's own failures besides.
    const auto nth = [](sheet::SaveStep failing, int n, Failure road = {}) -> Failure {
        return [=, seen = std::make_shared<int>(0)](sheet::SaveStep step) {
            if (step == failing && ++*seen == n) return EIO;
            return road ? road(step) : 0;
        };
    };
    // A replacement that cannot take the workbook's place, on a disk too full for a
    // second copy (and, with no_mark, for its mark): it becomes the copy.
    const auto too_full = [](bool no_mark) -> Failure {
        return [no_mark, made = std::make_shared<int>(0)](sheet::SaveStep step) {
            if (step == sheet::SaveStep::Rename) return EBUSY;
            if (step == sheet::SaveStep::Mark && no_mark) return ENOSPC;
            return step == sheet::SaveStep::WriteTemporary && ++*made == 2 ? ENOSPC : 0;
        };
    };
    const std::string no_copy = "Cannot save the workbook \"" + file.string() + "\": no copy of the changes could be "
                                "written beside it first (Input/output error). The workbook is as it was; the saved "
                                "workbook is kept in \"" + copy + "\".";
    const std::string not_on_disk = ": Input/output error. The saved workbook is in it, but the disk may not keep it.";
    const struct {
        const char* what;
        bool second_name;     // written over in place
        bool another_program; // changed the workbook meanwhile
        Failure failure;
        std::string message;
        bool as_it_was;       // else it holds the changes, or, after another program, theirs
        std::vector<std::string> names;
    } cases[] = {
        {"the copy's folder", true, false, nth(sheet::SaveStep::FlushFolder, 1), no_copy, true,
         {"cases (saved copy).xlsx", "cases.xlsx", "other.xlsx"}},
        // Where the file system keeps no user attributes, the workbook's own flush.
        {"the note on the workbook", true, false, nth(sheet::SaveStep::Flush, 2),
         "Cannot save the workbook \"" + file.string() + "\": Input/output error. The workbook is as it was; the "
         "saved workbook is kept in \"" + copy + "\".",
         true, {"cases (saved copy).xlsx", "cases.xlsx", "other.xlsx"}},
        {"the replacement kept as the copy, marked", false, false, nth(sheet::SaveStep::Flush, 2, too_full(false)),
         no_copy, true, {"cases (saved copy).xlsx", "cases.xlsx"}},
        {"the replacement kept as the copy, given back", false, false, nth(sheet::SaveStep::Flush, 2, too_full(true)),
         no_copy, true, {"cases (saved copy).xlsx", "cases.xlsx"}},
        {"the folder of the replacement kept as the copy", false, false,
         nth(sheet::SaveStep::FlushFolder, 1, too_full(false)), no_copy, true,
         {"cases (saved copy).xlsx", "cases.xlsx"}},
        {"the folder of the replaced workbook", false, false, nth(sheet::SaveStep::FlushFolder, 1),
         "Cannot save the workbook \"" + file.string() + "\"" + not_on_disk, false, {"cases.xlsx"}},
        {"the folder of the workbook beside", false, true, nth(sheet::SaveStep::FlushFolder, 1),
         "The workbook \"" + file.string() + "\" was changed by another program since it was opened and is left as "
         "it is; it cannot be saved beside it: Cannot save the workbook \"" + beside + "\"" + not_on_disk,
         false, {"cases (results).xlsx", "cases.xlsx"}},
    };
    for (const auto& c : cases) {
        sheet::Application app;
        sheet::Workbook& book = OpenChanged(app);
        if (c.second_name) fs::create_hard_link(file, other);
        if (c.another_program) fx::SaveInPlace(file, kTheirs);
        const std::string before = ReadFile(file);
        sheet::SaveTestHooks hooks;
        hooks.failure = c.failure;
        sheet::SetSaveTestHooks(hooks);
        std::string message = "saved";
        try {
            book.SaveAs(file.string());
        } catch (const Exception& e) {
            message = e.Message();
        }
        sheet::SetSaveTestHooks({});
        EXPECT_EQ(message, c.message) << c.what;
        if (c.as_it_was) {
            EXPECT_EQ(ReadFile(file), before) << c.what;
            EXPECT_EQ(Read(copy, 2, 1), Variant(5.0)) << c.what;
        } else if (c.another_program) {
            EXPECT_EQ(ReadFile(file), kTheirs) << c.what;
            EXPECT_EQ(Read(beside, 2, 1), Variant(5.0)) << c.what;
        } else {
            EXPECT_EQ(Read(file, 2, 1), Variant(5.0)) << c.what;
        }
        EXPECT_EQ(Names(folder.Path()), c.names) << c.what;
        KeepOnlyTheWorkbook();
    }
}

// A temporary name that a save could not remove once its file had a name of its own
// holds no workbook lost: the next save removes it and tells of no save cut off. The
// copy stays as long as that name does, and goes where a second try removes it.
TEST_F(WorkbookSaves, ATemporaryNameThatASaveCouldNotRemoveIsNoSaveCutOff) {
    const fs::path other = folder / "other.xlsx";
    const struct {
        const char* what;
        bool second_name;      // written over in place
        bool another_program;  // changed the workbook meanwhile: the changes go beside
        bool once;             // else every removal of that name fails
        std::vector<std::string> names;  // after the next save
    } cases[] = {
        {"the copy's, once", true, false, true, {"cases.xlsx", "other.xlsx"}},
        {"the copy's, every time", true, false, false, {"cases (saved copy).xlsx", "cases.xlsx", "other.xlsx"}},
        {"the workbook's beside", false, true, false, {"cases (results).xlsx", "cases.xlsx"}},
    };
    for (const auto& c : cases) {
        fx::Write(file, Parts());
        if (c.second_name) fs::create_hard_link(file, other);
        // The save runs in a process of its own, whose leftovers the next save judges.
        EXPECT_EQ(InChild([&] {
                      sheet::Application app;
                      sheet::Workbook& book = app.Workbooks().Open(file.string());
                      book.Worksheets().Item(1).Cells(2, 1).SetValue(5.0);
                      if (c.another_program) fx::SaveInPlace(file, kTheirs);
                      sheet::SaveTestHooks hooks;
                      hooks.failure = [&, failed = false](sheet::SaveStep step) mutable {
                          if (step != sheet::SaveStep::Unname || (c.once && failed)) return 0;
                          failed = true;
                          return EIO;
                      };
                      sheet::SetSaveTestHooks(hooks);
                      book.SaveAs(file.string());
                      return 0;
                  }),
                  0)
            << c.what;
        EXPECT_EQ(SetAndSave(file, 6).Notice, "") << c.what;
        EXPECT_EQ(Read(file, 2, 1), Variant(6.0)) << c.what;
        EXPECT_EQ(Names(folder.Path()), c.names) << c.what;
        KeepOnlyTheWorkbook();
    }
}

// A process of its own that opens the workbook, sets A2 to the value and saves it
// when told, reporting on a pipe: 'r' once it has opened the workbook, 'h' when its
// save is held (hold: at the first byte written over the workbook, or just before
// the rename over it) until it is told again, 'w' when its save waits for another,
// then 's' when it saved the workbook or 'b' when it went beside it, with the reason.
class SavingProcess {
public:
    SavingProcess(const fs::path& file, double value, bool hold) {
        int to[2], from[2];
        if (pipe(to) != 0 || pipe(from) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(to[1]);
            close(from[0]);
            in_ = to[0];
            out_ = from[1];
            int code = 91;
            try {
                code = Run(file, value, hold);
            } catch (...) {
            }
            _exit(code);
        }
        close(to[0]);
        close(from[1]);
        out_ = to[1];
        in_ = from[0];
    }
    ~SavingProcess() {
        close(in_);
        close(out_);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    void Tell() const { Send('g'); }
    // What the process reports next, nothing when it ends or says nothing for 20 s.
    std::string Next() const {
        pollfd wait_for{in_, POLLIN, 0};
        char report = 0;
        if (poll(&wait_for, 1, 20000) != 1 || read(in_, &report, 1) != 1) return {};
        if (report != 'b') return std::string(1, report);
        std::string reason(1, report);
        while (read(in_, &report, 1) == 1 && report != '\n') reason += report;
        return reason;
    }

private:
    int Run(const fs::path& file, double value, bool hold) {
        sheet::Application app;
        sheet::Workbook& book = app.Workbooks().Open(file.string());
        book.Worksheets().Item(1).Cells(2, 1).SetValue(value);
        Send('r');
        Wait();
        sheet::SaveTestHooks hooks;
        const auto held = [this, hold, done = std::make_shared<bool>(false)] {
            if (!hold || *done) return;
            *done = true;
            Send('h');
            Wait();
        };
        hooks.event = [this, held](sheet::SaveEvent event, const std::string&) {
            if (event == sheet::SaveEvent::WriteOver) held();
            if (event == sheet::SaveEvent::Wait) Send('w');
        };
        hooks.failure = [held](sheet::SaveStep step) {
            if (step == sheet::SaveStep::Rename) held();
            return 0;
        };
        sheet::SetSaveTestHooks(hooks);
        const sheet::SaveOutcome outcome = book.SaveAs(file.string());
        const std::string report = outcome.Beside ? "b" + outcome.Beside->Reason + "\n" : "s";
        return write(out_, report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 3;
    }
    void Send(char report) const {
        if (write(out_, &report, 1) != 1) _exit(3);
    }
    void Wait() const {
        char told = 0;
        if (read(in_, &told, 1) != 1) _exit(4);
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};

// Two saves of one workbook at the same moment (two windows, two batches): the second
// starts while the first, past its last check, is about to write the workbook over or
// replace it. The second waits for the first, then finds the workbook changed and puts
// its results beside it; nothing is lost.
TEST_F(WorkbookSaves, TwoSavesOfOneWorkbookAtOnceLoseNothing) {
    const fs::path other = folder / "other.xlsx";
    const struct {
        const char* what;
        bool second_name;  // written over in place
        std::string reason;
        std::vector<std::string> names;
    } roads[] = {
        {"written over in place", true, "was changed by another program",
         {"cases (results).xlsx", "cases.xlsx", "other.xlsx"}},
        {"replaced", false, "was replaced by another program", {"cases (results).xlsx", "cases.xlsx"}},
    };
    for (const auto& road : roads) {
        fx::Write(file, Parts());
        if (road.second_name) fs::create_hard_link(file, other);
        {
            const SavingProcess first(file, 5, true), second(file, 6, false);
            ASSERT_EQ(first.Next(), "r") << road.what;
            ASSERT_EQ(second.Next(), "r") << road.what;
            first.Tell();
            ASSERT_EQ(first.Next(), "h") << road.what;
            second.Tell();
            EXPECT_EQ(second.Next(), "w") << road.what << ": the second save does not wait";
            first.Tell();
            EXPECT_EQ(first.Next(), "s") << road.what;
            EXPECT_EQ(second.Next(), "b" + road.reason) << road.what;
        }
        EXPECT_EQ(Read(file, 2, 1), Variant(5.0)) << road.what;
        if (road.second_name) {
            EXPECT_EQ(ReadFile(other), ReadFile(file)) << road.what;
        }
        EXPECT_EQ(Names(folder.Path()), road.names) << road.what;
        if (fs::exists(folder / "cases (results).xlsx")) {
            EXPECT_EQ(Read(folder / "cases (results).xlsx", 2, 1), Variant(6.0)) << road.what;
        }
        KeepOnlyTheWorkbook();
    }
}

// A lock the save cannot have never holds it up nor stops it: one that another
// program keeps on the workbook it has open (a process's record lock), or none at all
// where the file system has no such locks. The save goes on at once, as it did before
// saves took locks.
TEST_F(WorkbookSaves, ALockTheSaveCannotHaveNeitherHoldsNorStopsIt) {
    const fs::path other = folder / "other.xlsx";
    const struct {
        const char* what;
        bool record_lock;  // held by another process
        int lock_error;    // what taking the lock answers, else 0
    } cases[] = {
        {"another program's record lock", true, 0},
        {"no locks on this file system", false, ENOLCK},
        {"none on this file", false, EINVAL},
    };
    for (const bool second_name : {true, false}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.what) + (second_name ? ", written over in place" : ", replaced");
            fx::Write(file, Parts());
            if (second_name) fs::create_hard_link(file, other);
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            pid_t holder = -1;
            if (c.record_lock) {
                holder = fork();
                if (holder == 0) {
                    const int fd = ::open(file.c_str(), O_RDWR);
                    struct flock whole {};
                    whole.l_type = F_WRLCK;
                    whole.l_whence = SEEK_SET;
                    if (fd < 0 || fcntl(fd, F_SETLK, &whole) != 0 || write(ready[1], "l", 1) != 1) _exit(3);
                    for (;;) pause();
                }
                char locked = 0;
                ASSERT_EQ(read(ready[0], &locked, 1), 1) << what;
            }
            std::vector<sheet::SaveEvent> waits;
            sheet::SaveTestHooks hooks;
            hooks.event = [&](sheet::SaveEvent event, const std::string&) {
                if (event == sheet::SaveEvent::Wait) waits.push_back(event);
            };
            hooks.failure = [&](sheet::SaveStep step) { return step == sheet::SaveStep::Lock ? c.lock_error : 0; };
            sheet::SetSaveTestHooks(hooks);
            EXPECT_EQ(SaveMessage(file, 5, 0), "saved") << what;
            sheet::SetSaveTestHooks({});
            if (holder > 0) {
                kill(holder, SIGKILL);
                waitpid(holder, nullptr, 0);
            }
            close(ready[0]);
            close(ready[1]);
            EXPECT_TRUE(waits.empty()) << what;
            EXPECT_EQ(Read(file, 2, 1), Variant(5.0)) << what;
            std::vector<std::string> names = {"cases.xlsx"};
            if (second_name) names.push_back("other.xlsx");
            EXPECT_EQ(Names(folder.Path()), names) << what;
            fs::remove(other);
        }
    }
}

// A folder that takes no new file: the save says so and writes the workbook over in
// place without a copy; when that fails too, the message says that the changes could
// not be kept, and the workbook is as it was.
TEST_F(WorkbookSaves, WhereTheFolderTakesNoNewFileTheSaveSaysSo) {
    fx::Write(file, LargeParts());
    const fs::path other = folder / "other.xlsx";
    fs::create_hard_link(file, other);
    // The name of an older copy, left on the workbook by a save cut off earlier, goes:
    // this save has none.
    const std::string left = std::string("cases.xlsx") + '\0' + (folder / "cases (saved copy).xlsx").string();
    const bool pointed = ::setxattr(file.c_str(), "user.zorv.kept-copy", left.data(), left.size(), 0) == 0;
    sheet::SetSaveTestHooks(Failing({}, sheet::SaveStep::WriteTemporary, EACCES));
    EXPECT_EQ(SetAndSave(file, 5, 300).Notice,
              "The workbook \"" + file.string() + "\" is saved; it was written over in place with no copy of the "
              "changes beside it first, since its folder takes no new file (Permission denied).");
    EXPECT_EQ(Read(other, 2, 1), Variant(5.0));
    if (pointed) {
        EXPECT_LT(::getxattr(file.c_str(), "user.zorv.kept-copy", nullptr, 0), 0);
    }

    const std::string before = ReadFile(file);
    sheet::SetSaveTestHooks(Failing(Failing({}, sheet::SaveStep::WriteTemporary, ENOSPC), sheet::SaveStep::SecondHalf,
                                    EIO));
    EXPECT_EQ(SaveMessage(file, 6, 400),
              "Cannot save the workbook \"" + file.string() + "\": Input/output error. The workbook is as it was, and "
              "the changes could not be kept in another file either: its folder takes no new file (No space left on "
              "device).");
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases.xlsx", "other.xlsx"}));

    // A workbook replaced as usual whose new file cannot be written.
    fs::remove(other);
    sheet::SetSaveTestHooks(Failing({}, sheet::SaveStep::WriteTemporary, ENOSPC));
    EXPECT_EQ(SaveMessage(file, 7, 0),
              "Cannot save the workbook \"" + file.string() + "\": No space left on device. The workbook is as it was, "
              "and the changes could not be kept in another file.");
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"cases.xlsx"});
}

// A save killed while it writes the workbook over (at the middle of that write): the
// complete copy waits beside it, and the open of the damaged workbook names it.
// Killed while it writes the copy, it leaves the workbook as it was and nothing
// visible.
TEST_F(WorkbookSaves, ASaveKilledWhileItWritesTheWorkbookOverLosesNothing) {
    const fs::path other = folder / "other.xlsx";
    const fs::path copy = folder / "cases (saved copy).xlsx";
    std::vector<InPlaceRoad> roads = InPlaceRoads();
    // The replacement, written before the rename is refused, is the copy where the
    // disk takes no second one; marked as one, unless the disk takes no mark either.
    const auto too_full = [rename = roads[1].hooks](bool mark_fails) {
        sheet::SaveTestHooks hooks = rename;
        hooks.failure = [rename = hooks.failure, made = std::make_shared<int>(0), mark_fails](sheet::SaveStep step) {
            if (step == sheet::SaveStep::WriteTemporary && ++*made == 2) return ENOSPC;
            if (step == sheet::SaveStep::Mark && mark_fails) return ENOSPC;
            return rename(step);
        };
        return hooks;
    };
    roads.push_back({"a workbook that refuses a rename over it, on a disk too full for a second copy", false,
                     too_full(false)});
    for (const InPlaceRoad& road : roads) {
        fx::Write(file, LargeParts());
        if (road.second_name) fs::create_hard_link(file, other);
        KillDuringSave(file, sheet::SaveStep::WriteInPlace, road.hooks);
        ASSERT_TRUE(fs::exists(copy)) << road.what;
        EXPECT_EQ(Read(copy, 2, 1), Variant(9.0)) << road.what;
        EXPECT_EQ(Read(copy, 4, 301), Variant(301 * 7.25)) << road.what;
        // Half of the new bytes over the old ones is no workbook, under any name.
        const std::string no_workbook = "it is no .xlsx workbook (the file is damaged, encrypted or of another format)";
        EXPECT_EQ(OpenMessage(file), sheet::OpenFailure(file.string(), no_workbook) + KeptSentence(copy)) << road.what;
        if (road.second_name) {
            EXPECT_EQ(OpenMessage(other), sheet::OpenFailure(other.string(), no_workbook) + KeptSentence(copy))
                << road.what;
        }
        std::vector<std::string> expected = {"cases (saved copy).xlsx", "cases.xlsx"};
        if (road.second_name) expected.push_back("other.xlsx");
        EXPECT_EQ(Names(folder.Path()), expected) << road.what;
        fs::remove(copy);
        if (road.second_name) fs::remove(other);
    }
    // Where the mark cannot be written, the replacement guards the save as it was.
    fx::Write(file, LargeParts());
    KillDuringSave(file, sheet::SaveStep::WriteInPlace, too_full(true));
    EXPECT_EQ(Read(copy, 2, 1), Variant(9.0));
    EXPECT_EQ(Read(copy, 4, 301), Variant(301 * 7.25));
    fs::remove(copy);

    // Killed while the copy is written (from the start on a second name).
    fx::Write(file, LargeParts());
    fs::create_hard_link(file, other);
    const std::string before = ReadFile(file);
    KillDuringSave(file, sheet::SaveStep::WriteTemporary);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"cases.xlsx", "other.xlsx"}));
}

// Another program saves the workbook while it is open here, and the save here would
// write it over in place: theirs stays, under every name, and the workbook as opened
// goes beside it.
TEST_F(WorkbookSaves, AnotherProgramsSaveMeanwhileStaysOnTheInPlaceRoadToo) {
    const fs::path other = folder / "other.xlsx";
    const fs::path beside = folder / "cases (results).xlsx";
    for (const InPlaceRoad& road : InPlaceRoads()) {
        fx::Write(file, LargeParts());
        if (road.second_name) fs::create_hard_link(file, other);
        sheet::Application app;
        sheet::Workbook& book = app.Workbooks().Open(file.string());
        book.Worksheets().Item(1).Cells(2, 1).SetValue(5.0);
        fx::SaveInPlace(file, kTheirs);
        sheet::SetSaveTestHooks(road.hooks);
        EXPECT_EQ(book.SaveAs(file.string()).Beside,
                  (sheet::SavedBeside{file.string(), beside.string(), "was changed by another program"}))
            << road.what;
        sheet::SetSaveTestHooks({});
        EXPECT_EQ(ReadFile(file), kTheirs) << road.what;
        if (road.second_name) {
            EXPECT_EQ(ReadFile(other), kTheirs) << road.what;
        }
        EXPECT_EQ(Read(beside, 2, 1), Variant(5.0)) << road.what;
        std::vector<std::string> expected = {"cases (results).xlsx", "cases.xlsx"};
        if (road.second_name) expected.push_back("other.xlsx");
        EXPECT_EQ(Names(folder.Path()), expected) << road.what;
        fs::remove(beside);
        if (road.second_name) fs::remove(other);
    }
}

// A colleague's workbook in a group folder, which a member of the group may write
// but not give away: written over in place, it stays theirs and the group's.
TEST_F(WorkbookSaves, AColleaguesWorkbookInAGroupFolderKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs other users";
    constexpr uid_t kColleague = 4242;
    constexpr gid_t kGroup = 4343;
    ASSERT_EQ(::chown(folder.Path().c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 02775), 0);
    fx::Write(file, LargeParts());
    ASSERT_EQ(::chown(file.c_str(), kColleague, kGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    const ino_t inode = StatOf(file).st_ino;
    // The member: "nobody", in the group only.
    EXPECT_EQ(InChild(
                  [&] {
                      const sheet::SaveOutcome outcome = SetAndSave(file, 8, 300);
                      return outcome.Notice.empty() && !outcome.Beside ? 0 : 1;
                  },
                  kNobody, kGroup),
              0);
    const struct stat st = StatOf(file);
    EXPECT_EQ(st.st_ino, inode);
    EXPECT_EQ(st.st_uid, kColleague);
    EXPECT_EQ(st.st_gid, kGroup);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(Read(file, 2, 1), Variant(8.0));
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"cases.xlsx"});
}

// The complete copy that a save in place which failed halfway through the workbook
// kept beside it, given the time of day seconds.
fs::path CopyOfAFailedSave(const fs::path& workbook, const std::string& copy_name, std::int64_t seconds) {
    const fs::path second_name = workbook.parent_path() / "second name.xlsx";
    fs::create_hard_link(workbook, second_name);
    sheet::SaveTestHooks hooks;
    hooks.failure = [](sheet::SaveStep step) { return step == sheet::SaveStep::SecondHalf ? EIO : 0; };
    sheet::SetSaveTestHooks(hooks);
    const std::string message = SaveMessage(workbook, 9, 0);
    sheet::SetSaveTestHooks({});
    fs::remove(second_name);
    const fs::path copy = workbook.parent_path() / copy_name;
    EXPECT_NE(message.find("is kept in \"" + copy.string() + "\"."), std::string::npos) << message;
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
    return copy;
}

// Opening a damaged workbook (its package, its workbook part or a worksheet) names
// the newest complete copy that a save of that workbook kept beside it; a workbook
// that merely has such a name, a copy a save of another workbook kept, and an
// incomplete copy are not named.
TEST_F(WorkbookSaves, ADamagedWorkbookNamesOnlyACopyThatASaveOfItKept) {
    const std::string whole = fx::Bytes(LargeParts());
    const auto put = [&](const std::string& name, const std::string& bytes, std::int64_t seconds) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    };
    fx::SaveInPlace(file, whole);
    CopyOfAFailedSave(file, "cases (saved copy).xlsx", 1700000000);
    const fs::path newest = CopyOfAFailedSave(file, "cases (saved copy 2).xlsx", 1700000100);
    // A copy kept by a save of another workbook, given this workbook's copy name.
    const fs::path another = folder / "another.xlsx";
    fx::SaveInPlace(another, whole);
    fs::rename(CopyOfAFailedSave(another, "another (saved copy).xlsx", 1700000400),
               folder / "cases (saved copy 4).xlsx");
    fs::remove(another);
    put("cases (saved copy 3).xlsx", whole, 1700000300);  // a workbook merely so named
    put("cases (saved copy 5).xlsx", ReadFile(newest).substr(0, whole.size() / 2), 1700000500);
    put("other (saved copy).xlsx", ReadFile(newest), 1700000600);

    const fx::Parts parts = LargeParts();
    fx::Parts damaged_workbook = parts;
    for (auto& [name, bytes] : damaged_workbook)
        if (name == "xl/workbook.xml") bytes = bytes.substr(0, bytes.size() / 2);
    fx::Parts damaged_sheet = parts;
    for (auto& [name, bytes] : damaged_sheet)
        if (name == "xl/worksheets/sheet1.xml") bytes = "<worksheet><sheetData><row r=\"2\"><c r=\"A2\"><v>1</v></c>";
    const struct {
        const char* what;
        std::string bytes;
        std::string message_start;
    } cases[] = {
        {"a damaged package", whole.substr(0, whole.size() / 2),
         sheet::OpenFailure(file.string(), "it is no .xlsx workbook (the file is damaged, encrypted or of another "
                                           "format)")},
        {"a damaged workbook part", fx::Bytes(damaged_workbook), "Cannot open the workbook \"" + file.string() + "\": "},
        {"a damaged worksheet", fx::Bytes(damaged_sheet),
         "Cannot open the workbook \"" + file.string() + "\": the part xl/worksheets/sheet1.xml is damaged ("},
    };
    for (const auto& c : cases) {
        fx::SaveInPlace(file, c.bytes);
        const std::string message = OpenMessage(file);
        EXPECT_EQ(message.rfind(c.message_start, 0), 0u) << c.what << ": " << message;
        EXPECT_TRUE(EndsWith(message, KeptSentence(newest))) << c.what << ": " << message;
    }
    // Without the copies a save of it kept, nothing is named.
    fs::remove(folder / "cases (saved copy).xlsx");
    fs::remove(newest);
    fx::SaveInPlace(file, whole.substr(0, whole.size() / 2));
    EXPECT_EQ(OpenMessage(file), cases[0].message_start);
}

// Names up to the longest the folder takes (255 bytes): saved by rename and in
// place; the temporary files, the copy that waits beside the workbook and the
// results beside it get names that fit, a visible one cut at a whole letter and
// marked "...", with its tag and extension kept; the open of the workbook damaged
// by a killed save finds its copy.
TEST_F(WorkbookSaves, TheLongestNamesAreSavedAndWhatASaveMakesBesideThemIsNamedToFit) {
    if (::pathconf(folder.Path().c_str(), _PC_NAME_MAX) != 255)
        GTEST_SKIP() << "the file system of " << folder.Path() << " does not take names of 255 bytes";
    const auto latin = [](size_t bytes) {
        std::string text;
        while (text.size() < bytes) text += "Braced bay, level 12, ";
        return text.substr(0, bytes);
    };
    const auto cjk = [](size_t letters) {
        std::string text;
        for (size_t i = 0; i < letters; ++i) text += "\xE6\xA1\x88";  // three bytes each
        return text;
    };
    const struct {
        const char* what;
        std::string stem;  // the name is the stem and ".xlsx"
        std::string copy_stem;
        std::string results_stem;
    } cases[] = {
        {"240 bytes, Latin", latin(235), latin(235), latin(235)},
        {"240 bytes, CJK", cjk(78) + "a", cjk(78) + "a", cjk(78) + "a"},
        {"255 bytes, Latin", latin(250), latin(234) + "...", latin(237) + "..."},
        // Cut at 234 and 237 bytes, both inside a letter.
        {"255 bytes, CJK", "a" + cjk(83), "a" + cjk(77) + "...", "a" + cjk(78) + "..."},
    };
    const fs::path other = folder / "other.xlsx";
    fs::remove(file);
    const std::string large = fx::Bytes(LargeParts());
    for (const auto& c : cases) {
        const fs::path file = folder / (c.stem + ".xlsx");
        const fs::path copy = folder / (c.copy_stem + " (saved copy).xlsx");
        const fs::path beside = folder / (c.results_stem + " (results).xlsx");
        const std::vector<std::string> alone = {file.filename()};
        fx::SaveInPlace(file, large);
        {
            sheet::Application app;
            EXPECT_NO_THROW(app.Workbooks().Open(file.string()).CheckSavable()) << c.what;
        }
        EXPECT_EQ(SaveMessage(file, 5, 0), "saved") << c.what << ", by rename";
        EXPECT_EQ(Read(file, 2, 1), Variant(5.0)) << c.what;
        EXPECT_EQ(Names(folder.Path()), alone) << c.what;

        // A killed save's named temporary file, left half-written, goes at the next save;
        // one of a workbook whose name differs only past the cut stays.
        const bool ends_in_cjk = (static_cast<unsigned char>(c.stem.back()) & 0x80) != 0;
        const fs::path sibling = folder / (ends_in_cjk ? c.stem.substr(0, c.stem.size() - 3) + "\xE6\xA1\x89.xlsx"
                                                       : c.stem.substr(0, c.stem.size() - 1) + "Z.xlsx");
        fx::SaveInPlace(sibling, large);
        const fs::path siblings_leftover = KilledSavesLeftover(sibling).first;
        KillDuringSave(file, sheet::SaveStep::WriteTemporary, NamedTemporaries());
        EXPECT_EQ(Names(folder.Path()).size(), 4u) << c.what;
        EXPECT_EQ(SaveMessage(file, 6, 0), "saved") << c.what;
        std::vector<std::string> with_sibling = {file.filename(), sibling.filename(), siblings_leftover.filename()};
        std::sort(with_sibling.begin(), with_sibling.end());
        EXPECT_EQ(Names(folder.Path()), with_sibling) << c.what;
        fs::remove(sibling);
        fs::remove(siblings_leftover);

        // In place, with a second name.
        fs::create_hard_link(file, other);
        EXPECT_EQ(SaveMessage(file, 7, 300), "saved") << c.what << ", in place";
        EXPECT_EQ(Read(other, 2, 1), Variant(7.0)) << c.what;
        KillDuringSave(file, sheet::SaveStep::WriteInPlace);
        EXPECT_EQ(Read(copy, 2, 1), Variant(9.0)) << c.what;
        std::string message;
        try {
            Read(file, 2, 1);
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_NE(message.find("is kept in \"" + copy.string() + "\"."), std::string::npos) << c.what << ": " << message;
        fs::remove(copy);
        fs::remove(other);

        // Beside, after another program's save.
        fx::SaveInPlace(file, large);
        sheet::Application app;
        sheet::Workbook& book = app.Workbooks().Open(file.string());
        book.Worksheets().Item(1).Cells(2, 1).SetValue(8.0);
        fx::SaveInPlace(file, kTheirs);
        EXPECT_EQ(book.SaveAs(file.string()).Beside,
                  (sheet::SavedBeside{file.string(), beside.string(), "was changed by another program"}))
            << c.what;
        EXPECT_EQ(Read(beside, 2, 1), Variant(8.0)) << c.what;
        app.Quit();
        fs::remove(beside);
        fs::remove(file);
    }
}

TEST_F(WorkbookSaves, AWorkbookGoingBesideTakesANameNotYetTakenAndSavesAgainThere) {
    const std::string someone = "someone's results";
    std::ofstream(folder / "cases (results).xlsx") << someone;
    sheet::Application app;
    sheet::Workbook& book = app.Workbooks().Open(file.string());
    book.Worksheets().Item(1).Cells(2, 1).SetValue(5.0);
    fx::SaveInPlace(file, fx::Bytes(fx::Workbook(fx::SheetXml("<row r=\"2\"><c r=\"A2\"><v>555</v></c></row>", "A2"),
                                                 fx::SharedStrings({}))));
    const std::optional<sheet::SavedBeside> beside = book.SaveAs(file.string()).Beside;
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->Written, (folder / "cases (results 2).xlsx").string());
    EXPECT_EQ(ReadFile(folder / "cases (results).xlsx"), someone);
    // Its next save goes to the file it went to, which nobody else wrote.
    book.Worksheets().Item(1).Cells(2, 1).SetValue(6.0);
    EXPECT_EQ(book.SaveAs(beside->Written).Beside, std::nullopt);
    EXPECT_EQ(Read(beside->Written, 2, 1), Variant(6.0));
    EXPECT_EQ(Names(folder.Path()),
              (std::vector<std::string>{"cases (results 2).xlsx", "cases (results).xlsx", "cases.xlsx"}));
}

TEST_F(WorkbookSaves, WhatAnotherProgramWritesAfterTheOpenNeverGetsIn) {
    sheet::Application app;
    sheet::Workbook& book = app.Workbooks().Open(file.string());
    // Rewritten in place before any part is read here.
    fx::SaveInPlace(file, fx::Bytes(fx::Workbook(fx::SheetXml("<row r=\"2\"><c r=\"A2\"><v>555</v></c></row>", "A2"),
                                                 fx::SharedStrings({}))));
    EXPECT_EQ(book.Worksheets().Item(1).Cells(2, 1).Value(), Variant(100.0));
    EXPECT_EQ(book.Worksheets().Item(2).Cells(1, 1).Value(), Variant(7.0));
}

// A POSIX access ACL as the kernel keeps it in "system.posix_acl_access": a version,
// then (tag, permissions, id) entries in the order of their tags.
std::string Acl(const std::vector<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>>& entries) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return bytes;
}
constexpr std::uint32_t kNoId = 0xFFFFFFFF;
constexpr std::uint16_t kOwner = 0x01, kUser = 0x02, kGroup = 0x04, kMask = 0x10, kOther = 0x20;
const char* const kAcl = "system.posix_acl_access";

std::optional<std::string> Attribute(const fs::path& file, const char* name) {
    char value[1024];
    const ssize_t size = ::getxattr(file.c_str(), name, value, sizeof value);
    if (size < 0) return std::nullopt;
    return std::string(value, static_cast<size_t>(size));
}

std::vector<std::string> AttributeNames(const fs::path& file) {
    char list[4096];
    const ssize_t size = ::listxattr(file.c_str(), list, sizeof list);
    std::vector<std::string> names;
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(names.back().size()) + 1) names.emplace_back(list + at);
    std::sort(names.begin(), names.end());
    return names;
}

// The workbook's ACL (the user "nobody" may write it; the group may only read) and a
// note of the user's own: a save keeps them, and the group gets no more rights. The
// name of a copy that a save cut off earlier left on the workbook goes.
TEST_F(WorkbookSaves, TheAclAndTheUsersAttributesStay) {
    const std::string acl = Acl({{kOwner, 6, kNoId}, {kUser, 6, kNobody}, {kGroup, 4, kNoId}, {kMask, 6, kNoId},
                                 {kOther, 4, kNoId}});
    const std::string note = "checked by R.";
    const auto mark = [&] {
        fx::Write(file, Parts());
        ::chmod(file.c_str(), 0644);
        const std::string left = std::string("cases.xlsx") + '\0' + (folder / "cases (saved copy).xlsx").string();
        return ::setxattr(file.c_str(), kAcl, acl.data(), acl.size(), 0) == 0 &&
               ::setxattr(file.c_str(), "user.note", note.data(), note.size(), 0) == 0 &&
               ::setxattr(file.c_str(), "user.zorv.kept-copy", left.data(), left.size(), 0) == 0;
    };
    if (!mark()) GTEST_SKIP() << "the file system of " << folder.Path() << " keeps no ACL or user attributes";
    const mode_t mode = StatOf(file).st_mode & 07777;  // 0664: the group bits show the mask
    const struct {
        const char* what;
        sheet::SaveStep failing;
        bool replaced;
    } cases[] = {
        {"carried to the replacement", sheet::SaveStep::Link, true},
        // Where they cannot be carried over, the file is written over in place.
        {"kept in place", sheet::SaveStep::CopyAttributes, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(mark());
        sheet::SaveTestHooks hooks;
        hooks.failure = [&](sheet::SaveStep step) { return step == c.failing ? EPERM : 0; };
        sheet::SetSaveTestHooks(hooks);
        const ino_t inode = StatOf(file).st_ino;
        SetAndSave(file, 5);
        EXPECT_EQ(StatOf(file).st_ino != inode, c.replaced) << c.what;
        EXPECT_EQ(Read(file, 2, 1), Variant(5.0)) << c.what;
        EXPECT_EQ(Attribute(file, kAcl), acl) << c.what;
        EXPECT_EQ(Attribute(file, "user.note"), note) << c.what;
        EXPECT_EQ(AttributeNames(file), (std::vector<std::string>{kAcl, "user.note"})) << c.what;
        EXPECT_EQ(StatOf(file).st_mode & 07777, mode) << c.what;
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"cases.xlsx"}) << c.what;
    }
}

// The copy that waits beside a workbook written over in place (kept here by a save
// that fails halfway through) is open to nobody whom the workbook is not: it has the
// workbook's owner, group, mode, ACL and user attributes where the user may give
// them all, else it is the user's alone.
TEST_F(WorkbookSaves, TheKeptCopyIsOpenToNobodyWhomTheWorkbookIsNot) {
    if (geteuid() != 0) GTEST_SKIP() << "needs other users";
    constexpr uid_t kColleague = 4242;
    constexpr gid_t kTeam = 4343;
    // The group may only read it; "nobody" may write it.
    const std::string acl = Acl({{kOwner, 6, kNoId}, {kUser, 6, kNobody}, {kGroup, 4, kNoId}, {kMask, 6, kNoId},
                                 {kOther, 0, kNoId}});
    const std::string note = "checked by R.";
    const fs::path other = folder / "other.xlsx", copy = folder / "cases (saved copy).xlsx";
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    const struct {
        const char* what;
        uid_t saver;  // 0: this process, root
        gid_t saver_group;
        uid_t owner;
        bool with_acl;
        bool like_the_workbook;
        bool folder_acl;  // the folder's default ACL lets another colleague write new files
    } cases[] = {
        {"root, a colleague's workbook with an ACL", 0, 0, kColleague, true, true, false},
        {"the user its ACL names, a colleague's workbook", kNobody, kNobody, kColleague, true, false, false},
        {"the same in a folder whose default ACL opens new files to another", kNobody, kNobody, kColleague, true,
         false, true},
        {"the user, its own workbook of the team", kNobody, kTeam, kNobody, false, true, false},
    };
    const std::string folder_default = Acl({{kOwner, 7, kNoId}, {kUser, 7, 4444}, {kGroup, 7, kNoId},
                                            {kMask, 7, kNoId}, {kOther, 5, kNoId}});
    for (const auto& c : cases) {
        if (c.folder_acl && ::setxattr(folder.Path().c_str(), "system.posix_acl_default", folder_default.data(),
                                       folder_default.size(), 0) != 0)
            GTEST_SKIP() << "the file system of " << folder.Path() << " keeps no ACL";
        fx::Write(file, LargeParts());
        ASSERT_EQ(::chown(file.c_str(), c.owner, kTeam), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        if (c.with_acl && ::setxattr(file.c_str(), kAcl, acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "the file system of " << folder.Path() << " keeps no ACL";
        ASSERT_EQ(::setxattr(file.c_str(), "user.note", note.data(), note.size(), 0), 0);
        fs::create_hard_link(file, other);
        const struct stat workbook = StatOf(file);
        const std::string expected = "Cannot save the workbook \"" + file.string() + "\": Input/output error. The "
                                     "workbook is as it was; the saved workbook is kept in \"" + copy.string() + "\".";
        const auto save = [&] {
            sheet::SaveTestHooks hooks;
            hooks.failure = [](sheet::SaveStep step) { return step == sheet::SaveStep::SecondHalf ? EIO : 0; };
            sheet::SetSaveTestHooks(hooks);
            return SaveMessage(file, 5, 300) == expected ? 0 : 1;
        };
        EXPECT_EQ(c.saver == 0 ? InChild(save) : InChild(save, c.saver, c.saver_group), 0) << c.what;
        const struct stat kept = StatOf(copy);
        if (c.like_the_workbook) {
            EXPECT_EQ(kept.st_uid, workbook.st_uid) << c.what;
            EXPECT_EQ(kept.st_gid, workbook.st_gid) << c.what;
            EXPECT_EQ(kept.st_mode & 07777, workbook.st_mode & 07777) << c.what;
            EXPECT_EQ(Attribute(copy, kAcl), c.with_acl ? std::optional(acl) : std::nullopt) << c.what;
            EXPECT_EQ(Attribute(copy, "user.note"), note) << c.what;
        } else {
            EXPECT_EQ(kept.st_uid, c.saver) << c.what;
            EXPECT_EQ(kept.st_mode & 07777, 0600u) << c.what;
            EXPECT_EQ(Attribute(copy, kAcl), std::nullopt) << c.what;
        }
        EXPECT_EQ(Read(copy, 2, 1), Variant(5.0)) << c.what;
        fs::remove(copy);
        fs::remove(other);
        if (c.folder_acl) ::removexattr(folder.Path().c_str(), "system.posix_acl_default");
    }
}

// A workbook without an ACL gets none from its folder's default ACL at a save.
TEST_F(WorkbookSaves, AWorkbookWithoutAnAclGetsNoneFromItsFolder) {
    const std::string wide = Acl({{kOwner, 7, kNoId}, {kUser, 7, kNobody}, {kGroup, 7, kNoId}, {kMask, 7, kNoId},
                                  {kOther, 5, kNoId}});
    if (::setxattr(folder.Path().c_str(), "system.posix_acl_default", wide.data(), wide.size(), 0) != 0)
        GTEST_SKIP() << "the file system of " << folder.Path() << " keeps no ACL";
    ::chmod(file.c_str(), 0640);
    SetAndSave(file, 5);
    EXPECT_EQ(Attribute(file, kAcl), std::nullopt);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
    EXPECT_EQ(Read(file, 2, 1), Variant(5.0));
}

TEST_F(WorkbookSaves, LockFilesOfOfficePrograms) {
    EXPECT_EQ(sheet::OfficeLockFile(file.string()), std::nullopt);
    std::ofstream(folder / ".~lock.other.xlsx#") << "another workbook's";
    std::ofstream(folder / "~$other.xlsx") << "another workbook's";
    EXPECT_EQ(sheet::OfficeLockFile(file.string()), std::nullopt);
    for (const std::string lock : {".~lock.cases.xlsx#", "~$cases.xlsx"}) {
        std::ofstream(folder / lock) << "x";
        EXPECT_EQ(sheet::OfficeLockFile(file.string()), (folder / lock).string());
        fs::remove(folder / lock);
    }
    // Through a link, beside the file behind it too.
    fs::create_directory(folder / "real");
    fs::rename(file, folder / "real" / "book.xlsx");
    fs::create_symlink("real/book.xlsx", file);
    const fs::path lock = fx::WriteLibreOfficeLock(folder / "real" / "book.xlsx");
    EXPECT_EQ(sheet::OfficeLockFile(file.string()), lock.string());
}

}  // namespace
