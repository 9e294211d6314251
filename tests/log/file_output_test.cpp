// The rotating file output.  Files are written in text mode, so a line of n
// characters takes n + 2 bytes ("\r\n"), as the output counts it.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>
#include <windows.h>

#include "CLurFileLogOutput.h"

namespace {

// Drives a file log output and judges it by the bytes left on disk: which lines fit under the size
// limit, when a full file moves to its backup, and what a missing or bad path answers. The fixture
// gives each test file names of its own, and the output is made inside the test, after any old
// content is in place. The helpers use binary mode, so the "\r\n" that ends a line shows up in the
// sizes and texts compared.
std::string read_all(const std::string &path)
{
    std::string text;
    FILE *f = fopen(path.c_str(), "rb");
    // A missing file gives a marker text, so a comparison can tell it from a file that exists and
    // is empty.
    if (f == nullptr)
        return "<missing>";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    fclose(f);
    return text;
}

bool exists(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (f != nullptr)
        fclose(f);
    return f != nullptr;
}

// The ASSERT macros return from the function they stand in, which is why this returns void. A
// failure here ends only the helper, and the calling test runs on.
void write_binary(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
}

std::string line_of(size_t n, char ch = 'x')
{
    return std::string(n, ch);
}

class FileOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests carry slashes in their suite and test names, as in
        // "Limit100/FileLimitTest"; left in, they would name directories that do not exist.
        for (char &ch : name)
            if (ch == '/')
                ch = '_';
        base = ::testing::TempDir() + "lur_log_" + std::to_string(GetCurrentProcessId()) + "_" + name;
        path = base + ".log";
        backup = path + ".bak";
        other = base + ".other.log";
        // Old content counts towards the limit and would be appended to, so leftovers under the
        // same names must go before the test runs.
        clean();
    }
    void TearDown() override
    {
        // The output goes before the files do, since Windows would not let remove() delete a file
        // that is still held open.
        if (out != nullptr)
            out->destroy();
        clean();
    }
    void clean()
    {
        remove(path.c_str());
        remove(backup.c_str());
        remove(other.c_str());
    }
    // An output on path with the given maximum.
    CLurFileLogOutput *open(uint32_t max_size)
    {
        // The previous pointer is overwritten, not destroyed. A test that opens twice must destroy
        // the first output itself.
        out = new CLurFileLogOutput("file");
        EXPECT_TRUE(out->set_max_size(max_size));
        EXPECT_EQ(out->set_path(path.c_str()), kLurOk);
        return out;
    }

    std::string base, path, backup, other;
    CLurFileLogOutput *out = nullptr;
};

struct LimitCase {
    const char *label;
    size_t existing;        // bytes already in the file
    size_t line;            // characters of the line written
    ELurStatus status;
    // Read only when status is kLurOk; a refused line must not rotate at all.
    bool rotated;
};

class FileLimitTest : public FileOutputTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(FileLimitTest, LineFitsOrRotatesAtTheLimit)
{
    const LimitCase &c = GetParam();
    std::string prefix = line_of(c.existing, 'p');
    if (c.existing > 0)
        write_binary(path, prefix);
    open(100);

    std::string line = line_of(c.line);
    EXPECT_EQ(out->write(line.c_str()), c.status);
    if (c.status != kLurOk) {
        // With no existing bytes this also demands that the file exists and is empty, because a
        // missing one would read as the marker text.
        EXPECT_EQ(read_all(path), prefix);   // untouched
        EXPECT_FALSE(exists(backup));
        return;
    }
    if (c.rotated) {
        EXPECT_EQ(read_all(backup), prefix);
        EXPECT_EQ(read_all(path), line + "\r\n");
    } else {
        EXPECT_FALSE(exists(backup));
        EXPECT_EQ(read_all(path), prefix + line + "\r\n");
    }
}

// With 60 bytes present, a line of 38 makes 60 + 38 + 2 = 100 and fits, while 39 makes 101 and
// rotates. A line of 99 needs 101 bytes, more than even a new file may hold, so it is refused and
// the present file stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Limit100, FileLimitTest,
    ::testing::Values(LimitCase{"fills_empty_file", 0, 98, kLurOk, false},
                      LimitCase{"never_fits", 0, 99, kLurNotFound, false},
                      LimitCase{"never_fits_even_in_full_file", 60, 99, kLurNotFound, false},
                      LimitCase{"fits_behind_existing", 60, 38, kLurOk, false},
                      LimitCase{"rotates_one_byte_over", 60, 39, kLurOk, true},
                      LimitCase{"full_file_rotates", 100, 1, kLurOk, true}),
    [](const ::testing::TestParamInfo<LimitCase> &param_info) { return std::string(param_info.param.label); });

TEST_F(FileOutputTest, CountsWhatItWroteAcrossLines)
{
    open(100);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(out->write(line_of(28, static_cast<char>('a' + i)).c_str()), kLurOk);   // 90 bytes
    ASSERT_EQ(out->write(line_of(8, 'd').c_str()), kLurOk);                                 // 100
    EXPECT_FALSE(exists(backup));
    EXPECT_EQ(read_all(path).size(), 100u);

    // The file stands at exactly 100 bytes, so even this line of 1 + 2 bytes forces the rotation.
    ASSERT_EQ(out->write("e"), kLurOk);
    EXPECT_EQ(read_all(backup).size(), 100u);
    EXPECT_EQ(read_all(path), "e\r\n");
    // The new file counts from zero: 97 more bytes fit.
    ASSERT_EQ(out->write(line_of(95, 'f').c_str()), kLurOk);
    EXPECT_EQ(read_all(path).size(), 100u);
    EXPECT_EQ(read_all(backup).size(), 100u);
}

TEST_F(FileOutputTest, RotationReplacesAnOlderBackup)
{
    write_binary(backup, "old backup\n");
    write_binary(path, line_of(60, 'p'));
    open(100);
    // 60 + 39 + 2 = 101 bytes, one too many. The old backup has to make way first, because
    // rename() on Windows fails when the target name exists.
    ASSERT_EQ(out->write(line_of(39).c_str()), kLurOk);
    EXPECT_EQ(read_all(backup), line_of(60, 'p'));
    EXPECT_EQ(read_all(path), line_of(39) + "\r\n");
}

TEST_F(FileOutputTest, DefaultLimitIsFourMebibytes)
{
    const size_t kLimit = 4194304;
    write_binary(path, std::string(kLimit - 10, 'p'));
    // Made by hand, as open() would set a maximum and hide the default.
    out = new CLurFileLogOutput("file");
    ASSERT_EQ(out->set_path(path.c_str()), kLurOk);
    ASSERT_EQ(out->write(line_of(8).c_str()), kLurOk);   // exactly full
    EXPECT_FALSE(exists(backup));
    ASSERT_EQ(out->write("y"), kLurOk);
    EXPECT_EQ(read_all(backup).size(), kLimit);
    EXPECT_EQ(read_all(path), "y\r\n");
}

TEST_F(FileOutputTest, NoPathOrBadPathFailsAndEveryWriteTriesAgain)
{
    out = new CLurFileLogOutput("file");
    EXPECT_EQ(out->set_path(nullptr), kLurBadArgument);
    EXPECT_EQ(out->write("no path"), kLurNoSystemLibrary);
    std::string bad = base + "_missing_dir/x.log";
    // Setting a path does not open it, so a directory that is missing shows only at the write.
    ASSERT_EQ(out->set_path(bad.c_str()), kLurOk);
    EXPECT_EQ(out->write("bad path"), kLurNoSystemLibrary);
    EXPECT_EQ(out->write("bad path"), kLurNoSystemLibrary);
    ASSERT_EQ(out->set_path(path.c_str()), kLurOk);
    EXPECT_EQ(out->write("good"), kLurOk);
    EXPECT_EQ(read_all(path), "good\r\n");
}

TEST_F(FileOutputTest, NewPathTakesEffectAtTheNextOpening)
{
    open(100);
    ASSERT_EQ(out->write(line_of(48, 'a').c_str()), kLurOk);
    std::string bad = base + "_missing_dir/x.log";
    ASSERT_EQ(out->set_path(bad.c_str()), kLurOk);
    // Still the open file.
    ASSERT_EQ(out->write(line_of(48, 'b').c_str()), kLurOk);
    // Two lines of 48 + 2 bytes fill the file to exactly 100, so the next write must rotate.
    EXPECT_EQ(read_all(path), line_of(48, 'a') + "\r\n" + line_of(48, 'b') + "\r\n");

    // Rotation reopens at the new path, which fails: the output is closed
    // and every later write tries to open again.
    EXPECT_EQ(out->write("c"), kLurNoSystemLibrary);
    EXPECT_EQ(out->write("c"), kLurNoSystemLibrary);
    // The full file is not moved to its backup either; its 100 bytes are found under the old name
    // at the end.
    EXPECT_FALSE(exists(backup));

    ASSERT_EQ(out->set_path(other.c_str()), kLurOk);
    EXPECT_EQ(out->write("d"), kLurOk);
    EXPECT_EQ(read_all(other), "d\r\n");
    EXPECT_EQ(read_all(path).size(), 100u);
}

TEST_F(FileOutputTest, AppendsToTheFileOfAnEarlierRun)
{
    open(1000);
    ASSERT_EQ(out->write("run one"), kLurOk);
    out->destroy();
    // TearDown destroys whatever out points to, so a pointer already destroyed must not stay in
    // it.
    out = nullptr;
    open(1000);
    ASSERT_EQ(out->write("run two"), kLurOk);
    EXPECT_EQ(read_all(path), "run one\r\nrun two\r\n");
}

}  // namespace
