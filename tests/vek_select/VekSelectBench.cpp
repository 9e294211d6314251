// zelvek3's own cost, side by side in one run, against simulated printers on
// hosts of the test network harness (the benchmark's thread is in the
// client host's namespace):
//
//   select_mode3   JOMVEK_SelectDevice in mode 3 (the set-up on the caller's
//                  thread) by the printer's address
//   direct_tiq     the TIQ calls that set-up makes, straight to zeltrak5:
//                  TIQInit, TIQInitDeviceEx (SNMPv1), TIQIsSupportedOID,
//                  TIQRefreshOptions, TIQUnInit
//   search/N       the search job over 1, 5 and 20 printers; its bound is
//                  the four passes' find time-outs (1000 ms each once the
//                  IPv6 pass has lowered it) and one probe per printer and
//                  address
//
// Not a test: built on request (target vek_select_bench) and run by hand.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "CVekDevice.h"
#include "TIQApiLoader.h"
#include "TIQSimPrinterNet.h"
#include "TIQSnmpModes.h"
#include "VekExports.h"
#include "VekModule.h"

namespace {

const char *const kSupportedPrefix = "1.3.6.1.4.1.119.1.40.297.93.1.38.19.3";
const int kMostPrinters = 20;

struct CBenchNet {
    std::unique_ptr<CLurNetHarness> net;
    std::vector<std::unique_ptr<CSimPrinter>> printers;
    std::unique_ptr<CNamespaceScope> client;
    std::string error;
    bool ready = false;
};

CBenchNet &Net()
{
    static CBenchNet bench;
    static bool started = false;
    if (started)
        return bench;
    started = true;
    std::string why;
    if (!CLurNetHarness::available(&why)) {
        bench.error = "test network not available: " + why;
        return bench;
    }
    bench.net.reset(new CLurNetHarness(kMostPrinters + 1));
    if (!bench.net->start(&bench.error))
        return bench;
    for (int host = 1; host <= kMostPrinters; ++host) {
        bench.printers.emplace_back(new CSimPrinter(host, "varnel2600", tiq_printer_v3_users()));
        if (!bench.printers.back()->start(*bench.net, &bench.error))
            return bench;
    }
    bench.client.reset(new CNamespaceScope(bench.net->host_namespace(0)));
    bench.ready = bench.client->entered();
    return bench;
}

void select_mode3(benchmark::State &state)
{
    CBenchNet &net = Net();
    VekExports vek;
    if (!net.ready || !vek.Load()) {
        state.SkipWithError(net.ready ? "zelvek3 not loaded" : net.error.c_str());
        return;
    }
    JOMVEK_DEVICE device = vek.OpenDevice("addreso.dll", "zeltrak5.dll");
    vek.SetShort(device, JOMVEK_ATTR_MODE, kVekSelectByTryAddress);
    vek.SetText(device, JOMVEK_ATTR_TRY_ADDRESS, net.net->ipv4(1).c_str());
    for (auto _ : state) {
        if (vek.SelectDevice(device, nullptr, nullptr, "Varnel 2600", kSupportedPrefix) != kVekSuccess) {
            state.SkipWithError("selection failed");
            break;
        }
    }
    vek.CloseDevice(device);
    Sleep(200);  // the close thread ends the device
}

void direct_tiq(benchmark::State &state)
{
    CBenchNet &net = Net();
    std::string error;
    const CTIQApi *api = net.ready ? tiq_api(&error) : nullptr;
    if (api == nullptr) {
        state.SkipWithError(net.ready ? error.c_str() : net.error.c_str());
        return;
    }
    const std::string address = net.net->ipv4(1);
    TIQUsmParam usm = {};
    for (auto _ : state) {
        TIQHandle handle = nullptr;
        api->TIQInit(&handle);
        const bool ok = api->TIQInitDeviceEx(handle, address.c_str(), kTIQTransportIPv4, 0, &usm, 3000, 0) == 0 &&
                        api->TIQIsSupportedOID(handle, kSupportedPrefix) != 0 &&
                        api->TIQRefreshOptions(handle) == 0;
        api->TIQUnInit(handle);
        if (!ok) {
            state.SkipWithError("set-up failed");
            break;
        }
    }
}

// The search over N printers: the runs go from 20 down to 1, and the
// printers beyond N are stopped before each.
void search(benchmark::State &state)
{
    CBenchNet &net = Net();
    const int printers = static_cast<int>(state.range(0));
    if (!net.ready) {
        state.SkipWithError(net.error.c_str());
        return;
    }
    static const bool module = InitModule(LoadLibraryA("zelvek3.dll"));
    if (!module) {
        state.SkipWithError("zelvek3 not loaded");
        return;
    }
    CVekDevice *device = new CVekDevice("addreso.dll", "zeltrak5.dll");
    const int16_t mode = kVekSelectByTryAddress;
    device->SetAttribute(JOMVEK_ATTR_MODE, &mode);
    device->Tiq().Load();
    while (static_cast<int>(net.printers.size()) > printers)
        net.printers.pop_back();
    // Records the model filter; mode 3 without a try address selects nothing.
    device->SelectDevice(nullptr, nullptr, "Varnel 2600", kSupportedPrefix);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_HASSTRINGS, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
    for (auto _ : state) {
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        if (device->SearchDevices(nullptr, "255.255.255.255", kTIQTransportIPv4, list) != kVekJobOk) {
            state.SkipWithError("nothing found");
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    state.counters["printers"] = printers;
    DestroyWindow(list);
    delete device;
}

}  // namespace

BENCHMARK(select_mode3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(direct_tiq)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(search)->Arg(20)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
