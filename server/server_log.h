#pragma once
// The server's log: one line per event on standard error, which systemd's journal keeps
// (`journalctl -u kavra-server`). A line reads "kavra-server: EVENT key=value ...", the fields being
// what a host needs to find the event again (a table, a nick, an address, the database's words); a
// value with spaces or quotes is quoted. Safe from any thread.
#include <chrono>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace kavra::server::log {

struct Field {
    Field(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
    Field(std::string_view k, std::string_view v) : key(k), value(v) {}
    Field(std::string_view k, const char* v) : key(k), value(v) {}
    template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
    Field(std::string_view k, Number n) : key(k), value(std::to_string(n)) {}
    std::string_view key;
    std::string value;
};

// The line of an event, without the line end (for tests and for the log itself).
std::string Line(std::string_view event, std::initializer_list<Field> fields);

// Writes the line of an event.
void Event(std::string_view event, std::initializer_list<Field> fields = {});

// The same, at most once per `every` for events of one name (a database that is down would
// otherwise write a line per request); the next line written says how many were left out.
void Limited(std::string_view event, std::chrono::seconds every, std::initializer_list<Field> fields = {});

// A line of the access log, "kavra-server: access key=value ...", on standard output.
void Access(std::initializer_list<Field> fields);

// Where the lines go: standard error unless a test says otherwise. Not thread-safe: set it first.
void SetStream(std::ostream* stream);

}  // namespace kavra::server::log
