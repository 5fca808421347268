// Value text through rule converters: formatting a value and reading typed text back.
#include <benchmark/benchmark.h>

#include <string>

#include "model/ConverterFactory.h"
#include "model/ParamRow.h"
#include "model/SharedLists.h"
#include "model/StringConverter.h"

namespace {

// One case for both benchmarks: kind, min, max and text create the converter, value is what gets
// formatted, and typed is what gets read back. The text is held as a bare pointer, so it must
// outlive the table.
struct Rule {
  const char* name;
  uint32_t kind;
  int32_t min, max;
  const char* text;
  int32_t value;
  const char* typed;
};

// In most rows typed is the text of value: 30 gives 30:70 through v and 100-v, and 12000 gives
// 120.00 because 4000~30000 maps to 40~300. The label and modes rows type only a lower-case
// beginning. In bank_program, 6 * 128 + 5 is program 5 of the bank with index 6.
const Rule kRules[] = {
    {"channel", kParamNumber, 0, 16, "0~15\t1~16\t%.0f,v\n16\tGlobal Channel", 7, "8"},
    {"wet_dry", kParamNumber, 0, 100, "0\tDry\n1~99\t%2.0f:%2.0f,v,100-v\n100\tWet", 30, "30:70"},
    {"bpm", kParamNumber, 3999, 30000, "3999\tMIDI\n4000~30000\t40~300\t%.02f,v", 12000, "120.00"},
    {"pan", kParamNumber, -36, 37, "-36~36\t-180~180\t%+04.0f,v\n37\tRND", 1, "+005"},
    {"label", kParamNumber, 0, 20, "0\t0 (Linear)|0L\n10\t10 (Exp/Log)|10E\n%.0f,v", 10, "10 (exp"},
    {"modes", kParamEnum, 0, 0, "0\tProgram|PRG\n1\tPoly\n2\tMono\n3\tMono Legato|LGT", 3, "mono l"},
    // Typed text in the form a line shows.
    {"pan_affix", kParamNumber, 0, 127, lists::kPanRule, 100, "R100"},
    {"bank_program", kParamNumber, 0, 2687, lists::BankProgramRule(), 6 * 128 + 5, "UA005"},
};

IStringConverter* Converter(const Rule& rule) {
  return CreateConverter(0, rule.kind, rule.min, rule.max, rule.text);
}

// The argument is an index into kRules, and the label puts the rule's name beside it in the
// results. The converter is created before the loop, so only the conversion is timed.
void BM_ValueToText(benchmark::State& state) {
  const Rule& rule = kRules[state.range(0)];
  IStringConverter* conv = Converter(rule);
  for (auto _ : state) benchmark::DoNotOptimize(conv->ValueToText(rule.value));
  state.SetLabel(rule.name);
}

void BM_TextToValue(benchmark::State& state) {
  const Rule& rule = kRules[state.range(0)];
  IStringConverter* conv = Converter(rule);
  for (auto _ : state) benchmark::DoNotOptimize(conv->TextToValue(rule.typed));
  state.SetLabel(rule.name);
}

// The 135 effect type names: typed text scored against every label.
void BM_TextToValueLongList(benchmark::State& state) {
  // Builds lines such as 120, a tab, then S120:Effect name 120. The typed text below is the
  // lower-case beginning of that late entry.
  static const std::string rule = [] {
    std::string text;
    for (int i = 0; i < 135; ++i) text += std::to_string(i) + "\tS" + std::to_string(i) + ":Effect name " + std::to_string(i) + "\n";
    return text;
  }();
  IStringConverter* conv = CreateConverter(0, kParamEnumLong, 0, 0, rule);
  for (auto _ : state) benchmark::DoNotOptimize(conv->TextToValue("s120:effect"));
}

// DenseRange includes its upper end, hence the - 1. A row added to kRules is picked up by both
// benchmarks.
BENCHMARK(BM_ValueToText)->DenseRange(0, std::size(kRules) - 1);
BENCHMARK(BM_TextToValue)->DenseRange(0, std::size(kRules) - 1);
BENCHMARK(BM_TextToValueLongList);

}  // namespace
