/*
 * Builds audio inputs for tests: a stereo sine WAV written byte by byte, MIDI files written from
 * notes and tempo changes, and noise album images made by running ffmpeg and other encoder tools
 * through the shell. The WAV and MIDI writers build the body first, so that the header can carry
 * its size, and then write header and body in one stream. The little-endian helper serves the RIFF
 * layout, the big-endian one the MIDI layout, and the variable-length helper encodes MIDI delta
 * times.
 */
#include "audio_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Least significant byte first, as RIFF stores its numbers; 0x1234 with 2 bytes appends 0x34 then
// 0x12.
void PutLittle(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
}

// Most significant byte first, as MIDI stores chunk lengths and tempo values.
void PutBig(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out += char(value >> (8 * i) & 0xFF);
}

// Writes a MIDI variable-length quantity: seven bits a byte, with the top bit set on every byte
// but the last. The groups are collected least significant first and appended in reverse. For 200,
// the low group 0x48 is stored first, then the shift leaves 1, stored as 0x81, and the output is
// 0x81 0x48. Five bytes cover any 32-bit value.
void PutVariable(std::string& out, std::uint32_t value)
{
    char bytes[5];
    int n = 0;
    bytes[n++] = char(value & 0x7F);
    while (value >>= 7) bytes[n++] = char(0x80 | (value & 0x7F));
    while (n > 0) out += bytes[--n];
}

} // namespace

void WriteTonesWav(const std::string& path, const std::vector<ToneSegment>& segments)
{
    std::string samples;
    double phase = 0;
    for (const ToneSegment& segment : segments) {
        // Frames round to the nearest whole; 0.5 s gives 22,050 frames, or 88,200 bytes of stereo
        // samples.
        const long frames = std::lround(segment.seconds * kFixtureRate);
        for (long i = 0; i < frames; ++i) {
            // Amplitude 0.5 peaks at lround(16383.5) = 16384. Going through int16 writes a
            // negative sample as its two's-complement bytes, so -16384 becomes 0xC000. The same
            // sample goes to left and right.
            const auto value =
                std::uint16_t(std::int16_t(std::lround(segment.amplitude * 32767 * std::sin(phase))));
            PutLittle(samples, value, 2);
            PutLittle(samples, value, 2);
            // The phase carries across segments, so a change of frequency does not jump the
            // waveform. Wrapping it to [0, 2π) keeps its precision over long files.
            phase = std::fmod(phase + 2 * M_PI * segment.hz / kFixtureRate, 2 * M_PI);
        }
    }
    std::string file = "RIFF";
    // The RIFF size counts everything after that field: the 4 bytes of "WAVE", the 24-byte fmt
    // chunk and the 8-byte data header, hence 36 plus the samples.
    PutLittle(file, std::uint32_t(36 + samples.size()), 4);
    file += "WAVEfmt ";
    PutLittle(file, 16, 4);
    PutLittle(file, 1, 2); // PCM
    PutLittle(file, 2, 2);
    PutLittle(file, kFixtureRate, 4);
    // Bytes a second is the rate times 4 bytes a frame, and the next field is that 4-byte frame
    // size.
    PutLittle(file, kFixtureRate * 4, 4);
    PutLittle(file, 4, 2);
    PutLittle(file, 16, 2);
    file += "data";
    PutLittle(file, std::uint32_t(samples.size()), 4);
    std::ofstream(path, std::ios::binary) << file << samples;
}

void WriteToneWav(const std::string& path, double seconds, double hz, double amplitude)
{
    WriteTonesWav(path, {{seconds, hz, amplitude}});
}

bool EncodeWith(const std::string& arguments)
{
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments;
    return std::system(command.c_str()) == 0;
}

void WriteMidi(const std::string& path, const std::vector<MidiNote>& notes,
               const std::vector<MidiTempo>& tempo, std::uint16_t division, std::uint32_t endTick)
{
    // Events by tick; at one tick tempo first, then note-offs, then note-ons.
    std::multimap<std::pair<std::uint32_t, int>, std::string> events;
    for (const MidiTempo& change : tempo) {
        std::string e = "\xFF\x51\x03";
        PutBig(e, change.microsecondsPerQuarter, 3);
        events.emplace(std::pair(change.tick, 0), e);
    }
    for (const MidiNote& note : notes) {
        // Keys order events within a tick: program change (2) comes before its note-on (3), and a
        // note ending (1) is written before a note starting at the same tick, so a repeated key is
        // not cut off. The note-on carries velocity 100.
        events.emplace(std::pair(note.tick, 2), std::string{char(0xC0), char(note.program)});
        events.emplace(std::pair(note.tick, 3), std::string{char(0x90), char(note.key), char(100)});
        events.emplace(std::pair(note.tick + note.ticks, 1),
                       std::string{char(0x80), char(note.key), char(0)});
        endTick = std::max(endTick, note.tick + note.ticks);
    }
    std::string track;
    std::uint32_t at = 0;
    for (const auto& [when, bytes] : events) {
        // The delta since the previous event; the multimap iterates in key order, so ticks are
        // visited ascending.
        PutVariable(track, when.first - at);
        at = when.first;
        track += bytes;
    }
    // The end-of-track meta event, placed endTick - at after the last event.
    PutVariable(track, endTick - at);
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    PutBig(file, 6, 4);
    PutBig(file, 0, 2); // one track
    PutBig(file, 1, 2);
    PutBig(file, division, 2);
    file += "MTrk";
    PutBig(file, std::uint32_t(track.size()), 4);
    std::ofstream(path, std::ios::binary) << file << track;
}

bool MakeAlbumImage(const std::string& path, double seconds)
{
    // The noise is first rendered to a WAV beside the target, which is removed once the image is
    // made or has failed. For an extension outside the list, the WAV is moved into place and the
    // removal finds nothing.
    const std::string wav = path + ".wav";
    if (!EncodeWith("-f lavfi -i anoisesrc=r=44100:a=0.4:s=7:d=" + std::to_string(seconds) +
                    " -ac 2 -c:a pcm_s16le '" + wav + "'"))
        return false;
    std::string command;
    if (path.ends_with(".flac"))
        command = "flac --silent --force -o '" + path + "' '" + wav + "'";
    else if (path.ends_with(".wv"))
        command = "wavpack -q -y '" + wav + "' -o '" + path + "'";
    else if (path.ends_with(".ape"))
        command = "jmac c2 '" + wav + "' '" + path + "' >/dev/null";
    else if (path.ends_with(".tta"))
        command = "ffmpeg -nostdin -loglevel error -y -i '" + wav + "' -c:a tta '" + path + "'";
    else
        command = "mv '" + wav + "' '" + path + "'";
    const bool made = std::system(command.c_str()) == 0;
    std::remove(wav.c_str());
    return made;
}
