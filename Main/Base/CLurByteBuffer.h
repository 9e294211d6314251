// CLurByteBuffer: the implementation of ILurByteBuffer.
#pragma once
#include "ILurByteBuffer.h"

class CLurByteBuffer : public ILurByteBuffer {
public:
    CLurByteBuffer();

    void release() override;
    void attach(void *data, size_t size, int32_t kind) override;
    unsigned char *detach(size_t *size_out) override;
    void free() override;
    unsigned char *data() override;
    const unsigned char *data() const override;
    size_t size() const override;
    bool allocate(size_t n) override;
    unsigned char *start() const override;
    // Start never moves past the end of the buffer: a larger offset stops there.
    void set_start(size_t offset) override;
    size_t remaining() const override;

    virtual ~CLurByteBuffer();

private:
    CLurByteBuffer(const CLurByteBuffer &) = delete;
    CLurByteBuffer &operator=(const CLurByteBuffer &) = delete;

    unsigned char *m_data;
    unsigned char *m_start;
    size_t m_size;
    int32_t m_kind;
};
