// Any bytes as a request body: parsing never fails hard, and whatever decodes holds only the
// checked characters, in either body form; the services' value checks take any decoded value. The
// same bytes as a picture upload, and as the picture whose header the upload reads.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/picture_upload.h"
#include "protocol/web_body.h"
#include "protocol/web_numbers.h"
#include "server/jpeg_header.h"
#include "server/request.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavra::protocol::web;
    using kavra::server::IsValidNick;
    using kavra::server::ParseInt;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (const auto upload = ParsePictureUpload(body)) {
        if (upload->jpeg.size() > body.size()) std::abort();
        (void)IsValidNick(upload->nick);
    }
    if (const auto picture = kavra::server::JpegSize(body); picture && (picture->width < 1 || picture->height < 1))
        std::abort();
    const auto parsed = ParseBody(body);
    if (!parsed) return 0;
    for (const auto form : {BodyForm::Text, BodyForm::FormList}) {
        const auto request = Request::Decode(*parsed, form);
        if (!request) continue;
        for (const auto& f : request->fields()) {
            if (f.name.empty()) std::abort();
            for (const unsigned char c : f.value)
                if (c < 0x20) std::abort();
            (void)ParseInt(f.value);
            (void)ParseDecimal(f.value);
            (void)IsValidNick(f.value);
        }
    }
    return 0;
}
