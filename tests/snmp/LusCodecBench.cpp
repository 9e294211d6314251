// The codec "TransStream" against Net-SNMP's own build and parse, on the
// same SNMPv1 messages, side by side in one run; prints the ratio of the
// library's time to ours for every message (above 1: ours is faster).
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "LurBenchReporter.h"
#include "LusCodecTestUtil.h"
#include "LusNetSnmpBridge.h"

namespace {

CLusTestBinding binding(const std::string &name, int32_t tag, int64_t number, const std::string &bytes = "")
{
    CLusTestBinding b{};
    b.name = name;
    b.tag = tag;
    b.number = number;
    b.bytes = bytes;
    return b;
}

CLusTestMessage message(int32_t type)
{
    CLusTestMessage m{};
    m.version = 0;
    m.community = "public";
    m.type = type;
    m.request_id = 123456;
    return m;
}

// A GET of sysObjectID.0.
CLusTestMessage get_one()
{
    CLusTestMessage m = message(kPduGet);
    m.bindings.push_back(binding("1.3.6.1.2.1.1.2.0", kSmiNull, 0));
    return m;
}

// A response of 20 bindings of mixed syntaxes: a system group and printer
// objects as a printer answers them.
CLusTestMessage response_twenty()
{
    CLusTestMessage m = message(kPduResponse);
    const std::string sys = "1.3.6.1.2.1.1.";
    const std::string prt = "1.3.6.1.2.1.43.";
    m.bindings = {
        binding(sys + "1.0", kSmiOctetString, 0, "Office printer, 2 trays, duplex unit, finisher"),
        binding(sys + "2.0", kSmiObjectId, 0, "1.3.6.1.4.1.32473.2.1.7"),
        binding(sys + "3.0", kSmiTimeTicks, 18734523),
        binding(sys + "4.0", kSmiOctetString, 0, "admin@example.com"),
        binding(sys + "5.0", kSmiOctetString, 0, "PRN-3F-EAST"),
        binding(sys + "6.0", kSmiOctetString, 0, "Third floor, east wing"),
        binding(sys + "7.0", kSmiInteger, 72),
        binding("1.3.6.1.2.1.25.2.2.0", kSmiInteger, 524288),
        binding("1.3.6.1.2.1.25.3.2.1.5.1", kSmiInteger, 2),
        binding("1.3.6.1.2.1.25.3.5.1.2.1", kSmiOctetString, 0, std::string("\x00", 1)),
        binding(prt + "5.1.1.16.1", kSmiOctetString, 0, "PRN-3F-EAST"),
        binding(prt + "8.2.1.9.1.1", kSmiInteger, 500),
        binding(prt + "8.2.1.10.1.1", kSmiInteger, -3),
        binding(prt + "10.2.1.4.1.1", kSmiCounter32, 1048576),
        binding(prt + "11.1.1.8.1.1", kSmiInteger, 20000),
        binding(prt + "11.1.1.9.1.1", kSmiInteger, 13450),
        binding("1.3.6.1.2.1.2.2.1.6.1", kSmiOctetString, 0, "\x00\x1b\x2c\x3d\x4e\x5f"),
        binding("1.3.6.1.2.1.4.20.1.1.192.0.2.10", kSmiIpAddress, 0, std::string("\xc0\x00\x02\x0a", 4)),
        binding("1.3.6.1.2.1.2.2.1.10.1", kSmiCounter32, 0xF1234567u),
        binding("1.3.6.1.2.1.2.2.1.5.1", kSmiGauge32, 100000000),
    };
    return m;
}

// A row of a table of 60 columns (prtMarkerSuppliesTable-like instances).
CLusTestMessage table_row()
{
    CLusTestMessage m = message(kPduResponse);
    for (int column = 1; column <= 60; ++column) {
        std::string name = "1.3.6.1.2.1.43.11.1.1." + std::to_string(column) + ".1.1";
        switch (column % 4) {
        case 0: m.bindings.push_back(binding(name, kSmiInteger, column * 1000)); break;
        case 1: m.bindings.push_back(binding(name, kSmiOctetString, 0, "Black toner cartridge " + std::to_string(column))); break;
        case 2: m.bindings.push_back(binding(name, kSmiGauge32, 4000000000u - column)); break;
        default: m.bindings.push_back(binding(name, kSmiObjectId, 0, "1.3.6.1.2.1.43.18.1.1." + std::to_string(column))); break;
        }
    }
    return m;
}

struct CCase {
    const char *name;
    CLusTestMessage message;
    size_t max_size;   // the target's maximum message size
};

// The request objects' maximum size for IPv4 is 1400 bytes; the 60-column
// row does not fit it (the session would split it), so its target allows
// 4096.
std::vector<CCase> &cases()
{
    static std::vector<CCase> all = {{"get-1", get_one(), 1400}, {"response-20", response_twenty(), 1400},
                                     {"row-60", table_row(), 4096}};
    return all;
}

void ours_encode(benchmark::State &state, const CCase *c)
{
    const CLusTestMessage *m = &c->message;
    ILusPdu *pdu = nullptr;
    ILusCommunityTarget *target = nullptr;
    lus_to_model(*m, &pdu, &target);
    target->set_max_message_size(c->max_size);
    ILusTranslatorRegistry *registry = lus_translator_registry_instance();
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    for (auto _ : state) {
        size_t count = 0;
        if (registry->encode(pdu, target, buffer, &count) != kLurOk)
            state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(buffer->start());
    }
    buffer->release();
    target->release();
    pdu->release();
}

void netsnmp_encode(benchmark::State &state, const CCase *c)
{
    const CLusTestMessage *m = &c->message;
    snmp_pdu *pdu = lus_netsnmp_pdu(*m);
    std::vector<unsigned char> buffer(65535);
    for (auto _ : state) {
        size_t length = 0;
        if (!lus_netsnmp_build_pdu(pdu, m->version, buffer.data(), buffer.size(), &length))
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    lus_netsnmp_free(pdu);
}

CBytes wire_of(const CLusTestMessage &m)
{
    CBytes bytes;
    lus_netsnmp_build(m, &bytes);
    return bytes;
}

// The session's way: every answer is decoded into the PDU and target of
// its request, whose objects the decoder reuses.
void ours_decode(benchmark::State &state, const CCase *c)
{
    CBytes bytes = wire_of(c->message);
    ILusTranslatorRegistry *registry = lus_translator_registry_instance();
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    buffer->attach(bytes.data(), bytes.size(), ILurByteBuffer::kNotOwned);
    CLusTestMessage request = c->message;
    request.type = kPduGet;
    for (CLusTestBinding &b : request.bindings)
        b = CLusTestBinding{b.name, kSmiNull, 0, 0, ""};
    ILusPdu *pdu = nullptr;
    ILusCommunityTarget *target = nullptr;
    lus_to_model(request, &pdu, &target);
    for (auto _ : state) {
        if (registry->decode(buffer, pdu, target, kTargetKindNone) != kLurOk)
            state.SkipWithError("decode failed");
    }
    target->release();
    pdu->release();
    buffer->release();
}

// Every decode into new objects, as the library parses into a new PDU.
void ours_decode_new(benchmark::State &state, const CCase *c)
{
    CBytes bytes = wire_of(c->message);
    ILusTranslatorRegistry *registry = lus_translator_registry_instance();
    ILurByteBuffer *buffer = lur_create_byte_buffer();
    buffer->attach(bytes.data(), bytes.size(), ILurByteBuffer::kNotOwned);
    for (auto _ : state) {
        ILusPdu *pdu = lus_create_pdu();
        ILusSnmpTarget *target = lus_create_community_target();
        if (registry->decode(buffer, pdu, target, kTargetKindNone) != kLurOk)
            state.SkipWithError("decode failed");
        target->release();
        pdu->release();
    }
    buffer->release();
}

void netsnmp_decode(benchmark::State &state, const CCase *c)
{
    const CLusTestMessage *m = &c->message;
    CBytes bytes = wire_of(*m);
    for (auto _ : state) {
        if (!lus_netsnmp_parse_only(bytes.data(), bytes.size()))
            state.SkipWithError("parse failed");
    }
}


}  // namespace

namespace {

// "--lus_profile=N" runs every benchmark exactly N iterations, once, for an
// instruction-counting profiler (valgrind --tool=callgrind), whose counts do
// not depend on what else the machine is doing.
long profile_iterations(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "--lus_profile=", 14) == 0)
            return strtol(argv[i] + 14, nullptr, 10);
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    lus_netsnmp_start();
    long profile = profile_iterations(argc, argv);
    typedef void (*CBody)(benchmark::State &, const CCase *);
    const struct {
        const char *name;
        CBody body;
    } bodies[] = {{"encode/%s/ours", ours_encode},         {"encode/%s/netsnmp", netsnmp_encode},
                  {"decode/%s/ours", ours_decode},         {"decode/%s/netsnmp", netsnmp_decode},
                  {"decode-new/%s/ours", ours_decode_new}, {"decode-new/%s/netsnmp", netsnmp_decode}};
    for (CCase &c : cases()) {
        for (const auto &b : bodies) {
            char name[64];
            snprintf(name, sizeof name, b.name, c.name);
            benchmark::internal::Benchmark *bench = benchmark::RegisterBenchmark(name, b.body, &c);
            if (profile > 0)
                bench->Iterations(profile);
        }
    }
    benchmark::Initialize(&argc, argv);
    CLurFastestReporter reporter(CLurFastestReporter::kCpuTimeInRunUnit);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // decode: into the request's objects, as the sessions decode answers;
    // decode-new: into new objects each time (shown, not part of the target).
    int slower = 0;
    printf("\n%-10s %-12s %12s %12s %8s\n", "", "message", "ours", "netsnmp", "ratio");
    for (const char *direction : {"encode", "decode", "decode-new"}) {
        for (const CCase &c : cases()) {
            std::string base = std::string(direction) + "/" + c.name;
            const double ours = reporter.time_of(base + "/ours");
            const double theirs = reporter.time_of(base + "/netsnmp");
            if (ours < 0 || theirs < 0)
                continue;
            double ratio = theirs / ours;
            if (ratio <= 1.0 && strcmp(direction, "decode-new") != 0)
                ++slower;
            printf("%-10s %-12s %10.0f ns %10.0f ns %7.2fx\n", direction, c.name, ours, theirs, ratio);
        }
    }
    printf("%s\n", slower == 0 ? "TransStream is faster on every message."
                               : "TransStream is slower on some message.");
    benchmark::Shutdown();
    return slower == 0 ? 0 : 1;
}
