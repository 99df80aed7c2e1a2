// The word-file tool on files it must not harm: devices, FIFOs, directories, links, the list
// itself, failing reads and writes, signals and endless lines. The tool runs as a program of its
// own here, so that a fault shows as what a user would meet (a hang, a kill, a grown process).
// Devices are made with mknod in a scratch folder, never taken from the machine's /dev, so that
// a fault cannot harm the machine that tests it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "wordfile/word_file.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Compilers announce the sanitizer in two ways, by a macro or through __has_feature, hence the
// branches. The flag lifts the address-space limit in start, because the sanitizer reserves far
// more address space than that limit allows.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// What finish learns about one run. The output text stays empty when standard output was sent to a
// file chosen by the test.
struct Finished {
    int status = -1;  // the exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string out, err;
    long peakKiB = 0;
};

// Gives each test a fresh root with two folders: the tool works in one, and its captured output
// goes to the other, so that entries lists no logs. start forks the tool and finish waits for it
// and collects the results; both must be given the same outFile. runTool does the two in one step,
// while a test that acts on the running tool calls them itself. Making devices and giving files
// away needs root's privileges.
class ToolFiles : public ::testing::Test {
public:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so it needs a writable string, and
        // root is set only afterwards.
        std::string pattern = (fs::temp_directory_path() / "kw-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dir = root / "work";
        logs = root / "logs";
        fs::create_directory(dir);
        fs::create_directory(logs);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Lists the work folder only at its top level, hidden names included, so a leftover temporary
    // file shows up in a comparison.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
        return names;
    }
    // A character device of the kernel's memory driver: 3 is null, 5 zero, 7 full.
    void makeDevice(const std::string& name, unsigned minor) const {
        // A failed assertion here returns from this helper only; the test goes on, with the
        // failure recorded.
        ASSERT_EQ(::mknod(path(name).c_str(), S_IFCHR | 0666, ::makedev(1, minor)), 0)
            << std::strerror(errno);
    }
    bool isDevice(const std::string& name, unsigned minor) const {
        struct stat s {};
        // lstat does not follow links, so a link put in the device's place does not pass, and the
        // device number rules out another device under the same name.
        return ::lstat(path(name).c_str(), &s) == 0 && S_ISCHR(s.st_mode) &&
               s.st_rdev == ::makedev(1, minor);
    }

    // Starts the tool with standard output to `outFile` (a log when empty). The child gets an
    // address-space limit, so that a tool that grows without bound fails fast instead of
    // pressing the machine, and a time limit, so that one that hangs is ended.
    pid_t start(const std::vector<std::string>& args, const std::string& outFile,
                bool traced) const {
        std::vector<std::string> argv{KW_WORDS_TOOL};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string outName = outFile.empty() ? (logs / "out").string() : outFile;
        std::string errName = (logs / "err").string();
        // The parent returns at once with the child's id, which finish must later wait for.
        // Everything below runs in the child.
        pid_t pid = ::fork();
        if (pid != 0) return pid;
        // The child asks to be traced and stops itself before exec, which gives the tracer time to
        // set its options. Pass true only when the caller will trace it, or the child stays
        // stopped.
        if (traced) {
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            ::raise(SIGSTOP);
        }
        // Truncating clears the log of an earlier run in the same test.
        int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 120 and 121 mark a child that never became the tool. _exit is used so that the copied
        // test program neither runs exit handlers nor flushes its buffers a second time.
        if (out < 0 || err < 0) ::_exit(120);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::close(out);
        ::close(err);
        // The limit is 1 GiB. It and the alarm below outlive exec, so they bind the tool itself; a
        // hang ends in SIGALRM and shows as a signal, with status -1.
        if (!kAddressSanitizer) {
            struct rlimit memory {
                1ul << 30, 1ul << 30
            };
            ::setrlimit(RLIMIT_AS, &memory);
        }
        ::alarm(20);
        // execv wants a list of pointers closed by a null. They point into the strings of argv,
        // which must not change from here on.
        std::vector<char*> pointers;
        pointers.reserve(argv.size() + 1);
        for (auto& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(121);
    }
    // wait4 reports the resources of this one child, where getrusage would mix in children that
    // ended earlier. The logs are read after the wait, when the tool can no longer add to them.
    Finished finish(pid_t pid, const std::string& outFile) const {
        Finished done;
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        // Only one of the two cases holds for a finished child, and the other field keeps its
        // default.
        if (WIFEXITED(status)) done.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) done.signal = WTERMSIG(status);
        // With another output file the log was not opened in this run and may still hold the text
        // of an earlier one.
        if (outFile.empty()) done.out = read(logs / "out");
        done.err = read(logs / "err");
        done.peakKiB = usage.ru_maxrss;
        return done;
    }
    Finished runTool(const std::vector<std::string>& args, const std::string& outFile = "") const {
        return finish(start(args, outFile, false), outFile);
    }

    fs::path root, dir, logs;
};

// Writes n in base 26 with the letters a to z, last letter first: 0 is aaaa, 1 is aaab and 27 is
// aabb. The words are distinct and in alphabetical order up to 26^4 entries. Each line is 10 bytes
// long, so 500 entries make 5000 bytes.
std::string someList(int entries) {
    std::string list;
    for (int n = 0; n < entries; ++n) {
        std::string word = "aaaa";
        int rest = n;
        for (int i = 3; i >= 0; --i, rest /= 26) word[i] = static_cast<char>('a' + rest % 26);
        list += word + "\tclue\n";
    }
    return list;
}

TEST_F(ToolFiles, BuildRefusesAnOutThatIsNoRegularFileAndLeavesItAsItWas) {
    write("list.tsv", someList(3));
    makeDevice("full", 7);
    makeDevice("null", 3);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    fs::create_directory(path("folder"));
    write("folder/inside", "kept");
    // The link leads to the device: the expected message names the link, but its reason describes
    // the target.
    fs::create_symlink("null", path("link-to-null"));
    struct Case {
        const char* out;
        const char* reason;
    };
    for (Case c : {Case{"full", "it is a character device, not a regular file"},
                   Case{"null", "it is a character device, not a regular file"},
                   Case{"link-to-null", "it is a character device, not a regular file"},
                   Case{"fifo", "it is a FIFO, not a regular file"},
                   Case{"folder", "it is a directory, not a regular file"}}) {
        SCOPED_TRACE(c.out);
        // The FIFO has no reader, so opening it for writing in the plain way would block until the
        // alarm; status 1 shows that the tool did not wait.
        Finished done = runTool({"build", path("list.tsv"), path(c.out)});
        EXPECT_EQ(done.status, 1);
        EXPECT_EQ(done.err,
                  "kalderwinkle-words: cannot write " + path(c.out) + ": " + c.reason + "\n");
    }
    EXPECT_TRUE(isDevice("full", 7));
    EXPECT_TRUE(isDevice("null", 3));
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_EQ(read(path("folder/inside")), "kept");
    EXPECT_TRUE(fs::is_symlink(path("link-to-null")));
    // The same names as before also mean that no temporary file was left behind.
    EXPECT_EQ(entries(), (std::set<std::string>{"list.tsv", "full", "null", "fifo", "folder",
                                                "link-to-null"}));
}

TEST_F(ToolFiles, BuildRefusesToWriteOverItsOwnList) {
    const std::string list = someList(3);
    write("list.tsv", list);
    // A hard link is the same file under an unrelated name, so comparing paths is not enough to
    // recognise it. The symbolic link covers the case where the path has to be followed first.
    fs::create_hard_link(path("list.tsv"), path("same.F2"));
    fs::create_symlink("list.tsv", path("link.F2"));
    for (const char* out : {"list.tsv", "same.F2", "link.F2"}) {
        SCOPED_TRACE(out);
        Finished done = runTool({"build", path("list.tsv"), path(out)});
        EXPECT_EQ(done.status, 1);
        EXPECT_EQ(done.err,
                  "kalderwinkle-words: cannot write " + path(out) + ": it is the list itself\n");
        // Checked after each name, so damage is reported under the output that caused it.
        EXPECT_EQ(read(path("list.tsv")), list);
    }
}

TEST_F(ToolFiles, BuildKeepsTheModeAndOwnerOfTheFileItReplacesAndFollowsLinks) {
    write("list.tsv", someList(2));
    // The expected file is the two records one after the other in list order, with nothing before,
    // between or after them.
    const std::string records =
        kw::words::encodeRecord("aaaa", "clue") + kw::words::encodeRecord("aaab", "clue");

    write("old.F2", "old");
    ASSERT_EQ(::chmod(path("old.F2").c_str(), 0640), 0);
    // These ids need no account on the machine. They stand for an owner other than the one running
    // the test, so a replacement that kept its creator's ids would fail.
    ASSERT_EQ(::chown(path("old.F2").c_str(), 1234, 2345), 0);
    ASSERT_EQ(runTool({"build", path("list.tsv"), path("old.F2")}).status, 0);
    struct stat s {};
    ASSERT_EQ(::stat(path("old.F2").c_str(), &s), 0);
    // The mask drops the file type bits, which st_mode also holds.
    EXPECT_EQ(s.st_mode & 07777, 0640u);
    EXPECT_EQ(s.st_uid, 1234u);
    EXPECT_EQ(s.st_gid, 2345u);
    EXPECT_EQ(read(path("old.F2")), records);

    // A link to a file and a link to where a file is still to be made, both through a
    // relative link in another folder.
    fs::create_directory(path("data"));
    write("data/target.F2", "old");
    fs::create_symlink("data/target.F2", path("link.F2"));
    // A relative target counts from the link's own folder, so this one means data/fresh.F2, which
    // does not exist yet. The tool has to create it there and leave the link a link.
    fs::create_symlink("fresh.F2", path("data/fresh-link.F2"));
    for (const char* out : {"link.F2", "data/fresh-link.F2"}) {
        SCOPED_TRACE(out);
        Finished done = runTool({"build", path("list.tsv"), path(out)});
        EXPECT_EQ(done.status, 0) << done.err;
        EXPECT_TRUE(fs::is_symlink(path(out)));
    }
    EXPECT_EQ(read(path("data/target.F2")), records);
    EXPECT_EQ(read(path("data/fresh.F2")), records);
    // There was no old file to take a mode from; the set spelled out here is 0644.
    EXPECT_EQ(fs::status(path("data/fresh.F2")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

// Stops the tool as it enters its first write to a file of its own (past standard output and
// error), which is the new word file, sends it the signal there and lets it go on.
Finished signalledDuringWrite(const ToolFiles& test, pid_t pid, int signalNumber) {
    // Takes a child started with traced set, and reaps it through finish. The first wait picks up
    // the child's own SIGSTOP. The options then mark system call stops with an extra bit and make
    // the kernel kill the tool should the test program die.
    int status = 0;
    ::waitpid(pid, &status, 0);  // the stop before exec
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    // A signal that stops a traced process is held back until the tracer hands it over, so it is
    // kept here for the next restart.
    int passOn = 0;
    bool stopped = false;
    while (!stopped) {
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, passOn);
        // The tool ending early leaves the loop with stopped still false.
        if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) break;
        passOn = 0;
        // SIGTRAP is 5, so a system call stop reads as 5 | 128 = 133 and cannot be confused with
        // an ordinary trap.
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
            // Each call stops twice, on entry and on exit. Only the entry counts, since the bytes
            // of that write are not yet in the file. Descriptors 0 to 2 are the standard streams.
            stopped = info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_write &&
                      info.entry.args[0] > 2;
        } else if (WSTOPSIG(status) != SIGTRAP) {
            // A plain SIGTRAP, such as the one that follows exec under tracing, is not passed on:
            // its default action would end the tool.
            passOn = WSTOPSIG(status);
        }
    }
    // If no such write was seen, the signal did not arrive at the moment this test is about.
    EXPECT_TRUE(stopped) << "the tool never wrote its file";
    ::kill(pid, signalNumber);
    ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    // The signal was sent while the tool was still stopped and before the detach, so it is already
    // pending when the tool runs on. The other order would let the write finish first.
    return test.finish(pid, "");
}

TEST_F(ToolFiles, ASignalDuringTheWriteRemovesTheNewFile) {
    write("list.tsv", someList(500));
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        // Written anew in each round, so every signal meets an old file that has to survive.
        write("out.F2", "previous");
        pid_t pid = start({"build", path("list.tsv"), path("out.F2")}, "", true);
        Finished done = signalledDuringWrite(*this, pid, signalNumber);
        // A tool that cleaned up and then exited by itself would show signal 0 here.
        EXPECT_EQ(done.signal, signalNumber) << "the signal still ends the tool";
        EXPECT_EQ(read(path("out.F2")), "previous");
        EXPECT_EQ(entries(), (std::set<std::string>{"list.tsv", "out.F2"}));
    }
}

TEST_F(ToolFiles, AFileSizeLimitMetDuringTheWriteRemovesTheNewFile) {
    // The kernel signals SIGXFSZ in the middle of the write: no tracing needed.
    write("list.tsv", someList(500));
    write("out.F2", "previous");
    // Forks by itself because start has no way to set a file size limit.
    pid_t pid = ::fork();
    if (pid == 0) {
        // No file the child writes may grow past 4096 bytes; a write that starts at the limit
        // raises SIGXFSZ.
        struct rlimit size {
            4096, 4096
        };
        ::setrlimit(RLIMIT_FSIZE, &size);
        std::string tool = KW_WORDS_TOOL, build = "build", list = path("list.tsv"),
                    out = path("out.F2");
        char* argv[] = {tool.data(), build.data(), list.data(), out.data(), nullptr};
        // Only standard error is silenced; finish is not used here, so nothing would read it from
        // a log.
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 2);
        ::execv(argv[0], argv);
        ::_exit(121);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(read(path("out.F2")), "previous");
    EXPECT_EQ(entries(), (std::set<std::string>{"list.tsv", "out.F2"}));
}

TEST_F(ToolFiles, ListAndCheckRefuseWhatIsNoRegularFileWithoutWaitingOrGrowing) {
    // Reading this device never reaches an end, and opening the FIFO for reading would wait for a
    // writer. A tool that tried either would meet the memory limit or the alarm instead of
    // returning 1.
    makeDevice("zero", 5);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    fs::create_directory(path("folder"));
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const char* command : {"list", "check"}) {
        for (Case c : {Case{"zero", "it is a character device, not a regular file"},
                       Case{"fifo", "it is a FIFO, not a regular file"},
                       Case{"folder", "it is a directory, not a regular file"}}) {
            SCOPED_TRACE(std::string(command) + " " + c.file);
            Finished done = runTool({command, path(c.file)});
            EXPECT_EQ(done.status, 1) << "signal " << done.signal;
            EXPECT_EQ(done.err,
                      "kalderwinkle-words: cannot read " + path(c.file) + ": " + c.reason + "\n");
            EXPECT_EQ(done.out, "");
        }
    }
    EXPECT_TRUE(isDevice("zero", 5));
}

TEST_F(ToolFiles, ListAndCheckReportAReadError) {
    // The kernel answers a read of a process's memory at address 0, which is never mapped, with
    // EIO: a real read error from a regular file, with no failing disk needed.
    fs::create_symlink("/proc/self/mem", path("memory.F2"));
    // The self in the link is resolved by the process that opens it, so the tool meets its own
    // memory, not that of the test.
    for (const char* command : {"list", "check"}) {
        SCOPED_TRACE(command);
        Finished done = runTool({command, path("memory.F2")});
        EXPECT_EQ(done.status, 1);
        EXPECT_EQ(done.err, "kalderwinkle-words: cannot read " + path("memory.F2") +
                                ": Input/output error\n");
        EXPECT_EQ(done.out, "");
    }
}

TEST_F(ToolFiles, AFailedWriteToStandardOutputIsAFailure) {
    makeDevice("full", 7);
    // The word file is built first with standard output going to the log, so that list and check
    // have good input and can fail only on their output.
    write("list.tsv", someList(2465));
    ASSERT_EQ(runTool({"build", path("list.tsv"), path("words.F2")}).status, 0);
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"list", path("words.F2")},
                                               {"check", path("words.F2")},
                                               {"build", path("list.tsv"), path("again.F2")},
                                               {"--help"}}) {
        SCOPED_TRACE(args[0]);
        // Every write to this device fails for lack of space. Buffered output may meet the error
        // only when it is flushed, so even the short help text has to be checked at the end.
        Finished done = runTool(args, path("full"));
        EXPECT_EQ(done.status, 1);
        EXPECT_EQ(done.err,
                  "kalderwinkle-words: cannot write to standard output: No space left on device\n");
    }
    EXPECT_TRUE(isDevice("full", 7));
}

TEST_F(ToolFiles, BuildReadsAnEndlessLineInBoundedMemoryAndQuotesOnlyItsStart) {
    // Line 2 is a word, a tab and a gigabyte of zero bytes, made as a sparse file.
    write("list.tsv", "chat\tcat\nlong\t");
    ASSERT_EQ(::truncate(path("list.tsv").c_str(), 1l << 30), 0);
    Finished done = runTool({"build", path("list.tsv"), path("out.F2")});
    EXPECT_EQ(done.status, 1) << "signal " << done.signal;
    // The quote keeps 32 characters: the 4 of long, then 28 question marks, the first for the tab
    // and 27 for zero bytes.
    const std::string quote = "\"long" + std::string(28, '?') + "…\"";
    EXPECT_EQ(done.err, path("list.tsv") + ":2: line of " + std::to_string((1l << 30) - 9) +
                            " bytes, over 1024: " + quote + "\nkalderwinkle-words: 1 fault in " +
                            path("list.tsv") + "; " + path("out.F2") + " not written\n");
    // The bound is 128 MiB, an eighth of the line's length, so holding the whole line in memory
    // would fail here. This also holds in sanitizer builds, which run without the address-space
    // limit.
    EXPECT_LT(done.peakKiB, 128 * 1024) << "peak memory in KiB";
    EXPECT_FALSE(fs::exists(path("out.F2")));
}

}  // namespace
