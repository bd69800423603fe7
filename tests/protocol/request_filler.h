#pragma once
// Fills any web request (protocol/web_requests.h) from a run of bytes, within what each field can
// carry on the wire: texts of Windows-1251 characters without control characters (held as UTF-8, as
// the game holds them), numbers in names as small non-negative numbers, letters in names as "a".."z".
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/web_wire.h"
#include "records/codec1251.h"

namespace kavra::testing {

class ByteSource {
public:
    ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class RequestFiller {
public:
    using Name = protocol::web::Name;
    using Presence = protocol::web::Presence;
    explicit RequestFiller(ByteSource& bytes) : bytes_(bytes) {}

    void Text(const Name& name, std::string& value, Presence = Presence::Always) {
        FillName(name);
        std::string text(bytes_.Next() % 12, ' ');
        for (char& c : text) {
            const std::uint8_t b = bytes_.Next();
            // Control characters and 0x98, which has no Windows-1251 character, are never sent.
            c = static_cast<char>(b < 0x20 ? 'a' + b % 26 : (b == 0x7F || b == 0x98) ? 'x' : b);
        }
        value = Cp1251ToUtf8(text);
    }
    void Letter(const Name& name, char& value, Presence = Presence::Always) {
        FillName(name);
        const std::uint8_t b = bytes_.Next();
        value = b < 0x21 || b > 0x7E ? '\0' : static_cast<char>(b);
    }
    void Integer(const Name& name, int& value, Presence = Presence::Always) {
        FillName(name);
        std::uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n = n << 8 | bytes_.Next();
        value = static_cast<int>(n);
    }
    void Decimal(const Name& name, double& value, Presence = Presence::Always) {
        FillName(name);
        const auto n = static_cast<std::int16_t>(bytes_.Next() << 8 | bytes_.Next());
        value = n / 8.0;  // exact in binary and in the shortest decimal
    }
    void Fixed(const Name& name, std::string_view) { FillName(name); }

private:
    void FillName(const Name& name) {
        name.Fill([this] { return static_cast<int>(bytes_.Next() % 100); },
                  [this] { return static_cast<char>('a' + bytes_.Next() % 26); });
    }
    ByteSource& bytes_;
};

}  // namespace kavra::testing
