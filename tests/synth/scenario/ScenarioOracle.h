#pragma once
// The plain oracle of the "no lost sounds" rule: for each record, what the musician last had
// (one of a few contents, perhaps nothing: a record the editor may never have had from the
// instrument, a file, a chunk or an edit), and the checks that judge what the system did by that
// alone:
//  1. the instrument never gets a record the musician did not have;
//  2. the host's project holds what the musician had;
//  and after a restore, the instrument and the image hold the project's records.
// It knows nothing of how the model keeps track: it reads images and chunks.
//
// Threads: any; one oracle per scenario.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/synth/scenario/ScenarioRecords.h"

namespace scenario {

using Bytes = std::vector<uint8_t>;
// A record's content.
using Content = std::shared_ptr<const Bytes>;

// Two copies of a record are the same: byte for byte, but two empty songs are the same whatever
// their settings hold (an empty song's are nobody's).
bool Same(const Record& record, const uint8_t* a, const uint8_t* b);
Content ContentOf(const Bytes& image, const Record& record);
Content ContentOf(const uint8_t* bytes, const Record& record);

// What the musician has of one record: one of `ways`, or, with orNone, perhaps nothing (the
// editor may never have had it: a sync a fault or a Cancel cut short, a receive that failed).
// No way at all: the musician never had the record.
struct Holding {
  std::vector<Content> ways;
  bool orNone = true;

  static Holding Sure(Content content);
  static Holding Maybe(Content content);
  explicit operator bool() const { return !ways.empty(); }
  bool IsSure() const { return !ways.empty() && !orNone; }
  // Another way, as sure as the holding was (a content it may hold as well).
  Holding& Or(const Content& content);
  bool Matches(const Record& record, const uint8_t* bytes) const;
};
// One holding per record of AllRecords().
using Holdings = std::vector<Holding>;

bool Holds(const Bytes& image, const Record& record, const Content& content);
bool Holds(const Bytes& image, const Record& record, const Holding& holding);

// A content a step may put on a record: base, but where it copies bytes from another content
// (or its own), and anything in the free ranges (what a utility rewrites in its own way).
struct Shape {
  struct Range {
    int32_t offset, size;
  };
  struct Copied {
    int32_t to;
    Content from;
    int32_t at, size;
  };
  Content base;
  std::vector<Copied> copied;
  std::vector<Range> free;

  Shape(Content content = nullptr) : base(std::move(content)) {}  // NOLINT: a content is an exact shape
  bool Matches(const Record& record, const uint8_t* bytes) const;
};

// A short text of a content for a report: the name it holds, else its first differing byte.
std::string Label(const Record& record, const Bytes& image);
std::string Label(const Record& record, const Content& content);
std::string Label(const Record& record, const Holding& holding);

// A chunk or a data file read with the files layer into an empty image: which records it
// carries, and their contents.
struct Decoded {
  bool ok = false;
  std::string error;
  int32_t fileType = 0;
  Bytes image;
  std::vector<bool> carried;  // per record
};
Decoded DecodeChunk(const Bytes& chunk);
Decoded DecodeFile(const std::string& path, int32_t bank);

// What a step may put on the instrument beside what the musician has after it (the contents of
// a file or a slot that a step offered even when it failed, a utility's result); empty or one
// list per record.
using Offered = std::vector<std::vector<Shape>>;

class Oracle {
 public:
  Oracle();

  const Holdings& Had() const { return had_; }
  const Holding& Had(size_t record) const { return had_[record]; }
  void Forget();  // a new instance: the musician has nothing in it
  void Set(size_t record, Holding holding);
  // The musician surely has the record as the image holds it.
  void Take(size_t record, const Bytes& image) { Set(record, Holding::Sure(ContentOf(image, AllRecords()[record]))); }
  // The host gives a chunk: the musician has each record the project held. Of the records it
  // carries but never held, the musician keeps what they had, but not a record an earlier chunk
  // brought that never reached the instrument: that project is no longer the host's. replaced:
  // the oracle before a waiting chunk this one replaces (whose records never loaded).
  void GiveChunk(const Holdings& project, const std::vector<bool>& carried, const Oracle* replaced = nullptr);
  // A record a chunk brought that the instrument now holds has reached it.
  void SeenOn(const Bytes& instrument);
  // What the musician had of the records a chunk or a file carries (a save's copy).
  Holdings Carried(const std::vector<bool>& carried) const;

  // Rule 1: each record of the instrument that changed from before to after (edit buffers aside)
  // holds what the musician has, or what the step offered.
  std::vector<std::string> CheckSent(const Bytes& before, const Bytes& after, const Offered& offered) const;
  // Rule 1 on an edit buffer the editor sent the instrument (content, unpacked): it holds what the
  // musician has, what the step offered, or what the instrument held before the step.
  std::vector<std::string> CheckSentBuffer(size_t record, const Bytes& content, const Bytes& before,
                                           const Offered& offered) const;
  // Rule 2: each record the musician surely has is in the chunk, as they have it. mustCarry: the
  // records a project of its kind carries (a preset: its current sound; empty: those it carries).
  // skip: records a step in progress may change (empty: none).
  std::vector<std::string> CheckProject(const Decoded& chunk, const std::vector<bool>& mustCarry = {},
                                        const std::vector<bool>& skip = {}) const;
  // After a restore: the image holds every record the musician surely has; the instrument (when
  // given) every record that still holds what the project brought (edit buffers aside).
  std::vector<std::string> CheckRestored(const Bytes& image, const Bytes* instrument, const Holdings& project) const;
  // Whether the instrument holds every record that still holds what the project brought.
  bool ProjectOn(const Bytes& instrument, const Holdings& project) const;

 private:
  bool OnInstrument(size_t record, const Bytes& instrument, const Holdings& project) const;

  Holdings had_;
  std::vector<bool> fromChunk_;  // brought by a chunk, and not seen on the instrument since
};

// Breaks of one check, at most a few shown and the rest counted.
std::vector<std::string> Shortened(std::vector<std::string> lines, size_t shown = 6);

}  // namespace scenario
