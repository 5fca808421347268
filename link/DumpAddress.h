#pragma once
#include <cstdint>
#include <span>
#include <string>

// What the three address bytes of a received dump (73h, bytes 8-10) may hold, by kind. A byte
// that the kind gives as 00 must be 00, a byte that carries part of an index must keep it in the
// index's range, and every address byte is a data byte (bit 7 clear). Where the decoder hands a
// byte on whole (a bank or a bank code), the model judges its value. Any thread.
namespace dumpaddress {

// Why the address of this dump header (at least 11 bytes, function 73h) names nothing of its
// kind; empty when it names something, or when the kind is none the link decodes.
std::string Fault(std::span<const uint8_t> header);

}  // namespace dumpaddress
