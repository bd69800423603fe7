#pragma once
// The community a player chose in the game: the address of its service directory, which names
// every service. It is kept in a file of its own in the application folder, one line of UTF-8,
// apart from the settings file, whose 35 lines older copies read and write. The environment
// variable KAVRA_DIRECTORY still wins over it (a player or a test that sets it means it).
#include <optional>
#include <string>
#include <string_view>

namespace kavra {

class FileSystem;
struct Settings;

inline constexpr const char* kServicesFileName = "KavraServices.txt";
inline constexpr std::size_t kServicesAddressLength = 300;

// An address as a player types it, checked: http:// or https://, a host, no spaces or control
// characters, at most kServicesAddressLength bytes; surrounding blanks dropped. A bare base address
// gets "/directory" appended, as the services answer the directory there. The empty text is the
// choice of the built-in services. Nothing when it cannot be an address.
std::optional<std::string> CheckServicesAddress(std::string_view text);

// The chosen address in the application folder `appFolder`; empty when none was chosen (or the
// file does not hold an address).
std::string ReadServicesAddress(FileSystem& files, const std::string& appFolder);
// Keeps `address` (checked) as the choice; the empty text forgets it. False when it could not be
// written.
bool WriteServicesAddress(FileSystem& files, const std::string& appFolder, const std::string& address);

// Where the game asks for the directory: KAVRA_DIRECTORY when it is set and not empty, else the
// player's choice in `settings`, else the built-in address.
std::string ServiceDirectoryUrl(const Settings& settings);
// Whether KAVRA_DIRECTORY decides it, whatever the player chose.
bool DirectoryFromEnvironment();

}  // namespace kavra
