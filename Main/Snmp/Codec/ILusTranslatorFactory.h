// ILusTranslatorFactory: the descriptor of one message codec, a static object
// that makes its encoders and decoders on demand.
#pragma once
#include "ELurStatus.h"

class CLusEncoderBase;
class CLusDecoderBase;

class ILusTranslatorFactory {
public:
    virtual const char *get_name() const = 0;                                   // 0
    virtual CLusEncoderBase *create_encoder(ELurStatus *err = nullptr) const = 0;   // 1
    virtual CLusDecoderBase *create_decoder(ELurStatus *err = nullptr) const = 0;   // 2

protected:
    ~ILusTranslatorFactory() {}
};
