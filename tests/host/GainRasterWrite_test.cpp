// The gain raster file a module's first editor starts writing in the background: closing the
// editor and releasing the instance at once must leave no file or a whole one, and the whole
// one soon after. Needs the module's first look-and-feel in this process: ctest runs every
// case in a process of its own.
#include "host/PluginHost.h"
#include "support/TemporaryFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <thread>

namespace
{
// About 15 MB once inflated: 147456 samples of 105 bytes between a 12-byte header and "END!".
constexpr juce::int64 inflatedRasterBytes = 12 + 105LL * 147456 + 4;

// Inflated size of a raster file, or -1 when it is no complete zlib stream ending in "END!".
juce::int64 inflatedSize(const juce::File& file)
{
    juce::FileInputStream source(file);
    if (! source.openedOk())
        return -1;
    juce::GZIPDecompressorInputStream zlib(source);
    juce::MemoryBlock content;
    juce::MemoryOutputStream(content, false).writeFromInputStream(zlib, -1);
    if (content.getSize() < 4 || juce::String((const char*) content.end() - 4, 4) != "END!")
        return -1;
    return (juce::int64) content.getSize();
}

TEST(GainRasterWrite, EditorClosedAndInstanceReleasedAtOnceLeaveNoTornFile)
{
    const auto library = juce::File(QN02_VST3_BUNDLE).getChildFile("Contents/x86_64-linux/QN-02 Transient Shaper.so");
    if (::dlopen(library.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD) != nullptr)
        GTEST_SKIP() << "the module was loaded before in this process";

    const korvale::test::TemporaryHome home; // the editor reads and writes settings under HOME
    const korvale::test::TemporaryFolder cache { "korvale-raster-write" };
    ::setenv("XDG_CACHE_HOME", cache.path().getFullPathName().toRawUTF8(), 1);
    const auto root = cache.path().getChildFile("Korvale Audio/Knob Cache");

    juce::ScopedJuceInitialiser_GUI juce;
    {
        juce::String error;
        auto host = korvale::test::PluginHost::load(QN02_VST3_BUNDLE, error);
        ASSERT_NE(host, nullptr) << error;
        std::unique_ptr<juce::AudioProcessorEditor> editor(host->instance().createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor.reset();
    }

    // Whenever the file is there it is whole; it must arrive.
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    juce::Array<juce::File> files;
    while ((files = root.findChildFiles(juce::File::findFiles, false, "gain-*.raster")).isEmpty())
    {
        ASSERT_LT(juce::Time::getMillisecondCounter(), deadline) << "the raster file never appeared";
        std::this_thread::yield();
    }
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(inflatedSize(files.getFirst()), inflatedRasterBytes);
}
} // namespace
