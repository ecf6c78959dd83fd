#include "sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace vb {

QByteArray sha256(const QByteArray &bytes)
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), reinterpret_cast<unsigned char *>(digest.data()), &size,
                   EVP_sha256(), nullptr)
        != 1)
        throw std::runtime_error("SHA-256 is not available from the crypto library");
    digest.resize(int(size));
    return digest;
}

} // namespace vb
