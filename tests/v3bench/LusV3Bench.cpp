// One SNMPv3 authPriv GET (SHA-1, AES-128) through zeltrak5's session against
// the same GET by Net-SNMP's own snmpget program, side by side in one run,
// with snmpd on loopback as the agent; and the cost of a request's bracket
// alone (the request lock, its entries into and out of the library's
// tables), which every SNMPv3 request of ours pays.
//
// Both GETs do the same work: make the keys from the pass phrases, discover
// the agent's engine ID, localise the keys, send the request and read the
// reply.  snmpget also pays for its process (and the library's start); ours
// for the bracket around the request.  Wall-clock times, since snmpget runs in a
// process of its own.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>

#include "ILurNetworkAddress.h"
#include "LurBenchReporter.h"
#include "ILusSnmpSession.h"
#include "ILusUsmTarget.h"
#include "LusNetSnmp.h"
#include "LusV3BenchAgent.h"
#include "SessionTestUtil.h"

namespace {

const char kSysName[] = "1.3.6.1.2.1.1.5.0";
const CLusBenchUser kUser = {"lurbench", "SHA", "bench-auth-pass", "AES", "bench-priv-pass"};

struct CContext {
    uint16_t port = 0;
    std::string scratch;        // snmpget's empty configuration and state folder
};
CContext g_context;

struct CSessionDeleter {
    void operator()(ILusSnmpSession *p) const { if (p != nullptr) p->destroy(); }
};

CTargetPtr bench_target(uint16_t port)
{
    // authPriv with SHA and AES.
    return lus_test_v3_target({kUser.name.c_str(), 2, 2, 2, kUser.auth_pass.c_str(), kUser.priv_pass.c_str()},
                              "127.0.0.1", port, 1000, 0);
}

// As the request objects do it: a dispatcher, a target and a PDU per
// request.
void ours_get(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<ILusSnmpSession, CSessionDeleter> session(lus_create_session_dispatcher());
        CTargetPtr target = bench_target(g_context.port);
        CPduPtr pdu = lus_test_request({kSysName});
        if (session == nullptr || target == nullptr || pdu == nullptr) {
            state.SkipWithError("cannot make the request's objects");
            break;
        }
        ELurStatus status = session->send_sync(pdu.get(), target.get());
        if (status != kLurOk || pdu->get_type() != kPduResponse) {
            state.SkipWithError(("the GET failed: status " + std::to_string(status)).c_str());
            break;
        }
    }
}

void snmpget_get(benchmark::State &state)
{
    const std::string peer = "udp:127.0.0.1:" + std::to_string(g_context.port);
    const std::vector<std::string> argv = {"snmpget", "-v3", "-l", "authPriv", "-u", kUser.name,
                                           "-a", kUser.auth, "-A", kUser.auth_pass, "-x", kUser.priv,
                                           "-X", kUser.priv_pass, "-r", "0", "-t", "1", peer, kSysName};
    // No MIB, no configuration file, no persistent state but the scratch
    // folder's.
    const std::vector<std::string> env = {"MIBS=", "SNMPCONFPATH=" + g_context.scratch,
                                          "SNMP_PERSISTENT_DIR=" + g_context.scratch};
    for (auto _ : state) {
        int code = lus_bench_run(argv, env, 5000);
        if (code != 0) {
            state.SkipWithError(("snmpget failed: exit " + std::to_string(code)).c_str());
            break;
        }
    }
}

// The bracket of every request: the request lock, the request's entries into
// and out of the library's tables (the library starts once, at the first).
void ours_start_stop(benchmark::State &state)
{
    for (auto _ : state) {
        CLusNetSnmpBracket bracket;
        benchmark::DoNotOptimize(bracket.start_status());
    }
}


}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    CLusBenchAgent agent;
    std::string error;
    if (!agent.start({kUser}, &error)) {
        fprintf(stderr, "lus_v3_bench: %s\n", error.c_str());
        return 2;
    }
    char scratch[] = "/tmp/lus-v3bench-client-XXXXXX";
    if (mkdtemp(scratch) == nullptr) {
        fprintf(stderr, "lus_v3_bench: cannot make a scratch folder\n");
        return 2;
    }
    g_context.port = agent.port();
    g_context.scratch = scratch;
    printf("agent: snmpd on 127.0.0.1:%u\n", static_cast<unsigned>(g_context.port));

    benchmark::RegisterBenchmark("v3get/ours", ours_get)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("v3get/snmpget", snmpget_get)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("v3startstop/ours", ours_start_stop)->UseRealTime()->Unit(benchmark::kMillisecond);
    CLurFastestReporter reporter(CLurFastestReporter::kWallSeconds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    agent.stop();
    lus_bench_run({"rm", "-rf", g_context.scratch}, {}, 10000);

    const double ours = reporter.time_of("v3get/ours");
    const double theirs = reporter.time_of("v3get/snmpget");
    const double bracket = reporter.time_of("v3startstop/ours");
    auto show = [](const char *what, double seconds) {
        if (seconds > 0)
            printf("%-44s %10.4f ms\n", what, seconds * 1e3);
        else
            printf("%-44s    failed\n", what);
    };
    printf("\n%-44s %12s\n", "", "per request");
    show("authPriv GET through zeltrak5's session", ours);
    show("the same GET by snmpget", theirs);
    show("a request's bracket alone", bracket);
    if (ours <= 0 || theirs <= 0 || bracket <= 0) {
        printf("a benchmark failed: no ratios\n");
        return 1;
    }
    printf("\nsnmpget / ours:               %6.2fx  (above 1: ours is faster)\n", theirs / ours);
    printf("bracket / whole request:      %6.2f   (%.2f %% of our GET)\n", bracket / ours, 100.0 * bracket / ours);
    return 0;
}
