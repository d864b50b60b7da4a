// PNG and JPEG decoding of bytes from anywhere (downloads, cached files): any input is decoded or
// refused with an error text, never more pixels than the size limit allows, and the picture a
// decode gives has exactly width × height pixels.

#include <cstdint>
#include <span>
#include <string>

#include "engine/media/image_codec.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the size limit, so the refusal of large images is fuzzed as well.
    const int max_side = 1 + data[0] % 64 * 32;
    engine::DecodedImage image;
    std::string error;
    if (!engine::decode_image(std::span<const std::uint8_t>(data + 1, size - 1), max_side, image, error)) {
        wf_fuzz::check(!error.empty(), "a refusal says why");
        wf_fuzz::check(image.pixels.empty() && image.width == 0, "a refusal leaves the image untouched");
        return 0;
    }
    wf_fuzz::check(image.width > 0 && image.height > 0 && image.width <= max_side && image.height <= max_side,
                   "a decoded image is within the limit");
    wf_fuzz::check(image.pixels.size() == std::size_t(image.width) * std::size_t(image.height),
                   "a decoded image has width × height pixels");
    return 0;
}
