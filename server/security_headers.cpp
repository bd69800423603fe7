/*
 * Adds fixed protective header fields to replies and builds the content policy of pages that carry
 * one inline style. AddSecurityHeaders appends each of three fields unless a field of that name,
 * in any case, is already present, so a page's own policy stays. InlineStylePolicy hashes the
 * content of the first <style> element with libsodium's SHA-256, encodes it in base64, and appends
 * it to the closed policy as the one allowed style.
 */
#include "security_headers.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace kavra::server {

namespace {

constexpr std::string_view kPolicyName = "Content-Security-Policy";
// Nothing may be loaded, run, framed or submitted: replies of the services are text, files and
// pictures, which need none of it.
constexpr std::string_view kClosedPolicy =
    "default-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kFields = {
    {{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}, {kPolicyName, kClosedPolicy}}};

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower gets the char as unsigned, since a negative char other than EOF is
               // undefined for it.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void AddSecurityHeaders(HeaderFields& headers) {
    for (const auto& field : kFields) {
        const bool present = std::any_of(headers.begin(), headers.end(),
                                         [&](const auto& existing) { return SameName(existing.first, field.first); });
        // New fields go at the end; an existing field of the same name is neither replaced nor
        // doubled.
        if (!present) headers.emplace_back(field.first, field.second);
    }
}

std::string InlineStylePolicy(std::string_view html) {
    constexpr std::string_view kOpen = "<style>", kClose = "</style>";
    std::string policy(kClosedPolicy);
    const auto open = html.find(kOpen);
    // The close tag is searched only after the open tag. With no open tag `close` stays npos, and
    // either missing tag leaves the closed policy alone.
    const auto close = open == std::string_view::npos ? open : html.find(kClose, open);
    if (close == std::string_view::npos) return policy;
    // Exactly the bytes between the tags are hashed, with no trimming: one extra space gives
    // another hash.
    const std::string_view style = html.substr(open + kOpen.size(), close - open - kOpen.size());
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(style.data()), style.size());
    // The buffer size includes the terminating NUL that sodium_bin2base64 writes, so
    // append(base64) stops at the end of the code.
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return policy.append("; style-src 'sha256-").append(base64).append("'");
}

}  // namespace kavra::server
