/*
 * Runs a small Icecast station on the loopback for tests. The constructor prepares folders, and
 * Start writes a configuration, spawns icecast2 and then an ffmpeg source, polling the admin pages
 * over plain HTTP until the mount /live.mp3 is listed. Later calls change the song, drop
 * listeners, and pause, stop or restart the source through the same admin requests and process
 * signals; Stop or the destructor ends both children. FreePort picks ports, and SilentServer holds
 * a listening socket that never answers. Every wait is a bounded poll.
 */
#include "icecast_world.h"

#include "child_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

// Serves as the source password in the configuration and in SpawnSource's URL, and as the admin
// password.
constexpr const char* kPassword = "lirvan";
// "admin:lirvan" for HTTP's basic authentication.
constexpr const char* kAdminAuthorization = "YWRtaW46bGlydmFu";

// Whether a child has ended; it is reaped then, and asked no more.
bool Exited(pid_t pid)
{
    int status = 0;
    // WNOHANG makes this return at once; a pid of 0 or less (never started) counts as ended.
    return pid <= 0 || waitpid(pid, &status, WNOHANG) == pid;
}

// Polls done every 20 ms until it is true or the deadline passes. done is tried before the
// deadline is checked, so a true answer after a slow call still counts.
bool Within(double seconds, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The answer (status line, headers and body) to a GET of `path` on the
// loopback port, the server's end of it or 2 s; empty when it did not connect.
std::string Get(int port, const std::string& path)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return {};
    timeval timeout{2, 0};
    // Bounds each read at 2 s, so a server that holds the connection open cannot hang the test.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address = Loopback(port);
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // HTTP/1.0 makes the server close after its answer, and that close ends the read loop.
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nAuthorization: Basic " +
            kAdminAuthorization + "\r\n\r\n";
        // A short write leaves the answer empty.
        if (write(s, request.data(), request.size()) == ssize_t(request.size())) {
            char buffer[4096];
            for (ssize_t got; (got = read(s, buffer, sizeof buffer)) > 0;)
                answer.append(buffer, std::size_t(got));
        }
    }
    close(s);
    return answer;
}

// For a query's value: everything but letters and digits as %XX of its bytes.
std::string Escaped(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        // Works byte by byte on unsigned chars: "a b" becomes "a%20b", and a multibyte UTF-8
        // character becomes one %XX per byte.
        if (std::isalnum(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

IcecastWorld::IcecastWorld(const std::string& folder) : m_folder(folder + "/icecast")
{
    namespace fs = std::filesystem;
    fs::create_directories(m_folder + "/log");
    // The server's user reaches its log through every folder above it.
    for (fs::path p = m_folder; p.has_relative_path(); p = p.parent_path()) {
        std::error_code ignored;
        fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add, ignored);
    }
    // The log folder becomes writable by everyone, since the server may write to it as nobody.
    fs::permissions(m_folder + "/log", fs::perms::all, fs::perm_options::replace);
}

IcecastWorld::~IcecastWorld() { Stop(); }

std::string IcecastWorld::Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/live.mp3"; }

std::string IcecastWorld::Tone(double hz)
{
    return "sine=frequency=" + std::to_string(hz) + ":sample_rate=44100";
}

// The phase's derivative gives the frequency; hz 440 and perSecond 10 sound 470 Hz at t = 3 s.
std::string IcecastWorld::Rising(double hz, double perSecond)
{
    // The phase of a tone whose frequency is hz + perSecond·t.
    return "aevalsrc=0.125*sin(2*PI*(" + std::to_string(hz) + "*t+" + std::to_string(perSecond / 2) +
        "*t*t)):s=44100";
}

bool IcecastWorld::Start(const std::string& name, const std::string& sound, bool retried)
{
    m_name = name;
    m_sound = sound;
    // The port is chosen only once, so a Start after Stop comes back on the same port.
    if (m_port == 0) m_port = FreePort();
    const std::string config = m_folder + "/icecast.xml";
    // Allows two sources. When run as root, the server is told to drop to nobody, which is why the
    // constructor opens the folders.
    std::ofstream(config) << "<icecast>\n"
                          << "<limits><sources>2</sources></limits>\n"
                          << "<authentication><source-password>" << kPassword
                          << "</source-password><admin-user>admin</admin-user><admin-password>" << kPassword
                          << "</admin-password></authentication>\n"
                          << "<hostname>127.0.0.1</hostname>\n"
                          << "<listen-socket><port>" << m_port
                          << "</port><bind-address>127.0.0.1</bind-address></listen-socket>\n"
                          << "<fileserve>1</fileserve>\n"
                          << "<paths><logdir>" << m_folder << "/log</logdir>"
                          << "<webroot>/usr/share/icecast2/web</webroot>"
                          << "<adminroot>/usr/share/icecast2/admin</adminroot></paths>\n"
                          << "<logging><loglevel>2</loglevel></logging>\n"
                          << (geteuid() == 0 ? "<security><chroot>0</chroot><changeowner><user>nobody</user>"
                                               "<group>nogroup</group></changeowner></security>\n"
                                             : "")
                          << "</icecast>\n";
    m_server = Spawn({"icecast2", "-c", config}, m_folder + "/server.log");
    // On a busy machine the server may take a while; one that ended at once
    // found its port taken since it was chosen, and is tried on another.
    bool ended = false;
    const bool answers =
        m_server && Within(20, [&] {
            ended = Exited(m_server);
            // The server counts as answering once /admin/listmounts returns an icestats document.
            return ended || Get(m_port, "/admin/listmounts").find("icestats") != std::string::npos;
        });
    // If the server answers, the source is started. If it is still running but silent after 20 s,
    // it is ended and Start returns false. If it exited during the wait on a first try, a fresh
    // port is chosen and Start runs once more with retried true.
    if (answers && !ended) return StartSource();
    if (!ended) EndProcess(m_server);
    m_server = 0;
    if (retried || !ended) return false;
    m_port = FreePort();
    return Start(name, sound, true);
}

bool IcecastWorld::MountListed() const
{
    return Get(m_port, "/admin/listmounts").find("/live.mp3") != std::string::npos;
}

bool IcecastWorld::StartSource(const std::string& sound)
{
    if (!sound.empty()) m_sound = sound;
    // A source that ended before its mount was listed (the server not yet
    // taking sources) is started again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        SpawnSource();
        bool ended = false;
        // Each try waits up to 10 s for the mount. A source that exited is spawned again until 20
        // s have passed overall, and one still running but unlisted is killed first.
        if (Within(10, [&] { return (ended = Exited(m_source)) || MountListed(); }) && !ended) return true;
        if (!ended) EndProcess(m_source);
        m_source = 0;
    }
    return false;
}

void IcecastWorld::SpawnSource()
{
    const std::string target =
        "icecast://source:" + std::string(kPassword) + "@127.0.0.1:" + std::to_string(m_port) + "/live.mp3";
    // -re sends at playback speed, so the station's sound moves in real time rather than as fast
    // as ffmpeg encodes.
    m_source = Spawn({"ffmpeg",     "-nostdin", "-loglevel", "error",         "-re",        "-f",
                      "lavfi",      "-i",       m_sound,     "-ac",           "2",          "-c:a",
                      "libmp3lame", "-b:a",     "128k",      "-content_type", "audio/mpeg", "-ice_name",
                      m_name,       "-f",       "mp3",       target},
                     m_folder + "/source.log");
}

bool IcecastWorld::SetSong(const std::string& song)
{
    // Success means the answer contains " 200 ", as in a 200 status line.
    return Get(m_port, "/admin/metadata?mount=/live.mp3&mode=updinfo&song=" + Escaped(song)).find(" 200 ") !=
        std::string::npos;
}

bool IcecastWorld::DropListeners()
{
    const std::string listeners = Get(m_port, "/admin/listclients?mount=/live.mp3");
    bool dropped = false;
    // Each <ID>… element of the listener list yields an id. dropped keeps the result of the last
    // kill, and is false when no listener is listed.
    for (std::size_t at = 0; (at = listeners.find("<ID>", at)) != std::string::npos;) {
        at += 4;
        const std::string id = listeners.substr(at, listeners.find('<', at) - at);
        dropped =
            Get(m_port, "/admin/killclient?mount=/live.mp3&id=" + id).find(" 200 ") != std::string::npos;
    }
    return dropped;
}

void IcecastWorld::HoldSource()
{
    // SIGSTOP freezes the ffmpeg process while its connection stays open.
    if (m_source) kill(m_source, SIGSTOP);
}

void IcecastWorld::ReleaseSource()
{
    if (m_source) kill(m_source, SIGCONT);
}

void IcecastWorld::StopSource()
{
    EndProcess(m_source);
    m_source = 0;
    // Waits up to 5 s for the mount to disappear, so that a following StartSource does not take
    // the old mount for the new one.
    Within(5, [&] { return !MountListed(); });
}

void IcecastWorld::Stop()
{
    // Source before server, each waited for.
    EndProcess(m_source);
    m_source = 0;
    EndProcess(m_server);
    m_server = 0;
}

int IcecastWorld::FreePort()
{
    // Binding port 0 lets the kernel choose a free port, which is read back and then released. It
    // is free only at that moment, and Start's retry covers a port taken since.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

SilentServer::SilentServer()
{
    // Listens with a backlog of 8 and never accepts. The kernel completes connections into the
    // backlog, so a client connects and then waits for bytes that never come. On any failure
    // m_port stays 0.
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_socket, 8) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    m_port = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    if (m_socket >= 0) close(m_socket);
}
