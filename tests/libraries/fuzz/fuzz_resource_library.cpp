// The picture library check over arbitrary bytes: it must end on every input without reading
// outside it (the bounds of every tree node, name and data block are what it checks).
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "ui/library/resource_library.h"
#include "tests/support/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so a read past the end lands outside the allocation.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)kavra::IsValidResourceLibrary(bytes);
    return 0;
}
