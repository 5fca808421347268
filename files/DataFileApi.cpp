/*
 * Loads, saves and probes data files in native, wrapped and PCG form. A load gathers the stream's
 * bytes, parses them into a plan and commits that plan to the image only when the whole parse has
 * succeeded; a save builds the file in a byte vector, which is cut back on failure. Probing shares
 * the header checks but reads just a prefix. Loads and stream probes finish in PlaceStream, which
 * sets the stream behind what was consumed, or back at the start after a failure.
 */
#include "files/DataFileApi.h"

#include <cstring>
#include <memory>

#include "files/ChunkBuffer.h"
#include "files/ChunkWrapping.h"
#include "files/DataFileLoad.h"
#include "files/DataFileTypes.h"
#include "files/LzhBlock.h"
#include "files/NativeReader.h"
#include "files/NativeWriter.h"
#include "files/PcgExporter.h"
#include "files/PcgImporter.h"
#include "files/SafeFile.h"

using namespace Q52730;
using namespace Q52730::datafile;

namespace {

// A stream is read whole up to this many bytes (the largest file is about 6 MB).
constexpr size_t kMaxStreamBytes = 64u << 20;
// Enough for the chunk header and the native header behind it, and for the PCG headers.
constexpr size_t kProbeBytes = kBankChunkHeaderSize + kNativeHeaderSize;
// ProbeBytes reports kLeastFileSize as consumed for a PCG file, so the prefix must be able to hold
// that many bytes.
static_assert(kProbeBytes >= static_cast<size_t>(pcg::kLeastFileSize));

// The bytes from the stream's position on: in place for a span buffer, else read into copy.
struct StreamBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  // data may point into this vector. Moving the struct keeps that pointer good, since the vector
  // hands over its storage; a copied struct would still point at the source's bytes.
  std::vector<uint8_t> copy;
  CSpanInBuffer* span = nullptr;
};

// A span buffer is not advanced here; PlaceStream moves it once the consumed count is known.
StreamBytes ReadStream(std::istream& in, size_t limit) {
  StreamBytes s;
  if ((s.span = dynamic_cast<CSpanInBuffer*>(in.rdbuf())) != nullptr) {
    s.data = s.span->Current();
    s.size = std::min(s.span->Left(), limit);
    return s;
  }
  size_t chunk = 64 * 1024;
  while (s.copy.size() < limit && in) {
    const size_t at = s.copy.size();
    const size_t want = std::min(chunk, limit - at);
    // The vector grows by the wanted amount, then shrinks to what arrived. A short read sets the
    // stream's fail state and so ends the loop. Requests double from 64 KiB up to 4 MiB.
    s.copy.resize(at + want);
    in.read(reinterpret_cast<char*>(s.copy.data() + at), static_cast<std::streamsize>(want));
    s.copy.resize(at + static_cast<size_t>(in.gcount()));
    chunk = std::min<size_t>(chunk * 2, 4u << 20);
  }
  s.data = s.copy.data();
  s.size = s.copy.size();
  return s;
}

// Leaves the stream clear at start + consumed (where it can seek).
void PlaceStream(std::istream& in, std::streampos start, const StreamBytes& s, size_t consumed) {
  // A read that met the end leaves failbit set, and seekg would then do nothing.
  in.clear();
  if (s.span) {
    in.rdbuf()->pubseekpos(start, std::ios_base::in);
    s.span->Advance(consumed);
    return;
  }
  // A start of -1 means the stream could not tell its position; it then stays where reading
  // stopped. The clear afterwards drops the error of a seek that failed.
  if (start != std::streampos(-1)) in.seekg(start + static_cast<std::streamoff>(consumed));
  in.clear();
}

// A PCG file from the cursor to the end of the data; false, cursor unchanged, when its headers
// are not those of one. The import's failure is raised as "load PCG failed" with its own text.
bool ParsePcgFile(Cursor& c, LoadPlan& plan) {
  const size_t start = c.Position();
  const size_t size = c.Left();
  const uint8_t* data = c.TryTake(size);
  if (!data || ProbePcgHeader(data, size) == pcg::Kind::kNone) {
    c.Seek(start);
    return false;
  }
  try {
    // Read's result counts from the start of the PCG data, so start is added to get the cursor
    // position.
    c.Seek(start + CPcgImporter(plan).Read(data, size));
  } catch (const ImportPcgError& e) {
    throw fileioerror(kLoadPcgFailed, e.what());
  }
  return true;
}

// The native file at the cursor, a native file wrapped in the chunk header or a PCG file; raises
// the failure of the form it recognised, or "unknown format".
void ParseFile(Cursor& c, const CDataFileRecord& record, LoadPlan& plan) {
  NativeHeader header;
  // Each attempt that fails has to leave the cursor where it was, because the next form is tried
  // from the same byte.
  if (ParseNativeHeader(c, header)) {
    ParseNativeBody(c, header, record, kLoadNativeFailed, plan);
    return;
  }
  // Once the chunk header is recognised there is no way back to the PCG attempt: a missing native
  // header behind it is reported as a failure of the wrapped form.
  if (ParseChunkHeader(c)) {
    if (!ParseNativeHeader(c, header))
      throw fileioerror(kLoadVstFailed, c.Left() < kNativeHeaderSize ? kCutShort : kNoNativeFile);
    ParseNativeBody(c, header, record, kLoadVstFailed, plan);
    return;
  }
  if (ParsePcgFile(c, plan)) return;
  throw fileioerror(kUnknownFormat);
}

void Serialize(std::vector<uint8_t>& out, const CDataFileRecord& record) {
  const int32_t type = record.fileType;
  if (type == kPcg) {
    if (!CPcgExporter(record.image).Write(out, type)) throw fileioerror(kInvalidArgument);
    return;
  }
  // A non-zero result means type is a wrapped one and names the native type to write inside; zero
  // means type is itself taken as native.
  const int32_t inner = WrappedNativeType(type);
  const int32_t native = inner != 0 ? inner : type;
  const NativeType* t = FindNativeType(native);
  if (!t) throw fileioerror(kInvalidArgument);
  std::unique_ptr<CLzhEncoder> encoder;
  // Only selected-parts files get an encoder; for other types a null pointer is passed on.
  if (native == kSelectedParts) encoder = std::make_unique<CLzhEncoder>();
  if (inner == 0) {
    WriteNativeFile(out, native, record, encoder.get(), kSaveNativeFailed);
    return;
  }
  // Kept as an offset because out may reallocate while it grows. The size can be patched only
  // after the native file is written, as it is computed from the final length.
  const size_t start = out.size();
  WriteChunkHeader(out, type);
  WriteNativeFile(out, native, record, encoder.get(), kSaveVstFailed);
  PatchChunkSize(out, start);
}

}  // namespace

bool CModifiedFlags::IsAnyModified() const {
  return programBanks != 0 || combiBanks != 0 || multiBank || flagByte != 0 || flags != 0;
}

void CModifiedFlags::Clear() { *this = CModifiedFlags{}; }

bool LoadDataFile(std::istream& in, int modelVariant, CDataFileRecord& record, CModifiedFlags& modified) {
  CDataFileLoadInfo info;
  return LoadDataFile(in, modelVariant, record, modified, info);
}

bool LoadDataFile(std::istream& in, int modelVariant, CDataFileRecord& record, CModifiedFlags& modified,
                  CDataFileLoadInfo& info) {
  if (!record.image) {
    info = CDataFileLoadInfo{};
    info.message = kInvalidArgument;
    return false;
  }
  uint8_t* image = record.image;
  return datafile::LoadDataFileInto(in, modelVariant, record, modified, info, [image] { return image; });
}

bool Q52730::datafile::LoadDataFileInto(std::istream& in, int, CDataFileRecord& record, CModifiedFlags& modified,
                                        CDataFileLoadInfo& info, const std::function<uint8_t*()>& target) {
  info = CDataFileLoadInfo{};
  in.clear();
  // Taken after clear(), since tellg returns -1 on a stream in a failed state.
  const std::streampos start = in.tellg();
  StreamBytes bytes;
  try {
    bytes = ReadStream(in, kMaxStreamBytes);
    Cursor c(bytes.data, bytes.size);
    LoadPlan plan;
    ParseFile(c, record, plan);
    // Everything was read and checked: only now does the image change.
    CModifiedFlags changed = modified;
    // Flags and load info are built aside and handed over after the commit, so a failed load
    // leaves the caller's flags alone and reports no regions.
    CDataFileLoadInfo done;
    done.regions.reserve(plan.pieces.size());  // the commit itself cannot fail
    // The destination is asked for only now, so a file that fails to parse never causes target to
    // be called.
    record.image = target();
    CommitPlan(plan, record, changed, &done);
    modified = changed;
    info = std::move(done);
    PlaceStream(in, start, bytes, c.Position());
    return true;
  } catch (const fileioerror& e) {
    // Handled ahead of the general case because this exception also carries a detail text.
    info.message = e.what();
    info.detail = e.detail();
  } catch (const std::exception& e) {
    info.message = e.what();
  } catch (...) {
    info.message = kUnknownFormat;
  }
  PlaceStream(in, start, bytes, 0);
  return false;
}

bool SaveDataFile(std::vector<uint8_t>& out, int, const CDataFileRecord& record, std::string* message) {
  // Bytes already in out belong to the caller: on failure the vector is cut back to this length,
  // which removes a half-written file and keeps what stood before it.
  const size_t start = out.size();
  try {
    Serialize(out, record);
    return true;
  } catch (const std::exception& e) {
    if (message) *message = e.what();
  }
  out.resize(start);
  return false;
}

bool SaveDataFile(std::ostream& out, int modelVariant, const CDataFileRecord& record, std::string* message) {
  out.clear();
  // Writing straight into the vector appends, so it is right only when the buffer's position is at
  // the end. SeekToEnd then takes the position past the new file; after a failure the size is the
  // old one again and the position does not change.
  if (auto* chunk = dynamic_cast<CChunkOutBuffer*>(out.rdbuf()); chunk && chunk->AtEnd()) {
    const bool ok = SaveDataFile(chunk->Bytes(), modelVariant, record, message);
    chunk->SeekToEnd();
    return ok;
  }
  // Elsewhere the file is completed in memory first, so a record that cannot be serialized puts
  // nothing into the stream.
  std::vector<uint8_t> bytes;
  if (!SaveDataFile(bytes, modelVariant, record, message)) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the check lets an error in passing on buffered bytes still count as a failed
  // save.
  out.flush();
  if (!out) {
    if (message) *message = kSaveNativeFailed;
    return false;
  }
  return true;
}

bool SaveDataFile(std::ostream& out, int modelVariant, const CDataFileRecord& record) {
  return SaveDataFile(out, modelVariant, record, nullptr);
}

namespace {

struct Probed {
  int32_t type = 0;
  uint8_t product = 0;
  size_t consumed = 0;
};

bool ProbeBytes(const uint8_t* data, size_t size, Probed& out) {
  Cursor c(data, size);
  NativeHeader header;
  // For a wrapped file the cursor ends behind both headers, and the type reported is that of the
  // native file inside. With the bank header this takes exactly kProbeBytes.
  if (ParseNativeHeader(c, header) || (ParseChunkHeader(c) && ParseNativeHeader(c, header))) {
    out = {header.type->type, kProductId, c.Position()};
    return true;
  }
  switch (ProbePcgHeader(data, size)) {
    case pcg::Kind::kEarlierModel: out = {kPcgEarlierModel, pcg::kEarlierProduct, pcg::kLeastFileSize}; return true;
    case pcg::Kind::kThisModel: out = {kPcg, pcg::kThisProduct, pcg::kLeastFileSize}; return true;
    case pcg::Kind::kNone: break;
  }
  return false;
}

}  // namespace

bool ProbeDataStream(std::istream& in, int32_t* type, uint8_t* product) {
  if (type) *type = 0;
  if (product) *product = 0;
  in.clear();
  const std::streampos start = in.tellg();
  StreamBytes bytes = ReadStream(in, kProbeBytes);
  Probed found;
  const bool ok = ProbeBytes(bytes.data, bytes.size, found);
  // More may have been read than the recognised header needs, so the stream is set back to just
  // behind that header.
  PlaceStream(in, start, bytes, ok ? found.consumed : 0);
  if (!ok) return false;
  if (type) *type = found.type;
  if (product) *product = found.product;
  return true;
}

bool ProbeDataFile(const std::string& path, int32_t* type, uint8_t* product) {
  return ProbeDataFile(path, type, product, nullptr);
}

bool ProbeDataFile(const std::string& path, int32_t* type, uint8_t* product, std::string* why) {
  if (type) *type = 0;
  if (product) *product = 0;
  std::vector<uint8_t> bytes;
  std::string message;
  if (!files::ReadRegularFilePrefix(path, kProbeBytes, bytes, message)) {
    if (why) *why = message;
    return false;
  }
  Probed found;
  if (!ProbeBytes(bytes.data(), bytes.size(), found)) {
    if (why) *why = "\"" + path + "\" is not a data file (" + kUnknownFormat + ")";
    return false;
  }
  if (type) *type = found.type;
  if (product) *product = found.product;
  return true;
}
