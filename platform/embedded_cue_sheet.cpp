#include "platform/embedded_cue_sheet.h"

#include "platform/audio_formats.h"
#include "platform/regular_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

std::uint64_t BigEndian(std::string_view bytes, std::size_t at, int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

// The value of "CUESHEET=..." among a Vorbis comment block's comments.
std::string CueSheetComment(std::string_view block)
{
    if (block.size() < 8) return {};
    std::size_t at = 4 + std::size_t(LittleEndian32(block, 0)); // past the vendor string
    if (at + 4 > block.size()) return {};
    std::uint32_t count = LittleEndian32(block, at);
    at += 4;
    for (; count > 0 && at + 4 <= block.size(); --count) {
        const std::size_t length = LittleEndian32(block, at);
        at += 4;
        if (length > block.size() - at) return {};
        const std::string_view comment = block.substr(at, length);
        at += length;
        if (comment.size() > 9 && EqualsIgnoringCase(comment.substr(0, 9), "CUESHEET=")) {
            return std::string(comment.substr(9));
        }
    }
    return {};
}

// mm:ss:ff of a place in samples at `rate`.
std::string CuePlaceOf(std::uint64_t samples, std::uint64_t rate)
{
    const std::uint64_t frames = samples * 75 / rate;
    char place[32];
    std::snprintf(
        place, sizeof place, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(frames / 75 / 60),
        static_cast<unsigned long long>(frames / 75 % 60), static_cast<unsigned long long>(frames % 75));
    return place;
}

// A FLAC cue-sheet block as TRACK and INDEX lines of the one file.
std::string CueSheetOfBlock(std::string_view block, std::uint64_t rate)
{
    // Catalogue number, lead-in, the CD flag and reserved bytes, then the count.
    constexpr std::size_t kTracksAt = 128 + 8 + 1 + 258 + 1;
    constexpr std::size_t kTrackBytes = 8 + 1 + 12 + 1 + 13 + 1;
    constexpr std::size_t kIndexBytes = 8 + 1 + 3;
    if (rate == 0 || block.size() < kTracksAt) return {};
    // The block is the image's own: the file it names is the image.
    std::string sheet = "FILE \"image\" WAVE\n";
    std::size_t at = kTracksAt;
    for (unsigned tracks = std::uint8_t(block[kTracksAt - 1]); tracks > 0; --tracks) {
        if (at + kTrackBytes > block.size()) return {};
        const std::uint64_t offset = BigEndian(block, at, 8);
        const unsigned number = std::uint8_t(block[at + 8]);
        const bool audio = (std::uint8_t(block[at + 21]) & 0x80) == 0;
        const unsigned indexes = std::uint8_t(block[at + kTrackBytes - 1]);
        at += kTrackBytes;
        // 170 on a CD, 255 elsewhere: the lead-out, which is no track.
        const bool leadOut = number == 170 || number == 255;
        if (!leadOut) sheet += "TRACK " + std::to_string(number) + (audio ? " AUDIO\n" : " MODE1/2352\n");
        for (unsigned i = 0; i < indexes; ++i, at += kIndexBytes) {
            if (at + kIndexBytes > block.size()) return {};
            if (leadOut) continue;
            const unsigned index = std::uint8_t(block[at + 8]);
            sheet += "INDEX " + std::to_string(index) + " " +
                CuePlaceOf(offset + BigEndian(block, at, 8), rate) + "\n";
        }
    }
    return sheet;
}

std::string FlacCueSheet(std::string_view head)
{
    if (!head.starts_with("fLaC")) return {};
    std::uint64_t rate = 0;
    std::string fromBlock;
    for (std::size_t at = 4; at + 4 <= head.size();) {
        const std::uint8_t type = std::uint8_t(head[at]) & 0x7F;
        const bool last = (std::uint8_t(head[at]) & 0x80) != 0;
        const std::size_t length = BigEndian(head, at + 1, 3);
        at += 4;
        if (length > head.size() - at) break;
        const std::string_view block = head.substr(at, length);
        at += length;
        if (type == 0 && block.size() >= 13) rate = BigEndian(block, 10, 3) >> 4; // STREAMINFO's 20 bits
        if (type == 4) {
            // A comment is what taggers keep up to date; the block, what the encoder wrote.
            if (std::string comment = CueSheetComment(block); !comment.empty()) return comment;
        }
        if (type == 5 && fromBlock.empty()) fromBlock = CueSheetOfBlock(block, rate);
        if (last) break;
    }
    return fromBlock;
}

// The "Cuesheet" item of an APEv2 tag that ends where `tail` ends.
std::string ApeCueSheet(std::string_view tail)
{
    constexpr std::size_t kFooterBytes = 32;
    if (tail.size() < kFooterBytes) return {};
    const std::string_view footer = tail.substr(tail.size() - kFooterBytes);
    if (!footer.starts_with("APETAGEX")) return {};
    const std::size_t size = LittleEndian32(footer, 12); // items and footer
    std::uint32_t items = LittleEndian32(footer, 16);
    if (size < kFooterBytes || size > tail.size()) return {};
    std::string_view tag = tail.substr(tail.size() - size, size - kFooterBytes);
    while (items-- > 0 && tag.size() >= 8) {
        const std::size_t valueSize = LittleEndian32(tag, 0);
        const std::size_t keyEnd = tag.find('\0', 8);
        if (keyEnd == std::string_view::npos || valueSize > tag.size() - keyEnd - 1) return {};
        const std::string_view key = tag.substr(8, keyEnd - 8);
        const std::string_view value = tag.substr(keyEnd + 1, valueSize);
        if (EqualsIgnoringCase(key, "Cuesheet")) return std::string(value);
        tag.remove_prefix(keyEnd + 1 + valueSize);
    }
    return {};
}

} // namespace

std::string EmbeddedCueSheetOf(std::string_view head, std::string_view tail)
{
    if (std::string sheet = FlacCueSheet(head); !sheet.empty()) return sheet;
    if (std::string sheet = ApeCueSheet(tail); !sheet.empty()) return sheet;
    // An ID3v1 tag of 128 bytes may stand after the APE tag.
    if (tail.size() >= 128 && tail.substr(tail.size() - 128).starts_with("TAG"))
        return ApeCueSheet(tail.substr(0, tail.size() - 128));
    return {};
}

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool ReadExactly(std::FILE* file, std::string& into, std::size_t size)
{
    into.resize(size);
    return std::fread(into.data(), 1, size, file) == size;
}

// "fLaC" and the metadata blocks that can hold a sheet (the stream's shape,
// the comments, the cue sheet), the others' headers kept with no content: a
// picture of megabytes is skipped, not read.
std::string ReadFlacMetadata(std::FILE* file)
{
    std::string head, header, block;
    if (!ReadExactly(file, head, 4) || head != "fLaC") return {};
    for (bool last = false; !last && ReadExactly(file, header, 4);) {
        const std::uint8_t type = std::uint8_t(header[0]) & 0x7F;
        last = (std::uint8_t(header[0]) & 0x80) != 0;
        const std::size_t length = BigEndian(header, 1, 3);
        if (type != 0 && type != 4 && type != 5) {
            if (std::fseek(file, long(length), SEEK_CUR) != 0) break;
            header[1] = header[2] = header[3] = '\0';
            head += header;
            continue;
        }
        if (!ReadExactly(file, block, length)) break;
        head += header;
        head += block;
    }
    return head;
}

// The APE tag at the file's end, or before an ID3v1 tag there, footer last.
std::string ReadApeTag(std::FILE* file)
{
    std::string footer, tag;
    for (const long end : {0L, 128L}) {
        if (std::fseek(file, -(end + 32), SEEK_END) != 0 || !ReadExactly(file, footer, 32)) continue;
        if (!footer.starts_with("APETAGEX")) continue;
        const std::size_t size = LittleEndian32(footer, 12);
        if (size < 32 || size > kEmbeddedSheetBytes) return {};
        if (std::fseek(file, -(end + long(size)), SEEK_END) != 0 || !ReadExactly(file, tag, size)) return {};
        return tag;
    }
    return {};
}

} // namespace

std::string ReadEmbeddedCueSheet(const std::string& path)
{
    const bool flac = HasExtension(path, "flac");
    if (!flac && !HasExtension(path, "wv") && !HasExtension(path, "ape")) return {};
    if (!IsRegularFile(path.c_str())) return {};
    const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return {};
    return flac ? EmbeddedCueSheetOf(ReadFlacMetadata(file.get()), {})
                : EmbeddedCueSheetOf({}, ReadApeTag(file.get()));
}
