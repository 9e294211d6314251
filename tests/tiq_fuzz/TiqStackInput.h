// The fuzzer's input as replies: records of a flags byte, a two-byte length
// (big-endian, cut to what is left) and that many bytes.  Each request of the
// flow takes the records up to one that ends its batch; a templated record
// (the default) becomes a message of community "public" whose PDU carries the
// request's own id, its bytes being the PDU tag and what follows the id.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <deque>
#include "TiqStackHarness.h"

enum : uint8_t {
    kStackFromStranger = 0x01,
    kStackEndOfBatch = 0x02,
    kStackOversized = 0x04,
    kStackRaw = 0x08,        // the bytes are the whole datagram
};

class CStackInput : public CStackReplySource {
public:
    CStackInput(const uint8_t *data, size_t size) : m_data(data), m_size(size), m_at(0) {}

    void on_request(const unsigned char *bytes, size_t n) override
    {
        m_batch.clear();
        CStackBytes id = tiq_stack_request_id(bytes, n);
        while (m_at + 3 <= m_size) {
            uint8_t flags = m_data[m_at];
            size_t length = (static_cast<size_t>(m_data[m_at + 1]) << 8) | m_data[m_at + 2];
            m_at += 3;
            if (length > m_size - m_at)
                length = m_size - m_at;
            CStackReply reply;
            if ((flags & kStackRaw) != 0 || id.empty())
                reply.bytes.assign(m_data + m_at, m_data + m_at + length);
            else
                reply.bytes = tiq_stack_message(id, m_data + m_at, length);
            reply.from_stranger = (flags & kStackFromStranger) != 0;
            reply.oversized = (flags & kStackOversized) != 0;
            m_at += length;
            m_batch.push_back(reply);
            if ((flags & kStackEndOfBatch) != 0)
                break;
        }
    }
    bool next(CStackReply *reply) override
    {
        if (m_batch.empty())
            return false;
        *reply = m_batch.front();
        m_batch.pop_front();
        return true;
    }
    bool pending() const override { return !m_batch.empty(); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at;
    std::deque<CStackReply> m_batch;
};
