// Messages that once broke the decoder or the encoder.  Each must be handled
// without reading or writing outside its buffer.
#include <gtest/gtest.h>

#include "LusCodecTestUtil.h"

namespace {

struct RegressionCase {
    const char *label;
    const char *message;
    ELurStatus status;
};

class LusCodecRegression : public ::testing::TestWithParam<RegressionCase> {};

TEST_P(LusCodecRegression, DecodesSafely)
{
    const RegressionCase &c = GetParam();
    ILusPdu *pdu = lus_create_pdu();
    ILusCommunityTarget *target = lus_create_community_target();
    EXPECT_EQ(c.status, lus_decode(lus_hex(c.message), pdu, target)) << c.label;
    target->release();
    pdu->release();
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LusCodecRegression,
    ::testing::Values(
        // A long length form whose bytes run past the datagram.
        RegressionCase{"length bytes past the end", "30 84 00 00", kLurDecodeError},
        // A long length whose value is beyond any buffer.
        RegressionCase{"huge message length", "30 84 ff ff ff ff 02 01 00", kLurDecodeError},
        RegressionCase{"tag only", "30", kLurDecodeError},
        // An element length larger than what follows, inside the message.
        RegressionCase{"community past the end", "30 05 02 01 00 04 7f", kLurDecodeError},
        RegressionCase{"integer past the end", "30 03 02 04 00", kLurDecodeError}));

}  // namespace
