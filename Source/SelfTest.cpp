/*
 * Plays a short note through an audio player without sound hardware and prints the result with the
 * plug-in's description. PlayOfflineBlocks gives the player a device object that only states a
 * format, then calls the player's audio callback itself, block after block. PrintSelfTestReport
 * only formats what it is handed.
 */
#include "Source/SelfTest.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace plimb2::host {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// A device that never runs: the player reads its format from it while the test drives the
// callback itself.
class OfflineDevice final : public juce::AudioIODevice {
 public:
  OfflineDevice() : juce::AudioIODevice("self-test", "offline") {}
  juce::StringArray getOutputChannelNames() override { return {"Left", "Right"}; }
  juce::StringArray getInputChannelNames() override { return {}; }
  juce::Array<double> getAvailableSampleRates() override { return {kRate}; }
  juce::Array<int> getAvailableBufferSizes() override { return {kBlock}; }
  int getDefaultBufferSize() override { return kBlock; }
  juce::String open(const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
  void close() override {}
  bool isOpen() override { return true; }
  void start(juce::AudioIODeviceCallback*) override {}
  void stop() override {}
  bool isPlaying() override { return false; }
  juce::String getLastError() override { return {}; }
  int getCurrentBufferSizeSamples() override { return kBlock; }
  double getCurrentSampleRate() override { return kRate; }
  int getCurrentBitDepth() override { return 32; }
  // The value is a bit mask: 3 sets bits 0 and 1, so both named outputs are active.
  juce::BigInteger getActiveOutputChannels() const override { return juce::BigInteger(3); }
  juce::BigInteger getActiveInputChannels() const override { return {}; }
  int getOutputLatencyInSamples() override { return 0; }
  int getInputLatencyInSamples() override { return 0; }
};

// JUCE's MIDI collector places messages by this clock, in seconds; the counter gives milliseconds,
// hence the factor.
double NowSeconds() { return juce::Time::getMillisecondCounterHiRes() * 0.001; }

}  // namespace

// The player must be detached from any real device first, or two callers would drive it. Zero
// blocks give a peak of 0.
float PlayOfflineBlocks(juce::AudioProcessorPlayer& player, int blocks) {
  OfflineDevice device;
  // This prepares the player for the device's rate and block size and resets its MIDI collector,
  // so it has to come before the first note is queued.
  player.audioDeviceAboutToStart(&device);

  std::vector<float> left(kBlock), right(kBlock);
  float* outputs[] = {left.data(), right.data()};
  float peak = 0.0f;
  auto& collector = player.getMidiMessageCollector();
  for (int b = 0; b < blocks; ++b) {
    if (b == 0) collector.addMessageToQueue(juce::MidiMessage::noteOn(1, 60, 0.8f).withTimeStamp(NowSeconds()));
    // With 16 blocks the note-off is queued ahead of block 14, so the last two blocks can carry
    // the release. With a single block the index is -1 and no note-off is sent.
    if (b == blocks - 2) collector.addMessageToQueue(juce::MidiMessage::noteOff(1, 60).withTimeStamp(NowSeconds()));
    player.audioDeviceIOCallbackWithContext(nullptr, 0, outputs, 2, kBlock, {});
    // The buffers are reused, so each block is measured before the next one overwrites it.
    for (int i = 0; i < kBlock; ++i)
      peak = std::max({peak, std::fabs(left[static_cast<size_t>(i)]), std::fabs(right[static_cast<size_t>(i)])});
  }
  player.audioDeviceStopped();
  return peak;
}

void PrintSelfTestReport(const SelfTestReport& report, int blocks, float peak) {
  const auto& d = report.description;
  std::printf("plugin: %s\n", d.fileOrIdentifier.toRawUTF8());
  std::printf("name: %s\n", d.name.toRawUTF8());
  std::printf("vendor: %s\n", d.manufacturerName.toRawUTF8());
  std::printf("version: %s\n", d.version.toRawUTF8());
  std::printf("product: %s\n", report.product.toRawUTF8());
  std::printf("instrument: %d\n", d.isInstrument ? 1 : 0);
  std::printf("inputs: %d\n", d.numInputChannels);
  std::printf("outputs: %d\n", d.numOutputChannels);
  // A missing window leaves its line out, whereas a missing editor is reported as "none".
  if (report.window != nullptr)
    std::printf("window: %s %dx%d%s\n", report.window->getName().toRawUTF8(), report.window->getWidth(),
                report.window->getHeight(), report.window->isShowing() ? " shown" : " hidden");
  if (report.editor != nullptr)
    std::printf("editor: %dx%d%s\n", report.editor->getWidth(), report.editor->getHeight(),
                report.editor->isShowing() ? " shown" : " hidden");
  else
    std::printf("editor: none\n");
  std::printf("audio: %d blocks of %d at %.0f Hz, peak %.6f\n", blocks, kBlock, kRate, static_cast<double>(peak));
  // Standard output is fully buffered when it goes to a pipe; flushing delivers the report before
  // the program goes on to quit.
  std::fflush(stdout);
}

}  // namespace plimb2::host
