#include "controls/graphs/LfoWaveform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The shape amount runs -99..99; the bend divides by 198 - |amount|, and beyond 99 it leaves the table.
constexpr int kMaxShape = 99;

int Round(double v) { return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }
int8_t Byte(long v) { return static_cast<int8_t>(std::clamp<long>(v, -127, 127)); }

// (k x n) / d in integers.
int Part(int k, int n, int d) { return k * n / d; }

// A step function: the first level whose bound lies above i, the last level otherwise.
int Steps(int i, std::initializer_list<std::pair<int, int>> bounds, int otherwise) {
  for (const auto& [bound, level] : bounds)
    if (i < bound) return level;
  return otherwise;
}

// Piecewise linear over sixtieths of m: breakpoints p (sixtieths) with levels l (thirtieths of a).
int Linear(int i, int a, int m, const int* p, const int* l, int count) {
  int k = 1;
  while (k < count - 1 && !(i < p[k] * m / 60)) ++k;
  const int x0 = p[k - 1] * m / 60, x1 = p[k] * m / 60;
  const int y0 = l[k - 1] * a / 30, y1 = l[k] * a / 30;
  return x1 != x0 ? y0 + (y1 - y0) * (i - x0) / (x1 - x0) : y0;
}

}  // namespace

int LfoWaveform::ShapeValue(int waveform, int i, int a, int n) {
  const int m = n - 1;
  switch (waveform) {
    case 0: {
      double v = i < n / 4 ? i : i < Part(3, n, 4) ? n * 0.5 - i : i - n;
      return Round(v);
    }
    case 1: return n != 0 ? (n - i) * a / n - a / 2 : 0;
    case 2: return i < n / 2 ? a / 2 : -a / 2;
    case 3: return n != 0 ? Round((a >> 1) * std::sin(2 * kPi * i / n)) : 0;
    case 4: {
      if (n == 0) return 0;
      const double s = std::sin(kPi - kPi * std::cos(i * (kPi / 2) / n));
      return Round(s * s * (a >> 1));
    }
    case 5: {
      const int h = n >> 1;
      if (h == 0) return 0;
      const int d = i < h ? i : i - n;
      return Round(a * (0.5 * h - std::sqrt(std::max(double(h) * h - double(d) * d, 0.0))) / h);
    }
    case 6:
      return n != 0 ? Round(a * (0.5 * n - std::sqrt(std::max(double(n) * n - double(i - n) * (i - n), 0.0))) / n) : 0;
    case 7:
      return n != 0 ? Round(a * (0.5 * n - std::sqrt(std::max(double(n) * n - double(i + 1) * (i + 1), 0.0))) / n) : 0;
    case 8: return Steps(i, {{n >> 2, -(a >> 1)}, {n >> 1, 0}, {(3 * n) >> 2, a >> 1}}, 0);
    case 9:
      return Steps(i, {{n / 6, -(a >> 1)}, {n / 3, -a / 6}, {n >> 1, a / 6}, {Part(2, n, 3), a >> 1},
                       {Part(5, n, 6), a / 6}, {n, -a / 6}}, -a / 6);
    case 10: return Steps(i, {{n >> 2, a >> 1}, {n >> 1, a / 6}, {(3 * n) >> 2, -a / 6}}, -(a >> 1));
    case 11:
      return Steps(i, {{n / 6, a >> 1}, {n / 3, 3 * a / 10}, {n >> 1, a / 10}, {Part(2, n, 3), -a / 10},
                       {Part(5, n, 6), -3 * a / 10}, {n, -(a >> 1)}}, -(a >> 1));
    case 12:
      return Steps(i, {{m / 6, 7 * a / 30}, {m / 3, 15 * a / 30}, {m >> 1, -3 * a / 30}, {Part(2, m, 3), -10 * a / 30},
                       {Part(5, m, 6), 12 * a / 30}, {m, -15 * a / 30}}, 4 * a / 30);
    case 13:
      return Steps(i, {{m / 12, 7 * a / 30}, {Part(17, m, 60), -a / 10}, {m / 3, a / 2}, {Part(29, m, 60), a / 5},
                       {Part(36, m, 60), a / 3}, {Part(40, m, 60), -a / 3}, {Part(50, m, 60), a / 3},
                       {Part(57, m, 60), a / 10}, {m, a / 2}}, -a / 6);
    case 14: {
      const int b = a >> 1;
      return Steps(i, {{m / 12, b}, {Part(17, m, 60), -b}, {m / 3, b}, {Part(29, m, 60), -b}, {Part(50, m, 60), b},
                       {Part(57, m, 60), -b}, {m, b}}, -b);
    }
    case 15: {
      if (i >= m) return -a / 15;
      static const int p[] = {0, 10, 20, 30, 40, 50, 60}, l[] = {13, -11, -1, -5, 6, 8, -2};
      return Linear(i, a, m, p, l, 7);
    }
    case 16: {
      if (i >= m) return -8 * a / 30;
      static const int p[] = {0, 5, 10, 25, 33, 37, 43, 50, 54, 60}, l[] = {7, 15, -14, 9, 6, -12, 4, -3, 15, -8};
      return Linear(i, a, m, p, l, 10);
    }
    case 17: {
      if (i >= m) return -a / 2;
      static const int p[] = {0, 5, 17, 20, 29, 50, 57, 60}, l[] = {15, -15, 15, -15, 15, -15, 15, -15};
      return Linear(i, a, m, p, l, 8);
    }
    case 18: return i < n / 2 ? a / 2 : 0;
    case 19:
      if (n == 0) return 0;
      return i < n / 2 ? 2 * a * (i - n / 4) / n : 2 * a * (Part(3, n, 4) - i) / n;
    default: return 0;
  }
}

void LfoWaveform::Create(int waveform, int amplitude, int length, int shapeAmount) {
  const int w = std::clamp(waveform, 0, kLastWaveform);
  const int a = static_cast<uint16_t>(amplitude);
  const int n = std::max(length, 0) + (w > 11 ? 1 : 0);
  samples_.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) samples_[i] = Byte(ShapeValue(w, i, a, n));
  table_.assign(static_cast<size_t>(std::max(amplitude + 1, 0)), 0);
  SetShape(1, shapeAmount);
}

void LfoWaveform::SetShape(int mode, int amount) {
  const int l = TableLength();
  if (l == 0 || (mode != 0 && mode != 1)) return;
  const int e = l - 1, f = e / 2;
  if (mode == 0 || amount == 0 || f == 0) {
    for (int i = 0; i < l; ++i) table_[i] = Byte(i - f);
    return;
  }
  const int d = std::min(std::abs(amount), kMaxShape);
  const double c = amount > 0 ? 1.0 : -1.0, fd = f;
  for (int i = 0; i < l; ++i) {
    const double v = c * ((198.0 * i - d * (i / fd + double(i) * i) / e) / (198 - d) - fd);
    const int8_t stored = Byte(Round(v));
    table_[amount > 0 ? i : l - 1 - i] = stored;
  }
}

int LfoWaveform::Sample(int i) const {
  const int n = Length();
  if (n == 0) return 0;
  int k = i % n;
  if (k < 0) k += n;
  return samples_[k];
}

int LfoWaveform::MapLevel(int v) const {
  const int l = TableLength();
  if (l == 0) return v;
  return table_[std::clamp(v + l / 2, 0, l - 1)];
}
