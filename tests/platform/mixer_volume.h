#pragma once
// The desktop's mixer as the engine's tests play it (pactl on the player's
// stream), and the one scenario both servers' tests run with it.

#include <functional>
#include <string>

// The index of the first playback stream at the server (the player's, the
// only one in these tests), or -1 when there is none.
int PlayerSinkInput();
// The stream's volume at the server (its first channel), or -1.
long SinkInputVolume(int index);
// Sets it as a mixer does ("50%", say); true when pactl took it.
bool SetSinkInputVolume(int index, const std::string& volume);

// Plays `first` (12 s or more) and then `second` (6 s or more) through the
// playback model on the system engine: a volume the mixer sets on the stream
// is followed by the model (and so by its views), never set back, and stays
// over a pause of 5 s, at the next track, and, when `outage` is given (it
// ends the server and starts it again), on the stream opened after it.
// Reports through gtest.
void ExpectTheMixersVolumeFollowedAndKept(const std::string& first, const std::string& second,
                                          const std::function<void()>& outage = {});
