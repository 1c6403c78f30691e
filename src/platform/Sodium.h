// libsodium, opened on first use: a station that never signs, verifies or checks a password,
// as most stations most of the day, does not load it. Types and sizes come from sodium.h.
#pragma once

#include <sodium.h>

namespace corvidel::sodium {

struct Library
{
    decltype(&::sodium_memzero) memzero;
    decltype(&::crypto_sign_keypair) sign_keypair;
    decltype(&::crypto_sign_ed25519_sk_to_pk) sign_ed25519_sk_to_pk;
    decltype(&::crypto_sign_detached) sign_detached;
    decltype(&::crypto_sign_verify_detached) sign_verify_detached;
    decltype(&::crypto_pwhash_str) pwhash_str;
    decltype(&::crypto_pwhash_str_verify) pwhash_str_verify;
};

// The library, opened and initialised once (from any thread); null when it cannot be, and
// then nothing is signed, verified or checked.
const Library *library();

} // namespace corvidel::sodium
