/*
 * Turns the proxy password into text for config.ini and back with libsodium's secretbox. The
 * stored form is a marker followed by the Base64 of nonce, MAC and ciphertext. ProtectPassword
 * makes the key file when needed and raises Error on failure; UnprotectPassword just loads the key
 * and answers with an empty password when a marked value cannot be opened.
 */
#include "core/config/protected_password.h"

#include <sodium.h>

#include <vector>

#include "core/config/password_key.h"
#include "core/config/posix/sodium_library.h"
#include "core/error.h"

namespace velotrap {
namespace {

constexpr int kBase64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

static_assert(detail::kSealOverhead == crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);

// Bytes that are wiped when they are released.
class SecretBytes {
public:
    explicit SecretBytes(std::size_t size) : bytes_(size) {}
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    ~SecretBytes() { sodium_memzero(bytes_.data(), bytes_.size()); }

    unsigned char* Data() { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::vector<unsigned char> bytes_;
};

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string ProtectPassword(std::string_view password, const std::filesystem::path& keyFile) {
    if (password.empty()) {
        return {};
    }
    if (password.size() > kMaxProtectablePasswordLength) {
        throw Error("The proxy password is longer than " +
                    std::to_string(kMaxProtectablePasswordLength) + " characters");
    }
    RequireSodium();
    const PasswordKey key = LoadOrCreatePasswordKey(keyFile);

    // The layout is 24 bytes of nonce, 16 of MAC, then the ciphertext, which is as long as the
    // password. A password of 8 bytes gives 48 bytes, which become 64 Base64 characters.
    SecretBytes sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size());
    unsigned char* nonce = sealed.Data();
    // Each call draws a new nonce, because secretbox must not see the same one twice under one
    // key.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, Bytes(password), password.size(),
                          nonce, key.Data());

    std::string encoded(sodium_base64_ENCODED_LEN(sealed.Size(), kBase64Variant), '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), sealed.Data(), sealed.Size(), kBase64Variant);
    encoded.resize(encoded.size() - 1);  // the terminating NUL
    return std::string(kProtectedPasswordMarker) + encoded;
}

std::string UnprotectPassword(std::string_view stored, const std::filesystem::path& keyFile) {
    if (stored.substr(0, kDpapiPasswordMarker.size()) == kDpapiPasswordMarker) {
        return {};
    }
    // A value without the marker is taken as a plain password and returned unchanged.
    if (stored.substr(0, kProtectedPasswordMarker.size()) != kProtectedPasswordMarker) {
        return std::string(stored);
    }
    const std::string_view encoded = stored.substr(kProtectedPasswordMarker.size());
    if (sodium_init() < 0) {
        return {};
    }
    // 64 characters need 48 bytes and get 49; the + 1 keeps the buffer from being empty when the
    // text is.
    SecretBytes sealed(encoded.size() * 3 / 4 + 1);
    std::size_t sealedSize = 0;
    // The size test also keeps the subtractions below from wrapping: 40 bytes leave an empty plain
    // text, while 39 would go below zero.
    if (sodium_base642bin(sealed.Data(), sealed.Size(), encoded.data(), encoded.size(), nullptr,
                          &sealedSize, nullptr, kBase64Variant) != 0 ||
        sealedSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return {};
    }
    const auto key = LoadPasswordKey(keyFile);
    if (!key) {
        return {};
    }
    const unsigned char* nonce = sealed.Data();
    const std::size_t cipherSize = sealedSize - crypto_secretbox_NONCEBYTES;
    SecretBytes plain(cipherSize - crypto_secretbox_MACBYTES);
    // The MAC is checked here, so a changed byte or a different key gives an empty password and
    // not garbage.
    if (crypto_secretbox_open_easy(plain.Data(), nonce + crypto_secretbox_NONCEBYTES, cipherSize,
                                   nonce, key->Data()) != 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(plain.Data()), plain.Size());
}

}  // namespace velotrap
