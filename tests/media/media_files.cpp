/*
 * Reads files into bytes and parses WAV and standard MIDI files into the summary structs the tests
 * check. ParseWav walks the RIFF chunks, takes its format from a PCM "fmt " chunk and stops at the
 * first "data" chunk, decoding 16-bit little-endian samples. ParseMidi reads the MThd header, then
 * each MTrk in order: it decodes delta times, running status, tempo, time signature and End of
 * Track, and pairs note-ons with note-offs per channel and key. Both return at the first problem
 * with valid false and an error message, keeping any fields already filled.
 */
#include "media_files.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace kavra::media::test {
namespace {

// Builds the value from the highest byte down, so the byte at `at` ends up lowest: bytes 0x34 0x12
// with count 2 give 0x1234.
std::uint32_t Little(const std::vector<std::uint8_t>& b, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | b[at + i];
    return value;
}

// Builds the value from the first byte, most significant first: 0x00 0x00 0x01 0xE0 with count 4
// give 480.
std::uint32_t Big(const std::vector<std::uint8_t>& b, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | b[at + i];
    return value;
}

}  // namespace

// A missing or unreadable file gives an empty vector, which both parsers reject as too short for a
// header.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double WavInfo::Peak() const {
    int peak = 0;
    // Widening to int before std::abs lets the sample -32768 give 32768, so a full-scale negative
    // peak reads as 1.0; with no samples the peak is 0.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
}

double WavInfo::Rms() const {
    // Returns early on no samples, so the division below never divides by zero; samples 16384 and
    // -16384 give sqrt(16384²)/32768 = 0.5.
    if (samples.empty()) return 0;
    double sum = 0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / samples.size()) / 32768.0;
}

WavInfo ParseWav(const std::vector<std::uint8_t>& b) {
    WavInfo info;
    auto fail = [&](const char* message) {
        info.error = message;
        return info;
    };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return fail("not a RIFF WAVE file");
    }
    // The RIFF size counts the bytes after its first 8, so a 44-byte file must store 36; any
    // trailing or missing bytes fail here.
    if (Little(b, 4, 4) + 8 != b.size()) return fail("RIFF size does not match the file size");
    bool haveFormat = false;
    // Each pass needs a whole 8-byte chunk header (id and size); fewer leftover bytes end the
    // walk.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const std::uint32_t size = Little(b, at + 4, 4);
        if (at + 8 + size > b.size()) return fail("chunk runs past the end");
        if (id == "fmt ") {
            // The format tag at offset 8 must be 1, PCM; channels, rate and bits are read from
            // their fixed offsets in the first 16 bytes.
            if (size < 16 || Little(b, at + 8, 2) != 1) return fail("not PCM");
            info.channels = static_cast<int>(Little(b, at + 10, 2));
            info.sampleRate = static_cast<int>(Little(b, at + 12, 4));
            info.bitsPerSample = static_cast<int>(Little(b, at + 22, 2));
            haveFormat = true;
        } else if (id == "data") {
            // Only a format already seen and 16-bit samples are decoded, so the samples below are
            // always int16.
            if (!haveFormat || info.bitsPerSample != 16) return fail("data before format, or not 16-bit");
            // Samples of all channels stay interleaved; an odd last byte is dropped, so 5 data
            // bytes give 2 samples.
            for (std::uint32_t i = 0; i + 1 < size; i += 2) {
                info.samples.push_back(static_cast<std::int16_t>(Little(b, at + 8 + i, 2)));
            }
            // A data chunk of zero bytes still counts as valid, but only with a positive channel
            // count and sample rate.
            info.valid = info.channels > 0 && info.sampleRate > 0;
            return info;
        }
        // Chunks are padded to an even length: a 3-byte chunk advances 8 + 3 + 1 = 12 bytes.
        at += 8 + size + (size & 1);
    }
    return fail("no data chunk");
}

MidiInfo ParseMidi(const std::vector<std::uint8_t>& b) {
    MidiInfo info;
    auto fail = [&](const std::string& message) {
        info.valid = false;
        info.error = message;
        return info;
    };
    // The header length must be exactly 6; the 14 bytes checked are the 8-byte chunk header plus
    // format, track count and division.
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || Big(b, 4, 4) != 6) {
        return fail("no MThd header of length 6");
    }
    info.format = static_cast<int>(Big(b, 8, 2));
    const std::uint32_t trackCount = Big(b, 10, 2);
    info.division = static_cast<int>(Big(b, 12, 2));
    // Only ticks per quarter are accepted; a zero division, or one with its top bit set, fails.
    if (info.division <= 0 || info.division >= 0x8000) return fail("division is not ticks per quarter");
    std::size_t at = 14;
    // The track count comes from the header, and each track must follow directly after the one
    // before.
    for (std::uint32_t t = 0; t < trackCount; ++t) {
        if (at + 8 > b.size() || std::string(b.begin() + at, b.begin() + at + 4) != "MTrk") {
            return fail("track " + std::to_string(t) + " missing");
        }
        const std::size_t length = Big(b, at + 4, 4);
        const std::size_t end = at + 8 + length;
        if (end > b.size()) return fail("track " + std::to_string(t) + " runs past the end");
        std::size_t p = at + 8;
        // Ticks, running status and open notes start afresh in each track, so each entry of
        // trackEnds is a tick within its own track.
        std::uint32_t tick = 0;
        std::uint8_t running = 0;
        bool ended = false;
        std::map<std::pair<int, int>, std::vector<std::uint32_t>> sounding;
        while (p < end && !ended) {
            std::uint32_t delta = 0;
            // A delta takes up to four bytes of 7 bits each while the top bit is set: 0x81 0x48
            // gives (1 << 7) | 0x48 = 200. A fifth continuation, or one at the track's end, fails.
            for (int i = 0; i < 4; ++i) {
                const std::uint8_t byte = b[p++];
                delta = (delta << 7) | (byte & 0x7F);
                if (!(byte & 0x80)) break;
                if (i == 3 || p >= end) return fail("bad delta time");
            }
            tick += delta;
            if (p >= end) return fail("event missing after delta");
            std::uint8_t status = b[p];
            // A byte without its top bit is data under running status, so it is left in place for
            // the event to read; a track opening with data has running 0 and fails below.
            if (status & 0x80) ++p;
            else status = running;
            // Meta events never change running status; their length is the single byte after the
            // type.
            if (status == 0xFF) {
                if (p + 2 > end) return fail("cut meta event");
                const std::uint8_t type = b[p];
                const std::uint8_t size = b[p + 1];
                if (p + 2 + size > end) return fail("cut meta event");
                if (type == 0x2F) {
                    ended = true;
                    info.trackEnds.push_back(tick);
                } else if (type == 0x51 && size == 3) {
                    // Tempo is three big-endian bytes, 0x07 0xA1 0x20 giving 500000; a later tempo
                    // event overwrites an earlier one.
                    info.microsPerQuarter = Big(b, p + 2, 3);
                } else if (type == 0x58 && size == 4) {
                    info.beatsPerBar = b[p + 2];
                }
                p += 2 + size;
                continue;
            }
            // System messages other than meta events, and data bytes with no status before them,
            // end the parse.
            if (!(status & 0x80) || status >= 0xF0) return fail("unexpected status byte");
            running = status;
            const int kind = status & 0xF0, channel = (status & 0x0F) + 1;
            // Program change and channel pressure carry one data byte, every other channel event
            // two.
            const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (p + dataBytes > end) return fail("cut channel event");
            const int key = b[p], velocity = dataBytes == 2 ? b[p + 1] : 0;
            p += dataBytes;
            // A note-on with velocity 0 falls through to the branch below and counts as a
            // note-off.
            if (kind == 0x90 && velocity > 0) {
                sounding[{channel, key}].push_back(tick);
            } else if (kind == 0x80 || kind == 0x90) {
                // Offs close the oldest open note first: ons at ticks 0 and 10 for one channel and
                // key, then offs at 20 and 30, give notes 0–20 and 10–30.
                auto& ons = sounding[{channel, key}];
                if (ons.empty()) {
                    ++info.unmatchedNoteOffs;
                } else {
                    info.notes.push_back({channel, key, ons.front(), tick});
                    ons.erase(ons.begin());
                }
            }
        }
        // A track must reach End of Track, and it must end exactly at its chunk's end.
        if (!ended) return fail("track " + std::to_string(t) + " has no End of Track");
        if (p != end) return fail("track " + std::to_string(t) + " has bytes after End of Track");
        // Notes left open in a track are counted, never turned into notes.
        for (const auto& [note, ons] : sounding) info.notesStillOn += static_cast<int>(ons.size());
        at = end;
    }
    // The last track must end the file exactly; only then is the result marked valid.
    if (at != b.size()) return fail("bytes after the last track");
    info.valid = true;
    return info;
}

}  // namespace kavra::media::test
