/*
 * Turns raw bytes into drawable text, then measures, shortens, wraps and paints it through cairo.
 * A caller selects the face with UseSystemFont first, because measuring and drawing work with
 * whatever font the context holds at that moment. ToDisplayText also comes first: Ellipsize and
 * WrapText step by UTF-8 characters and rely on its valid output. Both find their cuts by
 * measuring growing strings with TextWidth, so a layout holds only for a context with the same
 * font settings. The shared state is the pair of font faces, filled on first use.
 */
#include "platform/x11/Text.h"
#include "platform/base/AddressSanitizer.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <mutex>

namespace plimb2::x11 {

namespace {

// Asks fontconfig for the nearest installed font, so the result may be another family when DejaVu
// Sans is absent. The caller owns the returned reference.
cairo_font_face_t* MatchFace(FontWeight weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight == FontWeight::kBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch expects both substitutions to have run: the first applies the user's configuration
  // rules, the second fills in properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  cairo_font_face_t* face = nullptr;
  if (match) {
    face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // Cairo reports failure through a face in an error state rather than a null pointer, so the
  // status is checked too. That face still has to be released before the toy face replaces it.
  if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    if (face) cairo_font_face_destroy(face);
    face = cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL,
                                      weight == FontWeight::kBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  }
  return face;
}

// Faces live for the whole process: cairo keeps them referenced from its font caches anyway.
cairo_font_face_t* SystemFace(FontWeight weight) {
  static cairo_font_face_t* faces[2];
  static std::once_flag once;
  // Both weights are resolved together, once, even when several threads ask at the same time.
  // Callers borrow the face and must not destroy it.
  std::call_once(once, [] {
    faces[0] = MatchFace(FontWeight::kRegular);
    faces[1] = MatchFace(FontWeight::kBold);
  });
  return faces[weight == FontWeight::kBold ? 1 : 0];
}

// Encodes without checking cp, so surrogates and values above 0x10FFFF must be kept out by the
// caller. For example U+00E9 takes the second branch and gives 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the valid UTF-8 sequence at s[i], 0 when there is none.
size_t ValidSequenceLength(std::string_view s, size_t i, uint32_t& cp) {
  // The caller guarantees i < s.size(), since the lead byte is read before any length check. cp
  // may hold a partial value when 0 is returned.
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
  const uint8_t lead = b(0);
  size_t len;
  uint32_t min;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    // min is the smallest code point that needs this many bytes. It exposes overlong forms later:
    // 0xC0 0x80 decodes to 0, which is below 0x80.
    len = 2, min = 0x80, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3, min = 0x800, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, cp = lead & 0x07;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // Continuation bytes alone do not make a sequence valid: overlong forms, values past the Unicode
  // range and surrogates such as 0xED 0xA0 0x80 (U+D800) are refused here.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Byte length of the UTF-8 character starting at s[i] (display text is valid UTF-8).
size_t CharLength(std::string_view s, size_t i) {
  // Starts at 1 without looking at s[i], so loops that advance by the result always move forward.
  size_t n = 1;
  while (i + n < s.size() && (static_cast<uint8_t>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

void UseSystemFont(cairo_t* cr, FontWeight weight, double pixelSize) {
  cairo_set_font_face(cr, SystemFace(weight));
  cairo_set_font_size(cr, pixelSize);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  // Metric hinting rounds advances to whole device pixels, which affects the widths that TextWidth
  // reports as well as the drawing.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

std::string ToDisplayText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    uint32_t cp = 0;
    size_t len = ValidSequenceLength(bytes, i, cp);
    if (len == 0) {  // a stray byte: Latin-1
      // Only this one byte is consumed, so decoding resumes at the next one. Bytes 0xE9 0x41
      // become U+00E9 and then "A".
      cp = static_cast<uint8_t>(bytes[i]);
      len = 1;
    }
    if (cp == '\r') {
      out += '\n';
      // Widens the step to swallow the "\n" of a "\r\n" pair, which would otherwise give a second
      // line break.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++len;
    } else if (cp == '\t') {
      out += ' ';
    } else if (cp == '\n') {
      // The range 0x80 to 0x9F is reached both by an encoded control and by a stray byte taken as
      // Latin-1. A zero byte is replaced here too, so it cannot cut the text short at the c_str()
      // calls below.
      out += '\n';
    } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, cp);
    }
    i += len;
  }
  return out;
}

FontMetrics CurrentFontMetrics(cairo_t* cr) {
  cairo_font_extents_t e;
  cairo_font_extents(cr, &e);
  return {e.ascent, e.descent, e.height};
}

double TextWidth(cairo_t* cr, std::string_view utf8) {
  if (utf8.empty()) return 0;
  // Cairo needs a terminated string, which a view does not promise. The advance, unlike the ink
  // width, counts trailing spaces.
  std::string s(utf8);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

std::string Ellipsize(cairo_t* cr, std::string_view utf8, double maxWidth) {
  if (TextWidth(cr, utf8) <= maxWidth) return std::string(utf8);
  static constexpr std::string_view kEllipsis = "\u2026";
  // The bare ellipsis is the smallest answer and is returned even when it is itself wider than
  // maxWidth.
  std::string best(kEllipsis);
  for (size_t i = 0; i < utf8.size();) {
    i += CharLength(utf8, i);
    std::string_view prefix = utf8.substr(0, i);
    while (!prefix.empty() && prefix.back() == ' ') prefix.remove_suffix(1);
    std::string candidate = std::string(prefix) + std::string(kEllipsis);
    // The search stops at the first candidate that is too wide. Spaces before the ellipsis are
    // trimmed, so "ab cd" cut after its space gives "ab" directly followed by the ellipsis.
    if (TextWidth(cr, candidate) > maxWidth) break;
    best = std::move(candidate);
  }
  return best;
}

// Fills each line greedily, token by token. Empty input gives one empty line, and "a\n" gives "a"
// and an empty line.
std::vector<std::string> WrapText(cairo_t* cr, std::string_view utf8, double maxWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = utf8.find('\n', start);
    const std::string_view para =
        utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    size_t pos = 0;
    while (pos < para.size()) {
      // A token is the spaces before a word and the word: a line break swallows those spaces.
      size_t wordStart = para.find_first_not_of(' ', pos);
      size_t tokenEnd = wordStart == std::string_view::npos ? para.size() : para.find(' ', wordStart);
      if (tokenEnd == std::string_view::npos) tokenEnd = para.size();
      std::string_view token = para.substr(pos, tokenEnd - pos);
      pos = tokenEnd;
      if (TextWidth(cr, line + std::string(token)) <= maxWidth) {
        line += token;
        continue;
      }
      if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
        size_t first = token.find_first_not_of(' ');
        token = first == std::string_view::npos ? std::string_view() : token.substr(first);
      }
      // Alone on its line and still too wide: broken between characters.
      for (size_t i = 0; i < token.size();) {
        const size_t n = CharLength(token, i);
        std::string next = line + std::string(token.substr(i, n));
        // The check for an empty line lets a character wider than maxWidth stand alone instead of
        // looping without progress. A token that fits once moved to a new line also passes through
        // here and is copied whole. The line stays open for the next token.
        if (!line.empty() && TextWidth(cr, next) > maxWidth) {
          lines.push_back(std::move(line));
          line = std::string(token.substr(i, n));
        } else {
          line = std::move(next);
        }
        i += n;
      }
    }
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

void DrawTextLine(cairo_t* cr, double x, double baseline, std::string_view utf8) {
  if (utf8.empty()) return;
  std::string s(utf8);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, s.c_str());
}

}  // namespace plimb2::x11

#if defined(PLIMB2_ADDRESS_SANITIZER)
// Fontconfig keeps blocks of its parsed configuration for the life of the process without a
// pointer LeakSanitizer can see.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  // LeakSanitizer's runtime looks this hook up by name, hence the C linkage and default
  // visibility; "used" keeps it although no code here calls it.
  return "leak:libfontconfig.so\n";
}
#endif
