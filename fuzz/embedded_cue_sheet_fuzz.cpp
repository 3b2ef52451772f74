// An image's metadata as the player reads it for a sheet kept inside: any
// bytes, as a FLAC's start and as a file's end with an APE tag, never read
// outside what was given, and what comes out reads as a sheet.

#include "fuzz_input.h"
#include "platform/embedded_cue_sheet.h"
#include "playlists/cue_sheet.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string asHead = EmbeddedCueSheetOf(input, {});
    const std::string asTail = EmbeddedCueSheetOf({}, input);
    Require(asHead.size() <= size * 8 + 64, "a sheet is no larger than its metadata tells");
    Require(asTail.size() <= size, "a tag's sheet lies within the tag");
    ReadCueSheet(asHead);
    ReadCueSheet(asTail);
    return 0;
}
