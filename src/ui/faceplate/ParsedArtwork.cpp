// The faceplate drawings parsed once per module: every editor after the first copies them.
#include "ui/faceplate/FaceplateArtwork.h"

#include <utility>
#include <vector>

namespace qn01
{
namespace
{
// Drawings by the address and size of the bytes they were parsed from: a module has one of
// each, so these stay a few entries long (message thread only).
template <typename Drawing, typename Parse>
const Drawing& parsedOnce(const void* data, int size, Parse&& parse)
{
    struct Entry
    {
        const void* data;
        int size;
        Drawing drawing;
    };
    static std::vector<Entry> parsed;
    for (const auto& e : parsed)
        if (e.data == data && e.size == size)
            return e.drawing;
    Drawing drawing;
    parse(drawing, data, size);
    parsed.push_back({ data, size, std::move(drawing) });
    return parsed.back().drawing;
}
} // namespace

void loadHeaderArtworkOnce(HeaderArtwork& out, const void* data, int size)
{
    out = parsedOnce<HeaderArtwork>(data, size,
                                    [](HeaderArtwork& d, const void* bytes, int n) { loadHeaderArtwork(d, bytes, n); });
}

void loadFooterArtworkOnce(PathPair& out, const void* data, int size)
{
    out =
        parsedOnce<PathPair>(data, size, [](PathPair& d, const void* bytes, int n) { loadFooterArtwork(d, bytes, n); });
}
} // namespace qn01
