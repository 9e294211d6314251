/*
 * Drives the loaded TIQ interface through one flow while its datagrams are exchanged with a
 * CStackReplySource instead of a network. The send hook notes the destination and hands the
 * request to the source; the pending and receive hooks then draw the replies from it. The hooks
 * share the global g_state, so one flow runs at a time and its source must be set before the first
 * TIQ call. The BER helpers at the end take the id out of a request and build a reply that carries
 * it.
 */
#include "TiqStackHarness.h"

#include <windows.h>
#include <winsock2.h>
#include <lurplat_net_test.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include "TIQApiLoader.h"

namespace {

// The addresses the flow talks to; replies come from the request's
// destination (an agent's address for a broadcast) or from the stranger.
const char kPrinter[] = "192.0.2.11";
// The same address as kPrinter in network byte order, ready to be copied into sin_addr; change
// both together.
const unsigned char kPrinterBytes[4] = {192, 0, 2, 11};
const unsigned char kStrangerBytes[4] = {192, 0, 2, 99};
// Short time-outs and no retries: a request without a pending reply ends at
// once, because the hooked select never waits.
const uint32_t kTimeoutMs = 100;
const uint32_t kRetries = 0;

// Links the hooks to the running flow: they ignore their context argument and find the source and
// the last destination here.
struct CHookState {
    CStackReplySource *source = nullptr;
    sockaddr_in last_to{};
};
CHookState g_state;

int hook_send(void *, const char *buf, int len, const sockaddr *to, int tolen)
{
    // A missing, short or non-IPv4 address leaves the earlier destination in place, and replies
    // then appear to come from there.
    if (to != nullptr && tolen >= static_cast<int>(sizeof(sockaddr_in)) && to->sa_family == AF_INET)
        memcpy(&g_state.last_to, to, sizeof(sockaddr_in));
    // The source queues its replies during this call, so they are pending as soon as the send
    // returns.
    g_state.source->on_request(reinterpret_cast<const unsigned char *>(buf), static_cast<size_t>(len));
    return len;
}

int hook_pending(void *)
{
    return g_state.source->pending() ? 1 : 0;
}

int hook_receive(void *, char *buf, int len, sockaddr *from, int *fromlen)
{
    CStackReply reply;
    if (!g_state.source->next(&reply))
        return -1;
    // Cuts the reply to the caller's buffer, so the copy cannot run past len.
    size_t n = reply.bytes.size() < static_cast<size_t>(len) ? reply.bytes.size() : static_cast<size_t>(len);
    if (n > 0)
        memcpy(buf, reply.bytes.data(), n);
    sockaddr_in sender = g_state.last_to;
    sender.sin_family = AF_INET;
    unsigned char destination[4];
    memcpy(destination, &sender.sin_addr, 4);
    bool broadcast = destination[0] == 0xFF || destination[0] == 0;
    if (reply.from_stranger)
        memcpy(&sender.sin_addr, kStrangerBytes, 4);
    else if (broadcast)
        memcpy(&sender.sin_addr, kPrinterBytes, 4);
    if (from != nullptr && fromlen != nullptr && *fromlen >= static_cast<int>(sizeof sender)) {
        memcpy(from, &sender, sizeof sender);
        *fromlen = sizeof sender;
    }
    // Reports one byte more than the buffer holds, which stands for a datagram that did not fit;
    // the bytes copied above stay within len.
    if (reply.oversized)
        return len + 1;
    return static_cast<int>(n);
}

bool hook_installed()
{
    // The static initializer runs once per process. A failure is remembered too, so later flows
    // return false without a second message.
    static bool installed = [] {
        HMODULE ws = LoadLibraryA("ws2_32.dll");
        LurPlatWsSetDatagramHook set = ws != nullptr ? reinterpret_cast<LurPlatWsSetDatagramHook>(
                                                           reinterpret_cast<void *>(GetProcAddress(ws, kLurPlatWsSetDatagramHook)))
                                                     : nullptr;
        if (set == nullptr) {
            fprintf(stderr, "tiq_stack: no datagram hook in ws2_32\n");
            return false;
        }
        LurPlatWsDatagramHook hook = {nullptr, hook_send, hook_pending, hook_receive};
        set(&hook);
        return true;
    }();
    return installed;
}

// Reads one row of each table whose count call succeeds with a positive count. Storage takes the
// last row (a count of 3 reads index 2), the others index 0. Results are ignored, since the flow
// is there to exercise the calls.
void read_tables(const CTIQApi &api, TIQHandle h)
{
    int32_t count = 0;
    TIQStorageInfo storage;
    if (api.TIQGetNumberOfStorageInfo(h, &count) == 0 && count > 0)
        api.TIQGetStorageInfo(h, count - 1, &storage);
    TIQDeviceInfo device;
    if (api.TIQGetNumberOfDeviceInfo(h, &count) == 0 && count > 0)
        api.TIQGetDeviceInfo(h, 0, &device);
    TIQPrinterInfo printer;
    api.TIQGetPrinterInfo(h, &printer);
    TIQInputTrayInfoEx input;
    if (api.TIQGetNumberOfInputTrayInfoEx(h, &count) == 0 && count > 0)
        api.TIQGetInputTrayInfoEx(h, 0, &input);
    TIQOutputTrayInfo output;
    if (api.TIQGetNumberOfOutputTrayInfo(h, &count) == 0 && count > 0)
        api.TIQGetOutputTrayInfo(h, 0, &output);
    TIQTonerInfo toner;
    if (api.TIQGetNumberOfTonerInfo(h, &count) == 0 && count > 0)
        api.TIQGetTonerInfo(h, 0, &toner);
    TIQAlertInfo alert;
    if (api.TIQGetNumberOfAlertInfo(h, &count) == 0 && count > 0)
        api.TIQGetAlertInfo(h, 0, &alert);
    TIQJobInfo job;
    if (api.TIQGetNumberOfJobInfo(h, 0, &count) == 0 && count > 0)
        api.TIQGetJobInfo(h, 0, &job);
    api.TIQCancelJob(h, "1");
    int32_t charSet = 0;
    api.TIQGetCharSet(h, 0, &charSet);
}

// A definite length in the shortest form.
void put_length(CStackBytes *out, size_t n)
{
    // Lengths below 128 fit in one byte. Longer ones get 0x80 plus the number of length bytes,
    // then those bytes, high byte first: 300 is 0x012C and becomes 82 01 2C.
    if (n < 0x80) {
        out->push_back(static_cast<unsigned char>(n));
        return;
    }
    unsigned char bytes[sizeof(size_t)];
    size_t k = 0;
    for (; n != 0; n >>= 8)
        bytes[k++] = static_cast<unsigned char>(n);
    out->push_back(static_cast<unsigned char>(0x80 | k));
    while (k > 0)
        out->push_back(bytes[--k]);
}

}  // namespace

// For 30 82 01 2C at position 0, the byte 82 announces two length bytes, the result is 300 and *at
// becomes 4, provided 300 bytes follow. On failure *at is left unchanged.
long tiq_stack_enter(const unsigned char *bytes, size_t n, size_t *at)
{
    if (*at + 2 > n)
        return -1;
    size_t i = *at + 1;
    size_t length = bytes[i++];
    if (length & 0x80) {
        size_t k = length & 0x7F;
        // Refuses the indefinite form (0x80, so k is 0) and lengths of more than four bytes.
        if (k == 0 || k > 4 || i + k > n)
            return -1;
        length = 0;
        while (k-- > 0)
            length = (length << 8) | bytes[i++];
    }
    if (i + length > n)
        return -1;
    *at = i;
    return static_cast<long>(length);
}

CStackBytes tiq_stack_request_id(const unsigned char *bytes, size_t n)
{
    size_t at = 0;
    long length = 0;
    // message, version, community, PDU, request id
    if (tiq_stack_enter(bytes, n, &at) < 0)
        return {};
    // The message and the PDU are entered, but version and community are stepped over by adding
    // their content length.
    for (int skip = 0; skip < 2; ++skip) {
        if ((length = tiq_stack_enter(bytes, n, &at)) < 0)
            return {};
        at += static_cast<size_t>(length);
    }
    if (tiq_stack_enter(bytes, n, &at) < 0)
        return {};
    // Remembers where the tag stands, because the result is the whole element and not just its
    // content.
    size_t start = at;
    if (bytes[start] != 0x02 || (length = tiq_stack_enter(bytes, n, &at)) < 0)
        return {};
    return CStackBytes(bytes + start, bytes + at + length);
}

CStackBytes tiq_stack_message(const CStackBytes &request_id, const unsigned char *pdu, size_t n)
{
    static const unsigned char head[] = {0x02, 0x01, 0x00, 0x04, 0x06, 'p', 'u', 'b', 'l', 'i', 'c'};
    // The PDU's tag is written separately, so it does not count: a 6-byte id and a 10-byte pdu
    // give a body of 15. An empty pdu becomes tag 0xA2 with the id alone.
    size_t body = request_id.size() + (n > 0 ? n - 1 : 0);
    CStackBytes inner(head, head + sizeof head);
    inner.push_back(n > 0 ? pdu[0] : 0xA2);
    put_length(&inner, body);
    inner.insert(inner.end(), request_id.begin(), request_id.end());
    if (n > 1)
        inner.insert(inner.end(), pdu + 1, pdu + n);
    CStackBytes out{0x30};
    put_length(&out, inner.size());
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

// The result says whether the flow could be run, not whether its TIQ calls succeeded: hostile
// replies may make them fail and it still returns true.
bool tiq_stack_run(CStackReplySource &source)
{
    static std::string reason;
    const CTIQApi *api = tiq_api(&reason);
    if (api == nullptr) {
        static bool told = false;
        if (!told)
            fprintf(stderr, "tiq_stack: %s\n", reason.c_str());
        told = true;
        return false;
    }
    if (!hook_installed())
        return false;
    // Must come before TIQInit, because the hooks use the source without a null check.
    g_state.source = &source;
    memset(&g_state.last_to, 0, sizeof g_state.last_to);

    TIQHandle h = nullptr;
    if (api->TIQInit(&h) != 0)
        return true;
    if (api->TIQInitDevice(h, kPrinter, kTIQTransportIPv4, kTimeoutMs, kRetries) == 0) {
        if (api->TIQRefreshOptions(h) == 0) {
            int32_t value = 0;
            char text[TIQ_OPTION_TEXT_SIZE];
            api->TIQGetOptionValueInteger(h, "MemorySizeInKByte", 0, &value);
            api->TIQGetOptionValueString(h, "SysName", 0, text);
        }
        read_tables(*api, h);
    }
    // Discovery runs on the same handle even when the set-up failed, so that input still reaches
    // it.
    int32_t found = 0;
    if (api->TIQFindDeviceSNMP(h, nullptr, kTIQTransportIPv4, kTimeoutMs, kRetries, &found) == 0) {
        char address[TIQ_DEVICE_TEXT_SIZE], model[TIQ_DEVICE_TEXT_SIZE], reserved[TIQ_DEVICE_TEXT_SIZE],
            oid[TIQ_DEVICE_TEXT_SIZE];
        // The bound of 64 ends the listing even if the call keeps answering 1.
        for (int i = 0; i < 64 && api->TIQGetDeviceNext(h, address, model, reserved, oid) == 1; ++i) {
        }
    }
    // The handle is closed while the source is still set, so a datagram sent during the close
    // would find it.
    api->TIQUnInit(h);
    g_state.source = nullptr;
    return true;
}
