// Compiled with -fsyntax-only against JUCE's VST 2 hosting: it must build on our interface header
// (first on the include path) rather than on any other definition installed on the system.
#include <juce_audio_processors/juce_audio_processors.cpp>

static_assert(sizeof(Vst2::VstPinProperties) == 128);
static_assert(sizeof(Vst2::VstSpeakerArrangement) == 8 + 8 * sizeof(Vst2::VstSpeakerProperties));
static_assert(sizeof(Vst2::AEffect) == 192);
