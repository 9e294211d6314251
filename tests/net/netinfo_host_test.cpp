// The local network information on a host's real tables: run by
// netinfo_netns_test.sh inside a network namespace it made, on Linux over the
// stand-ins and under Wine over Wine's own iphlpapi.dll and inetmib1.dll.
// LUR_NETINFO_CASES lists "destination=expected source" pairs, separated by
// commas; without it the tests skip.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>
#include "CLurNetworkInfo.h"
#include "LurSocketUtility.h"

namespace {

typedef CLurNetworkInfo N;

std::vector<std::pair<std::string, std::string> > cases()
{
    std::vector<std::pair<std::string, std::string> > out;
    const char *env = getenv("LUR_NETINFO_CASES");
    std::string text = env != nullptr ? env : "";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = item.find('=');
        if (eq != std::string::npos)
            out.push_back(std::make_pair(item.substr(0, eq), item.substr(eq + 1)));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// The answer for one destination (port 161): the source text, or the status.
std::string answer(int kind, const std::string &destination)
{
    ILurNetworkAddress *to = lur_create_network_address_from_string(destination.c_str(), 161);
    if (to == nullptr)
        return "no destination";
    ILurNetworkAddress *from = nullptr;
    ELurStatus status;
    if (kind < 0) {
        status = lur_get_source_address(to, &from);   // the process-wide, automatic choice
    } else {
        N info;
        status = info.select_provider(kind);
        if (status == kLurOk)
            status = info.get_source_address(to, &from);
    }
    to->destroy();
    std::string out = "status " + std::to_string(status);
    if (from != nullptr) {
        if (status == kLurOk && from->get_port() == 161)
            out = from->get_address();
        from->destroy();
    }
    return out;
}

const char *provider_name(int kind) { return kind < 0 ? "SocketUtility" : kind == N::kIpHelp ? "IpHelp" : "Mib2"; }

class HostTables : public ::testing::TestWithParam<int> {};
class HostTableReads : public ::testing::TestWithParam<int> {};

TEST_P(HostTables, AnswerTheOwnAddressTowardsEachDestination)
{
    std::vector<std::pair<std::string, std::string> > all = cases();
    if (all.empty())
        GTEST_SKIP() << "LUR_NETINFO_CASES is not set (run by netinfo_netns_test.sh)";
    for (const auto &c : all)
        EXPECT_EQ(c.second, answer(GetParam(), c.first)) << "towards " << c.first;
}

// The tables themselves as each provider reads them: every address of the
// address table lies on an interface of the interface table.
TEST_P(HostTableReads, AddressesLieOnListedInterfaces)
{
    if (cases().empty())
        GTEST_SKIP() << "LUR_NETINFO_CASES is not set (run by netinfo_netns_test.sh)";
    N info;
    ASSERT_EQ(kLurOk, info.select_provider(GetParam()));
    ELurStatus status = kLurFailed;
    LurInterfaceList *interfaces = info.get_interfaces(&status);
    ASSERT_EQ(kLurOk, status);
    LurAddressList *addresses = info.get_addresses(&status);
    ASSERT_EQ(kLurOk, status);
    EXPECT_EQ(interfaces->size(), info.get_interface_count(&status));
    EXPECT_EQ(kLurOk, status);
    for (size_t i = 0; i < addresses->size(); ++i) {
        bool listed = false;
        for (size_t k = 0; k < interfaces->size(); ++k)
            listed = listed || interfaces->at(static_cast<uint32_t>(k))->if_index ==
                                   addresses->at(static_cast<uint32_t>(i))->if_index;
        EXPECT_TRUE(listed) << "address " << i;
    }
    addresses->destroy();
    interfaces->destroy();
}

INSTANTIATE_TEST_SUITE_P(Providers, HostTables, ::testing::Values(-1, int(N::kIpHelp), int(N::kMib2)),
                         [](const ::testing::TestParamInfo<int> &p) { return std::string(provider_name(p.param)); });
INSTANTIATE_TEST_SUITE_P(Providers, HostTableReads, ::testing::Values(int(N::kIpHelp), int(N::kMib2)),
                         [](const ::testing::TestParamInfo<int> &p) { return std::string(provider_name(p.param)); });

}  // namespace
