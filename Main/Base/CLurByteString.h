// CLurByteString: the one implementation of ILurByteString.  Producers create
// it with new (std::nothrow) and hand it out as ILurByteString.
#pragma once
#include "ILurByteString.h"

class CLurByteString final : public ILurByteString {
public:
    CLurByteString();

    void destroy() override;
    size_t length() const override;
    const char *data() const override;
    ELurStatus assign(const char *bytes, size_t n) override;
    ELurStatus assign(const char *text) override;
    ELurStatus append(const char *bytes, size_t n) override;
    ELurStatus append(const char *text) override;
    ELurStatus append(const ILurByteString *other) override;
    ELurStatus clone(ILurByteString **out) const override;
    bool equals(const char *bytes, size_t n) const override;
    bool equals(const char *text) const override;
    bool equals(const ILurByteString *other) const override;

private:
    ~CLurByteString();
    CLurByteString(const CLurByteString &) = delete;
    CLurByteString &operator=(const CLurByteString &) = delete;

    size_t m_length;
    char *m_data;   // length + 1 bytes, NUL-terminated; null while empty
};

// Makes a byte string holding n bytes; null (and kLurNoMemory) on failure.
ILurByteString *lur_create_byte_string(const char *bytes, size_t n, ELurStatus *err = nullptr);
