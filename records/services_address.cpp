/*
 * Checks, stores and resolves the address of the service directory. A typed address goes through
 * CheckServicesAddress before it is written to its own file in the application folder, and reading
 * applies the same check to the file's first line. ServiceDirectoryUrl decides where the directory
 * is asked: the environment variable first, then the settings, then the built-in address.
 */
#include "records/services_address.h"

#include <cstdlib>

#include "records/file_system.h"
#include "records/settings.h"

namespace kavra {

namespace {

std::string FilePath(const std::string& appFolder) {
    std::string path = appFolder;
    // Unlike the context, an empty folder gets no separator, so the bare file name is used.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path + kServicesFileName;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> CheckServicesAddress(std::string_view text) {
    text = Trimmed(text);
    // Blank input is accepted as the empty choice, not rejected.
    if (text.empty()) return std::string();
    // The limit applies before "/directory" is appended, so a result can be up to 310 bytes.
    if (text.size() > kServicesAddressLength) return std::nullopt;
    for (const unsigned char c : text)
        if (c <= ' ' || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') return std::nullopt;
    std::string_view rest;
    // Only lowercase schemes are accepted.
    if (text.starts_with("https://")) rest = text.substr(8);
    else if (text.starts_with("http://")) rest = text.substr(7);
    else return std::nullopt;
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.empty() || host.front() == ':' || host.find('@') != std::string_view::npos) return std::nullopt;
    std::string address(text);
    const std::string_view path = rest.substr(host.size());
    if (path.find_first_of("?#") == std::string_view::npos && !path.ends_with("/directory")) {
        while (!address.empty() && address.back() == '/') address.pop_back();
        address += "/directory";
    }
    return address;
}

std::string ReadServicesAddress(FileSystem& files, const std::string& appFolder) {
    const auto contents = files.ReadFile(FilePath(appFolder));
    if (!contents) return {};
    // Only the first line counts; its trailing '\r' is removed by the trimming in the check.
    const std::string firstLine = contents->substr(0, contents->find('\n'));
    // An address that fails the check reads as no choice.
    return CheckServicesAddress(firstLine).value_or(std::string());
}

bool WriteServicesAddress(FileSystem& files, const std::string& appFolder, const std::string& address) {
    const auto checked = CheckServicesAddress(address);
    if (!checked) return false;
    // An empty choice deletes the file, and the result follows RemoveFile.
    if (checked->empty()) return files.RemoveFile(FilePath(appFolder));
    return files.ReplaceFile(FilePath(appFolder), *checked + "\n");
}

bool DirectoryFromEnvironment() {
    const char* value = std::getenv(kDirectoryVariable);
    return value && *value;
}

std::string ServiceDirectoryUrl(const Settings& settings) {
    // The environment value is returned without the address check.
    if (DirectoryFromEnvironment()) return std::getenv(kDirectoryVariable);
    if (!settings.ServicesAddress.empty()) return settings.ServicesAddress;
    return ServiceDirectoryUrl();
}

}  // namespace kavra
