#pragma once
// The editor's test run (--self-test): once the editor window is up, report the plug-in's
// description and the editor, play blocks through the audio player off-line (with one note),
// report the output level, and quit.
#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>

namespace plimb2::host {

struct SelfTestReport {
  juce::PluginDescription description;
  juce::String product;                // what the plug-in answers to effGetProductString
  juce::Component* window = nullptr;   // the main window (may be null)
  juce::Component* editor = nullptr;   // the editor inside it (may be null)
};

// Drives player by hand at 48000 Hz in blocks of 512 (two outputs, no inputs), with a note-on
// in the first block and a note-off later. Returns the peak output level.
float PlayOfflineBlocks(juce::AudioProcessorPlayer& player, int blocks);

// Writes the report lines to standard output.
void PrintSelfTestReport(const SelfTestReport& report, int blocks, float peak);

}  // namespace plimb2::host
