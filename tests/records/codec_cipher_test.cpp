/*
 * Checks the conversions between UTF-8 and code page 1251, and the text cipher. Codec cases
 * convert each way, and all 256 bytes must survive a 1251→UTF-8→1251 round trip. A well-formed
 * character with no 1251 form becomes one "?", and each malformed byte becomes its own "?"; the
 * exact conversion returns nullopt in those cases instead. Cipher cases check round trips with the
 * default key and with an explicit key, that the built-in addresses decipher to local service
 * addresses, and that garbage input does not throw.
 */
#include <gtest/gtest.h>

#include "records/cipher.h"
#include "records/codec1251.h"
#include "records/settings.h"

namespace kavra {
namespace {

// Each pair is checked in both directions, so these characters must map one-to-one; the UTF-8 text
// is streamed as the failure message.
TEST(Codec1251, ConvertsCyrillicAndSpecialCharactersBothWays) {
    struct Case {
        std::string utf8;
        std::string cp1251;
    };
    const Case cases[] = {
        {"Kavra", "Kavra"},      {"Кавра", "\xCA\xE0\xE2\xF0\xE0"},
        {"Ёё№", "\xA8\xB8\xB9"}, {"€—«»", "\x88\x97\xAB\xBB"},
        {"и", "\xE8"},           {"л", "\xEB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8To1251(c.utf8), c.cp1251) << c.utf8;
        EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
    }
}

TEST(Codec1251, EveryByteSurvivesARoundTrip) {
    std::string all;
    // All byte values from 0 to 255, control bytes included, so Cp1251ToUtf8 must give every byte
    // a UTF-8 form that Utf8To1251 maps back to that same byte.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8To1251(Cp1251ToUtf8(all)), all);
}

TEST(Codec1251, CharactersWithoutAFormAndMalformedInputBecomeQuestionMarks) {
    // A whole character of three or four bytes gives a single "?", unlike the malformed cases
    // below, where each rejected byte gives one.
    EXPECT_EQ(Utf8To1251("a中b"), "a?b");
    EXPECT_EQ(Utf8To1251("😀"), "?");
    EXPECT_EQ(Utf8To1251("x\xC3"), "x?");          // cut sequence
    EXPECT_EQ(Utf8To1251("\xFF\xFEz"), "??z");     // bytes that never start a character
    EXPECT_EQ(Utf8To1251("\xD0\x41"), "?A");       // lead byte without continuation
    EXPECT_EQ(Utf8To1251("\xC0\xAF"), "??");       // overlong "/" is no character
    EXPECT_EQ(Utf8To1251("\xED\xA0\x80"), "???");  // a surrogate is no character either
}

TEST(Codec1251, ExactConversionRefusesWhatWouldBecomeAQuestionMark) {
    EXPECT_EQ(Utf8To1251Exactly("Кавра?"), "\xCA\xE0\xE2\xF0\xE0?");
    EXPECT_EQ(Utf8To1251Exactly(""), "");
    // "é" is well-formed but has no 1251 form, so it is refused here, while a literal "?" in the
    // input passes through.
    for (const char* text : {"a中b", "😀", "x\xC3", "\xC0\xAF", "é"})
        EXPECT_EQ(Utf8To1251Exactly(text), std::nullopt) << text;
}

TEST(Cipher, RoundTripsAndEmptyStaysEmpty) {
    // Lengths 0 to 3, a longer address and 1251 bytes with punctuation; each must decipher back
    // with both the default key and key 0x1234.
    const std::string texts[] = {"", "a", "ab", "abc", "http://127.0.0.1:8815/kavra/top10.php", "\xCA\xE0\xE2 #$~"};
    for (const std::string& text : texts) {
        EXPECT_EQ(DecipherText(EncipherText(text)), text);
        EXPECT_EQ(DecipherText(EncipherText(text, 0x1234), 0x1234), text);
    }
    EXPECT_EQ(EncipherText(""), "");
    // The same text under different keys must give different cipher text.
    EXPECT_NE(EncipherText("abc", 1), EncipherText("abc", 2));
}

TEST(Cipher, BuiltInAddressesDecipherToServiceAddresses) {
    EXPECT_EQ(DecipherText(DefaultWorldTopTenAddress()), "http://127.0.0.1:8095/world");
    EXPECT_EQ(DecipherText(DefaultStatisticsAddress()), "http://127.0.0.1:8095/stat");
    EXPECT_EQ(DecipherText(DefaultAccountAddress()), "http://127.0.0.1:8095/account");
    EXPECT_EQ(DecipherText(ServiceDirectoryAddress()), "http://127.0.0.1:8095/directory");
    EXPECT_EQ(DecipherText(DefaultPictureStoreAddress()), "http://127.0.0.1:8095/pic/");
    EXPECT_EQ(DecipherText(DefaultAddressEchoAddress()), "http://127.0.0.1:8095/get_ip.php");
    // Only the tournament address needs kTournamentKey; the others decipher with the default key.
    EXPECT_EQ(DecipherText(DefaultOnlineTournamentAddress(), kTournamentKey), "http://127.0.0.1:8095/tour");
}

// Only the absence of a throw is checked; what malformed input deciphers to is left open.
TEST(Cipher, GarbageDoesNotCrash) {
    EXPECT_NO_THROW(DecipherText("!!!***"));
    EXPECT_NO_THROW(DecipherText("A"));
    EXPECT_NO_THROW(DecipherText("====AAAA"));
}

}  // namespace
}  // namespace kavra
