// CTransStreamFactory: the descriptor of the BER codec "TransStream".  One
// static instance registers itself with the codec registry while the library
// is loaded and so becomes the current codec.
#pragma once
#include "ILusTranslatorFactory.h"

class CTransStreamFactory final : public ILusTranslatorFactory {
public:
    constexpr CTransStreamFactory() {}

    const char *get_name() const override;
    CLusEncoderBase *create_encoder(ELurStatus *err) const override;
    CLusDecoderBase *create_decoder(ELurStatus *err) const override;
};
