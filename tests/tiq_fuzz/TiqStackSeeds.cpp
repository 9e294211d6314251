// Writes the seed corpus of the whole-stack fuzzer: the replies of a simple
// printer to the requests of one flow, recorded as fuzzer input, in a few
// variants (walks that end at once or after a row, a stranger's oversized
// datagram before every reply, a forged discovery answer).
#include <stdio.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>
#include "TiqStackInput.h"

namespace {

// sysObjectID.0 as a name, and the supported model's sysObjectID as a value.
const unsigned char kSysObjectIdName[] = {0x06, 0x08, 0x2b, 0x06, 0x01, 0x02, 0x01, 0x01, 0x02, 0x00};
const unsigned char kModel[] = {0x06, 0x10, 0x2b, 0x06, 0x01, 0x04, 0x01, 0x77, 0x01, 0x28,
                                0x82, 0x29, 0x5d, 0x01, 0x26, 0x13, 0x03, 0x01};
// Answering a GetNext with this name leaves the column that was asked for, which is how the
// printer ends a walk.
const unsigned char kOutside[] = {0x06, 0x04, 0x2b, 0x06, 0x06, 0x03};

// The values index the file names in main and bound its loop, so a new variant needs a name at the
// same position.
enum EVariant { kEmptyWalks, kOneRow, kStrangerFirst, kForgedDiscovery };

long enter(const CStackBytes &b, size_t *at)
{
    return tiq_stack_enter(b.data(), b.size(), at);
}

// Writes tag, length and content. From 128 bytes on it uses a fixed two-byte length, so 200
// becomes 82 00 C8: longer than necessary, but tiq_stack_enter reads it. Content must stay below
// 65536 bytes.
void put_element(CStackBytes *out, uint8_t tag, const CStackBytes &content)
{
    out->push_back(tag);
    if (content.size() >= 0x80) {
        out->push_back(0x82);
        out->push_back(static_cast<unsigned char>(content.size() >> 8));
    }
    out->push_back(static_cast<unsigned char>(content.size()));
    out->insert(out->end(), content.begin(), content.end());
}

// Plays the printer and records at the same time. Its replies are first written as fuzzer records
// and then read back through a CStackInput, so the flow sees what the fuzzer will get from the
// saved file.
class CSeedPrinter : public CStackReplySource {
public:
    explicit CSeedPrinter(EVariant variant) : m_variant(variant) {}

    // Records the replies to the request and hands them out as the fuzzer's
    // input would.
    void on_request(const unsigned char *bytes, size_t n) override
    {
        CStackBytes request(bytes, bytes + n);
        // False for the first request alone, so the forged variant leaves that one with its
        // genuine answer.
        bool later = m_requests++ > 0;
        m_current.clear();
        // Without the end-of-batch flag this record stays in one batch with the genuine answer and
        // is received before it.
        if (m_variant == kStrangerFirst)
            add(kStackFromStranger | kStackOversized, CStackBytes(16, 0x30));
        // Puts a copy with the wrong PDU tag ahead of the genuine answer, in the same batch.
        if (later && m_variant == kForgedDiscovery && is_model_request(request)) {
            CStackBytes forged = answer(request);
            forged[0] = 0xA0;   // a GetRequest, not a response
            add(0, forged);
        }
        // Closes the batch. Without the flag, replaying the file would let one request consume the
        // records meant for the next.
        add(kStackEndOfBatch, answer(request));
        m_out.insert(m_out.end(), m_current.begin(), m_current.end());
        // A fresh reader per request starts at the beginning of m_current. It is given the request
        // too, because it copies the request's id into the templated records.
        m_input.reset(new CStackInput(m_current.data(), m_current.size()));
        m_input->on_request(bytes, n);
    }
    // No reader exists before the first request, hence the null check here and in pending().
    bool next(CStackReply *reply) override { return m_input != nullptr && m_input->next(reply); }
    bool pending() const override { return m_input != nullptr && m_input->pending(); }

    const CStackBytes &recorded() const { return m_out; }

private:
    // Writes the record header that CStackInput parses: flags, then the length with its high byte
    // first. A 300-byte reply has 01 2C as its length, and two bytes limit a record to 65535.
    void add(uint8_t flags, const CStackBytes &bytes)
    {
        m_current.push_back(flags);
        m_current.push_back(static_cast<unsigned char>(bytes.size() >> 8));
        m_current.push_back(static_cast<unsigned char>(bytes.size()));
        m_current.insert(m_current.end(), bytes.begin(), bytes.end());
    }

    // The names of a request's bindings (whole elements) and its PDU tag.
    static bool names_of(const CStackBytes &r, uint8_t *tag, std::vector<CStackBytes> *names)
    {
        size_t at = 0;
        long length;
        if (enter(r, &at) < 0)
            return false;
        // Steps over version and community to reach the PDU.
        for (int skip = 0; skip < 2; ++skip) {
            if ((length = enter(r, &at)) < 0)
                return false;
            at += static_cast<size_t>(length);
        }
        *tag = r[at];
        if (enter(r, &at) < 0)
            return false;
        // Steps over the three elements ahead of the binding list: request id, error status and
        // error index.
        for (int skip = 0; skip < 3; ++skip) {
            if ((length = enter(r, &at)) < 0)
                return false;
            at += static_cast<size_t>(length);
        }
        long list = enter(r, &at);
        if (list < 0)
            return false;
        size_t end = at + static_cast<size_t>(list);
        while (at < end) {
            long vb = enter(r, &at);
            if (vb < 0)
                return false;
            size_t next = at + static_cast<size_t>(vb);
            // Marks the name's tag, so that the stored element can be compared with
            // kSysObjectIdName and copied into an answer as it is.
            size_t name = at;
            long nl = enter(r, &at);
            if (nl < 0)
                return false;
            names->push_back(CStackBytes(r.begin() + static_cast<long>(name), r.begin() + at + nl));
            // Jumps to the next binding by its own length, which passes over the value without
            // reading it.
            at = next;
        }
        return true;
    }

    // True for a GetRequest (0xA0) with sysObjectID.0 as its single binding.
    static bool is_model_request(const CStackBytes &r)
    {
        uint8_t tag = 0;
        std::vector<CStackBytes> names;
        return names_of(r, &tag, &names) && tag == 0xA0 && names.size() == 1 &&
               names[0] == CStackBytes(kSysObjectIdName, kSysObjectIdName + sizeof kSysObjectIdName);
    }

    // The PDU tag and what follows the request id of the printer's answer.
    CStackBytes answer(const CStackBytes &r) const
    {
        // The result of names_of is not checked: for a request that cannot be read, the answer
        // holds the names gathered up to that point, possibly none.
        uint8_t tag = 0;
        std::vector<CStackBytes> names;
        names_of(r, &tag, &names);
        CStackBytes list;
        for (const CStackBytes &name : names) {
            CStackBytes vb;
            CStackBytes value;
            CStackBytes answered = name;
            if (tag == 0xA1) {
                // A name ending in 0x01 is taken for the row handed out before, so the walk ends
                // there. A column whose own name ends in 0x01 therefore yields no row.
                bool row = m_variant == kOneRow && name.back() != 0x01;
                if (row) {
                    // Appends one byte to the name and raises its length byte to match: 06 03 2b
                    // 06 05 becomes 06 04 2b 06 05 01. This holds while the length fits in a
                    // single byte.
                    answered.push_back(0x01);
                    answered[1] = static_cast<unsigned char>(answered[1] + 1);
                } else {
                    answered.assign(kOutside, kOutside + sizeof kOutside);
                }
                value = {0x02, 0x01, 0x01};
            } else if (name == CStackBytes(kSysObjectIdName, kSysObjectIdName + sizeof kSysObjectIdName)) {
                value.assign(kModel, kModel + sizeof kModel);
            } else {
                value = {0x02, 0x01, 0x01};
            }
            vb.insert(vb.end(), answered.begin(), answered.end());
            vb.insert(vb.end(), value.begin(), value.end());
            put_element(&list, 0x30, vb);
        }
        // Tag 0xA2, then error status 0 and error index 0. The PDU's length and the request id are
        // left out because tiq_stack_message inserts them after the tag.
        CStackBytes pdu{0xA2, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00};
        put_element(&pdu, 0x30, list);
        return pdu;
    }

    EVariant m_variant;
    int m_requests = 0;
    // Cleared and refilled by on_request; m_input holds a pointer into it, so it must not change
    // while that reader parses.
    CStackBytes m_current;                  // the records of the last request
    std::unique_ptr<CStackInput> m_input;   // handing them out
    CStackBytes m_out;                      // every record of the flow
};

}  // namespace

// Runs one flow per variant and writes its records to a file in the given folder. Returns 2 for
// wrong usage and 1 when a flow cannot run or a file cannot be written.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const char *names[] = {"empty-walks", "one-row", "stranger-first", "forged-discovery"};
    for (int v = kEmptyWalks; v <= kForgedDiscovery; ++v) {
        // A new printer per variant starts with an empty recording and a request count of 0, which
        // the forged variant relies on.
        CSeedPrinter printer(static_cast<EVariant>(v));
        if (!tiq_stack_run(printer))
            return 1;
        std::string path = std::string(argv[1]) + "/" + names[v];
        FILE *f = fopen(path.c_str(), "wb");
        // A short write counts as a failure too, so a truncated seed is reported.
        if (f == nullptr || fwrite(printer.recorded().data(), 1, printer.recorded().size(), f) !=
                                printer.recorded().size()) {
            fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        fclose(f);
        printf("%s: %zu bytes\n", path.c_str(), printer.recorded().size());
    }
    return 0;
}
