#pragma once
// Why a skin image cannot be read, in words for the musician: the file and the folder it was
// looked for in.
#include <string>

// For "<name>.png" of the resource folder (GsvGetResourceFolder) when GsvReadPngSize refuses it:
// the folder is unknown (the plug-in's file lies in no bundle), the folder or the file is
// missing, the file cannot be opened or is no plain file, or it is not a PNG image the editor
// reads. One sentence without a final full stop; empty when the image can be read after all.
std::string GsvDescribeUnreadableImage(const char* name);
