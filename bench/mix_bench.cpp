// The mix's cost for one playing stream, by frames mixed a second of the
// mixing thread: untouched, at a volume, and at a gain from the tags. A gain
// is one multiply a sample, as a volume is; the decoding that feeds the mix
// costs far more (bench/decode_bench).

#include "platform/engine/decoder.h"
#include "platform/engine/stream.h"
#include "platform/engine/stream_mixer.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

namespace {

// Sound without end, made as fast as memory is written: the ring is never
// what the mix waits for.
class EndlessSound final : public Decoder {
public:
    std::uint64_t LengthFrames() const override { return 0; }
    std::uint32_t Read(std::int16_t* out, std::uint32_t frames) override
    {
        for (std::uint32_t i = 0; i < kOutputChannels * frames; ++i) out[i] = std::int16_t(i * 97);
        return frames;
    }
    bool Seek(std::uint64_t) override { return true; }
};

// Arguments: the gain in hundredths, the volume.
void BM_MixOneStream(benchmark::State& state)
{
    constexpr std::uint32_t kPeriod = 1024; // frames a sound server asks at once, about
    StreamMixer mixer;
    mixer.SetVolume(std::uint32_t(state.range(1)));
    Stream stream(std::make_unique<EndlessSound>(), float(state.range(0)) / 100.0f);
    mixer.Attach(&stream);
    stream.Play();
    std::vector<std::int16_t> out(kOutputChannels * kPeriod);
    std::int64_t frames = 0;
    for (auto _ : state) {
        const SoundSource::Mixed mixed = mixer.Mix(out.data(), kPeriod, SoundSource::Fill::kReady, true);
        frames += mixed.frames;
        benchmark::DoNotOptimize(out.data());
        // Starved: the decoder's turn, unmeasured.
        if (mixed.frames < kPeriod) {
            state.PauseTiming();
            std::this_thread::yield();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(frames);
    mixer.Detach(&stream);
}
BENCHMARK(BM_MixOneStream)->ArgNames({"gain", "volume"})->Args({100, 100})->Args({100, 70})->Args({50, 100});

} // namespace

BENCHMARK_MAIN();
