// Which profile links the game opens and the server keeps: the web's schemes, or none named.
#include <gtest/gtest.h>

#include "protocol/profile_links.h"

namespace kavra::protocol::web {
namespace {

TEST(ProfileLinks, OnlyTheWebsSchemesOrNoneAreLinks) {
    struct Case {
        const char* text;
        bool link;
        const char* opened;  // for a link
    };
    const Case cases[] = {
        {"https://example.org/vera", true, "https://example.org/vera"},
        {"HTTP://Example.org", true, "HTTP://Example.org"},
        {" http://example.org ", true, "http://example.org"},
        {"vk.com/vera", true, "http://vk.com/vera"},
        {"vera_1990", true, "http://vera_1990"},
        {"example.org:8080/a:b", true, "http://example.org:8080/a:b"},
        {"", true, nullptr},
        {"#", true, nullptr},
        {"file:///etc/passwd", false, nullptr},
        {"FILE://host/share", false, nullptr},
        {" smb://fileserver/share", false, nullptr},
        {"javascript:alert(1)", false, nullptr},
        {"ftp://example.org", false, nullptr},
        {"steam://run/10", false, nullptr},
        {"/etc/passwd", false, nullptr},
        {"\\\\fileserver\\share", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWebLink(c.text), c.link) << c.text;
        if (c.opened) {
            EXPECT_EQ(WebLinkAddress(c.text), c.opened) << c.text;
        }
    }
}

TEST(ProfileLinks, TheWebSiteAndTheSocialNetworksAreLinks) {
    // Name, last name, about, telephone, e-mail, web site, Skype, OK, VK, Telegram, Facebook,
    // Twitter, Instagram, YouTube.
    const bool links[] = {false, false, false, false, false, true, false, true, true, false, true, true, true, true};
    for (std::size_t i = 0; i < std::size(links); ++i) EXPECT_EQ(IsProfileLinkField(i), links[i]) << i;
    EXPECT_FALSE(IsProfileLinkField(std::size(links)));
}

}  // namespace
}  // namespace kavra::protocol::web
