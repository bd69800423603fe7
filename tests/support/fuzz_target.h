#pragma once
// The entry point libFuzzer calls, declared for the fuzz targets that define it.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
