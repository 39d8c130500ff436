// Where the appended package of a carrier ends. A Windows program that is
// signed after the package was appended keeps its signature (the PE
// certificate table) at the very end of the file, behind the package, with
// up to 7 zero bytes before it that align the table to 8 bytes; the package's
// trailer then lies just before those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace velva::installer {

// Reads exactly `size` bytes at `offset`; false when the file has fewer.
using CarrierReader = std::function<bool(uint64_t offset, uint8_t* buffer, size_t size)>;

// The end of the carrier's content in a file of `fileSize` bytes: the start of
// a certificate table that ends the file, less its alignment zeros; else
// `fileSize` (no PE image, no signature, or a table elsewhere). Every
// header field is checked against the file.
uint64_t CarrierContentEnd(const CarrierReader& read, uint64_t fileSize);

}  // namespace velva::installer
