#include "ui/library/resource_library.h"

#include <QVector>

namespace kavra {
namespace {

// Reads a big-endian number of `bytes` bytes at `offset`; false when it lies outside the data.
bool ReadNumber(const QByteArray& data, qint64 offset, int bytes, quint64& value) {
    if (offset < 0 || offset + bytes > data.size()) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<quint8>(data[static_cast<qsizetype>(offset + i)]);
    return true;
}

}  // namespace

bool IsValidResourceLibrary(const QByteArray& data) {
    // The binary resource layout: "qres", version, offsets of the tree, data and names, and from
    // version 3 a flags word. Qt checks only the header, so a damaged tree would be read out of
    // bounds; every node, name and data block is checked here before the library is registered.
    constexpr int kHeaderBytes = 20;
    if (data.size() < kHeaderBytes || !data.startsWith("qres")) return false;
    quint64 version = 0, tree = 0, payload = 0, names = 0;
    if (!ReadNumber(data, 4, 4, version) || !ReadNumber(data, 8, 4, tree) || !ReadNumber(data, 12, 4, payload) ||
        !ReadNumber(data, 16, 4, names))
        return false;
    if (version < 1 || version > 3) return false;
    if (version == 3 && data.size() < kHeaderBytes + 4) return false;
    const qint64 nodeBytes = version >= 2 ? 22 : 14;
    constexpr quint64 kDirectory = 0x02, kCompressed = 0x01, kCompressedZstd = 0x04;
    constexpr quint64 kMaxUnpackedBytes = 64u * 1024 * 1024;
    const qint64 size = data.size();
    auto nodeAt = [&](quint64 index) { return static_cast<qint64>(tree) + static_cast<qint64>(index) * nodeBytes; };
    auto nameOk = [&](quint64 nameOffset) {
        quint64 length = 0;
        const qint64 at = static_cast<qint64>(names + nameOffset);
        return ReadNumber(data, at, 2, length) && at + 6 + static_cast<qint64>(length) * 2 <= size;
    };
    // Walks the tree without recursion; each node is visited once, so a cycle cannot loop.
    const quint64 nodeCount = tree < static_cast<quint64>(size) ? (static_cast<quint64>(size) - tree) / nodeBytes : 0;
    if (nodeCount == 0) return false;
    QVector<bool> seen(static_cast<qsizetype>(nodeCount), false);
    QVector<quint64> pending{0};
    while (!pending.isEmpty()) {
        const quint64 index = pending.takeLast();
        if (index >= nodeCount || seen[static_cast<qsizetype>(index)]) return false;
        seen[static_cast<qsizetype>(index)] = true;
        const qint64 at = nodeAt(index);
        quint64 nameOffset = 0, flags = 0;
        if (!ReadNumber(data, at, 4, nameOffset) || !ReadNumber(data, at + 4, 2, flags)) return false;
        if (index != 0 && !nameOk(nameOffset)) return false;
        if (flags & kDirectory) {
            quint64 count = 0, first = 0;
            if (!ReadNumber(data, at + 6, 4, count) || !ReadNumber(data, at + 10, 4, first)) return false;
            if (count > nodeCount || first + count > nodeCount) return false;
            for (quint64 child = first; child < first + count; ++child) pending.append(child);
        } else {
            quint64 dataOffset = 0, length = 0;
            if (!ReadNumber(data, at + 10, 4, dataOffset)) return false;
            const qint64 blockAt = static_cast<qint64>(payload + dataOffset);
            if (!ReadNumber(data, blockAt, 4, length) || blockAt + 4 + static_cast<qint64>(length) > size) return false;
            if (flags & kCompressed) {
                quint64 unpacked = 0;
                if (length < 4 || !ReadNumber(data, blockAt + 4, 4, unpacked) || unpacked > kMaxUnpackedBytes)
                    return false;
            }
            if (flags & kCompressedZstd) return false;  // never written by our libraries
        }
    }
    return true;
}

}  // namespace kavra
