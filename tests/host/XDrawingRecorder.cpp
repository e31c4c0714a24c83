#include "host/XDrawingRecorder.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) would rename JUCE's names.
#include <X11/Xproto.h>

#include <cstring>

namespace korvale::test
{
namespace
{
// MIT-SHM's ShmPutImage, by its minor opcode.
constexpr unsigned char shmPutImage = 3;
} // namespace

XDrawingRecorder::XDrawingRecorder()
    : record({ { nullptr, X_PutImage }, { "MIT-SHM", shmPutImage } }, 0,
             [this](const unsigned char* request, unsigned long bytes, bool swapped) {
                 // Both requests name their drawable in the four bytes after the request's header.
                 if (bytes < 8)
                     return;
                 CARD32 drawable = 0;
                 std::memcpy(&drawable, request + 4, sizeof(drawable));
                 if (swapped)
                     drawable = __builtin_bswap32(drawable);
                 ++perDrawable[drawable];
             })
{}

XDrawingRecorder::~XDrawingRecorder() = default;

long long XDrawingRecorder::requestsExcept(unsigned long drawable)
{
    record.takeRecorded();
    long long total = 0;
    for (const auto& [recorded, count] : perDrawable)
        if (recorded != drawable)
            total += count;
    return total;
}

long long XDrawingRecorder::requestsBelow(unsigned long window)
{
    record.takeRecorded();
    long long total = 0;
    for (const auto below : record.windowsBelow(window))
        if (const auto found = perDrawable.find(below); found != perDrawable.end())
            total += found->second;
    return total;
}
} // namespace korvale::test
