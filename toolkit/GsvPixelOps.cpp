/*
 * Loops over rows of 32-bit pixels that keep alpha in the top byte, plus the clipping that cuts a
 * copy to two bitmaps. Where a loop has an SSE2 path, that path takes four pixels at a time and
 * the scalar loop finishes the last one to three, or does the whole row in a build without SSE2.
 * Both paths give the same bytes, so a change to one needs the same change in the other, or the
 * right end of a row would look different. Nothing is kept between calls, and the loops check
 * neither pointers nor bounds, so the caller passes ranges already cut to the bitmaps.
 */
#include "toolkit/GsvPixelOps.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gsv_pixels {

// The blend's colour formula ((s x 256 + 255) x ws + (d x 256 + 255) x wd) >> 24 with
// ws = a x 256 + 255 and wd = 65535 - ws is, exactly and for every byte value,
// (s x (a + 1) + d x (255 - a) + 254) >> 8: expanding the products gives
// 65536 (s a + d (255 - a)) + 65280 s + 16711425, and (65280 s + 16711425) >> 16 is s + 254
// for every s from 0 to 255. Every term stays below 65536, so the loops below work in 16-bit
// lanes, eight colour bytes at a time.

namespace {

// Takes the alpha as a separate argument and ignores the top byte of s, which lets BlendRowAlpha
// pass a reduced one. With s = 200, d = 100 and a = 127 a colour byte becomes (200 x 128 + 100 x
// 128 + 254) >> 8 = 150.
inline uint32_t BlendPixel(uint32_t s, uint32_t d, uint32_t a) {
  // Alpha 0 is not a no-op: the result's alpha still rises by one, and a colour byte of 255 over 0
  // gives (255 + 254) >> 8 = 1. Skipping transparent pixels as a shortcut would therefore change
  // the output.
  uint32_t out = std::min(a + (d >> 24) + 1, 255u) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sk = (s >> shift) & 0xFF;
    const uint32_t dk = (d >> shift) & 0xFF;
    out |= ((sk * (a + 1) + dk * (255 - a) + 254) >> 8) << shift;
  }
  return out;
}

#ifdef __SSE2__

// Blends four pixels whose (effective) alpha stands in byte 3 of each source pixel.
inline __m128i Blend4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i c254 = _mm_set1_epi16(254);
  const __m128i one = _mm_set1_epi16(1);
  auto half = [&](__m128i s16, __m128i d16) {
    // Each pixel's alpha in its four lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i sum =
        _mm_add_epi16(_mm_mullo_epi16(s16, _mm_add_epi16(a, one)), _mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)));
    // The shift must be the logical one: sums above 32767 would count as negative in an arithmetic
    // shift.
    return _mm_srli_epi16(_mm_add_epi16(sum, c254), 8);
  };
  __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
  __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
  __m128i colour = _mm_packus_epi16(lo, hi);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Saturating byte adds stand in for the scalar min: 200 + 100 stops at 255. The colour bytes are
  // masked to zero first, so the added one reaches only byte 3.
  __m128i alpha = _mm_adds_epu8(_mm_adds_epu8(_mm_and_si128(s, alphaMask), _mm_and_si128(d, alphaMask)),
                                _mm_set1_epi32(0x01000000));
  // The colour formula also ran over the alpha lane; that byte is meaningless and is masked out
  // here.
  return _mm_or_si128(_mm_andnot_si128(alphaMask, colour), alpha);
}

// The mask has one bit per byte, so 0xFFFF needs all four pixels at alpha 255; a single lesser one
// sends the whole group through Blend4.
inline bool AllOpaque(__m128i s) {
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xFFFF;
}

#endif

}  // namespace

void BlendRow(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#ifdef __SSE2__
  for (; i + 4 <= n; i += 4) {
    // Unaligned loads and stores, because a clipped row can start at any pixel.
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // An opaque source pixel is copied exactly by the formula.
    if (!AllOpaque(s)) s = Blend4(s, _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
  }
#endif
  for (; i < n; ++i) {
    const uint32_t s = src[i];
    dst[i] = BlendPixel(s, dst[i], s >> 24);
  }
}

void BlendRowAlpha(uint32_t* dst, const uint32_t* src, int n, float alpha) {
  // Written as a negated test because NaN fails every comparison; alpha < 0 would let it through.
  // With the factor held to 0..1 the scaled alpha stays within 0..255 and fits its byte.
  if (!(alpha > 0.0f)) alpha = 0.0f;
  if (alpha > 1.0f) alpha = 1.0f;
  int i = 0;
#ifdef __SSE2__
  const __m128 scale = _mm_set1_ps(alpha);
  const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // (int)(source alpha x alpha), in float and truncated, as the scalar path.
    __m128i a = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(s, 24)), scale));
    // Blend4 reads alpha from byte 3, so the scaled value replaces the source's own there.
    s = _mm_or_si128(_mm_and_si128(s, colourMask), _mm_slli_epi32(a, 24));
    if (!AllOpaque(s)) s = Blend4(s, _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
  }
#endif
  for (; i < n; ++i) {
    const uint32_t s = src[i];
    // Truncated, not rounded: 255 x 0.5 = 127.5 becomes 127.
    const uint32_t a = static_cast<uint32_t>(static_cast<int>(static_cast<float>(s >> 24) * alpha));
    dst[i] = BlendPixel(s, dst[i], a);
  }
}

void LightenRow(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#ifdef __SSE2__
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i hidden = _mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128());
    // The unsigned maximum covers the alpha byte too, so a destination's alpha can rise but never
    // fall.
    __m128i lit = _mm_max_epu8(s, d);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_or_si128(_mm_and_si128(hidden, d), _mm_andnot_si128(hidden, lit)));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t s = src[i];
    // Without this test the colour bytes of an invisible pixel would brighten the destination.
    // 0x00FFFFFF leaves 0xFF102030 alone, while 0x01400000 turns it into 0xFF402030.
    if ((s >> 24) == 0) continue;
    const uint32_t d = dst[i];
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= std::max((s >> shift) & 0xFF, (d >> shift) & 0xFF) << shift;
    dst[i] = out;
  }
}

void PremultiplyRow(uint32_t* dst, const uint32_t* src, int n) {
  int i = 0;
#ifdef __SSE2__
  // round(c x a / 255) as (t + (t >> 8)) >> 8 with t = c x a + 128, in 16-bit lanes.
  const __m128i zero = _mm_setzero_si128();
  const __m128i c128 = _mm_set1_epi16(128);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  auto half = [&](__m128i p16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // For c = 200 and a = 128, t is 25728 and (25728 + 100) >> 8 gives 100. The largest sum, 65153
    // + 254, still fits an unsigned 16-bit lane.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(p16, a), c128);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i colour = _mm_packus_epi16(half(_mm_unpacklo_epi8(p, zero)), half(_mm_unpackhi_epi8(p, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_or_si128(_mm_andnot_si128(alphaMask, colour), _mm_and_si128(p, alphaMask)));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t p = src[i];
    const uint32_t a = p >> 24;
    // Both shortcuts agree with the rounding formula, which gives c back for alpha 255 and 0 for
    // alpha 0, so the SSE2 path needs no such cases.
    if (a == 255) {
      dst[i] = p;
    } else if (a == 0) {
      dst[i] = 0;
    } else {
      uint32_t out = a << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t t = ((p >> shift) & 0xFF) * a + 128;
        out |= ((t + (t >> 8)) >> 8) << shift;
      }
      dst[i] = out;
    }
  }
}

void TintRow(uint32_t* dst, const uint32_t* src, int n, uint32_t colour) {
  const uint32_t c[4] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, colour >> 24};
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  // Lane k must meet byte k of a pixel, lowest byte first; the four factors appear twice because
  // each unpacked half holds two pixels.
  const __m128i factors = _mm_setr_epi16(static_cast<short>(c[0]), static_cast<short>(c[1]), static_cast<short>(c[2]),
                                         static_cast<short>(c[3]), static_cast<short>(c[0]), static_cast<short>(c[1]),
                                         static_cast<short>(c[2]), static_cast<short>(c[3]));
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), factors), 8);
    __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), factors), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t p = src[i];
    uint32_t out = 0;
    // Dividing by 256 means that even 255 x 255 gives 254. Alpha is scaled as well, so no tinted
    // pixel reaches 255 and BlendRow never takes its opaque copy for one.
    for (int k = 0; k < 4; ++k) out |= ((c[k] * ((p >> (8 * k)) & 0xFF)) >> 8) << (8 * k);
    dst[i] = out;
  }
}

// Stops at the first group or pixel below alpha 255; an empty row counts as opaque.
bool RowIsOpaque(const uint32_t* row, int n) {
  int i = 0;
#ifdef __SSE2__
  for (; i + 4 <= n; i += 4)
    if (!AllOpaque(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)))) return false;
#endif
  for (; i < n; ++i)
    if ((row[i] >> 24) != 255) return false;
  return true;
}

bool SwapRedBlueRow(uint32_t* row, int n) {
  constexpr uint32_t kKept = 0xFF00FF00u;
  // Collects the AND of the pixels as they were read; its top byte stays 0xFF only while each
  // alpha is 255. Starting from all ones makes an empty row return true.
  uint32_t all = 0xFFFFFFFFu;
  int i = 0;
#ifdef __SSE2__
  const __m128i kept = _mm_set1_epi32(static_cast<int>(kKept));
  const __m128i low = _mm_set1_epi32(0xFF);
  __m128i allV = _mm_set1_epi32(-1);
  for (; i + 4 <= n; i += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    allV = _mm_and_si128(allV, p);
    __m128i swapped = _mm_or_si128(_mm_and_si128(p, kept), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                                                            _mm_slli_epi32(_mm_and_si128(p, low), 16)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), swapped);
  }
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), allV);
  // The four lanes are folded into one word so that the scalar tail can go on from it.
  all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
  for (; i < n; ++i) {
    const uint32_t p = row[i];
    all &= p;
    // 0x80112233 becomes 0x80332211: alpha and the middle byte stay, the outer two trade places.
    row[i] = (p & kKept) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
  }
  return (all >> 24) == 0xFF;
}

bool ClipBlit(BlitArea& area, int dstWidth, int dstHeight, int srcWidth, int srcHeight) {
  // 64-bit, so that no coordinate a caller passes can overflow.
  auto clip = [](int64_t& pos, int64_t& len, int64_t& srcPos, int64_t dstSize, int64_t srcSize) {
    // What is cut off one side's left must move the other side's start by the same amount, or the
    // picture would shift. With pos -10, len 50 and srcPos -20, this step gives 0, 40 and -10, and
    // the next gives 10, 30 and 0.
    if (pos < 0) {
      srcPos -= pos;
      len += pos;
      pos = 0;
    }
    if (srcPos < 0) {
      pos -= srcPos;
      len += srcPos;
      srcPos = 0;
    }
    // A start beyond the right edge makes one of these differences zero or negative, which the
    // test below reports as nothing left.
    len = std::min({len, dstSize - pos, srcSize - srcPos});
    return len > 0;
  };
  if (dstWidth <= 0 || dstHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return false;
  int64_t x = area.x, w = area.w, sx = area.srcX;
  int64_t y = area.y, h = area.h, sy = area.srcY;
  if (!clip(x, w, sx, dstWidth, srcWidth) || !clip(y, h, sy, dstHeight, srcHeight)) return false;
  // Written only on success, so a false return leaves the caller's area as it was. The casts lose
  // nothing, since clipped values lie between 0 and the int sizes passed in.
  area = {static_cast<int>(x), static_cast<int>(y),  static_cast<int>(w),
          static_cast<int>(h), static_cast<int>(sx), static_cast<int>(sy)};
  return true;
}

void UnpremultiplyRow(uint32_t* dst, const uint32_t* src, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t p = src[i];
    const uint32_t a = p >> 24;
    if (a == 255 || a == 0) {
      dst[i] = a == 0 ? 0 : p;
      continue;
    }
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      // Adding half the divisor rounds to nearest: c = 100 with a = 128 gives 25564 / 128 = 199. A
      // byte of 200 premultiplied at that alpha is 100, so the round trip can lose a step.
      const uint32_t c = ((p >> shift) & 0xFF) * 255 + a / 2;
      // A colour byte larger than its alpha would pass 255 (200 at alpha 100 gives 510) and spill
      // into the next byte without the limit.
      out |= std::min<uint32_t>(c / a, 255) << shift;
    }
    dst[i] = out;
  }
}

}  // namespace gsv_pixels
