// Until the data-file formats exist, nothing can be read or written.
#include "files/DataFileApi.h"

bool CModifiedFlags::IsAnyModified() const {
  return programBanks != 0 || combiBanks != 0 || multiBank || flagByte != 0 || flags != 0;
}

void CModifiedFlags::Clear() { *this = CModifiedFlags{}; }

bool LoadDataFile(std::istream&, int, CDataFileRecord&, CModifiedFlags&) { return false; }

bool SaveDataFile(std::ostream&, int, const CDataFileRecord&) { return false; }
