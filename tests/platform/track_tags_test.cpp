// Each container's embedded picture as the tag module finds it, in files that
// ffmpeg (and wavpack, for APE tags) makes, and the front cover chosen over
// pictures before it; each container's ReplayGain values.

#include "fake_platform.h"
#include "platform/track_tags.h"
#include "tests/support/audio_fixtures.h"

#include <QByteArray>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string BigEndian32(std::uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}
// The lowest `bytes` bytes of value, least significant first.
std::string LittleEndian(std::uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i));
    return out;
}
std::uint32_t LittleEndianAt(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The ID3v2 tag at the start of bytes (header, frames and any footer).
std::string Id3v2TagOf(const std::string& bytes)
{
    if (bytes.size() < 10 || !bytes.starts_with("ID3")) return {};
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i) size = size << 7 | (static_cast<unsigned char>(bytes[i]) & 0x7F);
    const std::size_t footer = (bytes[5] & 0x10) ? 10 : 0;
    return bytes.substr(0, std::min(bytes.size(), 10 + size + footer));
}

// The APEv2 tag at the end of bytes (any header, the items and the footer).
std::string ApeTagAtTheEndOf(const std::string& bytes)
{
    if (bytes.size() < 32 || bytes.compare(bytes.size() - 32, 8, "APETAGEX") != 0) return {};
    const std::size_t footer = bytes.size() - 32;
    const std::size_t size =
        LittleEndianAt(bytes, footer + 12) + ((LittleEndianAt(bytes, footer + 20) >> 31) ? 32 : 0);
    return size <= bytes.size() ? bytes.substr(bytes.size() - size) : std::string();
}

// A FLAC picture block, base64, as Ogg's comments carry a front cover.
std::string OggPictureComment(const std::string& png)
{
    const std::string block = BigEndian32(3) + BigEndian32(9) + "image/png" + BigEndian32(0) +
        BigEndian32(8) + BigEndian32(8) + BigEndian32(24) + BigEndian32(0) +
        BigEndian32(std::uint32_t(png.size())) + png;
    return QByteArray::fromStdString(block).toBase64().toStdString();
}

// ASCII text as ASF writes it: UTF-16LE, with its terminating NUL.
std::string AsfText(const std::string& ascii)
{
    std::string out;
    for (const char c : ascii) out += {c, '\0'};
    return out + std::string(2, '\0');
}

// An ASF file's bytes with png added as its front cover, as Windows Media
// writes one: a WM/Picture attribute in a header object of its own.
std::string WithAsfPicture(std::string asf, const std::string& png)
{
    constexpr char kExtendedContentDescription[] =
        "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50";
    const std::string name = AsfText("WM/Picture");
    const std::string picture =
        "\x03" + LittleEndian(png.size(), 4) + AsfText("image/png") + AsfText("") + png;
    const std::string attribute = LittleEndian(name.size(), 2) + name + LittleEndian(1, 2) /* bytes */ +
        LittleEndian(picture.size(), 2) + picture;
    const std::string object = std::string(kExtendedContentDescription, 16) +
        LittleEndian(16 + 8 + 2 + attribute.size(), 8) + LittleEndian(1, 2) + attribute;
    // The header object: its GUID, its size (8 bytes), how many objects it holds (4 bytes).
    const std::uint64_t headerSize = LittleEndianAt(asf, 16) | std::uint64_t(LittleEndianAt(asf, 20)) << 32;
    asf.insert(headerSize, object);
    asf.replace(16, 8, LittleEndian(headerSize + object.size(), 8));
    asf.replace(24, 4, LittleEndian(LittleEndianAt(asf, 24) + 1, 4));
    return asf;
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The offset of the MP4 atom `type` among the atoms in [begin, end) of bytes;
// npos when none is.
std::size_t Mp4Atom(const std::string& bytes, std::size_t begin, std::size_t end, const char* type)
{
    for (std::size_t at = begin; at + 8 <= end;) {
        const std::size_t size = BigEndianAt(bytes, at);
        if (size < 8 || at + size > end) break;
        if (bytes.compare(at + 4, 4, type) == 0) return at;
        at += size;
    }
    return std::string::npos;
}

std::string Mp4Box(const std::string& type, const std::string& body)
{
    return BigEndian32(std::uint32_t(8 + body.size())) + type + body;
}

// An M4A's bytes (ffmpeg's: the moov after the audio, its udta, meta and ilst
// present) with iTunes items added, as taggers write ReplayGain into MP4 and
// ffmpeg does not: ----:com.apple.iTunes:NAME holding UTF-8 text.
std::string WithItunesItems(std::string mp4, const std::vector<std::pair<std::string, std::string>>& items)
{
    const std::string flags(4, '\0');
    std::string added;
    for (const auto& [name, value] : items)
        added += Mp4Box("----",
                        Mp4Box("mean", flags + "com.apple.iTunes") + Mp4Box("name", flags + name) +
                            Mp4Box("data", BigEndian32(1) + flags + value));
    std::vector<std::size_t> path;
    std::size_t at = Mp4Atom(mp4, 0, mp4.size(), "moov");
    // meta's children follow its version and flags.
    for (const auto& [child, skip] : {std::pair{"udta", 8}, {"meta", 8}, {"ilst", 12}}) {
        if (at == std::string::npos) return {};
        path.push_back(at);
        at = Mp4Atom(mp4, at + skip, at + BigEndianAt(mp4, at), child);
    }
    if (at == std::string::npos) return {};
    path.push_back(at);
    mp4.insert(at + BigEndianAt(mp4, at), added);
    for (const std::size_t atom : path)
        mp4.replace(atom, 4, BigEndian32(BigEndianAt(mp4, atom) + std::uint32_t(added.size())));
    return mp4;
}

class TrackTagsPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EncodeWith("-f lavfi -i color=c=red:s=8x8 -frames:v 1 '" + File("front.png") + "'"));
        ASSERT_TRUE(EncodeWith("-f lavfi -i color=c=blue:s=8x8 -frames:v 1 '" + File("back.png") + "'"));
        front = ReadBytes(File("front.png"));
    }
    std::string File(const std::string& name) const { return folder.Path() + name; }
    // ffmpeg's arguments for a second of sound with the front picture attached.
    std::string WithPicture() const
    {
        return "-f lavfi -i sine=d=1 -i '" + File("front.png") +
            "' -map 0 -map 1 -c:v copy -disposition:v attached_pic ";
    }

    TempExeFolder folder;
    std::string front;
};

TEST_F(TrackTagsPictures, EachContainersPictureIsFound)
{
    const std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> containers = {
        {"vorbis.ogg",
         [&](const std::string& file) {
             return EncodeWith("-f lavfi -i sine=d=1 -c:a libvorbis -metadata METADATA_BLOCK_PICTURE=" +
                               OggPictureComment(front) + " '" + file + "'");
         }},
        // ffmpeg writes an ASF's picture as a stream of its own: the attribute is added after.
        {"windows.wma",
         [&](const std::string& file) {
             if (!EncodeWith("-f lavfi -i sine=d=1 '" + file + "'")) return false;
             WriteBytes(file, WithAsfPicture(ReadBytes(file), front));
             return true;
         }},
        {"apple.aiff",
         [&](const std::string& file) {
             return EncodeWith(WithPicture() + "-write_id3v2 1 '" + file + "'");
         }},
        // ffmpeg writes no picture into a WAV: its ID3v2 tag of an MP3, as a WAV's "id3 " chunk.
        {"riff.wav",
         [&](const std::string& file) {
             if (!EncodeWith(WithPicture() + "-id3v2_version 3 '" + File("id3.mp3") + "'") ||
                 !EncodeWith("-f lavfi -i sine=d=1 '" + file + "'")) {
                 return false;
             }
             const std::string tag = Id3v2TagOf(ReadBytes(File("id3.mp3")));
             std::string wav = ReadBytes(file) + "id3 " + LittleEndian(tag.size(), 4) + tag;
             if (wav.size() % 2) wav += '\0';
             wav.replace(4, 4, LittleEndian(wav.size() - 8, 4));
             WriteBytes(file, wav);
             return !tag.empty();
         }},
        {"pack.wv",
         [&](const std::string& file) {
             const std::string command = "wavpack -q -y --write-binary-tag 'Cover Art (Front)=@" +
                 File("front.png") + "' '" + File("source.wav") + "' -o '" + file + "'";
             return EncodeWith("-f lavfi -i sine=d=1 '" + File("source.wav") + "'") &&
                 std::system(command.c_str()) == 0;
         }},
        // An MP3 with no ID3v2 tag and wavpack's APE tag after its frames.
        {"ape.mp3",
         [&](const std::string& file) {
             const std::string tag = ApeTagAtTheEndOf(ReadBytes(File("pack.wv")));
             if (tag.empty() || !EncodeWith("-f lavfi -i sine=d=1 -id3v2_version 0 '" + file + "'"))
                 return false;
             WriteBytes(file, ReadBytes(file) + tag);
             return true;
         }},
    };
    for (const auto& [name, make] : containers) {
        ASSERT_TRUE(make(File(name))) << name;
        EXPECT_EQ(ReadTrackTags(File(name)).picture, front) << name;
    }
}

// A back cover first and the front one second: the front one is the cover.
TEST_F(TrackTagsPictures, TheFrontCoverIsChosenOverOnesBeforeIt)
{
    const std::string twoPictures = "-f lavfi -i sine=d=1 -i '" + File("back.png") + "' -i '" +
        File("front.png") +
        "' -map 0 -map 1 -map 2 -c:v copy -disposition:v attached_pic -metadata:s:v:0 comment='Cover (back)' "
        "-metadata:s:v:1 comment='Cover (front)' ";
    for (const std::string name : {"two.mp3", "two.flac"}) {
        ASSERT_TRUE(EncodeWith(twoPictures + "'" + File(name) + "'")) << name;
        EXPECT_EQ(ReadTrackTags(File(name)).picture, front) << name;
    }
}

// Gains and peaks as each container carries them, their keys in any letter
// case; Opus's R128 gains 5 dB up to ReplayGain's reference.
TEST_F(TrackTagsPictures, EachContainersReplayGainIsRead)
{
    const std::string tags =
        "-metadata REPLAYGAIN_TRACK_GAIN='-6.00 dB' -metadata replaygain_track_peak=0.5 "
        "-metadata Replaygain_Album_Gain='-7.50 dB' -metadata REPLAYGAIN_ALBUM_PEAK=0.75 ";
    const ReplayGainTags expected{-6.0, 0.5, -7.5, 0.75};
    for (const std::string name : {"gains.flac", "gains.mp3", "gains.ogg"})
        ASSERT_TRUE(EncodeWith("-f lavfi -i sine=d=1 " + tags + "'" + File(name) + "'")) << name;
    ASSERT_TRUE(EncodeWith("-f lavfi -i sine=d=1 '" + File("gains.m4a") + "'"));
    WriteBytes(File("gains.m4a"),
               WithItunesItems(ReadBytes(File("gains.m4a")),
                               {{"replaygain_track_gain", "-6.00 dB"},
                                {"replaygain_track_peak", "0.500000"},
                                {"REPLAYGAIN_ALBUM_GAIN", "-7.50 dB"},
                                {"replaygain_album_peak", "0.750000"}}));
    ASSERT_TRUE(EncodeWith("-f lavfi -i sine=d=1 '" + File("source.wav") + "'"));
    const std::string wavpack =
        "wavpack -q -y -w 'REPLAYGAIN_TRACK_GAIN=-6.00 dB' -w replaygain_track_peak=0.5 "
        "-w 'Replaygain_Album_Gain=-7.50 dB' -w REPLAYGAIN_ALBUM_PEAK=0.75 '" +
        File("source.wav") + "' -o '" + File("gains.wv") + "'";
    ASSERT_EQ(std::system(wavpack.c_str()), 0);
    for (const std::string name : {"gains.flac", "gains.mp3", "gains.ogg", "gains.m4a", "gains.wv"}) {
        EXPECT_EQ(ReadTrackTags(File(name)).replayGain, expected) << name;
        EXPECT_EQ(ReadReplayGainTags(File(name)), expected) << name;
    }
    ASSERT_TRUE(EncodeWith("-f lavfi -i sine=d=1 -c:a libopus -metadata R128_TRACK_GAIN=-2816 "
                           "-metadata r128_album_gain=-3200 '" +
                           File("gains.opus") + "'"));
    EXPECT_EQ(ReadReplayGainTags(File("gains.opus")),
              (ReplayGainTags{-6.0, std::nullopt, -7.5, std::nullopt}));
    EXPECT_EQ(ReadReplayGainTags(File("missing.flac")), ReplayGainTags{});
}

} // namespace
