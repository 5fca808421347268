/*
 * Keeps, for each record, the contents the musician may have, and judges instrument images, sent
 * edit buffers and decoded chunks against them. Set, GiveChunk and SeenOn update two parallel
 * lists, had_ and fromChunk_, indexed in the order of AllRecords(). The checks are const and read
 * had_ alone; each returns one text line per disagreement, so an empty list means that the check
 * passed. Images are read at each record's offset without a bounds check, so they must reach the
 * end of the last record looked at.
 */
#include "tests/synth/scenario/ScenarioOracle.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "files/DataFileService.h"
#include "model/ImageLayout.h"
#include "tests/files/ImageBufferModel.h"

namespace scenario {

namespace img = Q52730::image;

namespace {

bool Named(RecordKind kind) { return kind != RecordKind::kFavorite && kind != RecordKind::kGlobal; }

// Reads 24 bytes from the start of the content, so the content must be at least that long. Zero
// bytes turn into dots before the trim, so only padding with spaces disappears: "Piano" and 19
// spaces gives "Piano", while zero padding stays visible as dots.
std::string NameIn(const uint8_t* bytes) {
  std::string name(reinterpret_cast<const char*>(bytes), 24);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '.';
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return "\"" + name + "\"";
}

std::string Hex(const uint8_t* bytes, size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += i ? " " : "";
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// When the load fails, image and carried stay empty, so a caller has to look at ok before it
// indexes either.
Decoded Decode(const std::function<bool(filetest::CImageBufferModel&, std::string&)>& load) {
  Decoded out;
  filetest::CImageBufferModel buffer(0);
  if (!load(buffer, out.error)) return out;
  out.ok = true;
  out.fileType = buffer.lastType;
  out.image = std::move(buffer.image);
  out.carried.assign(AllRecords().size(), false);
  for (const auto& region : buffer.lastRegions)
    for (int32_t r : RecordsWithin(region.offset, region.size)) out.carried[static_cast<size_t>(r)] = true;
  return out;
}

}  // namespace

bool Same(const Record& r, const uint8_t* a, const uint8_t* b) {
  // Both flags must be set, though their values may differ. An empty song against a filled one
  // still goes to the byte comparison.
  if (r.kind == RecordKind::kSong && a[img::kMultiEmptyFlagByte] != 0 && b[img::kMultiEmptyFlagByte] != 0) return true;
  return std::memcmp(a, b, static_cast<size_t>(r.size)) == 0;
}

Content ContentOf(const Bytes& image, const Record& r) { return ContentOf(image.data(), r); }

Content ContentOf(const uint8_t* bytes, const Record& r) {
  // Copies the bytes, so a later change to the image leaves the content as it was. Being const,
  // the copy can be shared by many holdings.
  return std::make_shared<const Bytes>(bytes + r.offset, bytes + r.offset + r.size);
}

// A null content gives the same result as a new Holding: no ways and orNone true, so neither
// operator bool nor IsSure holds.
Holding Holding::Sure(Content content) {
  Holding h;
  if (content) {
    h.ways = {std::move(content)};
    h.orNone = false;
  }
  return h;
}

Holding Holding::Maybe(Content content) {
  Holding h;
  if (content) h.ways = {std::move(content)};
  return h;
}

Holding& Holding::Or(const Content& content) {
  if (!content) return *this;
  // Duplicates are found by comparing all bytes, not with Same, so two empty songs with different
  // settings stay two ways. orNone is left alone: adding to a holding with no ways makes it a
  // maybe, not a sure one.
  for (const Content& w : ways)
    if (*w == *content) return *this;
  ways.push_back(content);
  return *this;
}

// With no ways this is false, and orNone plays no part: "perhaps nothing" never excuses a content
// that differs from every way.
bool Holding::Matches(const Record& r, const uint8_t* bytes) const {
  return std::any_of(ways.begin(), ways.end(), [&](const Content& c) { return Same(r, bytes, c->data()); });
}

bool Holds(const Bytes& image, const Record& r, const Content& c) {
  return c && Same(r, image.data() + r.offset, c->data());
}

bool Holds(const Bytes& image, const Record& r, const Holding& h) { return h.Matches(r, image.data() + r.offset); }

bool Shape::Matches(const Record& r, const uint8_t* bytes) const {
  if (!base) return false;
  // Only an exact shape goes through Same and its rule for empty songs; once there are copies or
  // free ranges, every byte that is not free has to agree.
  if (copied.empty() && free.empty()) return Same(r, bytes, base->data());
  // Per byte: free, else copied (the later copy wins), else the base's.
  std::vector<const uint8_t*> expected(static_cast<size_t>(r.size));
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = base->data() + i;
  // Copies read from their source content, never from what earlier copies built up, so a swap can
  // be written as two copies from the base: to 0 at 16 size 16, and to 16 at 0 size 16. Bytes
  // outside the record or the source are dropped one at a time.
  for (const Copied& c : copied)
    for (int32_t i = 0; i < c.size; ++i)
      if (c.to + i >= 0 && c.to + i < r.size && c.from && c.at + i >= 0 && static_cast<size_t>(c.at + i) < c.from->size())
        expected[static_cast<size_t>(c.to + i)] = c.from->data() + c.at + i;
  // Runs after the copies so that a free byte wins over a copied one; a null pointer means any
  // value passes. The range is clipped to the record: offset 30 and size 4 in a record of 32 bytes
  // frees bytes 30 and 31.
  for (const Range& f : free)
    for (int32_t i = std::max(f.offset, 0); i < std::min(f.offset + f.size, r.size); ++i) expected[static_cast<size_t>(i)] = nullptr;
  for (size_t i = 0; i < expected.size(); ++i)
    if (expected[i] && *expected[i] != bytes[i]) return false;
  return true;
}

std::string Label(const Record& r, const Bytes& image) {
  const uint8_t* at = image.data() + r.offset;
  return Named(r.kind) ? NameIn(at) : Hex(at, std::min<size_t>(static_cast<size_t>(r.size), 8)) + " ...";
}

std::string Label(const Record& r, const Content& c) {
  if (!c) return "nothing";
  return Named(r.kind) ? NameIn(c->data()) : Hex(c->data(), std::min<size_t>(c->size(), 8)) + " ...";
}

// Joins the ways into one text, such as "A" or "B" (or nothing).
std::string Label(const Record& r, const Holding& h) {
  if (!h) return "nothing";
  std::string out;
  for (const Content& c : h.ways) out += (out.empty() ? "" : " or ") + Label(r, c);
  return h.orNone ? out + " (or nothing)" : out;
}

Decoded DecodeChunk(const Bytes& chunk) {
  return Decode([&](filetest::CImageBufferModel& model, std::string& error) {
    return Q52730::datafile::LoadModel(model, chunk.data(), chunk.size(), 0, Q52730::LoadOrigin::kChunk, true, &error);
  });
}

Decoded DecodeFile(const std::string& path, int32_t bank) {
  return Decode([&](filetest::CImageBufferModel& model, std::string& error) {
    return Q52730::datafile::LoadModelFromFile(model, path, bank, Q52730::LoadOrigin::kFile, true, &error);
  });
}

Oracle::Oracle() : had_(AllRecords().size()), fromChunk_(AllRecords().size(), false) {}

void Oracle::Forget() {
  had_.assign(AllRecords().size(), Holding{});
  fromChunk_.assign(AllRecords().size(), false);
}

// Clears the chunk mark, so a later chunk that carries the record without holding it leaves this
// holding in place.
void Oracle::Set(size_t record, Holding holding) {
  had_[record] = std::move(holding);
  fromChunk_[record] = false;
}

void Oracle::GiveChunk(const Holdings& project, const std::vector<bool>& carried, const Oracle* replaced) {
  for (size_t r = 0; r < had_.size(); ++r) {
    // A record the replaced chunk brought, unchanged since, is what was there before it.
    if (replaced && fromChunk_[r]) {
      // The rollback has to come before the carried test below. Say the musician had A, the
      // waiting chunk brought B, and the new chunk carries the record but holds nothing: A comes
      // back with its own mark and, if unmarked, stays. Without this step B would still be marked
      // and the record would end as nothing.
      had_[r] = replaced->had_[r];
      fromChunk_[r] = replaced->fromChunk_[r];
    }
    // A short list counts as not carried. Such a record keeps its holding, rolled back or not.
    if (r >= carried.size() || !carried[r]) continue;
    if (r < project.size() && project[r]) {
      had_[r] = project[r];
      fromChunk_[r] = true;
    } else if (fromChunk_[r]) {
      had_[r] = Holding{};
      fromChunk_[r] = false;
    }
  }
}

// Clearing the mark makes the holding the musician's own, which later chunks can replace with a
// content but no longer erase. Matching any one of several ways is enough.
void Oracle::SeenOn(const Bytes& instrument) {
  const auto& all = AllRecords();
  for (size_t r = 0; r < had_.size(); ++r)
    if (fromChunk_[r] && Holds(instrument, all[r], had_[r])) fromChunk_[r] = false;
}

Holdings Oracle::Carried(const std::vector<bool>& carried) const {
  // The result has an entry for every record; those not carried are empty holdings, so the indexes
  // still fit AllRecords().
  Holdings out(had_.size());
  for (size_t r = 0; r < had_.size() && r < carried.size(); ++r)
    if (carried[r]) out[r] = had_[r];
  return out;
}

namespace {

bool SameWays(const Holding& a, const Holding& b) {
  // Compares bytes and the order of the ways, but not orNone.
  return a.ways.size() == b.ways.size() &&
         std::equal(a.ways.begin(), a.ways.end(), b.ways.begin(), [](const Content& x, const Content& y) { return *x == *y; });
}

// Where two records that carry the same name part, for a report that would show the names alone.
std::string Unlike(const Record& r, const uint8_t* bytes, const Holding& had) {
  // Says something only when there is a single way to compare with and both labels read the same;
  // otherwise the labels already show the difference.
  if (had.ways.size() != 1 || Label(r, had.ways[0]) != Label(r, std::make_shared<const Bytes>(bytes, bytes + r.size)))
    return "";
  const uint8_t* want = had.ways[0]->data();
  // Counts from the start of the record, from 0. Callers get here only after a failed match, so a
  // differing byte exists.
  const auto at = std::mismatch(bytes, bytes + r.size, want).first - bytes;
  return " (they part at byte " + std::to_string(at) + ")";
}

bool AnyShape(const Offered& offered, size_t i, const Record& r, const uint8_t* bytes) {
  return i < offered.size() &&
         std::any_of(offered[i].begin(), offered[i].end(), [&](const Shape& s) { return s.Matches(r, bytes); });
}

}  // namespace

std::vector<std::string> Oracle::CheckSent(const Bytes& before, const Bytes& after, const Offered& offered) const {
  std::vector<std::string> out;
  const auto& all = AllRecords();
  for (size_t i = 0; i < all.size(); ++i) {
    const Record& r = all[i];
    if (IsEditBuffer(r.kind)) continue;
    // A record that did not change is passed over before the holdings are asked, so what the
    // instrument already had is never reported, even if the musician never had it.
    if (Same(r, before.data() + r.offset, after.data() + r.offset)) continue;
    if (Holds(after, r, had_[i]) || AnyShape(offered, i, r, after.data() + r.offset)) continue;
    out.push_back(RecordName(r) + ": the instrument's " + Label(r, before) + " became " + Label(r, after) +
                  (had_[i] ? ", but the musician has " + Label(r, had_[i]) + Unlike(r, after.data() + r.offset, had_[i])
                           : ", which the musician never had"));
  }
  return Shortened(std::move(out));
}

std::vector<std::string> Oracle::CheckSentBuffer(size_t record, const Bytes& content, const Bytes& before,
                                                 const Offered& offered) const {
  const Record& r = AllRecords()[record];
  // Has to come first: the comparisons below read r.size bytes from content.
  if (content.size() != static_cast<size_t>(r.size))
    return {RecordName(r) + ": the editor sent " + std::to_string(content.size()) + " bytes, not " +
            std::to_string(r.size)};
  if (had_[record].Matches(r, content.data()) || Same(r, content.data(), before.data() + r.offset)) return {};
  if (AnyShape(offered, record, r, content.data())) return {};
  const Content sent = std::make_shared<const Bytes>(content);
  return {RecordName(r) + ": the editor sent " + Label(r, sent) + " over the instrument's " + Label(r, before) +
          (had_[record] ? ", but the musician has " + Label(r, had_[record]) + Unlike(r, content.data(), had_[record])
                        : ", which the musician never had")};
}

std::vector<std::string> Oracle::CheckProject(const Decoded& chunk, const std::vector<bool>& mustCarry,
                                              const std::vector<bool>& skip) const {
  std::vector<std::string> out;
  // A failed decode leaves carried empty, so the loop must not run on it.
  if (!chunk.ok) return {"the chunk does not read: " + chunk.error};
  const auto& all = AllRecords();
  for (size_t i = 0; i < all.size(); ++i) {
    // A holding that may be nothing proves no loss, so only sure ones are checked.
    if (!had_[i].IsSure() || (i < skip.size() && skip[i])) continue;
    if (!chunk.carried[i]) {
      // With an empty mustCarry, a missing record is never reported; only the contents of carried
      // records are judged.
      if (i < mustCarry.size() && mustCarry[i])
        out.push_back(RecordName(all[i]) + ": the project does not carry it, but the musician has " +
                      Label(all[i], had_[i]));
      continue;
    }
    if (Holds(chunk.image, all[i], had_[i])) continue;
    out.push_back(RecordName(all[i]) + ": the project holds " + Label(all[i], chunk.image) + ", but the musician has " +
                  Label(all[i], had_[i]) + Unlike(all[i], chunk.image.data() + all[i].offset, had_[i]));
  }
  return Shortened(std::move(out));
}

// A record the project brought, and that nothing changed since, is on the instrument.
bool Oracle::OnInstrument(size_t i, const Bytes& instrument, const Holdings& project) const {
  const Record& r = AllRecords()[i];
  // Also true where the question does not apply: for an edit buffer, for a record the project did
  // not surely hold, and for one whose ways differ from the project's by now. The instrument is
  // read only after those tests.
  return IsEditBuffer(r.kind) || i >= project.size() || !project[i].IsSure() || !SameWays(project[i], had_[i]) ||
         Holds(instrument, r, had_[i]);
}

bool Oracle::ProjectOn(const Bytes& instrument, const Holdings& project) const {
  for (size_t i = 0; i < had_.size(); ++i)
    if (had_[i].IsSure() && !OnInstrument(i, instrument, project)) return false;
  return true;
}

std::vector<std::string> Oracle::CheckRestored(const Bytes& image, const Bytes* instrument,
                                               const Holdings& project) const {
  std::vector<std::string> out;
  const auto& all = AllRecords();
  // The image and the instrument are judged separately, so one record can give two lines. Edit
  // buffers are checked in the image, but OnInstrument lets them pass on the instrument.
  for (size_t i = 0; i < all.size(); ++i) {
    const Record& r = all[i];
    if (!had_[i].IsSure()) continue;
    if (!Holds(image, r, had_[i]))
      out.push_back(RecordName(r) + ": the image holds " + Label(r, image) + ", but the musician has " +
                    Label(r, had_[i]) + Unlike(r, image.data() + r.offset, had_[i]));
    if (instrument && !OnInstrument(i, *instrument, project))
      out.push_back(RecordName(r) + ": the instrument holds " + Label(r, *instrument) + ", not the project's " +
                    Label(r, had_[i]));
  }
  return Shortened(std::move(out));
}

std::vector<std::string> Shortened(std::vector<std::string> lines, size_t shown) {
  // Nine lines with shown at 6 become six lines and "... and 3 more records"; exactly six come
  // back unchanged.
  if (lines.size() <= shown) return lines;
  const size_t more = lines.size() - shown;
  lines.resize(shown);
  lines.push_back("... and " + std::to_string(more) + " more records");
  return lines;
}

}  // namespace scenario
