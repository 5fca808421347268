// The standalone editor "PLIMB2 Editor": loads the plug-in bundle through JUCE's VST 2 hosting,
// plays it on the default audio device and shows its editor in a window.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Source/HostApplicationBase.h"
#include "platform/vst2/Vst2Abi.h"
#include "Source/SelfTest.h"
#include "Source/support/HostLog.h"
#include "Source/support/HostOptions.h"
#include "Source/support/PluginCandidates.h"
#include "Source/support/PluginLocator.h"
#include "Source/support/WindowDrops.h"
#include "Source/support/WindowTitle.h"

namespace plimb2::host {
namespace {

constexpr int kSelfTestBlocks = 16;
constexpr int kSelfTestIdleTicks = 10;  // editor idle ticks before the test run acts
constexpr int kSelfTestTickMs = 20;

void Say(const juce::String& text) { HostLog(("PLIMB2 Editor: " + text).toStdString()); }

}  // namespace

class PlugInHostApplication : public HostApplicationBase {
 public:
  const juce::String getApplicationName() override { return "PLIMB2 Editor"; }
  const juce::String getApplicationVersion() override { return "1.0.0"; }
  bool moreThanOneInstanceAllowed() override { return true; }

  void initialise(const juce::String&) override;
  void shutdown() override;
  void anotherInstanceStarted(const juce::String&) override {}
  void systemRequestedQuit() override { quit(); }

 private:
  class PlugInMainWindow : public juce::DocumentWindow {
   public:
    PlugInMainWindow(const juce::String& name, juce::AudioPluginInstance* instance)
        : juce::DocumentWindow(name, juce::Colours::lightgrey, juce::DocumentWindow::allButtons, true),
          editor_(instance->createEditorIfNeeded()) {
      setUsingNativeTitleBar(true);
      // Files dragged onto the window go to the plug-in's view: the editor opens in this window
      // as it becomes the content, and marks it as its drop target only if JUCE has not.
      if (auto* peer = getPeer())
        LeaveDropsToThePlugIn(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(peer->getNativeHandle())));
      if (editor_ != nullptr) setContentOwned(editor_, true);
      centreWithSize(getWidth(), getHeight());
      // On the desktop since construction, not yet mapped: the window manager finds the name.
      if (auto* peer = getPeer())
        SetUtf8WindowTitle(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(peer->getNativeHandle())),
                           name.toStdString());
      setVisible(true);
    }

    // The editor goes first, then the window.
    ~PlugInMainWindow() override {
      if (editor_ != nullptr) clearContentComponent();
    }

    void closeButtonPressed() override {
      if (auto* app = juce::JUCEApplicationBase::getInstance()) app->systemRequestedQuit();
    }

    juce::AudioProcessorEditor* editor() const { return editor_; }

   private:
    juce::AudioProcessorEditor* editor_;
  };

  // The test run, once the editor has had its first idle ticks.
  class SelfTestRun : public juce::Timer {
   public:
    explicit SelfTestRun(PlugInHostApplication& app) : app_(app) { startTimer(kSelfTestTickMs); }
    void timerCallback() override {
      if (++ticks_ < kSelfTestIdleTicks) return;
      stopTimer();
      app_.RunSelfTest();
    }

   private:
    PlugInHostApplication& app_;
    int ticks_ = 0;
  };

  void resetMIDIMessage() { player.getMidiMessageCollector().reset(sampleRate); }
  void stopAudioCallback() { audioDeviceManager.removeAudioCallback(&player); }
  void stopProcessor() { player.setProcessor(nullptr); }

  // A failed start: the reason on standard error, a non-zero exit status, quit.
  void Fail(const juce::String& reason) {
    Say(reason);
    setApplicationReturnValue(1);
    quit();
  }

  void RunSelfTest();

  double sampleRate = 48000.0;
  int blockSize = 512;
  juce::KnownPluginList knownPluginList;
  juce::AudioPluginFormatManager formatManager;
  juce::String errorMessage;
  juce::OwnedArray<juce::PluginDescription> foundTypes;
  std::unique_ptr<juce::AudioPluginInstance> pluginInstance;
  std::unique_ptr<juce::VSTPluginFormat> vstFormat;  // ours until the format manager takes it
  bool formatHandedOver = false;
  juce::AudioDeviceManager audioDeviceManager;
  juce::AudioProcessorPlayer player{false};
  std::unique_ptr<PlugInMainWindow> mainWindow;

  std::unique_ptr<SelfTestRun> selfTestRun_;
};

void PlugInHostApplication::initialise(const juce::String&) {
  std::vector<std::string> args;
  for (const auto& a : getCommandLineParameterArray()) args.push_back(a.toStdString());
  const HostOptions options = ParseHostOptions(args);
  if (!options.error.empty()) {
    Fail(juce::String(options.error) + "\n" + kHostUsage);
    return;
  }

  const juce::String deviceError = audioDeviceManager.initialise(0, 2, nullptr, true, {}, nullptr);
  if (audioDeviceManager.getCurrentAudioDevice() == nullptr)
    Say("no audio output device (" + (deviceError.isNotEmpty() ? deviceError : juce::String("none found")) +
        "): running without sound");

  vstFormat = std::make_unique<juce::VSTPluginFormat>();

  std::vector<std::string> candidates;
  if (!options.pluginPath.empty())
    candidates.push_back(options.pluginPath);
  else
    candidates = DefaultBundlePaths(juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                        .getFullPathName().toStdString());
  // Scanning creates a complete instance once: a plug-in that refuses to start finds nothing.
  const auto tries = TryPluginCandidates(candidates, [this](const std::string& binary) {
    knownPluginList.scanAndAddFile(binary, false, foundTypes, *vstFormat);
    return !knownPluginList.getTypes().isEmpty();
  });
  juce::String where;
  for (const CandidateTry& t : tries)
    where << "\n  " << t.binary
          << (t.result == CandidateResult::kMissing
                  ? " (missing)"
                  : " (present, but it did not load or refused to start; is another instance running?)");
  if (tries.empty() || tries.back().result != CandidateResult::kFound) {
    Fail("no VST 2 plug-in could be loaded; looked for:" + where);
    return;
  }

  const juce::PluginDescription description = knownPluginList.getTypes().getFirst();

  formatManager.addFormat(vstFormat.release());
  formatHandedOver = true;

  pluginInstance = formatManager.createPluginInstance(description, sampleRate, blockSize, errorMessage);
  if (pluginInstance == nullptr) {
    Fail("the plug-in \"" + description.name + "\" could not be created" +
         (errorMessage.isNotEmpty() ? ": " + errorMessage : juce::String()));
    return;
  }

  resetMIDIMessage();
  player.setProcessor(pluginInstance.get());
  if (player.getCurrentProcessor() == nullptr) {
    Fail("the plug-in could not be attached to the audio player");
    return;
  }

  audioDeviceManager.addAudioCallback(&player);

  mainWindow = std::make_unique<PlugInMainWindow>(getApplicationName(), pluginInstance.get());

  if (options.selfTest) selfTestRun_ = std::make_unique<SelfTestRun>(*this);
}

void PlugInHostApplication::RunSelfTest() {
  // The device (if any) lets go of the player; the test drives it alone.
  stopAudioCallback();
  SelfTestReport report;
  report.description = pluginInstance->getPluginDescription();
  // The plug-in's own product string: "PLIMB2 Editor" when it runs in standalone mode.
  struct ProductQuestion : juce::ExtensionsVisitor {
    juce::String product;
    void visitVSTClient(const VSTClient& client) override {
      if (AEffect* effect = client.getAEffectPtr()) {
        char text[256] = {};
        effect->dispatcher(effect, effGetProductString, 0, 0, text, 0.0f);
        product = juce::String::fromUTF8(text);
      }
    }
  } question;
  pluginInstance->getExtensions(question);
  report.product = question.product;
  report.window = mainWindow.get();
  report.editor = mainWindow != nullptr ? mainWindow->editor() : nullptr;
  const float peak = PlayOfflineBlocks(player, kSelfTestBlocks);
  PrintSelfTestReport(report, kSelfTestBlocks, peak);
  systemRequestedQuit();
}

void PlugInHostApplication::shutdown() {
  selfTestRun_.reset();
  resetMIDIMessage();
  stopAudioCallback();
  stopProcessor();
  mainWindow.reset();
  pluginInstance.reset();
  if (vstFormat != nullptr && !formatHandedOver) vstFormat.reset();
}

}  // namespace plimb2::host

static juce::JUCEApplicationBase* CreateHostApplication() { return new plimb2::host::PlugInHostApplication(); }

int main(int argc, char* argv[]) {
  juce::JUCEApplicationBase::createInstance = &CreateHostApplication;
  return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
