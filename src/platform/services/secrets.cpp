/*
 * Draws ids and tokens from libsodium's random generator, and hashes tokens without a key or salt,
 * so the same token gives the same text and can be matched by its hash.
 */
#include "platform/services/secrets.hpp"

#include <sodium.h>

namespace pustosh::secrets {

std::string randomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a closing zero: 16 bytes need 33 characters, and pop_back()
    // leaves 32.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

std::string newUserId() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    // The -1 leaves out the literal's closing zero, giving 62 choices.
    for (int i = 0; i < 28; ++i) id += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
    return id;
}

std::string tokenHash(const std::string& token) {
    unsigned char h[crypto_generichash_BYTES];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
    char hex[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, h, sizeof h);
    return hex;
}

}  // namespace pustosh::secrets
