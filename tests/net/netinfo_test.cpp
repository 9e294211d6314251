// The local network information over fixed tables given to the IP Helper
// and MIB-II stand-ins: the route choice through both providers, the
// records each provider reads, the provider choice and its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <lurplat_net_test.h>
#include <lurplat_test.h>
#include "CLurNetworkInfo.h"
#include "LurRouteSource.h"
#include "LurSocketUtility.h"

namespace {

typedef ILurNetworkAddress A;
typedef CLurNetworkInfo N;

// Looks up an exported function by name and returns it as type F, or null when the module does not
// load or lacks the name. Callers must check for null before the call.
template <class F> F module_hook(const char *module, const char *name)
{
    HMODULE m = LoadLibraryA(module);   // kept loaded for the program's life
    return m == nullptr ? nullptr : reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(m, name)));
}

// Tables for one module: "iphlpapi.dll" or "inetmib1.dll".
struct Tables {
    std::vector<LurPlatRoute> routes;
    std::vector<LurPlatInterface> interfaces;
    std::vector<LurPlatIpAddress> addresses;
};

void give_tables(const char *module, const Tables &t)
{
    const char *hook = std::string(module) == "iphlpapi.dll" ? kLurPlatIpHelpSetTables : kLurPlatMib2SetTables;
    LurPlatSetNetTables set = module_hook<LurPlatSetNetTables>(module, hook);
    // ASSERT macros return without a value, which is why this helper is void. A failure leaves
    // only the helper, not the test that called it.
    ASSERT_NE(nullptr, set) << module;
    // The pointers lead into the vectors of t, and callers often pass a temporary, so they are
    // good only for the length of the set call.
    LurPlatNetTables fixed = {t.routes.data(),     static_cast<int>(t.routes.size()),
                              t.interfaces.data(), static_cast<int>(t.interfaces.size()),
                              t.addresses.data(),  static_cast<int>(t.addresses.size())};
    set(&fixed);
}

void give_both(const Tables &t)
{
    give_tables("iphlpapi.dll", t);
    give_tables("inetmib1.dll", t);
}

// Interfaces 1 (loopback), 2 (A), 3 (B), 4 (C); B has two addresses, of
// which 10.1.0.5 comes first in the address table's order.
const std::vector<LurPlatInterface> kInterfaces = {
    {"lo", 1, 24}, {"eth-a", 2, 6}, {"eth-b", 3, 6}, {"eth-c", 4, 6}};
const std::vector<LurPlatIpAddress> kAddresses = {{"127.0.0.1", "255.0.0.0", 1},
                                                  {"10.0.0.1", "255.0.0.0", 2},
                                                  {"10.1.0.9", "255.255.0.0", 3},
                                                  {"10.1.0.5", "255.255.0.0", 3},
                                                  {"192.168.5.1", "255.255.255.0", 4}};

// Indexed with the provider constants of CLurNetworkInfo, so the order must follow their values.
const char *kProviderName[] = {"Automatic", "Mib2", "IpHelp"};

class NetInfo : public ::testing::Test {
protected:
    // The hooks change state inside modules that stay loaded, so without this reset one test's
    // tables or faults would reach the next test. Each hook is called only if it was found.
    void TearDown() override
    {
        LurPlatSetNetTables ip = module_hook<LurPlatSetNetTables>("iphlpapi.dll", kLurPlatIpHelpSetTables);
        LurPlatSetNetTables mib = module_hook<LurPlatSetNetTables>("inetmib1.dll", kLurPlatMib2SetTables);
        LurPlatIpHelpOverstateRows over =
            module_hook<LurPlatIpHelpOverstateRows>("iphlpapi.dll", kLurPlatIpHelpOverstateRows);
        if (ip != nullptr)
            ip(nullptr);
        if (mib != nullptr)
            mib(nullptr);
        if (over != nullptr)
            over(0);
        LurPlatMib2SetFault fault = module_hook<LurPlatMib2SetFault>("inetmib1.dll", kLurPlatMib2SetFault);
        if (fault != nullptr)
            fault(kLurPlatMib2Sound);
        lurplat_reset_hooks();
    }

    // The source address answered for a destination text (port 161); the
    // status, and the address text in *source.
    static ELurStatus source_for(N &info, const char *destination, std::string *source)
    {
        ILurNetworkAddress *to = lur_create_network_address_from_string(destination, 161);
        EXPECT_NE(nullptr, to);
        ILurNetworkAddress *from = nullptr;
        ELurStatus status = info.get_source_address(to, &from);
        // Without an answer *source keeps what the caller put there; the tests pass an empty
        // string and expect it back on failure.
        if (from != nullptr) {
            *source = from->get_address() != nullptr ? from->get_address() : "";
            EXPECT_EQ(A::kIPv4, from->get_protocol());
            // The port of the answer is taken over from the destination: 161 goes in and 161 comes
            // out.
            EXPECT_EQ(161, from->get_port());
            from->destroy();
        }
        to->destroy();
        return status;
    }
};

// A route choice with its expected result. In each route the last number is the interface index,
// which leads to the source address through kAddresses. A null source means that no address is
// expected.
struct RouteCase {
    const char *name;
    std::vector<LurPlatRoute> routes;
    const char *destination;
    ELurStatus status;
    const char *source;
};

const RouteCase kRouteCases[] = {
    {"LongestPrefix",
     {{"10.0.0.0", "255.0.0.0", "0.0.0.0", 3, 2}, {"10.1.0.0", "255.255.0.0", "0.0.0.0", 3, 3}},
     "10.1.2.3", kLurOk, "10.1.0.5"},
    {"LongestPrefixListedFirst",
     {{"10.1.0.0", "255.255.0.0", "0.0.0.0", 3, 3}, {"10.0.0.0", "255.0.0.0", "0.0.0.0", 3, 2}},
     "10.1.2.3", kLurOk, "10.1.0.5"},
    {"HostRouteWins",
     {{"10.0.0.0", "255.0.0.0", "0.0.0.0", 3, 2},
      {"10.1.0.0", "255.255.0.0", "0.0.0.0", 3, 3},
      {"10.1.2.3", "255.255.255.255", "0.0.0.0", 3, 4}},
     "10.1.2.3", kLurOk, "192.168.5.1"},
    {"DefaultRouteOnly", {{"0.0.0.0", "0.0.0.0", "10.0.0.254", 4, 2}}, "198.51.100.7", kLurOk, "10.0.0.1"},
    {"DefaultWhenNoPrefixMatches",
     {{"0.0.0.0", "0.0.0.0", "192.168.5.254", 4, 4}, {"10.0.0.0", "255.0.0.0", "0.0.0.0", 3, 2}},
     "203.0.113.9", kLurOk, "192.168.5.1"},
    // Masks and destinations with the top bit set compare as unsigned numbers.
    {"HighAddresses",
     {{"192.168.0.0", "255.255.0.0", "0.0.0.0", 3, 2}, {"192.168.7.0", "255.255.255.0", "0.0.0.0", 3, 3}},
     "192.168.7.20", kLurOk, "10.1.0.5"},
    {"NoMatch",
     {{"10.0.0.0", "255.0.0.0", "0.0.0.0", 3, 2}, {"10.1.0.0", "255.255.0.0", "0.0.0.0", 3, 3}},
     "192.168.1.1", kLurFailed, nullptr},
    {"InterfaceWithoutAddress", {{"10.0.0.0", "255.0.0.0", "0.0.0.0", 3, 9}}, "10.2.3.4", kLurBadArgument, nullptr},
    // Only IPv4 is routed, whatever the tables hold.
    {"IPv6Destination", {{"0.0.0.0", "0.0.0.0", "10.0.0.254", 4, 2}}, "2001:db8::1", kLurNotSupported, nullptr},
};

// NetInfo is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class RouteChoice : public NetInfo, public ::testing::WithParamInterface<std::tuple<int, RouteCase> > {};

TEST_P(RouteChoice, AnswersTheInterfaceAddress)
{
    int kind = std::get<0>(GetParam());
    const RouteCase &c = std::get<1>(GetParam());
    give_both(Tables{c.routes, kInterfaces, kAddresses});
    N info;
    ASSERT_EQ(kLurOk, info.select_provider(kind));
    std::string source;
    EXPECT_EQ(c.status, source_for(info, c.destination, &source));
    // A null expected source is compared as the empty string that source_for leaves on failure.
    EXPECT_EQ(c.source != nullptr ? c.source : "", source);
}

INSTANTIATE_TEST_SUITE_P(Providers, RouteChoice,
                         ::testing::Combine(::testing::Values(int(N::kIpHelp), int(N::kMib2)),
                                            ::testing::ValuesIn(kRouteCases)),
                         [](const ::testing::TestParamInfo<RouteChoice::ParamType> &p) {
                             // Joins provider and case, for example "IpHelp_HostRouteWins", so
                             // that the names stay unique across the two lists.
                             return std::string(kProviderName[std::get<0>(p.param)]) + "_" +
                                    std::get<1>(p.param).name;
                         });

// The facade's own checks come before any table is read.
TEST_F(NetInfo, RefusesWhatItDoesNotRoute)
{
    struct Case {
        const char *text;
        ELurStatus status;
    } cases[] = {{"2001:db8::1", kLurNotSupported}, {"0000000a:00004c123456", kLurNotSupported},
                 {"", kLurBadArgument}};
    for (const Case &c : cases) {
        // The first character picks the protocol: '2' for IPv6, '0' for IPX. The empty text has
        // only its closing zero there and gets kNoProtocol.
        ILurNetworkAddress *to = lur_create_network_address_endpoint(
            c.text, c.text[0] == '2' ? A::kIPv6 : c.text[0] == '0' ? A::kIPX : A::kNoProtocol, 161);
        ASSERT_NE(nullptr, to) << c.text;
        // A non-null mark that is never followed; it shows whether the call cleared the output.
        ILurNetworkAddress *from = reinterpret_cast<ILurNetworkAddress *>(1);
        EXPECT_EQ(c.status, lur_route_source_address(to, &from)) << c.text;
        // Only the "not supported" answers are held to clear the output; nothing is pinned down
        // for a bad argument.
        if (c.status != kLurBadArgument) {
            EXPECT_EQ(nullptr, from) << c.text;
        }
        to->destroy();
    }
    ILurNetworkAddress *from = nullptr;
    EXPECT_EQ(kLurBadArgument, lur_route_source_address(nullptr, &from));
    ILurNetworkAddress *to = lur_create_network_address_from_string("10.1.2.3", 0);
    EXPECT_EQ(kLurBadArgument, lur_route_source_address(to, nullptr));
    to->destroy();
}

// The socket utility's query answers IPv4 destinations from the process-wide
// information (IP Helper) and IPX ones with "not supported".
TEST_F(NetInfo, SocketUtilityAsksTheRoutes)
{
    give_both(Tables{kRouteCases[2].routes, kInterfaces, kAddresses});
    ILurNetworkAddress *to = lur_create_network_address_from_string("10.1.2.3", 162);
    ILurNetworkAddress *from = nullptr;
    ASSERT_EQ(kLurOk, lur_get_source_address(to, &from));
    EXPECT_STREQ("192.168.5.1", from->get_address());
    // 162 instead of the usual 161, so a fixed port in the answer would be noticed.
    EXPECT_EQ(162, from->get_port());
    from->destroy();
    to->destroy();
    to = lur_create_network_address_from_string("0000000a:00004c123456", 0);
    EXPECT_EQ(kLurNotSupported, lur_get_source_address(to, &from));
    to->destroy();
}

class Records : public NetInfo, public ::testing::WithParamInterface<int> {};

// Every column each provider reads reaches the records, in the tables' order
// (sorted by destination, index and address).
TEST_P(Records, CarryEveryColumn)
{
    give_both(Tables{{{"10.0.0.0", "255.0.0.0", "0.0.0.0", 3, 2},
                      {"192.168.5.0", "255.255.255.0", "0.0.0.0", 3, 4},
                      {"203.0.113.0", "255.255.255.0", "192.168.5.254", 4, 4}},
                     kInterfaces,
                     kAddresses});
    N info;
    ASSERT_EQ(kLurOk, info.select_provider(GetParam()));
    ELurStatus status = kLurFailed;

    LurRouteList *routes = info.get_routes(&status);
    ASSERT_EQ(kLurOk, status);
    ASSERT_EQ(3u, routes->size());
    // The last row in sorted order, 203.0.113.0. It is the only one with a next hop other than
    // zero, so that column is really tested.
    const LurRouteEntry *r = routes->at(2);
    EXPECT_EQ(0xCB007100u, r->destination);
    EXPECT_EQ(0xFFFFFF00u, r->mask);
    EXPECT_EQ(0xC0A805FEu, r->next_hop);
    EXPECT_EQ(4, r->type);
    EXPECT_EQ(4, r->if_index);
    EXPECT_EQ(0x0A000000u, routes->at(0)->destination);
    // The caller owns each list it gets; r points to an entry of this one and is not used after
    // this.
    routes->destroy();

    LurInterfaceList *interfaces = info.get_interfaces(&status);
    ASSERT_EQ(kLurOk, status);
    ASSERT_EQ(4u, interfaces->size());
    EXPECT_STREQ("eth-b", interfaces->at(2)->description);
    EXPECT_EQ(3, interfaces->at(2)->if_index);
    EXPECT_EQ(6, interfaces->at(2)->type);
    EXPECT_EQ(24, interfaces->at(0)->type);
    interfaces->destroy();
    EXPECT_EQ(4u, info.get_interface_count(&status));
    EXPECT_EQ(kLurOk, status);

    LurAddressList *addresses = info.get_addresses(&status);
    ASSERT_EQ(kLurOk, status);
    ASSERT_EQ(5u, addresses->size());
    const LurAddressEntry *a = addresses->at(4);
    EXPECT_EQ(0xC0A80501u, a->address);
    EXPECT_EQ(0xFFFFFF00u, a->mask);
    EXPECT_EQ(4, a->if_index);
    EXPECT_EQ(1u, a->broadcast);   // as delivered
    addresses->destroy();
}

INSTANTIATE_TEST_SUITE_P(Providers, Records, ::testing::Values(int(N::kIpHelp), int(N::kMib2)),
                         [](const ::testing::TestParamInfo<int> &p) { return kProviderName[p.param]; });

// A table that claims more rows than its call filled is read only as far as
// its bytes go (the sanitizers see any read beyond them).
TEST_F(NetInfo, RowCountBeyondTheBytesIsNotTrusted)
{
    give_tables("iphlpapi.dll", Tables{kRouteCases[2].routes, kInterfaces, kAddresses});
    LurPlatIpHelpOverstateRows over =
        module_hook<LurPlatIpHelpOverstateRows>("iphlpapi.dll", kLurPlatIpHelpOverstateRows);
    ASSERT_NE(nullptr, over);
    // Set before the reads, since it changes what the table calls report. The sizes expected below
    // are those of the tables given: three routes, four interfaces and five addresses.
    over(1000);
    N info;
    ASSERT_EQ(kLurOk, info.select_provider(N::kIpHelp));
    ELurStatus status = kLurFailed;
    LurRouteList *routes = info.get_routes(&status);
    ASSERT_NE(nullptr, routes);
    EXPECT_EQ(3u, routes->size());
    routes->destroy();
    LurInterfaceList *interfaces = info.get_interfaces(&status);
    ASSERT_NE(nullptr, interfaces);
    EXPECT_EQ(4u, interfaces->size());
    interfaces->destroy();
    LurAddressList *addresses = info.get_addresses(&status);
    ASSERT_NE(nullptr, addresses);
    EXPECT_EQ(5u, addresses->size());
    addresses->destroy();
}

// A fault of the agent and the status expected from each of three reads: the route walk, the
// interface walk and the interface count.
struct AgentFault {
    const char *name;
    int fault;
    ELurStatus routes, interfaces, count;
};

class FaultyAgent : public NetInfo, public ::testing::WithParamInterface<AgentFault> {};

// A MIB-II agent that misbehaves fails the walk it spoils (with nothing left
// behind) instead of looping for ever, reading past a value or building a
// record from a row it did not answer.
TEST_P(FaultyAgent, FailsOnlyTheSpoiltWalks)
{
    const AgentFault &f = GetParam();
    give_tables("inetmib1.dll", Tables{kRouteCases[2].routes, kInterfaces, kAddresses});
    LurPlatMib2SetFault set = module_hook<LurPlatMib2SetFault>("inetmib1.dll", kLurPlatMib2SetFault);
    ASSERT_NE(nullptr, set);
    set(f.fault);
    N info;
    // The choice succeeds under each of the faults; they show only when values are read.
    ASSERT_EQ(kLurOk, info.select_provider(N::kMib2));
    ELurStatus status = kLurFailed;
    LurRouteList *routes = info.get_routes(&status);
    EXPECT_EQ(f.routes, status);
    // A failed walk may give a null list or an empty one; both count as 0 rows here.
    EXPECT_EQ(f.routes == kLurOk ? 3u : 0u, routes != nullptr ? routes->size() : 0u);
    lur_drop_list(routes);
    LurInterfaceList *interfaces = info.get_interfaces(&status);
    EXPECT_EQ(f.interfaces, status);
    EXPECT_EQ(f.interfaces == kLurOk ? 4u : 0u, interfaces != nullptr ? interfaces->size() : 0u);
    lur_drop_list(interfaces);
    // This call also sets status, so the check of status has to follow it.
    EXPECT_EQ(f.count == kLurOk ? 4u : 0u, info.get_interface_count(&status));
    EXPECT_EQ(f.count, status);
}

// The faults differ in reach. NoProgress spoils all three reads, ShortAddress only the routes,
// LastBindingFails both walks but not the count, and SkipScalar none of them.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyAgent,
    ::testing::Values(
        AgentFault{"NoProgress", kLurPlatMib2NoProgress, kLurNoSystemLibrary, kLurNoSystemLibrary,
                   kLurNoSystemLibrary},
        AgentFault{"ShortAddress", kLurPlatMib2ShortAddress, kLurNoSystemLibrary, kLurOk, kLurOk},
        AgentFault{"LastBindingFails", kLurPlatMib2LastBindingFails, kLurNoSystemLibrary, kLurNoSystemLibrary,
                   kLurOk},
        AgentFault{"SkipScalar", kLurPlatMib2SkipScalar, kLurOk, kLurOk, kLurOk}),
    [](const ::testing::TestParamInfo<AgentFault> &p) { return std::string(p.param.name); });

// With IP Helper hidden the automatic choice takes the MIB-II agent, whose
// tables (different from IP Helper's here) then answer.
TEST_F(NetInfo, FallsBackToMib2WithoutIpHelper)
{
    give_tables("iphlpapi.dll", Tables{{{"0.0.0.0", "0.0.0.0", "10.0.0.254", 4, 2}}, kInterfaces, kAddresses});
    give_tables("inetmib1.dll", Tables{{{"0.0.0.0", "0.0.0.0", "192.168.5.254", 4, 4}}, kInterfaces, kAddresses});
    std::string source;
    {
        // A scope of its own, because this object would keep its choice. The object made after the
        // hiding has to choose anew, and its first source query makes that choice.
        N info;
        EXPECT_EQ(kLurOk, source_for(info, "198.51.100.7", &source));
        EXPECT_EQ("10.0.0.1", source);
    }
    lurplat_hide_module("iphlpapi.dll");
    N info;
    EXPECT_EQ(kLurOk, source_for(info, "198.51.100.7", &source));
    EXPECT_EQ("192.168.5.1", source);
    // The choice stays, also once IP Helper is back.
    lurplat_reset_hooks();
    EXPECT_EQ(kLurOk, source_for(info, "198.51.100.7", &source));
    EXPECT_EQ("192.168.5.1", source);
}

TEST_F(NetInfo, NoProviderBeforeTheChoice)
{
    N info;
    // Set back to kLurOk before each call, so the error seen is from that call and not left over
    // from the one before. Unlike the source query, these reads do not choose a provider
    // themselves.
    ELurStatus status = kLurOk;
    EXPECT_EQ(nullptr, info.get_routes(&status));
    EXPECT_EQ(kLurNotInitialized, status);
    status = kLurOk;
    EXPECT_EQ(0u, info.get_interface_count(&status));
    EXPECT_EQ(kLurNotInitialized, status);
    status = kLurOk;
    EXPECT_EQ(nullptr, info.get_interfaces(&status));
    EXPECT_EQ(kLurNotInitialized, status);
    status = kLurOk;
    EXPECT_EQ(nullptr, info.get_addresses(&status));
    EXPECT_EQ(kLurNotInitialized, status);
    // 3 and -1 lie just outside the indices 0 to 2 that kProviderName covers.
    EXPECT_EQ(kLurBadArgument, info.select_provider(3));
    EXPECT_EQ(kLurBadArgument, info.select_provider(-1));
}

// An entry point to hide, the module that exports it and the provider that cannot be bound without
// it.
struct MissingEntry {
    const char *module;
    const char *proc;
    int kind;
};

class MissingEntryPoint : public NetInfo, public ::testing::WithParamInterface<MissingEntry> {};

// A provider without one of its entry points is not bound (-10) and is
// dropped, so a later choice starts again; the automatic choice then
// takes the other provider.
TEST_P(MissingEntryPoint, FailsTheProvider)
{
    const MissingEntry &m = GetParam();
    give_both(Tables{kRouteCases[2].routes, kInterfaces, kAddresses});
    // Hidden before select_provider, because that is the call that binds the entry points.
    lurplat_hide_proc(m.module, m.proc);
    N info;
    EXPECT_EQ(kLurNoSystemLibrary, info.select_provider(m.kind));
    // After the failed choice the object must behave like one that never chose, not keep a
    // half-bound provider.
    ELurStatus status = kLurOk;
    EXPECT_EQ(nullptr, info.get_routes(&status));
    EXPECT_EQ(kLurNotInitialized, status);
    // With an iphlpapi.dll name hidden this falls to the MIB-II agent; with an inetmib1.dll name
    // hidden IP Helper answers. Both hold the same tables, so the source below is the same either
    // way.
    EXPECT_EQ(kLurOk, info.select_provider(N::kAutomatic));
    std::string source;
    EXPECT_EQ(kLurOk, source_for(info, "10.1.2.3", &source));
    EXPECT_EQ("192.168.5.1", source);
}

// The entry point names become the test names, so each may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Names, MissingEntryPoint,
    ::testing::Values(MissingEntry{"iphlpapi.dll", "GetIpForwardTable", N::kIpHelp},
                      MissingEntry{"iphlpapi.dll", "GetNumberOfInterfaces", N::kIpHelp},
                      MissingEntry{"iphlpapi.dll", "GetIfTable", N::kIpHelp},
                      MissingEntry{"iphlpapi.dll", "GetIpAddrTable", N::kIpHelp},
                      MissingEntry{"inetmib1.dll", "SnmpExtensionInit", N::kMib2},
                      MissingEntry{"inetmib1.dll", "SnmpExtensionInitEx", N::kMib2},
                      MissingEntry{"inetmib1.dll", "SnmpExtensionQuery", N::kMib2},
                      MissingEntry{"inetmib1.dll", "SnmpExtensionTrap", N::kMib2}),
    [](const ::testing::TestParamInfo<MissingEntry> &p) { return std::string(p.param.proc); });

TEST_F(NetInfo, NeitherProviderLoads)
{
    // The two providers fail in different ways, one for want of its module and the other for want
    // of a single entry point. The automatic choice must report kLurNoSystemLibrary once both are
    // out.
    lurplat_hide_module("iphlpapi.dll");
    lurplat_hide_proc("inetmib1.dll", "SnmpExtensionQuery");
    N info;
    std::string source;
    EXPECT_EQ(kLurNoSystemLibrary, source_for(info, "10.1.2.3", &source));
    EXPECT_EQ("", source);
}

}  // namespace
