#pragma once
// A deflate compressor for flat pictures: the zlib stream (RFC 1950, 1951) of a byte stream whose
// repeats are looked for at two distances only, the one to the previous pixel and the one to the
// same place a row up. Interfaces and the level view are made of runs of one colour and of rows
// like the row above, which those two distances find, so it compresses them in one linear pass
// with no hash tables: several times faster than a general deflate at its fastest level, about
// as small on such pictures, larger on grainy ones (a general compressor finds repeats anywhere).
// The stream is greedy LZ77 with dynamic Huffman codes in blocks of up to 64 Ki tokens, readable
// by any inflater.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Appends the zlib stream of `data` to `out`. `near` and `far` are the two distances, in bytes
// (a distance of 0, or over 32768, the longest deflate allows, is not used).
void run_deflate(std::span<const std::uint8_t> data, std::size_t near, std::size_t far, std::vector<std::uint8_t>& out);

}  // namespace engine
