// The standard-output output and the built-in factories.
#include <gtest/gtest.h>

#include <string>

#include "CLurFileLogOutput.h"
#include "CLurLogOutputFactory.h"
#include "CLurLogger.h"
#include "CLurNullLogOutputs.h"
#include "CLurStdoutLogOutput.h"
#include "log_test_util.h"

namespace {

// The output adds the newline itself, so callers pass lines without one. An empty line is not
// skipped: it gives a bare newline, hence the two in a row after "first".
TEST(StdoutOutputTest, WritesEachLineWithANewline)
{
    CLurStdoutLogOutput out("console");
    EXPECT_STREQ(out.get_type(), "stdout");
    EXPECT_STREQ(out.get_name(), "console");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(out.write("first"), kLurOk);
    EXPECT_EQ(out.write(""), kLurOk);
    EXPECT_EQ(out.write("third"), kLurOk);
    // Ends the capture as well as returning the text, so each CaptureStdout needs exactly one such
    // call.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "first\n\nthird\n");
}

// Follows a message through a real logger to the console. Only kInfo is in the mask, so the kDebug
// message is dropped before it reaches the output and the captured text holds a single line.
TEST(StdoutOutputTest, LoggerLineReachesStandardOutput)
{
    CLurLogger logger("console");
    CLurStdoutLogOutput out("console");
    logger.add_output(&out);
    logger.set_mask(kInfo);
    logger.set_flags(0);
    ::testing::internal::CaptureStdout();
    logger.print(kInfo, "%d printers", 3);
    logger.print(kDebug, "hidden");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              lur_test_bare_header("console         ", "Info , ") + "3 printers\n");
}

// The null outputs are shared objects that claim success and produce nothing, so code holding one
// needs no special case.
TEST(NullOutputTest, SharedNullOutputsAcceptAndDropEverything)
{
    ILurLogOutput *standard = lur_null_standard_output();
    ILurFileLogOutput *file = lur_null_file_output();
    EXPECT_STREQ(standard->get_type(), "null_standard");
    EXPECT_STREQ(standard->get_name(), "null_standard");
    EXPECT_STREQ(file->get_type(), "null_file");
    EXPECT_STREQ(file->get_name(), "null_file");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(standard->write("x"), kLurOk);
    EXPECT_EQ(file->write("x"), kLurOk);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(file->set_max_size(1));
    EXPECT_EQ(file->set_path("ignored"), kLurOk);
    // Destroying a shared output must leave it usable, because other holders may have the same
    // pointer. The last check finds the same object still being handed out.
    standard->destroy();
    file->destroy();
    EXPECT_EQ(lur_null_standard_output(), standard);
}

// Without a name the factory returns the shared null output instead of a null pointer. A named
// output is a new object that the caller has to destroy.
TEST(OutputFactoryTest, StdoutFactoryMakesNamedOutputsOrTheNullOne)
{
    CLurLogOutputFactoryStdout factory;
    EXPECT_STREQ(factory.get_type(), "stdout");
    EXPECT_EQ(factory.create_output(nullptr, nullptr), lur_null_standard_output());
    ILurLogOutput *out = factory.create_output("named", nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, lur_null_standard_output());
    EXPECT_STREQ(out->get_name(), "named");
    out->destroy();
}

// A property set of one key and value.
class COneProperty final : public ILurPropertySet {
public:
    // The key is copied into a string and so must not be null. The value is kept as a bare
    // pointer, which lets a case pass null, and its text has to outlive this object.
    COneProperty(const char *key, const char *value) : m_key(key), m_value(value) {}
    // Only reports whether the key matches. It changes no state, and value() returns the same
    // pointer whatever was selected.
    bool select(const char *key) override { return m_key == key; }
    const char *value() override { return m_value; }

private:
    std::string m_key;
    const char *m_value;
};

struct FilePropertyCase {
    const char *label;
    const char *key;      // null: no property set at all
    const char *value;
    bool made;
};

class FileFactoryTest : public ::testing::TestWithParam<FilePropertyCase> {};

// Having no property set differs from having one without a usable path: the first still makes a
// real file output, the second gives the shared null one.
TEST_P(FileFactoryTest, TakesThePathFromExtentionName)
{
    const FilePropertyCase &c = GetParam();
    CLurLogOutputFactoryFile factory;
    EXPECT_STREQ(factory.get_type(), "file");
    // The empty key only avoids building a string from null. In that case the factory gets a null
    // set and doesn't see this object.
    COneProperty props(c.key != nullptr ? c.key : "", c.value);
    ILurLogOutput *out = factory.create_output("f", c.key != nullptr ? &props : nullptr);
    ASSERT_NE(out, nullptr);
    // The null output is shared and not owned by the test, so this branch returns before the
    // destroy call below.
    if (!c.made) {
        EXPECT_EQ(out, lur_null_file_output());
        return;
    }
    EXPECT_NE(out, lur_null_file_output());
    EXPECT_STREQ(out->get_type(), "file");
    EXPECT_STREQ(out->get_name(), "f");
    out->destroy();
}

// The factory looks for the key spelled "ExtentionName". The usual spelling counts as a missing
// path, so changing the key in the factory breaks these rows.
INSTANTIATE_TEST_SUITE_P(
    Properties, FileFactoryTest,
    ::testing::Values(FilePropertyCase{"none", nullptr, nullptr, true},
                      FilePropertyCase{"path", "ExtentionName", "x.log", true},
                      FilePropertyCase{"correct_spelling", "ExtensionName", "x.log", false},
                      FilePropertyCase{"null_value", "ExtentionName", nullptr, false}),
    [](const ::testing::TestParamInfo<FilePropertyCase> &param_info) { return std::string(param_info.param.label); });

// The name is decisive: even with a valid path in the properties, a null name gives the null file
// output.
TEST(OutputFactoryTest, FileFactoryNullNameGivesTheNullFileOutput)
{
    CLurLogOutputFactoryFile factory;
    COneProperty props("ExtentionName", "x.log");
    EXPECT_EQ(factory.create_output(nullptr, nullptr), lur_null_file_output());
    EXPECT_EQ(factory.create_output(nullptr, &props), lur_null_file_output());
}

}  // namespace
