/*
 * Formats events as "kavra-server: EVENT key=value ..." lines, quoting and escaping any value that
 * is not plain. Each line is built outside the lock and written under one mutex, so lines from
 * different threads never interleave. Event writes every line, while Limited keeps, per event
 * name, the last write time and a count of suppressed lines. Access writes to standard output, not
 * to the log stream.
 */
#include "server_log.h"

#include <iostream>
#include <map>
#include <mutex>

namespace kavra::server::log {

namespace {

std::mutex mutex;
std::ostream* out = &std::cerr;

struct Quiet {
    std::chrono::steady_clock::time_point last{};
    long leftOut = 0;
};
// std::less<> lets find take the event's string_view without building a string. Entries are never
// removed.
std::map<std::string, Quiet, std::less<>> quiet;

bool Plain(std::string_view value) {
    if (value.empty()) return false;
    for (const unsigned char c : value)
        if (c <= ' ' || c == '"' || c == '\\' || c == '=' || c == 0x7F) return false;
    return true;
}

void Append(std::string& line, std::string_view value) {
    if (Plain(value)) {
        line.append(value);
        return;
    }
    line.push_back('"');
    for (const unsigned char c : value) {
        if (c == '"' || c == '\\') line.push_back('\\');
        // Control bytes become \x escapes, so a newline (0x0A) is written as \x0a and can never
        // split a line.
        if (c < ' ' || c == 0x7F) {
            constexpr char kHex[] = "0123456789abcdef";
            line.append("\\x").push_back(kHex[c >> 4]);
            line.push_back(kHex[c & 15]);
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    line.push_back('"');
}

void Write(const std::string& line) {
    // The caller holds the mutex.
    *out << line << '\n' << std::flush;
}

}  // namespace

std::string Line(std::string_view event, std::initializer_list<Field> fields) {
    std::string line = "kavra-server: ";
    line.append(event);
    for (const Field& f : fields) {
        line.push_back(' ');
        line.append(f.key).push_back('=');
        Append(line, f.value);
    }
    return line;
}

void Event(std::string_view event, std::initializer_list<Field> fields) {
    const std::string line = Line(event, fields);
    const std::lock_guard lock(mutex);
    Write(line);
}

void Limited(std::string_view event, std::chrono::seconds every, std::initializer_list<Field> fields) {
    const auto now = std::chrono::steady_clock::now();
    // The line is built before taking the lock, which keeps the lock short.
    std::string line = Line(event, fields);
    const std::lock_guard lock(mutex);
    auto it = quiet.find(event);
    if (it == quiet.end()) it = quiet.emplace(std::string(event), Quiet{}).first;
    Quiet& q = it->second;
    // A default `last` means this name was never written, so its first event is always written.
    if (q.last != std::chrono::steady_clock::time_point{} && now - q.last < every) {
        ++q.leftOut;
        return;
    }
    // The count is reported only when the next line of that name is written.
    if (q.leftOut > 0) line.append(" left_out=").append(std::to_string(q.leftOut));
    q.last = now;
    q.leftOut = 0;
    Write(line);
}

void Access(std::initializer_list<Field> fields) {
    // The newline is added before locking, so the whole line goes out in one write.
    std::string line = Line("access", fields);
    line.push_back('\n');
    const std::lock_guard lock(mutex);
    // This goes straight to std::cout, so SetStream does not redirect the access log.
    std::cout << line << std::flush;
}

void SetStream(std::ostream* stream) { out = stream ? stream : &std::cerr; }

}  // namespace kavra::server::log
