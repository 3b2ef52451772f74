/*
 * Turns a CUE sheet's UTF-8 text into a CueSheet, line by line. ReadCueSheet splits the text with
 * LinesOf and feeds each line to one SheetReader, whose state says whether a line belongs to the
 * sheet, to the track being read, or to a skipped track. A track's lines collect in m_track until
 * the next TRACK line or Finish calls KeepTrack, which checks its INDEX 01 against the last kept
 * track's and appends it. PlaceOf lists a file in the sheet only when a kept mark first lands in
 * it, so the file indexes of the places match CueSheet::files.
 */
#include "playlists/cue_sheet.h"

#include "platform/audio_formats.h"
#include "playlists/text_lines.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kMaxTrackNumber = 99; // a CD holds no more
constexpr CueFrames kSecondsPerMinute = 60;

// The first word of text and the rest after it, trimmed.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text)
{
    // With no space or tab, find_first_of gives npos and min makes the whole text the word, with
    // an empty rest: "  TRACK 01 AUDIO" gives {"TRACK", "01 AUDIO"}.
    text = Trimmed(text);
    const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
    return {text.substr(0, end), Trimmed(text.substr(end))};
}

// A value as written: between the first quote and the last, or bare.
std::string_view ValueOf(std::string_view rest)
{
    // An opening quote with no closing one leaves the rest of the line as the value, and quotes
    // between the first and the last stay in it.
    if (!rest.starts_with('"')) return rest;
    rest.remove_prefix(1);
    const std::size_t close = rest.rfind('"');
    return close == std::string_view::npos ? rest : rest.substr(0, close);
}

// A number of digits only, at most most.
std::optional<CueFrames> NumberOf(std::string_view digits, CueFrames most)
{
    if (digits.empty()) return std::nullopt;
    CueFrames value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long run of digits stops before it can overflow; leading
        // zeros are fine ("03" is 3).
        if (value > most) return std::nullopt;
    }
    return value;
}

// mm:ss:ff in frames.
std::optional<CueFrames> FramesOf(std::string_view time)
{
    const std::size_t first = time.find(':');
    const std::size_t second = first == std::string_view::npos ? first : time.find(':', first + 1);
    // When there is no first colon, second is npos too, so both colons are needed; a third colon
    // lands in the frames part and fails there as a non-digit.
    if (second == std::string_view::npos) return std::nullopt;
    const auto minutes = NumberOf(time.substr(0, first), kMaxCueMinutes);
    const auto seconds = NumberOf(time.substr(first + 1, second - first - 1), kSecondsPerMinute - 1);
    const auto frames = NumberOf(time.substr(second + 1), kCueFramesPerSecond - 1);
    if (!minutes || !seconds || !frames) return std::nullopt;
    // "03:20:15" gives (3 * 60 + 20) * 75 + 15 = 15015 frames.
    return (*minutes * kSecondsPerMinute + *seconds) * kCueFramesPerSecond + *frames;
}

// A file named by a FILE line, with how many FILE lines came up to it (from 1),
// which tells two lines naming the same file apart.
struct NamedFile {
    std::size_t ordinal = 0;
    CueFile file;
};

// Where an INDEX line put a track's start or pregap: the FILE line in force then, and the frames
// within it.
struct Mark {
    NamedFile file;
    CueFrames frames = 0;
};

class SheetReader {
public:
    // FILE and TRACK count in any state; a TRACK line ends the track being read, so that track is
    // kept before the new one starts. Other lines go by state, and in InSkippedTrack they are
    // dropped.
    void Read(std::string_view line)
    {
        const auto [keyword, rest] = FirstWord(line);
        if (EqualsIgnoringCase(keyword, "FILE")) {
            ReadFile(rest);
        } else if (EqualsIgnoringCase(keyword, "TRACK")) {
            KeepTrack();
            ReadTrack(rest);
        } else if (m_state == State::BeforeTracks) {
            ReadSheetLine(keyword, rest);
        } else if (m_state == State::InTrack) {
            ReadTrackLine(keyword, rest);
        }
    }

    CueSheet Finish()
    {
        // The last track has no TRACK line after it, so it is kept here; m_sheet is moved out, so
        // Finish is called once.
        KeepTrack();
        return std::move(m_sheet);
    }

private:
    enum class State { BeforeTracks, InTrack, InSkippedTrack };

    void ReadFile(std::string_view rest)
    {
        ++m_fileLines;
        CueFile file;
        if (rest.starts_with('"')) {
            const std::size_t close = rest.rfind('"');
            // close == 0 means the only quote is the opening one: the name is the rest of the line
            // and there is no type. "\"Album.flac\" WAVE" gives Album.flac and WAVE.
            file.name = close == 0 ? rest.substr(1) : rest.substr(1, close - 1);
            if (close != 0) file.type = Trimmed(rest.substr(close + 1));
        } else {
            const std::size_t space = rest.find_last_of(" \t");
            // A bare name is all but the last word: "Album.flac WAVE" splits at the last space,
            // and a single word is the name with no type.
            file.name = space == std::string_view::npos ? rest : Trimmed(rest.substr(0, space));
            if (space != std::string_view::npos) file.type = rest.substr(space + 1);
        }
        if (file.name.empty()) {
            // A FILE line without a name still counts in m_fileLines, and with no file in force
            // ReadIndex drops the INDEX lines after it.
            m_file.reset();
        } else {
            m_file = NamedFile{m_fileLines, std::move(file)};
        }
    }

    void ReadTrack(std::string_view rest)
    {
        // Set first so that every early return below leaves the track's lines skipped.
        m_state = State::InSkippedTrack;
        const auto [numberText, typeText] = FirstWord(rest);
        const auto number = NumberOf(numberText, kMaxTrackNumber);
        const std::string_view type = FirstWord(typeText).first;
        // m_lastNumber starts at 0, so TRACK 00 is refused; a number not above the last accepted
        // one (TRACK 02 after TRACK 03) is refused too. Any non-empty type is taken, and only
        // AUDIO marks the track as audio.
        if (!number || *number <= m_lastNumber || type.empty()) return;
        m_lastNumber = static_cast<int>(*number);
        m_state = State::InTrack;
        m_track = CueTrack{};
        m_track.number = m_lastNumber;
        m_track.audio = EqualsIgnoringCase(type, "AUDIO");
        // The marks are cleared so that one track's INDEX lines never carry into the next.
        m_start.reset();
        m_pregap.reset();
    }

    void ReadSheetLine(std::string_view keyword, std::string_view rest)
    {
        if (EqualsIgnoringCase(keyword, "TITLE")) {
            m_sheet.title = ValueOf(rest);
        } else if (EqualsIgnoringCase(keyword, "PERFORMER")) {
            m_sheet.performer = ValueOf(rest);
        } else if (EqualsIgnoringCase(keyword, "REM")) {
            const auto [name, value] = FirstWord(rest);
            if (EqualsIgnoringCase(name, "GENRE")) {
                m_sheet.genre = ValueOf(value);
            } else if (EqualsIgnoringCase(name, "DATE")) {
                m_sheet.date = ValueOf(value);
            } else if (EqualsIgnoringCase(name, "REPLAYGAIN_ALBUM_GAIN")) {
                m_sheet.replayGain = ValueOf(value);
            } else if (EqualsIgnoringCase(name, "REPLAYGAIN_ALBUM_PEAK")) {
                m_sheet.replayPeak = ValueOf(value);
            }
        }
    }

    void ReadTrackLine(std::string_view keyword, std::string_view rest)
    {
        if (EqualsIgnoringCase(keyword, "TITLE")) {
            m_track.title = ValueOf(rest);
        } else if (EqualsIgnoringCase(keyword, "PERFORMER")) {
            m_track.performer = ValueOf(rest);
        } else if (EqualsIgnoringCase(keyword, "REM")) {
            const auto [name, value] = FirstWord(rest);
            if (EqualsIgnoringCase(name, "REPLAYGAIN_TRACK_GAIN")) {
                m_track.replayGain = ValueOf(value);
            } else if (EqualsIgnoringCase(name, "REPLAYGAIN_TRACK_PEAK")) {
                m_track.replayPeak = ValueOf(value);
            }
        } else if (EqualsIgnoringCase(keyword, "PREGAP")) {
            // A malformed time leaves the value as it was, and a later valid PREGAP or POSTGAP
            // replaces an earlier one.
            if (const auto frames = FramesOf(rest)) m_track.pregapSilence = *frames;
        } else if (EqualsIgnoringCase(keyword, "POSTGAP")) {
            if (const auto frames = FramesOf(rest)) m_track.postgapSilence = *frames;
        } else if (EqualsIgnoringCase(keyword, "INDEX")) {
            ReadIndex(rest);
        }
    }

    void ReadIndex(std::string_view rest)
    {
        const auto [numberText, time] = FirstWord(rest);
        const auto number = NumberOf(numberText, kMaxTrackNumber);
        const auto frames = FramesOf(time);
        // Only INDEX 00 and 01 count, and only inside a named file.
        if (!number || *number > 1 || !frames || !m_file) return;
        std::optional<Mark>& mark = *number == 1 ? m_start : m_pregap;
        // The first INDEX 01 and the first INDEX 00 win; later ones are ignored.
        if (!mark) mark = Mark{*m_file, *frames};
    }

    void KeepTrack()
    {
        // A track with no INDEX 01 is dropped. The state goes to skipped so that a later TRACK
        // line or Finish cannot keep it twice.
        if (m_state != State::InTrack || !m_start) return;
        m_state = State::InSkippedTrack;
        // A start under another FILE line than the last kept start counts as after it; under the
        // same one it must be strictly later. A start at 00:05:00 after a kept one at 00:10:00 in
        // the same file is dropped.
        const bool afterLast = !m_lastStart || m_lastStart->file.ordinal != m_start->file.ordinal ||
            m_lastStart->frames < m_start->frames;
        if (!afterLast) return;
        if (m_pregap) {
            // The pregap must not lie after the start (an earlier FILE line, or the same one with
            // frames no greater), and must not lie before the last kept start when under the same
            // FILE line.
            const bool beforeStart = m_pregap->file.ordinal < m_start->file.ordinal ||
                (m_pregap->file.ordinal == m_start->file.ordinal && m_pregap->frames <= m_start->frames);
            const bool afterLastStart = !m_lastStart || m_lastStart->file.ordinal != m_pregap->file.ordinal ||
                m_lastStart->frames <= m_pregap->frames;
            // The pregap is placed before the start because PlaceOf needs its marks in the sheet's
            // order, and a pregap may lie in the file before the start's.
            if (beforeStart && afterLastStart) m_track.pregap = PlaceOf(*m_pregap);
        }
        m_track.start = PlaceOf(*m_start);
        m_sheet.tracks.push_back(std::move(m_track));
        m_lastStart = std::move(m_start);
    }

    // The place of mark, its file listed in the sheet when it is not yet: the
    // marks come in the order of the sheet, so a file is always the last listed or a new one.
    CuePlace PlaceOf(const Mark& mark)
    {
        if (mark.file.ordinal != m_listedOrdinal) {
            m_sheet.files.push_back(mark.file.file);
            m_listedOrdinal = mark.file.ordinal;
        }
        // The mark's file is the last one listed, either already or just now; two FILE lines
        // naming the same file are listed twice, and a FILE line with no kept mark is never
        // listed.
        return {m_sheet.files.size() - 1, mark.frames};
    }

    CueSheet m_sheet;
    State m_state = State::BeforeTracks;
    std::size_t m_fileLines = 0;
    std::optional<NamedFile> m_file; // the file the lines are in
    // FILE ordinals start at 1, so the 0 here makes the first kept mark list its file.
    std::size_t m_listedOrdinal = 0; // the last file in m_sheet.files
    // The number of the last accepted TRACK line, whether or not its track was kept.
    int m_lastNumber = 0;
    std::optional<Mark> m_lastStart; // of the last track kept
    CueTrack m_track;                // the track being read
    std::optional<Mark> m_start;
    std::optional<Mark> m_pregap;
};

} // namespace

CueSheet ReadCueSheet(std::string_view utf8Text)
{
    // Drops the UTF-8 byte order mark, which would otherwise become part of the first keyword.
    if (utf8Text.starts_with("\xEF\xBB\xBF")) utf8Text.remove_prefix(3);
    SheetReader reader;
    for (const std::string_view line : LinesOf(utf8Text)) reader.Read(line);
    return reader.Finish();
}

std::optional<CueFrames> CueTrackEnd(const CueSheet& sheet, std::size_t track)
{
    // The last track, or an index past the end, has no next track to end at.
    if (track + 1 >= sheet.tracks.size()) return std::nullopt;
    const CuePlace& next = sheet.tracks[track + 1].start;
    // When the next track starts in another file, this one runs to its own file's end. The end is
    // the next track's INDEX 01, not its pregap.
    if (next.file != sheet.tracks[track].start.file) return std::nullopt;
    return next.frames;
}

std::int64_t SampleOffsetOfFrames(CueFrames frames, std::int64_t rate)
{
    // Multiplying before dividing keeps whole frames exact: 15015 frames at 44100 Hz give 15015 *
    // 44100 / 75 = 8,828,820, which is 588 samples for each frame.
    return frames * rate / kCueFramesPerSecond;
}
