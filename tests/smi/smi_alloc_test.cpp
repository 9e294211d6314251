// Allocation failures: every non-throwing allocation of an operation is made
// to fail in turn.  An operation then answers kLurNoMemory (never success with
// lost content); an OID that cannot grow keeps its text when only that one
// allocation fails, and its count always matches its text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SmiTestUtil.h"
#include "LurTestAllocHook.h"

namespace {

// Each test declares its guard first, so it is destroyed last: a fatal assertion that leaves the
// test early cannot leave refusals armed for the code that runs afterwards.
class AllocGuard {
public:
    ~AllocGuard() { lur_test_alloc::allow_all(); }
};

// Number of subids in a dotted text, used to cross-check get_length. "1.3.6" has two dots and
// gives 3; the empty text needs its own answer, as counting dots plus one would give 1.
size_t parts_of(const std::string &text)
{
    if (text.empty())
        return 0;
    size_t dots = 0;
    for (char ch : text)
        dots += ch == '.';
    return dots + 1;
}

// 62 characters: any growth leaves the text's first buffer.
std::string full_text()
{
    // The seed has 10 characters and each round adds 2, so the loop stops after 26 rounds at
    // exactly 62.
    std::string text = "1.3.6.1.40";
    while (text.size() < 62)
        text += ".1";
    return text;
}

// One operation on an OID that starts as full_text. In each case the text after success differs
// from the start, so the tests can tell a finished operation from one that did nothing.
struct OidCase {
    const char *name;
    std::function<ELurStatus(ILusOid *)> op;
    std::string after;        // the text after success
    bool keeps_on_failure;    // a single failed allocation leaves the text as it was
};

// Objects the operations use, made before any failure is armed.
struct Helpers {
    OidPtr other = make_oid("4.4");
    ValuePtr octets = ValuePtr(lus_create_value_from_text("ab", kSmiOctetString, nullptr));
};

std::vector<OidCase> oid_cases(const Helpers &h)
{
    const std::string start = full_text();
    // 80 characters against the 62 of the start text, so replacing the text is a growth as well.
    const std::string long_text =
        "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17.18.19.20.21.22.23.24.25.26.27.28.29.30";
    // The lambdas capture these raw pointers, so the Helpers object must outlive the returned
    // cases. Both tests keep it in a local declared before the loop.
    ILusOid *other = h.other.get();
    // With false as its second argument, append_index writes the byte count and then one subid per
    // byte: "ab" becomes 2, 97, 98.
    ILusSnmpValue *octets = h.octets.get();
    return {
        {"append_subid", [](ILusOid *o) { return o->append_subid(123456); }, start + ".123456", true},
        {"append_text", [](ILusOid *o) { return o->append_text("7.8.9"); }, start + ".7.8.9", true},
        {"append_oid", [other](ILusOid *o) { return o->append_oid(other); }, start + ".4.4", true},
        {"append_oid itself", [](ILusOid *o) { return o->append_oid(o); }, start + "." + start, true},
        // Index forms arrive part by part: the parts appended before the
        // failure stay.
        {"append_index", [octets](ILusOid *o) { return o->append_index(octets, false); },
         start + ".2.97.98", false},
        {"set_text", [long_text](ILusOid *o) { return o->set_text(long_text.c_str()); }, long_text, false},
    };
}

TEST(OidAllocation, SingleFailureKeepsTheText)
{
    AllocGuard guard;
    const std::string start = full_text();
    Helpers helpers;
    for (const OidCase &c : oid_cases(helpers)) {
        SCOPED_TRACE(c.name);
        bool succeeded = false;
        // Each round takes a fresh OID and refuses a later allocation than the round before, until
        // the operation no longer reaches the refused one. An operation with two allocations fails
        // for k = 0 and 1 and succeeds for k = 2. The bound of 20 only stops an operation that
        // never succeeds, which the check after the loop reports.
        for (long long k = 0; k < 20 && !succeeded; ++k) {
            OidPtr oid = make_oid(start.c_str());
            lur_test_alloc::fail_one(k);
            ELurStatus status = c.op(oid.get());
            // Read straight after the operation, so that the count speaks for this operation
            // alone.
            bool injected = lur_test_alloc::refused() != 0;
            // Refusals end before the text is read back, so the checks see what the operation left
            // and not a failure of the reading.
            lur_test_alloc::allow_all();
            std::string text = oid_text(oid.get());
            // Holds on both outcomes: append_index may stop with some parts added, but the count
            // has to include exactly those.
            EXPECT_EQ(oid->get_length(), parts_of(text)) << k;
            if (status == kLurOk) {
                EXPECT_EQ(text, c.after) << k;
                succeeded = true;
                continue;
            }
            // An error counts only if an allocation was really refused; otherwise the operation
            // failed for some other reason.
            EXPECT_TRUE(injected) << k;
            EXPECT_EQ(status, kLurNoMemory) << k;
            if (c.keeps_on_failure) {
                EXPECT_EQ(text, start) << k;
            }
        }
        EXPECT_TRUE(succeeded);
    }
}

TEST(OidAllocation, LastingShortageAnswersNoMemory)
{
    AllocGuard guard;
    const std::string start = full_text();
    Helpers helpers;
    for (const OidCase &c : oid_cases(helpers)) {
        SCOPED_TRACE(c.name);
        OidPtr oid = make_oid(start.c_str());
        // Unlike fail_one, the shortage lasts for the whole operation, so a second attempt inside
        // it cannot succeed either.
        lur_test_alloc::fail_from(0);
        ELurStatus status = c.op(oid.get());
        lur_test_alloc::allow_all();
        EXPECT_EQ(status, kLurNoMemory);
        std::string text = oid_text(oid.get());
        // What remains of the text is left open here, even for the cases that keep it after a
        // single failure; it just must not look like success.
        EXPECT_NE(text, c.after);
        EXPECT_EQ(oid->get_length(), parts_of(text));
    }
}

TEST(OidAllocation, HandedOutObjects)
{
    AllocGuard guard;
    OidPtr oid = make_oid("1.3.6.1");
    ELurStatus status = kLurOk;

    lur_test_alloc::fail_from(0);
    EXPECT_EQ(lus_create_oid(&status), nullptr);
    EXPECT_EQ(status, kLurNoMemory);
    EXPECT_EQ(lus_create_oid_from_text("1.3", &status), nullptr);
    EXPECT_EQ(status, kLurNoMemory);
    EXPECT_EQ(oid->clone_oid(&status), nullptr);
    EXPECT_EQ(status, kLurNoMemory);
    EXPECT_EQ(oid->take_front(2, &status), nullptr);
    EXPECT_EQ(status, kLurNoMemory);
    EXPECT_EQ(oid->take_front_text(2, &status), nullptr);
    EXPECT_EQ(status, kLurNoMemory);
    EXPECT_EQ(oid->to_text(&status), nullptr);
    EXPECT_EQ(status, kLurNoMemory);
    lur_test_alloc::allow_all();
    EXPECT_EQ(oid_text(oid.get()), "1.3.6.1");

    // The front's text cannot be stored: nothing is taken from the source.
    OidPtr front(lus_create_oid(nullptr));
    // The receiving object is made before the refusals start, so the failure falls inside the take
    // call and not in the creation of its target.
    lur_test_alloc::fail_from(0);
    EXPECT_EQ(oid->take_front_into(front.get(), 2), kLurNoMemory);
    lur_test_alloc::allow_all();
    EXPECT_EQ(oid_text(oid.get()), "1.3.6.1");
    EXPECT_EQ(oid_text(front.get()), "");
    BytesPtr bytes(lur_create_byte_string(nullptr, 0));
    lur_test_alloc::fail_from(0);
    EXPECT_EQ(oid->take_front_text_into(bytes.get(), 2), kLurNoMemory);
    lur_test_alloc::allow_all();
    EXPECT_EQ(oid_text(oid.get()), "1.3.6.1");
}

TEST(ValueAllocation, CreationAndCloneNeverHandOutHalfObjects)
{
    AllocGuard guard;
    for (ELusSmiType tag : kAllSmiTags) {
        SCOPED_TRACE(tag);
        // Creation: the object, then (address classes) its bytes.
        for (long long k = 0; k < 3; ++k) {
            // Neither branch below accepts kLurFailed, so the factory has to write the status
            // whether it succeeds or not.
            ELurStatus status = kLurFailed;
            lur_test_alloc::fail_from(k);
            ValuePtr value(lus_create_value(tag, &status));
            lur_test_alloc::allow_all();
            if (value == nullptr) {
                EXPECT_EQ(status, kLurNoMemory) << k;
            } else {
                // A tag that needs just the object already succeeds at k = 1. The test does not
                // fix the number of allocations per tag, only that pointer and status agree.
                EXPECT_EQ(status, kLurOk) << k;
                EXPECT_EQ(value->get_type(), tag);
            }
        }
        ValuePtr original = make_value(tag);
        // The answer is ignored because some tags, such as kSmiNull, have no text form; the clone
        // is compared with whatever content results.
        original->set_text("1");
        for (long long k = 0; k < 3; ++k) {
            ELurStatus status = kLurFailed;
            lur_test_alloc::fail_from(k);
            ValuePtr copy(original->clone(&status));
            lur_test_alloc::allow_all();
            if (copy == nullptr) {
                EXPECT_EQ(status, kLurNoMemory) << k;
            } else {
                EXPECT_EQ(status, kLurOk) << k;
                EXPECT_TRUE(copy->equals(original.get())) << k;
            }
        }
    }
}

TEST(ValueAllocation, OctetStringThatCannotGrowKeepsItsBytes)
{
    AllocGuard guard;
    ValuePtr value(lus_create_value_from_text("keep", kSmiOctetString, nullptr));
    const std::string big(200, 'x');
    OidPtr index = make_oid("");
    ASSERT_NE(index, nullptr);
    // 200 subids stand for 200 bytes, more than the first 128-byte step of an octet string, so
    // from_index has to grow the buffer just as the two setters do.
    for (int i = 0; i < 200; ++i)
        index->append_subid(65);
    lur_test_alloc::fail_from(0);
    EXPECT_EQ(value->set_bytes(big.data(), big.size()), kLurNoMemory);
    EXPECT_EQ(value->set_text(big.c_str()), kLurNoMemory);
    // Compared before from_index runs, since the content after a refused from_index is not
    // checked.
    EXPECT_EQ(bytes_of(value.get()), "keep");
    EXPECT_EQ(value->from_index(index.get(), true, kLusAllSubids), kLurNoMemory);
    EXPECT_EQ(value->set_bytes("ab", 2), kLurOk);   // fits the buffer it has
    lur_test_alloc::allow_all();
    EXPECT_EQ(bytes_of(value.get()), "ab");
}

} // namespace
