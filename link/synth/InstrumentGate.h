#pragma once
// The one way data goes into the instrument: its dumps, Writes and stores (the link's
// Transmit..., Write..., Store... and DeleteSong). A send of the image names records, slices or a
// plan, never bytes: the gate reads the image itself and asks each record's origin first. A
// record the editor does not hold whole (initial, or held in part) never goes: it is left out,
// counted, and said on standard error and in the command's note. What the instrument took
// becomes its own in one place (Took), on every path.
//
// Bytes that are no record of the image pass through doors of their own, each named for why
// they may go: a kind's template that fills a record whole (Initialized, NewSong), the data of the
// file or chunk being loaded (the Loaded doors, inside a LoadScope), a preview's saved record
// going back (PutBack), a song's deletion (EraseSong).
//
// Threads: the model's main thread. A send runs inside the caller's link operation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/DataFileApi.h"
#include "link/LinkStatus.h"
#include "link/synth/ImageOrigins.h"
#include "link/synth/ImageRecords.h"

namespace Q52730 {

class CChunkRecords;
class CRemoteSynthImpl;

using SliceSet = std::array<bool, kSliceCount>;

// What a transmit list sends of the image: per slice nothing, the whole slice, or the records
// `records` names one by one; the stage that failed. What the instrument takes becomes its own.
enum class SliceSend : uint8_t { kNone, kWhole, kRecords };
struct TransmitPlan {
  std::array<SliceSend, kSliceCount> slices{};
  std::vector<bool> records = std::vector<bool>(static_cast<size_t>(kRecordCount), false);
  // Of a file being loaded, the origin its load gives each record it wrote, whatever the image
  // had there: the file's, or initial for one equal to the initial image's, which never goes. Empty
  // for a plan of the image.
  std::vector<std::optional<RecordOrigin>> loaded;
  int32_t failedStage = -1;
  int32_t unheld = 0;  // records of its slices left out because the editor never had them
  bool Sends(ImageSlice slice) const { return slices[static_cast<size_t>(slice)] != SliceSend::kNone; }
  bool Sends(ImageRecord record) const { return records[static_cast<size_t>(record.Number())]; }
};

// What a command sent of the records it names, and how many it left out because the editor
// never had them.
struct HeldTally {
  int32_t sent = 0;
  int32_t unheld = 0;
};

class CInstrumentGate {
 public:
  // Where the bytes of a send come from: the image, or the load being applied (LoadScope).
  enum class From : uint8_t { kImage, kLoad };

  explicit CInstrumentGate(CRemoteSynthImpl& model) : model_(model) {}
  CInstrumentGate(const CInstrumentGate&) = delete;
  CInstrumentGate& operator=(const CInstrumentGate&) = delete;

  // ---- plans ----
  // The records of scope that a transmission sends: those the project holds that the instrument
  // may lack (pendingOnly), or every one the editor has; never one it does not hold whole. A slice
  // goes whole when it contains no such record, else record by record. loaded: the ranges a file
  // being loaded wrote into bytes (the load, in the image's layout); their records are the file's.
  TransmitPlan Plan(const SliceSet& scope, bool pendingOnly, From from,
                    const std::vector<CImageRegion>* loaded = nullptr, const uint8_t* bytes = nullptr);

  // ---- the image's records ----
  // One record (store: the instrument writes it into its memory). Not held whole: left out,
  // counted in tally (kDone), or without one said at once (kNotHeld).
  LinkStatus Record(ImageRecord record, bool store, HeldTally* tally = nullptr);
  // What the editor holds of a slice: whole when it holds every record, else record by record
  // under one progress window (progress name + text); what it never had is counted in tally.
  LinkStatus Slice(ImageSlice slice, bool store, HeldTally& tally, const std::string& text, const char* name);
  // The plan's records of slice, from the image or the load: whole or one by one as the plan
  // says, each checked again. Songs are the instrument's once stored (Store).
  LinkStatus Planned(TransmitPlan& plan, ImageSlice slice, From from, bool store, const std::string& text,
                     const char* name);
  // A song's multi alone (no song data), from its record.
  LinkStatus MultiOfSong(int32_t song, HeldTally* tally = nullptr);
  // The instrument writes its current program or combination into slot (a record of a program or
  // combination bank). No data goes: the instrument's own edit buffer is written.
  LinkStatus WriteInto(ImageRecord slot);
  // The instrument writes what it has of the slice (a program or combination bank, the multi
  // bank, the drum kits, the arpeggio patterns, the favorites) into its memory. Songs sent before
  // it (and also, when given) are the instrument's once it has stored them.
  LinkStatus Store(ImageSlice slice, const std::vector<ImageRecord>& also = {});
  // Whether the editor holds the record whole; counted in tally when it does not.
  bool Holds(ImageRecord record, HeldTally& tally);
  // The instrument took the record (from the image; or from the load, where source has its bytes,
  // its own place in the load unless given: marked once the image has them): the origin event
  // kTaken, which keeps an edit newer than a waiting host chunk newer, so that its load leaves it.
  void Took(ImageRecord record, From from = From::kImage, const uint8_t* source = nullptr);

  // ---- doors for bytes that are no record of the image ----
  // A record (or every record of a slice) that is its kind's template byte for byte, as an
  // initialize wrote it: refused (kError) when it is anything else.
  LinkStatus Initialized(ImageRecord record, bool store);
  LinkStatus Initialized(ImageSlice slice, bool store);
  // A new song into the record of song index, which is the multi template.
  LinkStatus NewSong(int32_t index);
  // The song's deletion; no data of the image goes.
  LinkStatus EraseSong(int32_t index);
  // A preview's saved record goes back into the image, and to the instrument when the editor held
  // it whole when it was saved (savedOrigin); else the instrument keeps the sound it selects.
  LinkStatus PutBack(ImageRecord record, const uint8_t* saved, RecordOrigin savedOrigin);

  // The file or chunk being loaded: bytes in the image's layout (not the image), for the life of
  // the object; records: what a chunk says it carries (null for a file, or a chunk that does not
  // say). What the instrument takes of it is the instrument's once the image has it (Landed), or,
  // when the load fails, once Land has put it into the image.
  class LoadScope {
   public:
    // placeholders: per record, a file's record that holds the editor's own bytes in place of
    // the initial image's it was saved with; the load does not carry it.
    LoadScope(CInstrumentGate& gate, const uint8_t* bytes, const CChunkRecords* records = nullptr,
              const std::vector<bool>* placeholders = nullptr);
    ~LoadScope();
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
    // The image has the load: what the instrument took of it is its own.
    void Landed();
    // The load failed: what the instrument took of it goes into the image and is its own; the
    // slices that went only in part or not at all stay as they were. False when it took nothing.
    bool Land();
    // Whether the instrument took every record of slice (of the load).
    bool Took(ImageSlice slice) const;
    bool TookAny() const;

   private:
    CInstrumentGate& gate_;
  };
  // Whether the load carries record, whose bytes stand at `at` in it (LoadCarriesRecord). False
  // without a load.
  bool LoadCarries(ImageRecord at, ImageRecord record) const;
  // Of the load, each of its records only when the load carries it (LoadCarries): what it does not
  // is left out, counted and said, and the rest goes. A slice (whole when the load carries all of
  // it); every program (or combination) bank (in one dump when the load carries them all); one
  // record that stands at `at` in the load and goes to `to`; the current program or combination a
  // load names (bytes of a record in the load, or of the preset area); a copy of the load's multi
  // bank or of one song's record (the link may write into them). What the load does not carry is no
  // failure of the load: the image takes it as never had.
  LinkStatus Loaded(ImageSlice slice, bool store);
  LinkStatus LoadedBanks(ImageSlice first, bool store);
  LinkStatus LoadedRecord(ImageRecord at, ImageRecord to, bool store);
  LinkStatus LoadedSound(ImageSlice current, const uint8_t* bytes);
  LinkStatus LoadedSongs(uint8_t* multiBank);
  LinkStatus LoadedSong(int32_t index, uint8_t* record);

  // ---- what was left out ----
  // A command runs: what it leaves out without a tally of its own is said under its name.
  class CommandScope {
   public:
    CommandScope(CInstrumentGate& gate, const char* name);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

   private:
    CInstrumentGate& gate_;
    const char* const outer_;
  };
  // The end of a command that names records: what it left out is said (standard error, and the
  // command's note for its box); a command that left out everything it named fails with
  // kNotHeld. Returns the command's status.
  LinkStatus EndHeld(const char* command, const HeldTally& tally, LinkStatus status);

 private:
  // Sends from the bytes of from (the image, or the load): one record alone, or a slice whole.
  LinkStatus SendRecord(ImageSlice slice, int32_t index, From from, bool store);
  // commandForm: all drum kits in a command's form (the transmit lists use part 0's).
  LinkStatus SendWhole(ImageSlice slice, From from, bool store, bool commandForm = false);
  LinkStatus SendPlan(TransmitPlan& plan, ImageSlice slice, From from, bool store, const std::string& text,
                      const char* name, bool commandForm);
  LinkStatus SendGlobal(const uint8_t* global, From from);
  // The bytes sends of from read: the image, or the load's (null without one).
  const uint8_t* Source(From from) const;
  // The record may go from there: held whole (a load's own record: when the load carries it).
  bool MayGo(ImageRecord record, From from, const TransmitPlan* plan) const;
  // Says n records left out under the running command's name (standard error and its note).
  void SayLeftOut(const char* command, int32_t n);
  // A plan of every record of slice from the load, each the load carries going (the Loaded doors).
  TransmitPlan LoadPlan(ImageSlice slice) const;
  // Bytes in the image: no door takes them.
  bool InImage(const uint8_t* bytes) const;
  void SongSent(ImageRecord record, From from);

  CRemoteSynthImpl& model_;
  const char* command_ = nullptr;  // the running command's name
  // The load being applied, and what the instrument took of it: per record the bytes it took.
  const uint8_t* load_ = nullptr;
  const CChunkRecords* loadRecords_ = nullptr;
  const std::vector<bool>* loadPlaceholders_ = nullptr;
  std::vector<const uint8_t*> loadTaken_;
  // Songs sent and not yet stored.
  std::vector<std::pair<ImageRecord, From>> unstored_;
};

// The name a command's notes give it ("Transmit Programs"), or "Command".
const char* CommandName(int32_t command);

// Whether a load carries record, whose bytes stand at bytes (in a load in the image's layout), as
// the musician's: the chunk carries it (records); one the chunk leaves as the image has it, when
// the image holds it whole and the load's bytes are the image's; else, as a file or a chunk that
// does not say, when its bytes are not the initial image's. A record a load does not carry counts
// as never had: it never goes.
bool LoadCarriesRecord(ImageRecord record, const uint8_t* bytes, const CChunkRecords* records, const uint8_t* image,
                       const CImageOrigins& origins);

}  // namespace Q52730
