#pragma once
// An internet station on the loopback, for one test: Debian's Icecast 2 on a
// free port of 127.0.0.1 (run as nobody when the test runs as root, since
// Icecast refuses root), fed by ffmpeg with a sound of lavfi's (a tone, or one
// that rises, so that each moment of it tells its place) as MP3 at
// 128 kbit/s, real time, on the mount /live.mp3. The source and the server can go and come
// back on the same port, as a station's do. Everything started is ended with
// the world.

#include <string>
#include <sys/types.h>

class IcecastWorld {
public:
    // Writes the server's configuration and logs under `folder`, which it
    // makes searchable for the server's user.
    explicit IcecastWorld(const std::string& folder);
    ~IcecastWorld();
    IcecastWorld(const IcecastWorld&) = delete;
    IcecastWorld& operator=(const IcecastWorld&) = delete;

    // A steady tone of `hz` at 1/8 of full scale.
    static std::string Tone(double hz);
    // A tone rising from `hz` by `perSecond` Hz every second, at 1/8 of full
    // scale: the tone heard tells the moment of the station's sound.
    static std::string Rising(double hz, double perSecond);

    // Starts the server (on a port chosen now, kept for the world's life) and
    // the source of a station named `name` sending `sound` (lavfi's); true
    // once a listener can hear it.
    bool Start(const std::string& name, const std::string& sound = Tone(440))
    {
        return Start(name, sound, false);
    }
    // The station's address for a listener.
    std::string Url() const;
    int Port() const { return m_port; }

    // The song the station names from now on, as a station's software sets it.
    bool SetSong(const std::string& song);
    // Ends the source: the mount goes, and its listeners are dropped.
    void StopSource();
    // Starts it again, sending `sound` from now on (empty: as before); true
    // once a listener can hear it.
    bool StartSource(const std::string& sound = {});
    // Holds the source still (SIGSTOP) and lets it go on (SIGCONT): the
    // server keeps its listeners but sends them nothing meanwhile, and then
    // what the source, catching up, sends at once.
    void HoldSource();
    void ReleaseSource();
    // Drops every listener's connection, as a network that fails does; the
    // source goes on.
    bool DropListeners();
    // Ends the source and the server.
    void Stop();

    // A loopback port that nothing listens on (connections are refused).
    static int FreePort();

private:
    // Once more on another port when `retried` is false.
    bool Start(const std::string& name, const std::string& sound, bool retried);
    void SpawnSource();
    bool MountListed() const;

    std::string m_folder;
    int m_port = 0;
    std::string m_name;
    std::string m_sound;
    pid_t m_server = 0;
    pid_t m_source = 0;
};

// A loopback port that accepts connections and never says a word, as a
// station that hangs does; closed with the object.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};
