// Helpers shared by the fuzz targets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kvfuzz {

// The bytes as UTF-8, each byte that does not belong to a sequence taken as U+FFFD.
std::u16string Utf8ToUtf16(const uint8_t* data, size_t size);

// Stops the run when a property of the target does not hold: the fuzzer records the
// input as a crash.
[[noreturn]] void Fail(const char* what);

}  // namespace kvfuzz

namespace kvfuzz {

// The sample printer of the office laser (its driver with the built core driver, plug-in
// and resource module) installed under that name in a state of its own below the
// temporary folder, which goes when the process ends. Its modules stay loaded for the
// whole process (the fuzzer counts coverage in their memory; a module
// loaded by a target for a moment must be held the same way). Answers a handle with full
// access; stops the run when it cannot be installed. The registry is an in-memory
// database, or with registryFile a file in that state as kvhost keeps it (the benchmarks
// measure what a person's process pays).
void* InstallSamplePrinter(const char16_t* name, bool registryFile = false);

}  // namespace kvfuzz
