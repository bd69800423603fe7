// Every web request, filled from the input's bytes, travels to the services and back: encoded as
// the game sends it, the services' dispatch finds it and no other request of its service, and it
// decodes to a request that encodes to the same fields again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>

#include "protocol/web_requests.h"
#include "records/codec1251.h"
#include "tests/protocol/request_filler.h"
#include "tests/support/fuzz_target.h"

namespace {

using namespace kavra::protocol::web;

// How many requests of the same service the body is.
template <class R>
int MatchesInItsService(const ParsedBody& body) {
    int matches = 0;
    std::apply(
        [&](auto... other) {
            ((matches += decltype(other)::kInfo.service == R::kInfo.service && Matches<decltype(other)>(body) ? 1 : 0),
             ...);
        },
        request::All{});
    return matches;
}

template <class R>
void RoundTrip(kavra::testing::ByteSource& bytes) {
    R original{};
    kavra::testing::RequestFiller filler(bytes);
    R::Wire(filler, original);
    const Fields sent = EncodeFields(original);
    const std::string body = EncodeBody(original);
    const auto parsed = ParseBody(body);
    if (!parsed) {
        if (body.size() > kMaxBodyBytes) return;
        std::abort();
    }
    if (!Matches<R>(*parsed) || MatchesInItsService<R>(*parsed) != 1) std::abort();
    const auto decoded = Decode<R>(*parsed, TextCoding::Utf8);
    if (!decoded || EncodeFields(*decoded) != sent) std::abort();
}

template <std::size_t... I>
void RoundTripNumber(std::size_t which, kavra::testing::ByteSource& bytes, std::index_sequence<I...>) {
    ((which == I ? RoundTrip<std::tuple_element_t<I, request::All>>(bytes) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kavra::testing::ByteSource bytes(data, size);
    constexpr std::size_t kRequests = std::tuple_size_v<request::All>;
    const std::size_t which = bytes.Next() % kRequests;
    RoundTripNumber(which, bytes, std::make_index_sequence<kRequests>{});
    return 0;
}
