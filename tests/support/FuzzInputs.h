#pragma once

#include <juce_core/juce_core.h>

namespace korvale::test
{
// Every seed and every input a fuzz target once failed on, of one kind (a folder name such as
// "state" or "qn02-preset"), from the corpus and regressions folders below root.
inline juce::Array<juce::File> fuzzInputs(const juce::File& root, const char* kind)
{
    juce::Array<juce::File> files;
    for (const char* folder : { "corpus", "regressions" })
        files.addArray(root.getChildFile(folder).getChildFile(kind).findChildFiles(juce::File::findFiles, false));
    return files;
}
} // namespace korvale::test
