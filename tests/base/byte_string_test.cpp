/*
 * Exercises the counted byte string through its interface: assigning, appending, comparing,
 * cloning and the factory function. Two rules run through the tests: the length is counted, so a
 * NUL is ordinary data, and an empty string has a null data pointer. Held destroys its string when
 * the test's scope ends, while strings that come from clone or the factory belong to the test,
 * which destroys them by hand. Comparison is driven by a table that runs every case in both
 * directions.
 */
#include <gtest/gtest.h>

#include <string.h>
#include <new>
#include <ostream>
#include <string>

#include "CLurByteString.h"

namespace {

// Holds a byte string for the length of a test.
struct Held {
    Held() : s(new (std::nothrow) CLurByteString()) {}
    ~Held() { s->destroy(); }
    // Calls go through the interface; s itself is used where a function takes the interface
    // pointer, as in append(b.s).
    ILurByteString *operator->() const { return s; }
    ILurByteString *s;
};

TEST(CLurByteStringTest, NewIsEmptyWithNullData)
{
    Held b;
    EXPECT_EQ(0u, b->length());
    EXPECT_EQ(nullptr, b->data());
    EXPECT_TRUE(b->equals(""));
    // A count of 0 makes the argument empty whatever the pointer shows, so it equals the new
    // string.
    EXPECT_TRUE(b->equals("x", 0));
    EXPECT_FALSE(b->equals("a"));
}

TEST(CLurByteStringTest, AssignAndAppendKeepACountedNulTerminatedCopy)
{
    Held b;
    char source[] = "hello";
    ASSERT_EQ(kLurOk, b->assign(source));
    source[0] = 'J';   // the byte string holds its own copy
    EXPECT_STREQ("hello", b->data());
    EXPECT_EQ(5u, b->length());

    ASSERT_EQ(kLurOk, b->append(", wor", 5));
    ASSERT_EQ(kLurOk, b->append("ld"));
    Held tail;
    ASSERT_EQ(kLurOk, tail->assign("!"));
    ASSERT_EQ(kLurOk, b->append(tail.s));
    EXPECT_STREQ("hello, world!", b->data());
    EXPECT_EQ(13u, b->length());

    // Null and empty arguments change nothing.
    EXPECT_EQ(kLurOk, b->append(static_cast<const char *>(nullptr)));
    // The casts choose the overload, since a bare nullptr would fit both the character and the
    // byte string form.
    EXPECT_EQ(kLurOk, b->append(static_cast<const ILurByteString *>(nullptr)));
    EXPECT_EQ(kLurOk, b->append("zz", 0));
    EXPECT_EQ(13u, b->length());

    // Embedded NULs are counted bytes.
    ASSERT_EQ(kLurOk, b->assign("a\0b", 3));
    EXPECT_EQ(3u, b->length());
    // Four bytes are compared for a length of 3: the fourth is the terminating NUL, which the copy
    // must have as well.
    EXPECT_EQ(0, memcmp(b->data(), "a\0b", 4));
}

TEST(CLurByteStringTest, AssigningNothingEmpties)
{
    Held b;
    ASSERT_EQ(kLurOk, b->assign("abc"));
    // Assigning zero bytes does not leave an empty buffer behind: data() is null again, as in a
    // new string.
    ASSERT_EQ(kLurOk, b->assign("abc", 0));
    EXPECT_EQ(0u, b->length());
    EXPECT_EQ(nullptr, b->data());
    EXPECT_TRUE(b->equals(""));

    ASSERT_EQ(kLurOk, b->assign("abc"));
    ASSERT_EQ(kLurOk, b->assign(static_cast<const char *>(nullptr)));
    EXPECT_EQ(nullptr, b->data());
}

TEST(CLurByteStringTest, AppendOfItselfDoublesIt)
{
    Held b;
    ASSERT_EQ(kLurOk, b->assign("ab"));
    // Source and destination are the same string, so its bytes must stay readable until they have
    // been copied, even if the buffer has to grow.
    ASSERT_EQ(kLurOk, b->append(b.s));
    EXPECT_STREQ("abab", b->data());
    // The source lies inside the string's own buffer: two bytes from offset 1 of "abab" are "ba".
    // Freeing or overwriting the buffer first would lose them.
    ASSERT_EQ(kLurOk, b->assign(b->data() + 1, 2));
    EXPECT_STREQ("ba", b->data());
}

// Lengths stand beside the pointers so that a case can hold embedded NULs: "a\0b" and "a\0c"
// differ only after the NUL, where a comparison based on strlen would stop too early.
struct EqualsCase {
    const char *held;
    size_t held_n;
    const char *other;
    size_t other_n;
    bool equal;
};

// gtest prints a failing case with this operator. c_str() ends the text at the first NUL, so
// "a\0b" appears as a/3 and the length tells it from a plain "a".
std::ostream &operator<<(std::ostream &os, const EqualsCase &c)
{
    return os << std::string(c.held, c.held_n).c_str() << "/" << c.held_n << " vs "
              << std::string(c.other, c.other_n).c_str() << "/" << c.other_n;
}

class CLurByteStringEqualsTest : public ::testing::TestWithParam<EqualsCase> {};

TEST_P(CLurByteStringEqualsTest, AllForms)
{
    const EqualsCase &c = GetParam();
    Held a;
    Held b;
    ASSERT_EQ(kLurOk, a->assign(c.held, c.held_n));
    ASSERT_EQ(kLurOk, b->assign(c.other, c.other_n));
    EXPECT_EQ(c.equal, a->equals(c.other, c.other_n));
    EXPECT_EQ(c.equal, a->equals(b.s));
    EXPECT_EQ(c.equal, b->equals(a.s));
    // The one-argument form takes its length from the terminator, so "a\0b" would reach it as "a";
    // cases with an embedded NUL are left out.
    if (strlen(c.other) == c.other_n) {
        EXPECT_EQ(c.equal, a->equals(c.other));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CLurByteStringEqualsTest,
                         ::testing::Values(EqualsCase{"abc", 3, "abc", 3, true},
                                           EqualsCase{"abc", 3, "abd", 3, false},
                                           EqualsCase{"abc", 3, "ab", 2, false},
                                           EqualsCase{"ab", 2, "abc", 3, false},
                                           EqualsCase{"", 0, "", 0, true},
                                           EqualsCase{"", 0, "a", 1, false},
                                           EqualsCase{"a\0b", 3, "a\0c", 3, false},
                                           EqualsCase{"a\0b", 3, "a\0b", 3, true}));

// Null differs from empty here: the empty string equals "" but not a null pointer, although its
// own data() is null.
TEST(CLurByteStringTest, NullArgumentsAreNeverEqual)
{
    Held b;
    EXPECT_FALSE(b->equals(static_cast<const char *>(nullptr)));
    EXPECT_FALSE(b->equals(static_cast<const ILurByteString *>(nullptr)));
}

TEST(CLurByteStringTest, CloneCopiesContent)
{
    Held b;
    ILurByteString *copy = nullptr;
    // Cloning an empty string still yields an object of its own, with null data like its source.
    ASSERT_EQ(kLurOk, b->clone(&copy));
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(b.s, copy);
    EXPECT_EQ(0u, copy->length());
    EXPECT_EQ(nullptr, copy->data());
    copy->destroy();

    ASSERT_EQ(kLurOk, b->assign("value"));
    ASSERT_EQ(kLurOk, b->clone(&copy));
    ASSERT_NE(nullptr, copy);
    // Different addresses with equal content show that the bytes were copied, not shared.
    EXPECT_NE(b->data(), copy->data());
    EXPECT_TRUE(copy->equals(b.s));
    copy->destroy();

    EXPECT_EQ(kLurBadArgument, b->clone(nullptr));
}

TEST(CLurByteStringTest, FactoryMakesAFilledString)
{
    // Starts as a failure, so the check below proves that the factory writes the success status.
    ELurStatus err = kLurFailed;
    ILurByteString *s = lur_create_byte_string("abc", 3, &err);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(kLurOk, err);
    EXPECT_STREQ("abc", s->data());
    s->destroy();

    // The status argument may be omitted, and a null source of length 0 gives an empty string, not
    // an error.
    s = lur_create_byte_string(nullptr, 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0u, s->length());
    s->destroy();
}

} // namespace
