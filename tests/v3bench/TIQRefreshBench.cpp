// The SNMPv3 refresh side by side: one full refresh of a simulated printer
// (set-up, refresh, release through the TIQ interface), and 20 threads each
// refreshing a printer of its own at once; through zeltrak5 and through a
// small client of Net-SNMP's own library (one session per thread, the same
// requests, recorded from zeltrak5's refresh).  What counts is each side's
// ratio of the 20-thread time to the one-refresh time.  Afterwards, the
// resident size over LUS_BENCH_CYCLES refresh cycles (1,000 by default).
//
// The program moves itself into a network namespace of its own (root), so
// the printers' loopback addresses 127.0.0.10 ... are private to it.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ILusSnmpSession.h"
#include "LurBenchReporter.h"
#include "LusV3BenchAgent.h"
#include "NetSnmpRefreshClient.h"
#include "SessionTestUtil.h"
#include "TIQ.h"
#include "TIQSnmpModes.h"

ILusSnmpSession *lus_create_v3_session(ELurStatus *err);

namespace {

const int kPrinters = 20;

std::string printer_address(int i) { return "127.0.0." + std::to_string(10 + i); }

TIQUsmParam bench_usm()
{
    return tiq_usm(kTIQShaAesUser, TIQ_SECURITY_AUTH_PRIV, TIQ_AUTH_HMAC_SHA, TIQ_PRIV_AES, kTIQShaAesAuthPass,
                   kTIQShaAesPrivPass);
}

// One full refresh of a printer through the TIQ interface.
bool tiq_refresh(int printer)
{
    // Each call makes and releases a handle of its own, so the measured time holds set-up and
    // release too, and threads share no handle.
    TIQHandle handle = nullptr;
    if (TIQInit(&handle) != 0)
        return false;
    const TIQUsmParam usm = bench_usm();
    const std::string address = printer_address(printer);
    // The refresh runs only after a successful device set-up, and the handle is released whichever
    // of the two fails.
    bool ok = TIQInitDeviceEx(handle, address.c_str(), kTIQTransportIPv4, TIQ_SNMP_V3, &usm, 1000, 1) == 0 &&
              TIQRefreshOptions(handle) == 0;
    TIQUnInit(handle);
    return ok;
}

// Records what the SNMPv3 session is asked, then asks it.
std::mutex g_record_lock;
// Filled by the one refresh main runs before the benchmarks. After that it is only read, which is
// why the client's 20 threads can go through it without the lock.
std::vector<CRecordedRequest> g_recorded;

// Passes every call on to the session it wraps and owns. Only requests sent as a PDU with a target
// are noted; the packet and broadcast forms go through unrecorded.
class CRecordingSession final : public ILusSnmpSession {
public:
    explicit CRecordingSession(ILusSnmpSession *inner) : m_inner(inner) {}
    void destroy() override
    {
        // The inner session goes first, because the pointer to it is lost with this object.
        m_inner->destroy();
        delete this;
    }
    ELurStatus send_sync(ILusPdu *pdu, ILusSnmpTarget *target) override
    {
        record(pdu);
        return m_inner->send_sync(pdu, target);
    }
    ELurStatus send_sync(ILusSnmpPacket *packet) override { return m_inner->send_sync(packet); }
    ELurStatus send_broad_cast_sync(ILusSnmpPacket *packet, ILusSnmpPacketList **out) override
    {
        return m_inner->send_broad_cast_sync(packet, out);
    }
    ELurStatus send_broad_cast_sync(ILusPdu *pdu, ILusSnmpTarget *target, ILusSnmpPacketList **out) override
    {
        return m_inner->send_broad_cast_sync(pdu, target, out);
    }

private:
    static void record(const ILusPdu *pdu)
    {
        if (pdu == nullptr)
            return;
        // The list is shared by all recording sessions, so entries are added one at a time and
        // keep the order of the calls.
        std::lock_guard<std::mutex> guard(g_record_lock);
        // Any type other than GETNEXT is noted as next = false and so replayed as a GET.
        g_recorded.push_back({pdu->get_type() == kPduGetNext, lus_test_pdu_names(pdu)});
    }
    ILusSnmpSession *m_inner;
};

ILusSnmpSession *recording_factory(ELurStatus *err)
{
    ILusSnmpSession *inner = lus_create_v3_session(err);
    // A null session is not wrapped: the caller gets null, with the status the real factory left
    // in err.
    return inner != nullptr ? new CRecordingSession(inner) : nullptr;
}

// Runs work(i) for every printer on a thread of its own; false when one
// failed.
template <typename F>
bool on_every_printer(F work)
{
    std::vector<std::thread> threads;
    // One char per printer, not vector<bool>: that packs several flags into one word, and threads
    // writing neighbouring flags would race.
    std::vector<char> ok(kPrinters, 0);
    for (int i = 0; i < kPrinters; ++i)
        threads.emplace_back([&ok, &work, i]() { ok[i] = work(i) ? 1 : 0; });
    // The threads hold references to ok and work, so all of them are joined before the results are
    // read or the function returns, also when one has failed.
    for (std::thread &t : threads)
        t.join();
    for (char o : ok)
        if (!o)
            return false;
    return true;
}

void zeltrak5_one(benchmark::State &state)
{
    for (auto _ : state)
        if (!tiq_refresh(0)) {
            // SkipWithError only marks the run as failed; leaving the loop is up to the caller,
            // hence the break.
            state.SkipWithError("the refresh failed");
            break;
        }
}

void zeltrak5_twenty(benchmark::State &state)
{
    // The time covers starting and joining the 20 threads. The client's benchmark uses the same
    // helper, so both sides carry that cost.
    for (auto _ : state)
        if (!on_every_printer(tiq_refresh)) {
            state.SkipWithError("a refresh failed");
            break;
        }
}

void netsnmp_one(benchmark::State &state)
{
    // Outside the timed loop, so entering the users costs the measurement nothing.
    lus_netsnmp_client_enter_users();
    for (auto _ : state)
        if (!lus_netsnmp_client_refresh(0, g_recorded)) {
            state.SkipWithError("the requests failed");
            break;
        }
}

void netsnmp_twenty(benchmark::State &state)
{
    lus_netsnmp_client_enter_users();
    // Thread i uses session i, so no two threads meet on one session.
    for (auto _ : state)
        if (!on_every_printer([](int i) { return lus_netsnmp_client_refresh(static_cast<size_t>(i), g_recorded); })) {
            state.SkipWithError("a thread's requests failed");
            break;
        }
}

long resident_kib()
{
    FILE *f = fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (f == nullptr)
        return -1;
    // The first two numbers of statm are the total and the resident size in pages. With 4,096-byte
    // pages, 2,500 resident pages are 2,500 * 4 = 10,000 KiB.
    int n = fscanf(f, "%ld %ld", &size, &resident);
    fclose(f);
    return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The printers, each in a folder of its own under the scratch folder.
bool start_printers(const std::string &scratch)
{
    // Each thread writes only its own element; -1 stays where no exit code was stored.
    std::vector<int> codes(kPrinters, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPrinters; ++i)
        threads.emplace_back([&codes, &scratch, i]() {
            std::vector<std::string> argv = {"python3", LUR_SIMPRINTER, "start",
                                             std::string(LUR_PRINTER_PROFILES) + "/varnel2600.profile",
                                             "--dir", scratch + "/" + std::to_string(i),
                                             "--listen", "udp:" + printer_address(i) + ":161"};
            for (const std::string &a : tiq_printer_v3_users())
                argv.push_back(a);
            codes[i] = lus_bench_run(argv, {}, 60000);
        });
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < kPrinters; ++i)
        if (codes[i] != 0) {
            fprintf(stderr, "tiq_v3_refresh_bench: printer %d did not start (%d)\n", i, codes[i]);
            return false;
        }
    return true;
}

void stop_printers(const std::string &scratch)
{
    // Exit codes are ignored, so this also serves after a start that only partly succeeded. The
    // folder is removed last because every stop command names a folder below it.
    for (int i = 0; i < kPrinters; ++i)
        lus_bench_run({"python3", LUR_SIMPRINTER, "stop", "--dir", scratch + "/" + std::to_string(i)}, {}, 15000);
    lus_bench_run({"rm", "-rf", scratch}, {}, 10000);
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // unshare moves only the calling thread, so it comes before any thread is started; later
    // threads and child processes inherit the namespace. Its loopback interface begins down and
    // has to be brought up.
    if (unshare(CLONE_NEWNET) != 0 || lus_bench_run({"ip", "link", "set", "lo", "up"}, {}, 5000) != 0) {
        fprintf(stderr, "tiq_v3_refresh_bench: needs root for a network namespace of its own\n");
        return 2;
    }
    for (int i = 0; i < kPrinters; ++i)
        if (lus_bench_run({"ip", "addr", "add", printer_address(i) + "/8", "dev", "lo"}, {}, 5000) != 0 &&
            i == 0)
            break;  // 127.0.0.0/8 is already all loopback on Linux; the address is only for clarity
    // An array rather than a literal, because mkdtemp writes the unique name over the X
    // characters.
    char scratch[] = "/tmp/tiq-v3-refresh-bench-XXXXXX";
    if (mkdtemp(scratch) == nullptr || !start_printers(scratch)) {
        stop_printers(scratch);
        return 2;
    }

    // The requests of one refresh, as the SNMPv3 session is asked them.
    lus_register_v3_session_factory(recording_factory);
    bool recorded = tiq_refresh(0);
    // The plain factory is put back before anything is measured, so the timed refreshes do not pay
    // for the recording.
    lus_register_v3_session_factory(lus_create_v3_session);
    std::vector<std::string> peers;
    for (int i = 0; i < kPrinters; ++i)
        peers.push_back("udp:" + printer_address(i) + ":161");
    std::string error;
    if (!recorded || g_recorded.empty() ||
        !lus_netsnmp_client_open(peers, {kTIQShaAesUser, kTIQShaAesAuthPass, kTIQShaAesPrivPass}, &error)) {
        fprintf(stderr, "tiq_v3_refresh_bench: %s\n", recorded ? error.c_str() : "the first refresh failed");
        stop_printers(scratch);
        return 2;
    }
    printf("one refresh: %zu SNMPv3 requests\n", g_recorded.size());

    // Wall time is what counts: the work is done by other threads or spent waiting for responses,
    // which the main thread's CPU time would miss. The four names must match those given to
    // time_of below.
    benchmark::RegisterBenchmark("refresh/zeltrak5/1", zeltrak5_one)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("refresh/zeltrak5/20", zeltrak5_twenty)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("refresh/netsnmp/1", netsnmp_one)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("refresh/netsnmp/20", netsnmp_twenty)->UseRealTime()->Unit(benchmark::kMillisecond);
    CLurFastestReporter reporter(CLurFastestReporter::kWallSeconds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Only zeltrak5's refreshes run while the resident size is followed.
    lus_netsnmp_client_close();

    const char *cycles_text = getenv("LUS_BENCH_CYCLES");
    const int cycles = cycles_text != nullptr ? atoi(cycles_text) : 1000;
    long rss_start = resident_kib(), rss_tenth = rss_start;
    int done = 0;
    for (; done < cycles; ++done) {
        if (!tiq_refresh(0))
            break;
        // With 1,000 cycles this reads the size after the 100th, when start-up allocations are
        // over. Below 10 cycles the division gives 0, so the starting size is kept.
        if (done + 1 == cycles / 10)
            rss_tenth = resident_kib();
    }
    const long rss_end = resident_kib();
    // The printers have to answer until the last cycle is over.
    stop_printers(scratch);

    const double ours1 = reporter.time_of("refresh/zeltrak5/1"), ours20 = reporter.time_of("refresh/zeltrak5/20");
    const double lib1 = reporter.time_of("refresh/netsnmp/1"), lib20 = reporter.time_of("refresh/netsnmp/20");
    printf("\n%-28s %12s %12s %10s\n", "", "1 refresh", "20 threads", "20 / 1");
    auto row = [](const char *name, double one, double twenty) {
        if (one > 0 && twenty > 0)
            printf("%-28s %9.2f ms %9.2f ms %9.2fx\n", name, one * 1e3, twenty * 1e3, twenty / one);
        else
            printf("%-28s %12s\n", name, "failed");
    };
    row("zeltrak5 (TIQ interface)", ours1, ours20);
    row("Net-SNMP's own library", lib1, lib20);
    // An example: 40 ms growing to 60 ms is a ratio of 1.50, the library's 40 ms to 50 ms is 1.25,
    // and 1.50 / 1.25 gives 1.20, just within the goal.
    if (ours1 > 0 && ours20 > 0 && lib1 > 0 && lib20 > 0)
        printf("\nzeltrak5's ratio / the library's ratio: %.2f (goal: at most 1.20)\n",
               (ours20 / ours1) / (lib20 / lib1));
    printf("resident size over %d refresh cycles: %ld KiB at the start, %ld KiB after %d, %ld KiB at the end\n",
           done, rss_start, rss_tenth, cycles / 10, rss_end);
    // The exit code tells only whether all cycles ran; the times and the ratio are left to the
    // reader of the output.
    return done == cycles ? 0 : 1;
}
