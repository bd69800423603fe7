// The base URL a self-hosted server announces: the checks on --public-url and the default for the
// listen address, including the all-interfaces addresses that no client can use as a target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/http_server.h"

namespace kavra::server {
namespace {

TEST(PublicUrl, AcceptedUrlsAreNormalised) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:8095", "http://127.0.0.1:8095"},
        {"https://kavra.example.org", "https://kavra.example.org"},
        {"https://kavra.example.org/", "https://kavra.example.org"},
        {"HTTPS://Kavra.example.org/services//", "https://Kavra.example.org/services"},
        {"http://[2001:db8::5]:8080/k_v-1.0/~x", "http://[2001:db8::5]:8080/k_v-1.0/~x"},
        {"http://[::1]", "http://[::1]"},
        {"http://lan-box:65535/a%20b", "http://lan-box:65535/a%20b"},
    };
    for (const auto& [given, announced] : cases) {
        const auto url = CheckPublicUrl(given);
        ASSERT_TRUE(url) << given;
        EXPECT_EQ(*url, announced);
    }
}

TEST(PublicUrl, RefusedUrls) {
    for (const std::string url : {"",
                                  "kavra.example.org",
                                  "ftp://kavra.example.org",
                                  "http://",
                                  "https:///x",
                                  "http://host:",
                                  "http://host:0",
                                  "http://host:65536",
                                  "http://host:80x",
                                  "http://user@host",
                                  "http://host/a?b=1",
                                  "http://host/a#b",
                                  "http://host/a b",
                                  "http://ho st",
                                  "http://[::1",
                                  "http://[nonsense]:80",
                                  "http://::1",
                                  "http://host/%4",
                                  "http://host/%zz",
                                  "http://-host",
                                  "http://host\n",
                                  "http://host/\xE9t\xE9"}) {
        EXPECT_FALSE(CheckPublicUrl(url)) << url;
    }
    EXPECT_TRUE(CheckPublicUrl("http://h/" + std::string(180, 'a')));
    EXPECT_FALSE(CheckPublicUrl("http://h/" + std::string(200, 'a')));
}

TEST(FtpUrl, AcceptedUrlsNameAFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ftp://127.0.0.1:2121", "ftp://127.0.0.1:2121/"},
        {"FTP://up:s3cret@ftp.example.org/", "ftp://up:s3cret@ftp.example.org/"},
        {"ftp://up:p%40ss%3Aw%2Frd@[2001:db8::5]:21/kavra/pictures",
         "ftp://up:p%40ss%3Aw%2Frd@[2001:db8::5]:21/kavra/pictures/"},
        {"ftp://up:@host/", "ftp://up:@host/"},
        {"ftp://up!$&'()*+,;=._~-@host/", "ftp://up!$&'()*+,;=._~-@host/"},
    };
    for (const auto& [given, announced] : cases) {
        const auto url = CheckFtpUrl(given);
        ASSERT_TRUE(url) << given;
        EXPECT_EQ(*url, announced);
    }
}

TEST(FtpUrl, RefusedUrls) {
    // "#" ends a directory entry; an unescaped "@" or "/" in the password would move the host.
    for (const std::string url :
         {"", "http://host/", "ftp://", "ftp:///x", "ftp://host:0/", "ftp://host:x/", "ftp://@host/", "ftp://:pw@host/",
          "ftp://up:p@ss@host/", "ftp://up:p#w@host/", "ftp://up:pw@host/a#b", "ftp://up:p w@host/",
          "ftp://up:pw@host/a?b", "ftp://up:p%4@host/", "ftp://host/\xE9", "ftp://ho st/", "ftp://up:pw\n@host/",
          "ftp://[::1/"}) {
        EXPECT_FALSE(CheckFtpUrl(url)) << url;
    }
    EXPECT_FALSE(CheckFtpUrl("ftp://h/" + std::string(200, 'a')));
}

TEST(PublicUrl, DefaultFollowsTheListenAddress) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"127.0.0.1", "http://127.0.0.1:8095"},
        {"::1", "http://[::1]:8095"},
        {"192.168.1.20", "http://192.168.1.20:8095"},
        {"kavra-box", "http://kavra-box:8095"},
        // All interfaces: the loopback address of the same family, never the unusable any-address.
        {"0.0.0.0", "http://127.0.0.1:8095"},
        {"::", "http://[::1]:8095"},
        {"::0", "http://[::1]:8095"},
    };
    for (const auto& [host, url] : cases) EXPECT_EQ(DefaultBaseUrl(host, 8095), url) << host;
    EXPECT_TRUE(IsAnyAddress("0.0.0.0"));
    EXPECT_FALSE(IsAnyAddress("127.0.0.1"));
    EXPECT_FALSE(IsAnyAddress("kavra-box"));
}

}  // namespace
}  // namespace kavra::server
