#pragma once
#include <string>
#include <vector>

// The vocabulary of the program tables that model/SharedLists.h does not already hold. Built once,
// on first use; callable from any thread. ...Rule() texts are ready for a row's .rule field.
namespace program_lists {

// Envelope values.
inline constexpr const char* kLevelRule = "%+03.0f,v";  // -99 to +99
inline constexpr const char* kTimeRule = "%02.0f,v";    // 0 to 99
// The named ends have short forms for the narrow curve drop-downs.
inline constexpr const char* kCurveRule = "0\t0 (Linear)|0L\n1~9\t%.0f,v\n10\t10 (Exp/Log)|10E";
// Pitch and EG intensities in semitones: raw -115 to +115 on five linear pieces.
inline constexpr const char* kPitchIntensityRule =
    "-115~-61\t-12~-1.2\t%+06.2f,v\n-60~-51\t-1~-0.55\t%+06.2f,v\n-50~50\t-0.5~0.5\t%+06.2f,v\n"
    "51~60\t0.55~1\t%+06.2f,v\n61~115\t1.2~12\t%+06.2f,v";
// Key-track intensities: -100 and +100 are the infinite slopes.
inline constexpr const char* kKeyTrackIntensityRule = "-100\t-Inf\n-99~99\t%+03.0f,v\n100\t+Inf";
// LFO phase in degrees, 37 random.
inline constexpr const char* kLfoPhaseRule = "-36~36\t-180~180\t%+04.0f,v\n37\tRND";
// Pitch slope in tenths.
inline constexpr const char* kPitchSlopeRule = "-10~20\t-1~2\t%+04.1f,v";
// Delay before a sample starts, in milliseconds, or until the key is released.
inline constexpr const char* kDelayRule =
    "0~25\t0~50\t%04.0f,v\n26~40\t60~200\t%04.0f,v\n41~56\t250~1000\t%04.0f,v\n"
    "57~96\t1100~5000\t%04.0f,v\n97\tKeyOff";

// LFO waveforms 0 to 17, blank-padded.
const std::vector<std::string>& LfoWaveforms();
const char* LfoWaveformRule();
// LFO resolutions 0 to 9 (1/32 to 1/1): note glyph, "3" or two blanks, the tab stop, fraction.
const std::vector<std::string>& LfoResolutions();
const char* LfoResolutionRule();
// SW1 (n = 0) or SW2 (n = 1) functions 0 to 5.
const std::vector<std::string>& SwitchFunctions(int n);
const char* SwitchFunctionRule(int n);
// Step-sequencer lane filter of lane 0 to 11: 0 "ALL", 1 the lane's name.
const char* LaneFilterRule(int lane);
// Chain destination of insert effect k (0 to 2): "IFX<k+2>" to "IFX5", coded from k + 2.
const char* ChainDestinationRule(int k);

}  // namespace program_lists
