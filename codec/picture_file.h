// Packing and unpacking picture files (format: codec/FORMAT.md). The operations use the
// module-level codec state of codec_state.h and serve one pack or unpack at a time; an unpack
// given a CodecState of its own may run on another thread meanwhile.
#pragma once

#include <cstdio>

#include "platform/types.h"

// Unpacks the picture file at picture_path into a new (or emptied) file at output_path; paths
// pass through the platform's path mapping. Returns, and sets CodecStatus to,
// CodecStatusNoInput (3) when the picture file cannot be opened, the output then untouched, and
// CodecStatusNoOutput (4) when the output cannot be opened; otherwise 0, also when the unpack
// itself failed: CodecStatus then says how (codec_state.h; on a picture file that ends before
// its end symbol the output holds the bytes of every symbol read completely, see UnpackStream).
WORD UnpackPictureFile(LPCSTR picture_path, LPCSTR output_path);

class PreparedUnpack;
// The same, but when `prepared` (may be null) holds the unpack of this very picture file (the
// same path, and the file holds the very bytes it decoded), its result and codec state are
// taken instead of decoding again: output file, result and codec state come out as the unpack
// would have left them.
WORD UnpackPictureFile(LPCSTR picture_path, LPCSTR output_path, const PreparedUnpack* prepared);

// Decodes picture data from input (binary, read from its current position up to and including
// the end symbol's last byte) and writes the bytes to output. Failures go to CodecStatus:
// 2 when the window cannot be had (nothing written); 1 when the input ends first: decoding then
// stops at once, and the symbol whose bits ran out (made partly of missing bits) is dropped, so
// the output is exactly the bytes of the symbols read completely. Neither stream is closed.
// Window positions not yet written in this unpack read as 0.
void UnpackStream(std::FILE* input, std::FILE* output);
// The same with the codec state `codec` instead of the module's own.
struct CodecState;
void UnpackStreamWith(CodecState& codec, std::FILE* input, std::FILE* output);

// Packs the file at input_path into a new (or emptied) picture file at picture_path. Returns
// CodecStatusNoInput or CodecStatusNoOutput as UnpackPictureFile does; otherwise 0, also when
// there was no memory (CodecStatusNoMemory, picture file left empty). The same input always
// gives the same bytes.
WORD PackPictureFile(LPCSTR input_path, LPCSTR picture_path);

// Packs input (binary, read to its end) into picture data written to output; CodecStatus 2 and
// nothing written when the working memory cannot be had. Neither stream is closed.
void PackStream(std::FILE* input, std::FILE* output);
