#include "platform/engine/decoder.h"

#include "platform/audio_formats.h"
#include "platform/engine/decoder_module.h"
#include "platform/engine/module_loader.h"
#include "platform/engine/station_address.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Each kind's module, loaded by the first file of its kind.
using DecoderModule = ModuleEntry<decltype(lirvan_open_decoder)>;
DecoderModule g_mpg123{kMpg123Module, kDecoderEntry, "the decoders"};
DecoderModule g_ffmpeg{kFfmpegModule, kDecoderEntry, "the decoders"};
DecoderModule g_midi{kMidiModule, kDecoderEntry, "the decoders"};

// The first bytes of the file; zeros where it is shorter or cannot be read.
std::array<unsigned char, 4> Head(const char* path)
{
    std::array<unsigned char, 4> head{};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head.data()), head.size());
    return head;
}

// True for a file FluidSynth should play: a MIDI file's name, or "MThd" first.
bool LooksLikeMidi(const char* path, const std::array<unsigned char, 4>& head)
{
    return IsMidiFileName(path) || std::memcmp(head.data(), "MThd", 4) == 0;
}

// True for MPEG audio as an MP3 file starts: an ID3v2 tag, or the header of
// an MPEG audio frame (11 sync bits, then no reserved version, layer, bit
// rate or sampling rate). A name is not enough: a WAV called .mp3 is FFmpeg's.
bool LooksLikeMpegAudio(const std::array<unsigned char, 4>& head)
{
    if (std::memcmp(head.data(), "ID3", 3) == 0) return true;
    const unsigned version = (head[1] >> 3) & 3, layer = (head[1] >> 1) & 3;
    const unsigned bitRate = head[2] >> 4, samplingRate = (head[2] >> 2) & 3;
    return head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && version != 1 && layer != 0 && bitRate != 15 &&
        samplingRate != 3;
}

// The module's decoder for the file, loading the module the first time;
// nullptr when it cannot be loaded or refuses the file.
std::unique_ptr<Decoder> OpenWith(DecoderModule& module, const char* path)
{
    const auto entry = module.Get();
    return std::unique_ptr<Decoder>(entry ? entry(path) : nullptr);
}

} // namespace

std::unique_ptr<Decoder> OpenDecoder(const char* path)
{
    if (IsStationUrl(path)) return OpenWith(g_ffmpeg, path);
    const std::array<unsigned char, 4> head = Head(path);
    if (LooksLikeMidi(path, head)) return OpenWith(g_midi, path);
    if (LooksLikeMpegAudio(head)) {
        if (std::unique_ptr<Decoder> decoder = OpenWith(g_mpg123, path)) return decoder;
    }
    return OpenWith(g_ffmpeg, path);
}

void UseDecoderModulesFrom(std::string folder)
{
    // Modules already loaded stay: decoders they made may still be playing.
    for (DecoderModule* module : {&g_mpg123, &g_ffmpeg, &g_midi}) module->Reload(folder);
}
