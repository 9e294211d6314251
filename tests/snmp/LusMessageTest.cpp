// The message model: bindings, binding lists, PDUs and packets.
#include <gtest/gtest.h>

#include <stdint.h>
#include <vector>
#include "ILusPdu.h"
#include "ILusSnmpPacket.h"
#include "ILusVarBind.h"
#include "ILusVarBindList.h"
#include "LurTestAllocHook.h"
#include "LusTestUtil.h"

namespace {

// A list of n bindings named 1.3.<i> with INTEGER values i.
ILusVarBindList *make_list(size_t n)
{
    // The number i is both the last arc of the name and the value, so a test can tell which
    // binding it holds after removals and moves. The list takes over the name and value it is
    // given, which is why neither is released here.
    ILusVarBindList *list = lus_create_varbind_list();
    for (size_t i = 0; i < n; ++i) {
        std::string name = "1.3." + std::to_string(i);
        EXPECT_EQ(kLurOk, list->add_back(lus_test_oid(name.c_str()), lus_test_int(static_cast<int32_t>(i))));
    }
    return list;
}

// The pointers are lent by the list. Comparing two such vectors checks that the same objects stand
// in the same order, which equal contents alone would not show.
std::vector<ILusVarBind *> bindings_of(const ILusVarBindList *list)
{
    std::vector<ILusVarBind *> out;
    for (size_t i = 0; i < list->count(); ++i)
        out.push_back(list->get_at(i));
    return out;
}

std::vector<int32_t> statuses_of(const ILusVarBindList *list)
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < list->count(); ++i)
        out.push_back(list->get_at(i)->get_status());
    return out;
}

}  // namespace

TEST(LusVarBind, SetWithoutValueHoldsNull)
{
    ILusVarBind *varbind = lus_create_varbind();
    ASSERT_NE(nullptr, varbind);
    EXPECT_EQ(nullptr, varbind->get_oid());
    EXPECT_EQ(nullptr, varbind->get_value());
    EXPECT_EQ(0, varbind->get_status());
    ASSERT_EQ(kLurOk, varbind->set(lus_test_oid("1.3.6"), nullptr));
    // A new binding answers a null pointer for its value, but after set with a null value it holds
    // a real value object of type kSmiNull.
    ASSERT_NE(nullptr, varbind->get_value());
    EXPECT_EQ(kSmiNull, varbind->get_value()->get_type());
    EXPECT_EQ("1.3.6", lus_oid_text(varbind->get_oid()));
    // The second entry of set does the same.
    ASSERT_EQ(kLurOk, varbind->set_parts(lus_test_oid("1.4"), nullptr));
    EXPECT_EQ("1.4", lus_oid_text(varbind->get_oid()));
    EXPECT_EQ(kSmiNull, varbind->get_value()->get_type());
    varbind->release();
}

TEST(LusVarBind, SetOfHeldPartsKeepsThem)
{
    ILusVarBind *varbind = lus_create_varbind();
    ILusOid *name = lus_test_oid("1.3.6");
    ILusSnmpValue *value = lus_test_int(5);
    varbind->set(name, value);
    // Given what it holds, the binding must not release it.
    ASSERT_EQ(kLurOk, varbind->set(name, value));
    // The single setters follow the same rule as set. If one of them released the part it already
    // holds, the reads below would touch freed memory.
    varbind->set_oid(name);
    varbind->set_value(value);
    EXPECT_EQ("1.3.6", lus_oid_text(varbind->get_oid()));
    EXPECT_EQ(5, varbind->get_value()->get_int());
    varbind->release();
}

TEST(LusVarBind, CloneCopiesPartsButNotStatus)
{
    ILusVarBind *varbind = lus_create_varbind();
    varbind->set(lus_test_oid("1.3.6.1"), lus_test_bytes(kSmiOctetString, "ab"));
    varbind->set_status(2);
    ELurStatus status = kLurFailed;
    ILusVarBind *copy = varbind->clone(&status);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(kLurOk, status);
    EXPECT_NE(varbind->get_oid(), copy->get_oid());
    EXPECT_EQ(0, copy->get_status());
    // Status counts in equals: the copy starts at 0 against 2 in the source, so the two match only
    // once the copy is given 2 as well.
    EXPECT_FALSE(copy->equals(varbind));
    copy->set_status(2);
    EXPECT_TRUE(copy->equals(varbind));
    EXPECT_FALSE(copy->equals(nullptr));
    copy->release();
    varbind->release();
}

TEST(LusVarBind, DetachHandsOutOrReleases)
{
    ILusVarBind *varbind = lus_create_varbind();
    varbind->set(lus_test_oid("1.3"), lus_test_int(1));
    ILusOid *name = nullptr;
    // The name passes to the test, which must release it. The null second argument asks for no
    // value, so the binding releases that itself, and afterwards it holds neither part.
    varbind->detach(&name, nullptr);
    EXPECT_EQ("1.3", lus_oid_text(name));
    EXPECT_EQ(nullptr, varbind->get_oid());
    EXPECT_EQ(nullptr, varbind->get_value());
    name->release();
    varbind->release();
}

// One call of set_status_at on a list of four: the index counts from 1, and expected holds the
// status of each binding afterwards, in list order.
struct StatusCase {
    const char *label;
    intptr_t index;
    std::vector<int32_t> expected;
};

class LusVarBindListStatus : public ::testing::TestWithParam<StatusCase> {};

// The error index comes from the network: only 1..count names a binding.
TEST_P(LusVarBindListStatus, MarksOnlyTheNamedBinding)
{
    const StatusCase &c = GetParam();
    ILusVarBindList *list = make_list(4);
    // No 7 is left in any expected list. After set_status_at the bindings that the index doesn't
    // name read 100, even when it names none: index 3 turns 7, 7, 7, 7 into 100, 100, 2, 100, and
    // index 0 gives four times 100.
    list->set_status_all(7);
    list->set_status_at(2, c.index);
    EXPECT_EQ(c.expected, statuses_of(list)) << c.label;
    list->release();
}

// The extremes guard the step from a 1-based index to a position: INTPTR_MIN - 1 overflows, so the
// range has to be checked before subtracting.
INSTANTIATE_TEST_SUITE_P(
    Indexes, LusVarBindListStatus,
    ::testing::Values(StatusCase{"third", 3, {100, 100, 2, 100}},
                      StatusCase{"first", 1, {2, 100, 100, 100}},
                      StatusCase{"last", 4, {100, 100, 100, 2}},
                      StatusCase{"zero", 0, {100, 100, 100, 100}},
                      StatusCase{"beyond", 5, {100, 100, 100, 100}},
                      StatusCase{"negative", -1, {100, 100, 100, 100}},
                      StatusCase{"most negative", INTPTR_MIN, {100, 100, 100, 100}},
                      StatusCase{"largest", INTPTR_MAX, {100, 100, 100, 100}}));

TEST(LusVarBindList, AddFrontAndBackKeepOrderAndRefuseNull)
{
    ILusVarBindList *list = lus_create_varbind_list();
    EXPECT_EQ(kLurOk, list->add_back(lus_test_oid("1.2"), nullptr));
    // A missing value is fine, a missing name is not, as the refused add_back below shows. This
    // binding is added second but comes out at position 0.
    EXPECT_EQ(kLurOk, list->add_front(lus_test_oid("1.1"), nullptr));
    ILusVarBind *third = lus_create_varbind();
    third->set(lus_test_oid("1.3"), nullptr);
    EXPECT_EQ(kLurOk, list->add_item_back(third));
    EXPECT_EQ(kLurBadArgument, list->add_back(nullptr, nullptr));
    EXPECT_EQ(kLurBadArgument, list->add_item_front(nullptr));
    ASSERT_EQ(3u, list->count());
    EXPECT_EQ("1.1", lus_oid_text(list->get_at(0)->get_oid()));
    EXPECT_EQ("1.2", lus_oid_text(list->get_at(1)->get_oid()));
    // add_item_back stores the very object it was given, not a copy. The list owns it from then
    // on, so the test doesn't release third.
    EXPECT_EQ(third, list->get_at(2));
    EXPECT_EQ(nullptr, list->get_at(3));
    list->release();
}

TEST(LusVarBindList, RemoveAndPop)
{
    ILusVarBindList *list = make_list(3);
    ILusVarBind *removed = nullptr;
    // Positions here count from 0, unlike the index of set_status_at, so 3 is already past the end
    // of three bindings. A refused removal leaves the out-parameter as it was.
    EXPECT_EQ(kLurBadArgument, list->remove_at(3, &removed));
    EXPECT_EQ(nullptr, removed);
    EXPECT_EQ(kLurOk, list->remove_at(1, &removed));
    ASSERT_NE(nullptr, removed);
    EXPECT_EQ(1, removed->get_value()->get_int());
    removed->release();
    // With no out-parameter the list releases the removed binding itself. Of 0, 1, 2 the first
    // removal left 0, 2 and this one leaves only 2, which the pop below must find.
    EXPECT_EQ(kLurOk, list->remove_at(0, nullptr));

    ILusOid *name = nullptr;
    ILusSnmpValue *value = nullptr;
    ASSERT_TRUE(list->pop_front_parts(&name, &value));
    EXPECT_EQ("1.3.2", lus_oid_text(name));
    EXPECT_EQ(2, value->get_int());
    name->release();
    value->release();

    // Empty: false and the out-parameters untouched.
    ILusOid *sentinel_name = reinterpret_cast<ILusOid *>(&list);
    // The marker is only compared, never followed. Starting from null instead would not tell an
    // untouched out-parameter from one that was set to null.
    name = sentinel_name;
    EXPECT_FALSE(list->pop_front_parts(&name, nullptr));
    EXPECT_EQ(sentinel_name, name);
    EXPECT_EQ(nullptr, list->pop_front());
    list->release();
}

TEST(LusVarBindList, CopyRangeClonesWithinTheList)
{
    ILusVarBindList *list = make_list(3);
    list->set_status_all(5);
    ELurStatus status = kLurFailed;
    // The request reaches past the end and is cut to the two bindings from position 1 on. They are
    // clones, so their statuses start at 0 instead of 5.
    ILusVarBindList *copy = list->copy_range(1, 10, &status);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(kLurOk, status);
    ASSERT_EQ(2u, copy->count());
    EXPECT_EQ("1.3.1", lus_oid_text(copy->get_at(0)->get_oid()));
    EXPECT_EQ("1.3.2", lus_oid_text(copy->get_at(1)->get_oid()));
    EXPECT_NE(list->get_at(1), copy->get_at(0));
    EXPECT_EQ(0, copy->get_at(0)->get_status());
    copy->release();

    // Position 3 of three holds no binding, and that is an error with a null result, not an empty
    // list.
    EXPECT_EQ(nullptr, list->copy_range(3, 1, &status));
    EXPECT_EQ(kLurBadArgument, status);

    ILusVarBindList *clone = list->clone(&status);
    ASSERT_NE(nullptr, clone);
    EXPECT_FALSE(clone->equals(list));   // the statuses were reset
    clone->set_status_all(5);
    EXPECT_TRUE(clone->equals(list));
    clone->release();
    list->release();
}

TEST(LusVarBindList, TakeFrontMovesBindings)
{
    // The counts ask for none, some, all and more than all. Zero still gives a list, an empty one,
    // and 5 is cut to 3. With 2, the old bindings 0 and 1 go to the front list and the old binding
    // 2 becomes position 0 of the source. Comparing pointers proves that they were moved, not
    // cloned.
    for (size_t n : {0u, 2u, 3u, 5u}) {
        ILusVarBindList *list = make_list(3);
        std::vector<ILusVarBind *> before = bindings_of(list);
        ELurStatus status = kLurFailed;
        ILusVarBindList *front = list->take_front(n, &status);
        ASSERT_NE(nullptr, front);
        EXPECT_EQ(kLurOk, status);
        size_t moved = n < 3 ? n : 3;
        ASSERT_EQ(moved, front->count()) << n;
        ASSERT_EQ(3 - moved, list->count()) << n;
        for (size_t i = 0; i < moved; ++i)
            EXPECT_EQ(before[i], front->get_at(i));
        for (size_t i = moved; i < 3; ++i)
            EXPECT_EQ(before[i], list->get_at(i - moved));
        front->release();
        list->release();
    }
}

// Whichever allocation fails, take_front loses no binding: it answers
// kLurNoMemory with the source as it was, or it succeeds.
TEST(LusVarBindList, TakeFrontOutOfMemoryKeepsTheSource)
{
    ILusVarBindList *list = make_list(3);
    std::vector<ILusVarBind *> before = bindings_of(list);
    ILusVarBindList *front = nullptr;
    // Each round lets a later allocation fail, beginning with the first, until take_front needs
    // fewer than that and succeeds. The bound keeps the loop finite, and the assertion after it
    // fails if no round succeeded.
    for (int k = 0; front == nullptr && k < 10; ++k) {
        ELurStatus status = kLurOk;
        {
            // The inner block ends the forced failure before the checks, because bindings_of
            // allocates too.
            lur_test_alloc::CFailScope fail(k);
            front = list->take_front(2, &status);
        }
        if (front == nullptr) {
            EXPECT_EQ(kLurNoMemory, status);
            EXPECT_EQ(before, bindings_of(list)) << "allocation " << k;
        }
    }
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(2u, front->count());
    EXPECT_EQ(1u, list->count());
    front->release();
    list->release();
}

TEST(LusVarBindList, AddBackOutOfMemoryLeavesPartsWithCaller)
{
    ILusVarBindList *list = lus_create_varbind_list();
    ILusOid *name = lus_test_oid("1.3");
    ELurStatus status = kLurOk;
    {
        // The name is made before this scope, so the forced failure can only hit add_back.
        lur_test_alloc::CFailScope fail(0);
        status = list->add_back(name, nullptr);
    }
    EXPECT_EQ(kLurNoMemory, status);
    EXPECT_EQ(0u, list->count());
    EXPECT_EQ("1.3", lus_oid_text(name));   // still ours and intact
    // This release is right only because the add failed. After a successful one the list would own
    // the name, and this would release it a second time.
    name->release();
    list->release();
}

TEST(LusPdu, NewAndClearedStates)
{
    ILusPdu *pdu = lus_create_pdu();
    ASSERT_NE(nullptr, pdu);
    EXPECT_EQ(kPduNone, pdu->get_type());
    EXPECT_EQ(0, pdu->get_request_id());
    EXPECT_EQ(0, pdu->get_error_status());
    EXPECT_EQ(0, pdu->get_error_index());
    EXPECT_EQ(nullptr, pdu->get_varbind_list());
    EXPECT_EQ(nullptr, pdu->get_time_stamp());
    EXPECT_EQ(nullptr, pdu->get_trap_oid());
    EXPECT_FALSE(pdu->equals(pdu));   // no type yet

    pdu->set_type(kPduGet);
    pdu->set_request_id(42);
    pdu->set_error_index(3);
    pdu->add_varbind_back(lus_test_oid("1.3"), nullptr);
    EXPECT_TRUE(pdu->equals(pdu));
    // A cleared PDU is not the same as a new one: it keeps its request id, and its error status is
    // -1 where a new one has 0. The type, the error index and the list do go back to their first
    // state.
    pdu->clear();
    EXPECT_EQ(kPduNone, pdu->get_type());
    EXPECT_EQ(42, pdu->get_request_id());
    EXPECT_EQ(-1, pdu->get_error_status());
    EXPECT_EQ(0, pdu->get_error_index());
    EXPECT_EQ(nullptr, pdu->get_varbind_list());
    pdu->release();
}

TEST(LusPdu, TimeStampAndTrapOidSyntaxes)
{
    ILusPdu *pdu = lus_create_pdu();
    ILusSnmpValue *integer = lus_test_int(1);
    EXPECT_EQ(kLurBadArgument, pdu->set_time_stamp(integer));
    EXPECT_EQ(kLurBadArgument, pdu->set_trap_oid(integer));
    EXPECT_EQ(kLurBadArgument, pdu->set_time_stamp(nullptr));
    // A refused setter doesn't take over its argument, so the test still has to release it. The
    // accepted values below go to the PDU.
    integer->release();
    ASSERT_EQ(kLurOk, pdu->set_time_stamp(lus_test_uint(kSmiTimeTicks, 9)));
    ASSERT_EQ(kLurOk, pdu->set_trap_oid(lus_test_oid("1.3.6.1.0.1")));
    EXPECT_EQ("1.3.6.1.0.1", lus_oid_text(pdu->get_trap_oid()));
    // A value of the wrong syntax leaves the old one.
    ILusSnmpValue *gauge = lus_test_uint(kSmiGauge32, 1);
    EXPECT_EQ(kLurBadArgument, pdu->set_time_stamp(gauge));
    gauge->release();
    EXPECT_EQ(9u, pdu->get_time_stamp()->get_uint());
    // Detaching leaves the PDU without a time-stamp and makes the test the owner of the value.
    ILusSnmpValue *ticks = pdu->detach_time_stamp();
    EXPECT_EQ(nullptr, pdu->get_time_stamp());
    ticks->release();
    pdu->release();
}

TEST(LusPdu, CopyHeaderKeepsOwnTrapPartsWhenOtherHasNone)
{
    ILusPdu *pdu = lus_create_pdu();
    pdu->set_time_stamp(lus_test_uint(kSmiTimeTicks, 9));
    ILusPdu *other = lus_create_pdu();
    other->set_type(kPduResponse);
    other->set_request_id(7);
    other->set_error_status(2);
    other->set_error_index(1);
    // The header fields are overwritten, but the source has no time-stamp, and that must not wipe
    // the one set above.
    ASSERT_EQ(kLurOk, pdu->copy_header_from(other));
    EXPECT_EQ(kPduResponse, pdu->get_type());
    EXPECT_EQ(7, pdu->get_request_id());
    EXPECT_EQ(2, pdu->get_error_status());
    EXPECT_EQ(1, pdu->get_error_index());
    ASSERT_NE(nullptr, pdu->get_time_stamp());
    EXPECT_EQ(kLurBadArgument, pdu->copy_header_from(nullptr));
    other->release();
    pdu->release();
}

TEST(LusPdu, CloneEqualsUntilStatusesDiffer)
{
    ILusPdu *pdu = lus_create_pdu();
    pdu->set_type(kPduResponse);
    pdu->set_request_id(5);
    pdu->add_varbind_back(lus_test_oid("1.3.6"), lus_test_int(3));
    pdu->add_varbind_back(lus_test_oid("1.3.7"), lus_test_bytes(kSmiOctetString, "x"));
    ILusPdu *copy = pdu->clone();
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->equals(pdu));
    EXPECT_NE(pdu->get_varbind_list(), copy->get_varbind_list());
    // The first binding now has status 2 while the clone's still has 0. This shows in equals
    // because the clone has a list of its own.
    pdu->get_varbind_list()->set_status_at(2, 1);
    EXPECT_FALSE(copy->equals(pdu));

    // A trap compares its time-stamp and identity, not the header.
    ILusPdu *trap = lus_create_pdu();
    trap->set_type(kPduTrap);
    trap->set_time_stamp(lus_test_uint(kSmiTimeTicks, 1));
    ILusPdu *trap_copy = trap->clone();
    trap_copy->set_request_id(99);
    EXPECT_TRUE(trap_copy->equals(trap));
    // This changes the value through the pointer lent by the copy. If clone shared the time-stamp,
    // both traps would now read 2 and still be equal.
    trap_copy->get_time_stamp()->set_uint(2);
    EXPECT_FALSE(trap_copy->equals(trap));
    trap_copy->release();
    trap->release();
    copy->release();
    pdu->release();
}

TEST(LusPdu, PopFrontPartsWithoutListAnswersFalse)
{
    ILusPdu *pdu = lus_create_pdu();
    ILusSnmpValue *value = nullptr;
    // A PDU that never got a list answers like an empty one, with false or null, and leaves the
    // out-parameter alone.
    EXPECT_FALSE(pdu->pop_front_parts(nullptr, &value));
    EXPECT_EQ(nullptr, pdu->pop_front());
    pdu->add_varbind_back(lus_test_oid("1.3"), lus_test_int(8));
    // The caller may skip the name. It then receives only the value, which it must release.
    ASSERT_TRUE(pdu->pop_front_parts(nullptr, &value));
    EXPECT_EQ(8, value->get_int());
    value->release();
    pdu->release();
}

TEST(LusSnmpPacket, OwnsAndLendsItsParts)
{
    ILusSnmpPacket *packet = lus_create_packet();
    ASSERT_NE(nullptr, packet);
    EXPECT_EQ(nullptr, packet->get_pdu());
    EXPECT_EQ(nullptr, packet->get_target());
    ILusPdu *pdu = lus_create_pdu();
    pdu->set_type(kPduGet);
    packet->set_pdu(pdu);
    packet->set_pdu(pdu);   // kept, not released
    EXPECT_EQ(pdu, packet->get_pdu());
    ILusSnmpPacket *copy = packet->clone();
    ASSERT_NE(nullptr, copy);
    // The clone has a PDU of its own, so it stays whole when the source gives its PDU away below.
    EXPECT_NE(pdu, copy->get_pdu());
    EXPECT_TRUE(copy->equals(packet));
    EXPECT_FALSE(copy->equals(nullptr));
    // The packet hands back the same object and no longer owns it. The test must release it, and
    // the packet, now without a PDU, differs from its clone.
    EXPECT_EQ(pdu, packet->detach_pdu());
    EXPECT_FALSE(copy->equals(packet));
    pdu->release();
    copy->release();
    packet->release();
}

TEST(LusLists, PduAndPacketListsOwnTheirElements)
{
    ELurStatus status = kLurFailed;
    ILusPduList *pdus = lus_create_pdu_list(&status);
    ASSERT_NE(nullptr, pdus);
    EXPECT_EQ(kLurOk, status);
    // The list becomes the owner, so the test keeps no pointer to the new PDU. A refused null
    // doesn't change the count.
    EXPECT_EQ(kLurOk, pdus->add_back(lus_create_pdu()));
    EXPECT_EQ(kLurOk, pdus->add_back(lus_create_pdu()));
    EXPECT_EQ(kLurBadArgument, pdus->add_back(nullptr));
    EXPECT_EQ(2u, pdus->count());
    pdus->destroy();   // the sanitizer build reports a leaked element

    ILusSnmpPacketList *packets = lus_create_packet_list(&status);
    ASSERT_NE(nullptr, packets);
    EXPECT_EQ(kLurOk, packets->add_front(lus_create_packet()));
    // Nothing is handed out here, so the list has to release the packet it removes.
    packets->remove_front();
    EXPECT_EQ(0u, packets->count());
    packets->destroy();
}
