#pragma once
// Random ids and tokens, and the hash a token is kept under (never the token itself). Shared by
// the embedded store and the network service; libsodium must be initialised first.
#include <cstddef>
#include <string>

namespace pustosh::secrets {

// `bytes` random bytes as lower-case hexadecimal.
std::string randomHex(std::size_t bytes);
// A user id in the shape of the hosted services' ids: 28 letters and digits.
std::string newUserId();
// The hexadecimal generic hash of a token.
std::string tokenHash(const std::string& token);

}  // namespace pustosh::secrets
