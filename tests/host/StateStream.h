#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

namespace korvale::test
{
// A component state as a host hands it to a module's IComponent::setState: the bytes start,
// then fillerBytes copies of filler, then end. The bytes are made as the module reads them, so
// a state of any size costs the host no memory of its own.
struct StateStream
{
    std::string start;
    juce::uint64 fillerBytes = 0;
    char filler = ' ';
    std::string end;
    // The stream tells its size (ISizeableStream), as most hosts' streams do; otherwise the
    // module can only read it until it ends.
    bool tellsSize = true;
    // The most bytes one read hands over, however many were asked for, as some hosts' streams
    // do; 0 hands over all that was asked.
    juce::uint64 largestPiece = 0;

    juce::uint64 size() const { return start.size() + fillerBytes + end.size(); }
};

// A plug-in state document in JUCE's binary wrapper ("VC2!", the text's length, the text, a
// zero byte) of totalBytes: the document's text with as many spaces before its closing tag,
// where a reader skips them, as make it that long (none when the document alone is as long).
StateStream paddedState(const juce::XmlElement& document, juce::uint64 totalBytes, bool tellsSize);

// Hands the stream to the instance's IComponent::setState, as a host restoring a project does;
// true when the module answers that it took the state (kResultTrue), false when it refuses it
// or the instance is no VST3.
bool setComponentState(juce::AudioPluginInstance& instance, const StateStream& stream);
} // namespace korvale::test
