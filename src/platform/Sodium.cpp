/*
 * Loads libsodium at run time. library() calls open() once and keeps the result. open() dlopens
 * the soname, fills one static Library with function pointers through take, and runs sodium_init.
 * Callers get null if any step fails.
 */
#include "Sodium.h"

#include "ErrorReport.h"

#include <dlfcn.h>

namespace corvidel::sodium {

namespace {

template<typename F>
bool take(void *handle, const char *name, F &out)
{
    // Casts the symbol's address to the pointer type F and reports false when the name is not
    // found.
    out = reinterpret_cast<F>(::dlsym(handle, name));
    return out != nullptr;
}

const Library *open()
{
    // The library this program was built against, by its soname.
    void *handle = ::dlopen(CORVIDEL_SODIUM_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qCWarning(lcCorvidel).noquote() << "The cryptography library cannot be opened:" << ::dlerror();
        return nullptr;
    }
    static Library lib;
    decltype(&::sodium_init) init = nullptr;
    // The lookups stop at the first missing name, and sodium_init runs only after all of them are
    // found. A negative return from it counts as failure.
    if (!take(handle, "sodium_init", init) || !take(handle, "sodium_memzero", lib.memzero) ||
        !take(handle, "crypto_sign_keypair", lib.sign_keypair) ||
        !take(handle, "crypto_sign_ed25519_sk_to_pk", lib.sign_ed25519_sk_to_pk) ||
        !take(handle, "crypto_sign_detached", lib.sign_detached) ||
        !take(handle, "crypto_sign_verify_detached", lib.sign_verify_detached) ||
        !take(handle, "crypto_pwhash_str", lib.pwhash_str) ||
        !take(handle, "crypto_pwhash_str_verify", lib.pwhash_str_verify) || init() < 0) {
        qCWarning(lcCorvidel).noquote()
            << "The cryptography library" << CORVIDEL_SODIUM_SONAME << "cannot start";
        return nullptr;
    }
    return &lib;
}

} // namespace

const Library *library()
{
    // A function-local static is initialised exactly once even when first calls race, so a failed
    // open is never retried.
    static const Library *const lib = open();
    return lib;
}

} // namespace corvidel::sodium
