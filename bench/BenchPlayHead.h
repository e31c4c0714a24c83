#pragma once

#include "BenchAudio.h"

#include "host/BlockPlayHead.h"

namespace bench_audio
{
// A host's transport for the benchmarks' blocks (see host/BlockPlayHead.h).
class BlockPlayHead : public korvale::test::BlockPlayHead
{
public:
    explicit BlockPlayHead(bool isPlaying)
        : korvale::test::BlockPlayHead(isPlaying, bench_audio::sampleRate, bench_audio::blockSize)
    {}
};
} // namespace bench_audio
