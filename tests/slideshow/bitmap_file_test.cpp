// Loading BMP files into a PackedDib, and the accessors of its layout.
#include <string>

#include "platform/diagnostics.h"
#include "platform/kernel.h"
#include "slideshow/bitmap_file.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_windows_directory.h"

namespace {

// Each test builds a BMP image in memory, has Load write it to the temporary Windows directory and
// load it back, and then compares the returned block with the layout it was built from. A
// PackedDib is checked as one block: the header, any bit-field masks, the colour table, then the
// rows, without the 14-byte file header. The tests free each block they get, and the fixture
// compares the count of live global blocks before and after, so a refused load that kept its block
// fails too. DibBits is called before DibColourCount and DibColourTableSize are read.
class slideshow_bitmap_file : public TempWindowsDirectory {
 protected:
  void SetUp() override {
    TempWindowsDirectory::SetUp();
    live_blocks_ = LiveObjects(ObjectKind::GlobalBlock);
  }
  void TearDown() override {
    ClearFaults();
    EXPECT_EQ(LiveObjects(ObjectKind::GlobalBlock), live_blocks_) << "a block was left behind";
    TempWindowsDirectory::TearDown();
  }

  PackedDib Load(const std::string& file_bytes) {
    WriteFile("curpic$.tmp", file_bytes);
    // The leading backslash names the root of drive C, which these tests map to the temporary
    // Windows directory, so this is the file just written. Each Load replaces the one before.
    return LoadBitmapFile("\\curpic$.tmp");
  }

 private:
  int live_blocks_ = 0;
};

// An 8-bit picture of 4 x 2 pixels with a full colour table.
BmpLayout EightBit() { return BmpLayout{}; }

TEST_F(slideshow_bitmap_file, HeaderSizes) {
  for (std::uint32_t size = 0; size <= 64; ++size) {
    BmpLayout layout = EightBit();
    layout.header_size = size;
    const PackedDib dib = Load(MakeBmp(layout));
    // Sizes 0 to 11 and 13 to 15 are refused; 12 is the core header, whose table entries take 3
    // bytes instead of 4.
    const bool loads = size == 12 || size >= 16;
    EXPECT_EQ(dib != nullptr, loads) << "header size " << size;
    if (dib == nullptr) continue;
    EXPECT_EQ(DibHeaderSize(dib), size);
    EXPECT_EQ(DibWidth(dib), 4);
    EXPECT_EQ(DibHeight(dib), 2);
    // The default pixel seed is 1, so a wrong header or table size would most likely land on some
    // other byte.
    EXPECT_EQ(DibBits(dib)[0], 1) << "rows right behind the table, header size " << size;
    FreePackedDib(dib);
  }
}

TEST_F(slideshow_bitmap_file, ColourTables) {
  struct Case {
    const char* what;
    BmpLayout layout;
    DWORD count;
    DWORD table_bytes;
  };
  // The table takes count times the entry size: 20 colours give 80 bytes behind an info header,
  // while 16 colours behind a 12-byte core header give 48. With biClrUsed 0, or a header too short
  // to hold it, the count follows from the bit depth, 256 for 8 bits and none for 16 and above.
  const Case cases[] = {
      {"8 bits, biClrUsed 0", {.bit_count = 8, .table_entries = 256}, 256, 1024},
      {"8 bits, biClrUsed 20", {.bit_count = 8, .colours_used = 20, .table_entries = 20}, 20, 80},
      {"4 bits, core header",
       {.header_size = 12, .bit_count = 4, .table_entries = 16, .row_bytes = 4}, 16, 48},
      {"1 bit", {.width = 32, .bit_count = 1, .table_entries = 2, .row_bytes = 4}, 2, 8},
      {"24 bits", {.width = 4, .bit_count = 24, .table_entries = 0, .row_bytes = 12}, 0, 0},
      {"24 bits, core header",
       {.header_size = 12, .bit_count = 24, .table_entries = 0, .row_bytes = 12}, 0, 0},
      {"16 bits", {.bit_count = 16, .table_entries = 0, .row_bytes = 8}, 0, 0},
      {"32 bits", {.bit_count = 32, .table_entries = 0, .row_bytes = 16}, 0, 0},
      {"24 bits with an optimising table",
       {.bit_count = 24, .colours_used = 3, .table_entries = 3, .row_bytes = 12}, 3, 12},
      // Offsets 32 to 35 lie in the colour table (entry 0 is 00 01 02 03): never read as a count.
      {"32-byte header", {.header_size = 32, .bit_count = 8, .table_entries = 256}, 256, 1024},
      // biClrUsed counts from the first header that holds all of it, 36 bytes.
      {"36-byte header, biClrUsed 20",
       {.header_size = 36, .bit_count = 8, .colours_used = 20, .table_entries = 20}, 20, 80},
      {"35-byte header", {.header_size = 35, .bit_count = 8, .colours_used = 20, .table_entries = 256},
       256, 1024},
      {"RLE8 rows are not sized at load",
       {.bit_count = 8, .compression = BI_RLE8, .table_entries = 256, .row_bytes = 1}, 256, 1024},
  };
  for (const Case& c : cases) {
    const PackedDib dib = Load(MakeBmp(c.layout));
    ASSERT_NE(dib, nullptr) << c.what;
    // This call has to come before the two checks below: DibColourCount and DibColourTableSize
    // take no dib, so they can describe this one only through it.
    BYTE* bits = DibBits(dib);
    EXPECT_EQ(DibColourCount, c.count) << c.what;
    EXPECT_EQ(DibColourTableSize, c.table_bytes) << c.what;
    EXPECT_EQ(bits, dib + DibHeaderSize(dib) + c.table_bytes) << c.what;
    EXPECT_EQ(bits[0], c.layout.pixel_seed) << c.what;
    FreePackedDib(dib);
  }
}

// The masks of BI_BITFIELDS lie behind a header of less than 52 bytes, before any colour table,
// and inside a larger one; the rows follow.
TEST_F(slideshow_bitmap_file, BitFieldMasksPlaceTheRows) {
  struct Case {
    const char* what;
    BmpLayout layout;
    DWORD rows_at;  // from the block's start
    DWORD count;
  };
  // Here table_entries also makes room for the three 4-byte masks. Behind a 40-byte header the
  // rows start at 40 + 12 = 52, and two colours more move them to 40 + 12 + 8 = 60. The 124-byte
  // header holds its masks itself, so nothing is added.
  const Case cases[] = {
      {"16 bits, 40-byte header",
       {.bit_count = 16, .compression = BI_BITFIELDS, .table_entries = 3, .row_bytes = 8}, 52, 0},
      {"32 bits, 40-byte header, a table of 2 behind the masks",
       {.bit_count = 32, .compression = BI_BITFIELDS, .colours_used = 2, .table_entries = 5,
        .row_bytes = 16},
       60, 2},
      {"32 bits, 124-byte header",
       {.header_size = 124, .bit_count = 32, .compression = BI_BITFIELDS, .table_entries = 0,
        .row_bytes = 16},
       124, 0},
  };
  for (const Case& c : cases) {
    const PackedDib dib = Load(MakeBmp(c.layout));
    ASSERT_NE(dib, nullptr) << c.what;
    const BYTE* bits = DibBits(dib);
    EXPECT_EQ(bits, dib + c.rows_at) << c.what;
    EXPECT_EQ(DibColourCount, c.count) << c.what;
    // Stepping back over the table must reach its first entry, behind the masks: 60 - 8 = 52 in
    // the second case.
    EXPECT_EQ(bits - DibColourTableSize, dib + c.rows_at - 4 * c.count) << c.what;
    EXPECT_EQ(bits[0], c.layout.pixel_seed) << c.what;
    FreePackedDib(dib);
  }
}

TEST_F(slideshow_bitmap_file, RefusedFiles) {
  const auto with = [](auto change) {
    BmpLayout layout = EightBit();
    change(layout);
    return MakeBmp(layout);
  };
  const std::string good = MakeBmp(EightBit());
  // Overwrites four bytes in a copy of the good file, so each case differs from a loadable one in
  // a single field: offset 2 is bfSize, offset 14 the header's own size.
  const auto patched = [&good](std::size_t at, std::uint32_t value) {
    std::string file = good;
    PutLittleEndian(file, at, value, 4);
    return file;
  };
  struct Case {
    const char* what;
    std::string file;
  };
  // The block's size is bfSize - 14, so 13 wraps to 0xFFFFFFFF and 17 leaves 3 bytes, too few for
  // the 4-byte header size. A biClrUsed of 0x40000001 times 4 wraps to 4 in 32 bits, and must not
  // pass as a tiny table. Height 0 leaves no rows to be missed, so the short table alone has to
  // cause the refusal: 19 entries are 76 bytes where 80 are needed.
  const Case cases[] = {
      {"empty file", ""},
      {"short file header", good.substr(0, 13)},
      {"not BM", "BN" + good.substr(2)},
      {"bfSize larger than the file", good.substr(0, good.size() - 1)},
      {"bfSize 14: an empty block", patched(2, 14)},
      {"bfSize 13: the size wraps", patched(2, 13)},
      {"bfSize 15", patched(2, 15)},
      {"bfSize 17: less than a header size", patched(2, 17)},
      {"bfSize cuts the last row", patched(2, static_cast<std::uint32_t>(good.size() - 1))},
      {"bfSize cuts into the colour table", patched(2, 14 + 40 + 1000)},
      {"bfSize cuts into the header", patched(2, 14 + 39)},
      {"header size beyond the block", patched(14, 4000)},
      {"header size beyond 32 bits of sums", patched(14, 0xFFFFFFF0u)},
      {"rows shorter than the header says", with([](BmpLayout& s) { s.row_bytes = 3; })},
      {"table shorter than biClrUsed says",
       with([](BmpLayout& s) { s.colours_used = 20; s.table_entries = 19; s.height = 0; })},
      {"a damaged biClrUsed", with([](BmpLayout& s) { s.colours_used = 0x40000001; })},
      {"2 bits per pixel", with([](BmpLayout& s) { s.bit_count = 2; s.table_entries = 4; })},
      {"0 bits per pixel", with([](BmpLayout& s) { s.bit_count = 0; s.table_entries = 1; })},
      {"33 bits per pixel", with([](BmpLayout& s) { s.bit_count = 33; s.row_bytes = 20; })},
      {"16 bits run-length encoded", with([](BmpLayout& s) {
         // The rows have their right length, 4 pixels of 2 bytes, so the refusal comes from the
         // pairing of depth and compression.
         s.bit_count = 16, s.compression = BI_RLE8, s.table_entries = 0, s.row_bytes = 8;
       })},
      {"bit-field masks cut off by the end of the block", with([](BmpLayout& s) {
         // Two entries give 8 bytes where the three masks need 12.
         s.bit_count = 32, s.compression = BI_BITFIELDS, s.table_entries = 2, s.height = 0;
       })},
      {"rows shorter than the bit-field layout needs", with([](BmpLayout& s) {
         s.bit_count = 16, s.compression = BI_BITFIELDS, s.table_entries = 3, s.row_bytes = 7;
       })},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.file), nullptr) << c.what;
  EXPECT_EQ(LoadBitmapFile("\\missing.tmp"), nullptr);

  // The same file loads without the fault, so the null comes from the failed allocation. TearDown
  // clears faults, which keeps this one from reaching a later test.
  InjectFault(Fault::GlobalAlloc);
  EXPECT_EQ(Load(good), nullptr) << "no block";
}

TEST_F(slideshow_bitmap_file, ReadsExactlyBfSizeBytes) {
  // bfSize smaller than the file: what lies behind it is not read.
  const std::string good = MakeBmp(EightBit());
  const PackedDib dib = Load(good + "trailing bytes");
  ASSERT_NE(dib, nullptr);
  // GlobalHandle leads from the block's address back to its handle, which GlobalSize needs.
  EXPECT_EQ(GlobalSize(GlobalHandle(dib)), good.size() - 14);
  FreePackedDib(dib);

  // Around the 32768-byte pieces: a 24-bit picture 2 pixels wide (8-byte rows) whose block is
  // exactly one piece, one byte more, and several pieces.
  for (const std::uint32_t rows : {4091u, 4092u, 12000u}) {
    BmpLayout layout{
        .width = 2, .height = rows, .bit_count = 24, .table_entries = 0, .row_bytes = 8};
    for (const int extra : {0, 1}) {
      std::string file = MakeBmp(layout) + std::string(static_cast<std::size_t>(extra), '\x77');
      // bfSize must count the extra byte, or the load would stop before it.
      PutLittleEndian(file, 2, file.size(), 4);
      const PackedDib big = Load(file);
      ASSERT_NE(big, nullptr) << rows << " rows";
      const DWORD size = GlobalSize(GlobalHandle(big));
      ASSERT_EQ(size, file.size() - 14);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(big), size), file.substr(14))
          << rows << " rows, " << extra << " extra";
      FreePackedDib(big);
    }
  }
}

TEST_F(slideshow_bitmap_file, WidthAndHeightAreTheLow16Bits) {
  BmpLayout info{.width = 0x00010005, .height = 3, .bit_count = 8, .row_bytes = 8};
  std::string file = MakeBmp(info);
  // Patched in after the build, so the file still holds the three 8-byte rows that the low word 3
  // asks for.
  PutLittleEndian(file, 14 + 8, 0xFFFF0003u, 4);  // biHeight with high bits set
  const PackedDib dib = Load(file);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(DibWidth(dib), 5);
  EXPECT_EQ(DibHeight(dib), 3);
  FreePackedDib(dib);

  // The core header stores both as 16-bit fields at other offsets than the info header, so the
  // accessors have to tell the two apart.
  BmpLayout core{.header_size = 12, .width = 7, .height = 9, .bit_count = 8, .row_bytes = 8};
  const PackedDib core_dib = Load(MakeBmp(core));
  ASSERT_NE(core_dib, nullptr);
  EXPECT_EQ(DibWidth(core_dib), 7);
  EXPECT_EQ(DibHeight(core_dib), 9);
  FreePackedDib(core_dib);
}

}  // namespace
