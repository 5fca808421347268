/*
 * Hands out shared text converters, building one the first time a combination of variant, kind,
 * range and rule is asked for. CreateConverter turns the combination into a text key, looks it up
 * under the lock and calls Make on a miss. The cache owns the converters and removes none, so
 * callers keep plain pointers and must not delete them.
 */
#include "model/ConverterFactory.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "model/ParamRow.h"
#include "model/StringConverterCont.h"
#include "model/StringConverterEnum.h"
#include "model/StringConverterStr.h"

namespace {
struct Cache {
  std::mutex lock;
  // The map holds pointers, so a converter stays at its address as entries are added.
  std::map<std::string, std::unique_ptr<IStringConverter>, std::less<>> converters;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::unique_ptr<IStringConverter> Make(uint32_t kind, int32_t rowMin, int32_t rowMax,
                                       std::string_view rule) {
  const auto k = static_cast<int32_t>(kind);
  if (k == kParamString) return std::make_unique<CStringConverterStr>();
  if (IsNumberKind(k)) return std::make_unique<CStringConverterCont>(rowMin, rowMax, rule);
  if (IsEnumKind(k)) return std::make_unique<CStringConverterEnum>(rule);
  return nullptr;
}
}  // namespace

IStringConverter* CreateConverter(uint32_t variant, uint32_t kind, int32_t rowMin, int32_t rowMax,
                                  std::string_view rule) {
  if (!IsValueKind(static_cast<int32_t>(kind))) return nullptr;
  char prefix[128];
  // The rule goes last, so commas inside it cannot blur the fields before it. Four 32-bit numbers
  // and their commas take at most 46 characters, so the prefix is not cut.
  std::snprintf(prefix, sizeof prefix, "%u,%u,%d,%d,", variant, kind, rowMin, rowMax);
  std::string key(prefix);
  key.append(rule);
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  auto found = cache.converters.find(key);
  if (found != cache.converters.end()) return found->second.get();
  // Made with the lock held, so two threads cannot build the same converter twice. Make must not
  // call CreateConverter, as the mutex is not recursive. A null result is cached too.
  std::unique_ptr<IStringConverter> made = Make(kind, rowMin, rowMax, rule);
  IStringConverter* converter = made.get();
  cache.converters.emplace(std::move(key), std::move(made));
  return converter;
}

size_t ConverterCacheSize() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  return cache.converters.size();
}
