#include "CTransStreamFactory.h"

#include <new>
#include "CLusTranslatorRegistry.h"
#include "CTransStreamDecoder.h"
#include "CTransStreamEncoder.h"

namespace {

// Constant-initialised: it exists before any static initialiser runs.
CTransStreamFactory s_trans_stream_factory;

}  // namespace

const char *CTransStreamFactory::get_name() const
{
    return "TransStream";
}

CLusEncoderBase *CTransStreamFactory::create_encoder(ELurStatus *err) const
{
    CTransStreamEncoder *encoder = new (std::nothrow) CTransStreamEncoder();
    lur_set_status(err, encoder != nullptr ? kLurOk : kLurNoMemory);
    return encoder;
}

CLusDecoderBase *CTransStreamFactory::create_decoder(ELurStatus *err) const
{
    CTransStreamDecoder *decoder = new (std::nothrow) CTransStreamDecoder();
    lur_set_status(err, decoder != nullptr ? kLurOk : kLurNoMemory);
    return decoder;
}

ELurStatus lus_register_trans_stream()
{
    CLusTranslatorRegistry *registry =
        static_cast<CLusTranslatorRegistry *>(lus_get_translator_registry());
    return registry->register_factory(&s_trans_stream_factory);
}

namespace {

// Registration at load time, before any other thread can call; its status
// is not examined (a failed registration leaves no codec current).
const ELurStatus s_trans_stream_registered = lus_register_trans_stream();

}  // namespace

// Referred to by the registry, so that linking the registry links this
// object and its registration too.
extern const int lus_trans_stream_link_anchor;
const int lus_trans_stream_link_anchor = 1;
