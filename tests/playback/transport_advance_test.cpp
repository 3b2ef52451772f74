// The engine's tests advance from one track to the next with the transport's
// own calls: the helper they use makes the calls the transport makes.

#include "player_fixture.h"
#include "tests/support/transport_advance.h"

#include <algorithm>

using TransportAdvanceTest = PlayerTest;

TEST_F(TransportAdvanceTest, TheEngineTestsAdvanceAsTheTransportDoes)
{
    const std::vector<std::string> files = MakeFiles({"a.mp3", "b.mp3", "c.mp3"});
    OpenFiles({"a.mp3", "b.mp3", "c.mp3"});
    h.engine.ended = true;
    h.engine.calls.clear();
    Tick();
    // The tick asks whether the track still plays; what follows is the advance.
    const auto asked =
        std::find_if(h.engine.calls.begin(), h.engine.calls.end(),
                     [](const std::string& call) { return call.starts_with("AudioIsActive"); });
    ASSERT_NE(asked, h.engine.calls.end());
    const std::vector<std::string> transport(asked + 1, h.engine.calls.end());

    FakeAudioEngine engine;
    engine.AudioInit();
    const HSTREAM ended = engine.AudioStreamCreateFile(files[0].c_str(), 0, 0);
    engine.calls.clear();
    EXPECT_NE(AdvanceAsTheTransport(engine, ended, {files[1]}, {files[2]}), 0u);
    EXPECT_EQ(engine.calls, transport);
}
