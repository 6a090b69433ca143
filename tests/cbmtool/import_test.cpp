// cbmtool import: photos of several kinds as the saver shows them, titles and order, the name
// list's limit, re-imports, an import cut short, and output that does not depend on -j.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/kernel/utf8_text.h"
#include "tests/cbmtool/photo_world.h"

namespace fs = std::filesystem;

namespace {

constexpr Rgb kRed{220, 30, 30};
constexpr Rgb kBlue{30, 30, 220};
constexpr Rgb kGreen{30, 200, 30};
constexpr Rgb kYellow{230, 220, 30};
constexpr Rgb kBlack{0, 0, 0};

// A photo whose left half is `left` and right half `right`; alpha 0 where `right_alpha` is 0.
PhotoSpec Halves(int width, int height, Rgb left, Rgb right, int right_alpha = 255) {
  PhotoSpec spec;
  spec.width = width;
  spec.height = height;
  spec.pixel = [=](int x, int) {
    const Rgb& c = x < width / 2 ? left : right;
    return std::array<int, 4>{c[0], c[1], c[2], x < width / 2 ? 255 : right_alpha};
  };
  return spec;
}

PhotoSpec Solid(int width, int height, Rgb colour) { return Halves(width, height, colour, colour); }

// A photo whose pixels differ everywhere, so palettes and packing have work to do.
PhotoSpec Gradient(int width, int height, int seed) {
  PhotoSpec spec;
  spec.width = width;
  spec.height = height;
  spec.pixel = [=](int x, int y) {
    return std::array<int, 4>{(x * 7 + seed * 31) % 256, (y * 5 + x * 3) % 256,
                              (x * y + seed) % 256, 255};
  };
  return spec;
}

std::string PhotoName(const char* prefix, int number, const char* extension) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%d%s", prefix, number, extension);
  return name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(cbmtool_import, EveryKindOfPhotoShowsUprightFittedAndFlattened) {
  PhotoWorld world;
  // Stored 60x40 with red on the left; orientation 6 turns it a quarter clockwise, so it shows
  // 40x60 with red on top.
  PhotoSpec portrait = Halves(60, 40, kRed, kBlue);
  portrait.orientation = 6;
  world.WritePhoto("portrait.jpg", portrait);
  // 400x100, its right half transparent: shown 100x25, the right half black.
  world.WritePhoto("wide.png", Halves(400, 100, kGreen, {255, 255, 255}, 0));
  world.WritePhoto("sub/yellow.webp", Solid(50, 30, kYellow));
  world.WriteFile(world.photos() / "broken.jpg",
                  std::string("\xFF\xD8\xFF\xE0", 4) + "not a photo");
  world.WriteFile(world.photos() / "notes.txt", "shopping list\n");

  const ToolRun run = world.Cbmtool("import --size 100x100 -j 2 .");
  EXPECT_EQ(run.exit_code, 1) << run.err;
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 3u) << run.err;
  EXPECT_EQ(lines[0].rfind("cbmtool: ./broken.jpg: skipped: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1],
            "cbmtool: ./notes.txt: skipped: not a picture file of a kind this tool reads");
  EXPECT_EQ(lines[2].rfind("cbmtool: 3 pictures in the show (3 new, 0 kept), 0 removed", 0), 0u);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0", "portrait"}, {"1", "yellow"}, {"2", "wide"}};
  EXPECT_EQ(world.CatalogueEntries(), expected);

  // The saver on a 200x200 screen draws each picture centred at its own size.
  const std::vector<fs::path> shots = world.RunSaver(200, 200, 3);
  struct Probe {
    std::size_t shot;
    int x, y;
    Rgb colour;
  };
  const Probe probes[] = {
      {0, 100, 75, kRed},     {0, 100, 125, kBlue},  {0, 75, 100, kBlack},  // upright, 40 wide
      {1, 100, 100, kYellow}, {1, 100, 80, kBlack},                         // never enlarged
      {2, 60, 100, kGreen},   {2, 140, 100, kBlack},                        // alpha onto black
      {2, 60, 85, kBlack},    {2, 45, 100, kBlack},                         // 100x25
  };
  for (const Probe& p : probes) {
    const Rgb seen = SnapshotPixel(shots[p.shot], p.x, p.y);
    EXPECT_TRUE(Near(seen, p.colour)) << "picture " << p.shot << " at " << p.x << "," << p.y << ": "
                                      << seen[0] << " " << seen[1] << " " << seen[2];
  }
  EXPECT_EQ(world.Cbmtool("check").exit_code, 0);
}

// The width and height of the BMP that picture file `cbm` holds.
std::pair<int, int> PictureSize(const PhotoWorld& world, const fs::path& cbm) {
  const fs::path bmp = world.windows_directory() / "unpacked.bmp";
  if (world.Cbmtool("-f unpack '" + cbm.string() + "' '" + bmp.string() + "'").exit_code != 0)
    return {0, 0};
  const std::string bytes = world.ReadFile(bmp);
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 26) return {0, 0};
  return {at(18) | at(19) << 8, at(22) | at(23) << 8};
}

TEST(cbmtool_import, PicturesArePaddedToTheScreensShapeAndKeepTheirsWhenStretched) {
  // Each photo is padded to the shape of its box, the bare photo with --no-pad; a photo smaller
  // than the box is padded to the box's shape, never enlarged.
  struct Case {
    const char* options;
    int photo_width, photo_height;
    std::pair<int, int> picture;
  };
  const Case cases[] = {
      {"--size 100x50", 400, 100, {100, 50}},  {"--size 100x50", 40, 60, {100, 50}},
      {"--size 100x50", 30, 10, {30, 15}},     {"--size 100x50 --no-pad", 400, 100, {100, 25}},
      {"--size 100x50 --pad", 30, 40, {80, 40}},
  };
  for (const Case& c : cases) {
    PhotoWorld world;
    world.WritePhoto("photo.png", Solid(c.photo_width, c.photo_height, kGreen));
    ASSERT_EQ(world.Cbmtool(std::string("import -q ") + c.options + " photo.png").exit_code, 0);
    EXPECT_EQ(PictureSize(world, world.pictures() / "0.cbm"), c.picture)
        << c.options << " " << c.photo_width << "x" << c.photo_height;
  }

  PhotoWorld world;
  world.WritePhoto("wide.png", Halves(400, 100, kGreen, kBlue));
  ASSERT_EQ(world.Cbmtool("import --size 100x100 --colours 256 -q .").exit_code, 0);
  // Full screen stretches the 100x100 picture over 200x200: the photo's band stays 50 high.
  const std::vector<fs::path> shots = world.RunSaver(200, 200, 1, true);
  EXPECT_TRUE(Near(SnapshotPixel(shots[0], 50, 100), kGreen));
  EXPECT_TRUE(Near(SnapshotPixel(shots[0], 150, 100), kBlue));
  EXPECT_TRUE(Near(SnapshotPixel(shots[0], 100, 60), kBlack));
}

TEST(cbmtool_import, WithoutASizePicturesFitThePrimaryDisplayElse1920x1080) {
  PhotoWorld world;
  world.WritePhoto("square.png", Solid(3000, 3000, kGreen));
  ASSERT_EQ(world.Cbmtool("import -q .").exit_code, 0);
  EXPECT_EQ(PictureSize(world, world.pictures() / "0.cbm"), std::make_pair(1920, 1080));

  // A display of 640 x 400.
  const fs::path display_file = world.windows_directory() / "display";
  const std::string start = "Xvfb -displayfd 3 -screen 0 640x400x24 -nolisten tcp -noreset 3>'" +
                            display_file.string() + "' >/dev/null 2>&1 & echo $! >'" +
                            display_file.string() + ".pid'";
  ASSERT_EQ(std::system(start.c_str()), 0);
  std::string display;
  for (int i = 0; i < 500 && display.find('\n') == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    display = world.ReadFile(display_file);
  }
  ASSERT_NE(display.find('\n'), std::string::npos) << "Xvfb did not start";
  display.resize(display.find('\n'));
  const ToolRun run = world.Cbmtool("import -q .", "DISPLAY=:" + display);
  std::system(("kill $(cat '" + display_file.string() + ".pid')").c_str());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(PictureSize(world, world.pictures() / "1.cbm"), std::make_pair(640, 400));
}

TEST(cbmtool_import, TitlesAndOrderFollowTheOptions) {
  PhotoWorld world;
  PhotoSpec harbour = Solid(8, 8, kBlue);
  harbour.description = "Harbour at dusk";
  harbour.date_taken = "2021:05:01 10:00:00";
  world.WritePhoto("a.jpg", harbour);
  PhotoSpec older = Solid(8, 8, kRed);
  older.date_taken = "2019:12:24 18:30:00";
  world.WritePhoto("b.jpg", older);
  world.WritePhoto("IMG_10.png", Solid(8, 8, kGreen));
  world.WritePhoto("IMG_9.png", Solid(8, 8, kGreen));
  world.WritePhoto("my_cat-photo.png", Solid(8, 8, kGreen));

  struct Case {
    const char* options;
    std::vector<std::string> titles;  // in show order
  };
  const Case cases[] = {
      {"", {"a", "b", "IMG 9", "IMG 10", "my cat photo"}},
      {"--titles exif", {"Harbour at dusk", "b", "IMG 9", "IMG 10", "my cat photo"}},
      {"--titles date --order date",
       {"2019-12-24 18:30", "2021-05-01 10:00", "IMG 9", "IMG 10", "my cat photo"}},
      {"--titles none", {"", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    const ToolRun run = world.Cbmtool(std::string("import --size 16x16 -q ") + c.options + " .");
    EXPECT_EQ(run.exit_code, 0) << c.options << ": " << run.err;
    std::vector<std::string> titles;
    for (const auto& [name, title] : world.CatalogueEntries()) titles.push_back(title);
    EXPECT_EQ(titles, c.titles) << c.options;
  }

  // A seed gives the same order every time; the order holds every photo once.
  std::vector<std::vector<std::string>> orders;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(world.Cbmtool("import --size 16x16 -q --order shuffle=7 .").exit_code, 0);
    std::vector<std::string> titles;
    for (const auto& [name, title] : world.CatalogueEntries()) titles.push_back(title);
    orders.push_back(titles);
  }
  EXPECT_EQ(orders[0], orders[1]);
  std::vector<std::string> sorted = orders[0];
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"IMG 10", "IMG 9", "a", "b", "my cat photo"}));
}

TEST(cbmtool_import, TitlesGoIntoTheCatalogueInItsEightBitSet) {
  // Titles from file names and from the photo's description (a PNG's Title); letters the set
  // holds stay, the others are spelt in Latin letters.
  struct Case {
    const char* file;
    const char* description;
    const char* title;  // in the 8-bit set
  };
  const Case cases[] = {
      {"Marienk\xC3\xA4" "fer_\xC5\x81\xC3\xB3" "d\xC5\xBA.png", "",
       "Marienk\xE4" "fer L\xF3" "dz"},
      {"a.png", "\xC5\x90sz a Balatonn\xC3\xA1l", "Osz a Balatonn\xE1l"},  // Ősz a Balatonnál
      {"\xE6\x9D\xB1\xE4\xBA\xAC.png", "", "dong jing"},                 // 東京
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0_"
       "\xD0\xB7\xD0\xB8\xD0\xBC\xD0\xBE\xD0\xB9.png",
       "", "Moskva zimoj"},  // Москва зимой
      {"b.png", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", "Athena"},            // Αθήνα
      {"Z\xC3\xBCrich Stra\xC3\x9F" "e.png", "", "Z\xFCrich Stra\xDF" "e"},   // Zürich Straße
      // A combining accent, and the euro sign.
      {"c.png", "Caf" "e\xCC\x81 \xE2\x82\xAC", "Caf\xE9 \x80"},
  };
  for (const bool utf8_catalogue : {false, true}) {
    PhotoWorld world;
    for (const Case& c : cases) {
      PhotoSpec spec = Solid(8, 8, kRed);
      spec.description = c.description;
      world.WritePhoto(c.file, spec);
    }
    // A catalogue its owner keeps in UTF-8 stays UTF-8.
    world.WriteFile(world.windows_directory() / "kovashow.ini",
                    utf8_catalogue ? "; caf\xC3\xA9\n" : "; plain\n");
    ASSERT_EQ(world.Cbmtool("import --size 8x8 -q --titles exif .").exit_code, 0);
    const std::string catalogue = world.ReadFile(world.windows_directory() / "kovashow.ini");
    for (const Case& c : cases) {
      const std::string title = utf8_catalogue ? Utf8FromAnsi(c.title) : c.title;
      EXPECT_NE(catalogue.find("=" + title + "\n"), std::string::npos)
          << c.file << " (" << (utf8_catalogue ? "UTF-8" : "ANSI") << "): " << catalogue;
    }
  }
}

// A PNG chunk of `type` holding `data`.
std::string PngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  for (const int shift : {24, 16, 8, 0})
    chunk.push_back(static_cast<char>(data.size() >> shift & 0xFF));
  chunk += type + data;
  const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(chunk.data() + 4),
                          static_cast<uInt>(chunk.size() - 4));
  for (const int shift : {24, 16, 8, 0}) chunk.push_back(static_cast<char>(crc >> shift & 0xFF));
  return chunk;
}

std::string Compressed(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size,
           reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
  out.resize(size);
  return out;
}

TEST(cbmtool_import, APngsTitleAfterItsImageDataIsItsTitle) {
  PhotoWorld world;
  using namespace std::string_literals;
  const std::pair<std::string, std::string> texts[] = {
      {"harbour.png", PngChunk("tEXt", "Title\0Harbour at dusk"s)},
      {"moscow.png",  // iTXt, compressed UTF-8: "Москва"
       PngChunk("iTXt", "Title\0\x01\0ru\0\0"s +
                            Compressed("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"))},
      {"river.png", PngChunk("zTXt", "Description\0\0"s + Compressed("River"))},
  };
  for (const auto& [name, chunk] : texts) {
    world.WritePhoto(name, Solid(8, 8, kRed));
    std::string png = world.ReadFile(world.photos() / name);
    png.insert(png.size() - 12, chunk);  // before IEND, after the image data
    world.WriteFile(world.photos() / name, png);
  }
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q --titles exif .").exit_code, 0);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0", "Harbour at dusk"}, {"1", "Moskva"}, {"2", "River"}};
  EXPECT_EQ(world.CatalogueEntries(), expected);
}

TEST(cbmtool_import, ACatalogueThatStartsWithAByteOrderMarkKeepsItAndItsFirstSectionCounts) {
  PhotoWorld world;
  world.WritePhoto("a.png", Solid(8, 8, kRed));
  const std::string mark = "\xEF\xBB\xBF";
  world.WriteFile(world.windows_directory() / "kovashow.ini", mark + "[Pictures]\nold=Old\n");
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  const std::string catalogue = world.ReadFile(world.windows_directory() / "kovashow.ini");
  EXPECT_EQ(catalogue.rfind(mark, 0), 0u) << catalogue;
  EXPECT_EQ(catalogue.find(mark, 1), std::string::npos) << catalogue;
  EXPECT_EQ(catalogue.find("old=Old"), std::string::npos) << catalogue;  // the old show is gone
  EXPECT_NE(catalogue.find("\n0=a\n"), std::string::npos) << catalogue;
}

// A show without a library has room for 311 pictures; what an addition brings beyond them is
// left out, told in one line with the count, and named photo by photo with --verbose.
TEST(cbmtool_import, PhotosAnAdditionHasNoRoomForAreCountedAndLeftOut) {
  PhotoWorld world;
  for (int i = 0; i < 311; ++i) {
    world.WritePhoto(PhotoName("p", 1000 + i, ".png"), Solid(4, 4, kRed));
  }
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  world.WritePhoto("later/q.png", Solid(4, 4, kBlue));
  world.WritePhoto("later/r.png", Solid(4, 4, kBlue));
  const ToolRun counted = world.Cbmtool("import --size 8x8 -q --add later");
  EXPECT_EQ(counted.exit_code, 1);
  EXPECT_EQ(Lines(counted.err),
            std::vector<std::string>{"cbmtool: import: 2 photos left out: the show's name list "
                                     "holds 311 pictures of these names (--verbose names them)"});
  const ToolRun named = world.Cbmtool("import --size 8x8 -q --verbose --add later");
  EXPECT_EQ(named.exit_code, 1);
  const std::vector<std::string> expected = {
      "cbmtool: import: 2 photos left out: the show's name list holds 311 pictures of these names",
      "cbmtool: later/q.png: left out",
      "cbmtool: later/r.png: left out",
  };
  EXPECT_EQ(Lines(named.err), expected);
  EXPECT_EQ(world.CatalogueEntries().size(), 311u);
}

TEST(cbmtool_import, ALibraryLargerThanOneShowIsShownInTurns) {
  PhotoWorld world;
  const ToolRun no_library = world.Cbmtool("import --next");
  EXPECT_EQ(no_library.exit_code, 2);
  EXPECT_EQ(no_library.err, "cbmtool: " + (world.pictures() / ".cbmtool-library").string() +
                                ": no library: every photo is in the show\n");
  // 36 names of one character and 275 of two fill the 900 bytes: 311 pictures a show. One photo
  // inside them is broken, so the first photo beyond moves up; the last, broken too, is not
  // tried until its turn.
  for (int i = 0; i < 315; ++i) {
    const std::string name = PhotoName("p", 1000 + i, ".png");
    if (i == 100 || i == 314) {
      world.WriteFile(world.photos() / name, "no photo");
    } else {
      world.WritePhoto(name, Solid(4, 4, kRed));
    }
  }
  // In a directory of its own, which the next selections find through the catalogue.
  const fs::path shows = world.windows_directory() / "shows";
  const ToolRun run = world.Cbmtool("import --size 8x8 --dest ../shows .");
  EXPECT_EQ(run.exit_code, 1);
  const std::vector<std::string> expected = {
      "cbmtool: ./p1100.png: skipped: not a picture file of a kind this tool reads",
      "cbmtool: 311 pictures in the show (311 new, 0 kept), 0 removed; " +
          (world.windows_directory() / "kovashow.ini").string(),
      "cbmtool: 314 photos in the library, shown in turns; 'cbmtool import --next' puts the "
      "next selection in place",
  };
  EXPECT_EQ(Lines(run.err), expected);
  const auto first = world.CatalogueEntries();
  ASSERT_EQ(first.size(), 311u);
  EXPECT_EQ(first.back(), std::make_pair(std::string("7m"), std::string("p1311")));
  EXPECT_EQ(world.Cbmtool("check -q").exit_code, 0);

  // A daily turn waits until the selection is a day old, and says nothing meanwhile.
  const std::string catalogue = world.ReadFile(world.windows_directory() / "kovashow.ini");
  const ToolRun too_soon = world.Cbmtool("import --next=daily");
  EXPECT_EQ(too_soon.exit_code, 0);
  EXPECT_EQ(too_soon.err, "");
  EXPECT_EQ(world.ReadFile(world.windows_directory() / "kovashow.ini"), catalogue);
  ASSERT_EQ(std::system(("touch -d '25 hours ago' '" + (shows / ".cbmtool-library").string() + "'")
                            .c_str()),
            0);

  // The next selection: the photos not shown yet first, then from the start again; pictures
  // made before are reused. Those of photos no longer shown stay until the turn after (a saver
  // started meanwhile still shows them), so the disk holds two selections at most.
  const ToolRun turn = world.Cbmtool("import --next=daily");
  EXPECT_EQ(turn.exit_code, 1) << turn.err;
  EXPECT_EQ(Lines(turn.err).at(0),
            "cbmtool: " + (world.photos() / "p1314.png").string() +
                ": skipped: not a picture file of a kind this tool reads");
  EXPECT_NE(turn.err.find("311 pictures in the show (2 new, 309 kept), 0 removed"),
            std::string::npos)
      << turn.err;
  const auto second = world.CatalogueEntries();
  ASSERT_EQ(second.size(), 311u);
  std::vector<std::string> titles;
  for (const auto& [name, title] : second) titles.push_back(title);
  EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
            (std::vector<std::string>{"p1312", "p1313", "p1000", "p1001"}));
  EXPECT_EQ(titles.back(), "p1309");
  const auto pictures_on_disk = [&shows] {
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(shows))
      pictures += entry.path().extension() == ".cbm";
    return pictures;
  };
  EXPECT_EQ(pictures_on_disk(), 313) << "the show's pictures and the last show's";
  EXPECT_EQ(world.Cbmtool("check -q").exit_code, 0);

  // A photo added joins the show when there is room, else the library, which it then grows.
  world.WritePhoto("later/q.png", Solid(4, 4, kBlue));
  const ToolRun added = world.Cbmtool("import --size 8x8 --dest ../shows --add later");
  EXPECT_NE(added.err.find("315 photos in the library"), std::string::npos) << added.err;
  EXPECT_EQ(world.CatalogueEntries().size(), 311u);

  // And the one after goes on from p1310 (its picture still on the disk, so reused), the
  // added photo before the first ones again; the pictures of p1307 to p1309 now linger.
  const ToolRun third_turn = world.Cbmtool("import --next");
  EXPECT_EQ(third_turn.exit_code, 1);
  EXPECT_NE(third_turn.err.find("(1 new, 310 kept), 0 removed"), std::string::npos)
      << third_turn.err;
  const auto third = world.CatalogueEntries();
  EXPECT_EQ(third.at(0).second, "p1310");
  EXPECT_EQ(third.at(4).second, "q");
  EXPECT_EQ(third.back().second, "p1306");
  EXPECT_EQ(pictures_on_disk(), 314);
  // Whatever the turns, the disk holds the pictures of this selection and the last only.
  std::set<std::string> two_selections;
  for (const auto& [name, title] : third) two_selections.insert(name + ".cbm");
  ASSERT_EQ(world.Cbmtool("import --next -q").exit_code, 1);
  for (const auto& [name, title] : world.CatalogueEntries()) two_selections.insert(name + ".cbm");
  for (const auto& entry : fs::directory_iterator(shows)) {
    if (entry.path().extension() == ".cbm") {
      EXPECT_EQ(two_selections.count(entry.path().filename().string()), 1u) << entry.path();
    }
  }
}

TEST(cbmtool_import, ReimportKeepsUnchangedPicturesAndRemovesOnlyItsOwn) {
  PhotoWorld world;
  world.WritePhoto("a.png", Solid(8, 8, kRed));
  world.WritePhoto("b.png", Solid(8, 8, kGreen));
  world.WritePhoto("c.png", Solid(8, 8, kBlue));
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  world.WriteFile(world.pictures() / "mine.cbm", "not made by the tool");
  struct stat kept_before {};
  ASSERT_EQ(stat((world.pictures() / "0.cbm").c_str(), &kept_before), 0);

  fs::remove(world.photos() / "b.png");
  world.WritePhoto("c.png", Solid(8, 8, kYellow));  // changed
  world.WritePhoto("d.png", Solid(8, 8, kBlue));    // new
  const ToolRun run = world.Cbmtool("import --size 8x8 .");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("3 pictures in the show (2 new, 1 kept), 2 removed"), std::string::npos)
      << run.err;

  // a.png kept its picture file; b's and the old c's are gone; new names avoid the old ones.
  struct stat kept_after {};
  ASSERT_EQ(stat((world.pictures() / "0.cbm").c_str(), &kept_after), 0);
  EXPECT_EQ(kept_after.st_ino, kept_before.st_ino);
  EXPECT_EQ(kept_after.st_mtim.tv_nsec, kept_before.st_mtim.tv_nsec);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0", "a"}, {"3", "c"}, {"4", "d"}};
  EXPECT_EQ(world.CatalogueEntries(), expected);
  std::vector<std::string> files;
  for (const auto& [name, bytes] : world.PictureFiles()) files.push_back(name);
  EXPECT_EQ(files, (std::vector<std::string>{".cbmtool-import", ".cbmtool-import.lock", "0.cbm",
                                             "3.cbm", "4.cbm", "mine.cbm"}));
  EXPECT_EQ(world.ReadFile(world.pictures() / "mine.cbm"), "not made by the tool");

  // Another picture size makes every picture again.
  EXPECT_NE(world.Cbmtool("import --size 4x4 .").err.find("(3 new, 0 kept), 3 removed"),
            std::string::npos);
}

TEST(cbmtool_import, AddedPhotosJoinTheShowAfterItsPicturesWhichStayAsTheyAre) {
  PhotoWorld world;
  PhotoSpec described = Solid(8, 8, kRed);
  described.description = "Red square";
  world.WritePhoto("a.png", described);
  world.WritePhoto("b.png", Solid(8, 8, kGreen));
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q --titles exif a.png b.png").exit_code, 0);
  // A picture of the owner's own, not made by the import, in the show too.
  world.WriteFile(world.pictures() / "mine.cbm", world.ReadFile(world.pictures() / "1.cbm"));
  world.WriteFile(world.windows_directory() / "kovashow.ini",
                  world.ReadFile(world.windows_directory() / "kovashow.ini") + "mine=Mine\n");
  struct stat before {};
  ASSERT_EQ(stat((world.pictures() / "0.cbm").c_str(), &before), 0);

  PhotoSpec yellow = Solid(8, 8, kYellow);
  yellow.description = "Yellow square";
  world.WritePhoto("new/c.png", yellow);
  world.WritePhoto("new/d.png", Solid(8, 8, kBlue));
  // a.png is in the show already; c and d join it, titled by their names (the option given now).
  const ToolRun run = world.Cbmtool("import --size 8x8 --add a.png new");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("5 pictures in the show (2 new, 3 kept), 0 removed"), std::string::npos)
      << run.err;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0", "Red square"}, {"1", "b"}, {"mine", "Mine"}, {"2", "c"}, {"3", "d"}};
  EXPECT_EQ(world.CatalogueEntries(), expected);
  struct stat after {};
  ASSERT_EQ(stat((world.pictures() / "0.cbm").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(world.Cbmtool("check -q").exit_code, 0);

  // Photos join only a show of the same picture format, in the same directory.
  const std::string catalogue = world.ReadFile(world.windows_directory() / "kovashow.ini");
  const ToolRun other_size = world.Cbmtool("import --size 16x16 --add new");
  EXPECT_EQ(other_size.exit_code, 2);
  EXPECT_EQ(other_size.err,
            "cbmtool: import --add: the show's pictures were made as 8x8 pad true, not 16x16 pad "
            "true; add with the same --size, padding and --colours\n");
  const ToolRun other_dest = world.Cbmtool("import --size 8x8 --dest ../elsewhere --add new");
  EXPECT_EQ(other_dest.exit_code, 2);
  EXPECT_EQ(other_dest.err.rfind("cbmtool: import --add: the show's pictures are in 'pictures'", 0),
            0u)
      << other_dest.err;
  EXPECT_EQ(world.ReadFile(world.windows_directory() / "kovashow.ini"), catalogue);
}

TEST(cbmtool_import, AnImportKilledHalfWayLeavesTheOldShowWhole) {
  PhotoWorld world;
  world.WritePhoto("first.png", Solid(8, 8, kRed));
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  const std::string catalogue = world.ReadFile(world.windows_directory() / "kovashow.ini");
  const std::map<std::string, std::string> pictures = world.PictureFiles();
  for (int i = 0; i < 40; ++i)
    world.WritePhoto(PhotoName("more/", i, ".png"), Gradient(300, 300, i));

  const pid_t child = fork();
  if (child == 0) {
    chdir(world.photos().c_str());
    setenv("DISPLAY", "", 1);
    execl(CBMTOOL_PATH, "cbmtool", "import", "--size", "300x300", "-j", "1", "-q", ".", nullptr);
    _exit(127);
  }
  // Kill it once its first new picture file is there.
  bool converting = false;
  for (int i = 0; i < 2000 && !converting; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const auto& [name, bytes] : world.PictureFiles())
      converting = converting || name.starts_with(".cbmtool-new-");
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(converting);

  EXPECT_EQ(world.ReadFile(world.windows_directory() / "kovashow.ini"), catalogue);
  for (const auto& [name, bytes] : pictures) {
    if (name.ends_with(".cbm")) {
      EXPECT_EQ(world.ReadFile(world.pictures() / name), bytes) << name;
    }
  }
  EXPECT_EQ(world.Cbmtool("check -q").exit_code, 0);
  // The next import finishes the job and leaves nothing of the one cut short.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the orphaned worker ends
  EXPECT_EQ(world.Cbmtool("import --size 300x300 -q .").exit_code, 0);
  EXPECT_EQ(world.CatalogueEntries().size(), 41u);
  for (const auto& [name, bytes] : world.PictureFiles())
    EXPECT_FALSE(name.starts_with(".cbmtool-new-")) << name;
}

TEST(cbmtool_import, APictureThatCannotBeWrittenLeavesTheOldShow) {
  PhotoWorld world;
  world.WritePhoto("small.png", Solid(8, 8, kRed));
  ASSERT_EQ(world.Cbmtool("import --size 8x8 -q .").exit_code, 0);
  const std::string catalogue = world.ReadFile(world.windows_directory() / "kovashow.ini");
  for (int i = 0; i < 6; ++i) world.WritePhoto(PhotoName("big", i, ".png"), Gradient(300, 300, i));
  world.WritePhoto("small.png", Solid(8, 8, kBlue));  // changed: made again, and small enough
  // Files may grow to 16 KB only, as on a disk that is full: no big picture can be written, and
  // the first that cannot ends the import, the others not tried.
  const ToolRun limited =
      world.Cbmtool("import --size 300x300 -q -j 1 .", "trap '' XFSZ; ulimit -f 16;");
  EXPECT_EQ(limited.exit_code, 3) << limited.err;
  const std::vector<std::string> lines = Lines(limited.err);
  ASSERT_EQ(lines.size(), 1u) << limited.err;
  EXPECT_NE(lines[0].find("cannot write: File too large; the show was left as it was"),
            std::string::npos)
      << limited.err;
  EXPECT_EQ(world.ReadFile(world.windows_directory() / "kovashow.ini"), catalogue);
  for (const auto& [name, bytes] : world.PictureFiles())
    EXPECT_FALSE(name.starts_with(".cbmtool-new-")) << name;
  EXPECT_EQ(world.Cbmtool("check -q").exit_code, 0);
}

TEST(cbmtool_import, OneWorkerOrEightMakeTheSameBytes) {
  for (const char* colours : {"true", "256"}) {
    std::vector<std::map<std::string, std::string>> results;
    std::vector<std::string> catalogues;
    for (const char* jobs : {"1", "8"}) {
      PhotoWorld world;
      for (int i = 0; i < 10; ++i)
        world.WritePhoto(PhotoName("g", i, ".png"), Gradient(120 + i, 90, i));
      const ToolRun run = world.Cbmtool(std::string("import --size 64x64 -q --colours ") + colours +
                                        " -j " + jobs + " .");
      ASSERT_EQ(run.exit_code, 0) << run.err;
      std::map<std::string, std::string> files = world.PictureFiles();
      files.erase(".cbmtool-import");  // holds the photos' own paths, which differ
      results.push_back(files);
      catalogues.push_back(world.ReadFile(world.windows_directory() / "kovashow.ini"));
    }
    EXPECT_EQ(results[0].size(), 11u) << colours;
    EXPECT_TRUE(results[0] == results[1]) << colours;
    EXPECT_EQ(catalogues[0], catalogues[1]) << colours;
  }
}

TEST(cbmtool_import, ADestDirectoryOfItsOwnIsNamedByItsAbsolutePath) {
  // Letters beyond ASCII that the saver's 8-bit set holds are fine ("Été"); the catalogue then
  // is in UTF-8, as the directory's name.
  for (const std::string folder : {"holiday", "\xC3\x89t\xC3\xA9"}) {
    PhotoWorld world;
    world.WritePhoto("a.png", Solid(8, 8, kRed));
    ASSERT_EQ(world.Cbmtool("import --size 8x8 -q --dest '../shows/" + folder + "' .").exit_code,
              0);
    const fs::path dest = world.windows_directory() / "shows" / folder;
    EXPECT_TRUE(fs::is_regular_file(dest / "0.cbm"));
    EXPECT_NE(world.ReadFile(world.windows_directory() / "kovashow.ini")
                  .find("[Paths]\nDest=" + dest.string() + "\n"),
              std::string::npos);
    EXPECT_EQ(world.Cbmtool("check -q").exit_code, 0) << folder;
  }
}

TEST(cbmtool_import, WithoutItsPhotoWorkerCbmtoolSaysThePhotoImportIsMissing) {
  PhotoWorld world;
  world.WritePhoto("a.png", Solid(8, 8, kRed));
  const fs::path alone = world.windows_directory() / "bin";  // cbmtool without the worker
  fs::create_directories(alone);
  fs::copy_file(CBMTOOL_PATH, alone / "cbmtool");
  const std::string command = "cd '" + world.photos().string() + "' && DISPLAY= '" +
                              (alone / "cbmtool").string() + "' import -q . 2>'" +
                              (alone / "err").string() + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
  EXPECT_EQ(world.ReadFile(alone / "err"),
            "cbmtool: " + (alone / "cbmtool-photo-worker").string() +
                ": missing: the photo import is not installed (on Debian, the package "
                "kovashow-import)\n");
  EXPECT_FALSE(fs::exists(world.windows_directory() / "kovashow.ini"));
}

TEST(cbmtool_import, UsageErrorsAndAShowThatCannotBeWritten) {
  PhotoWorld world;
  world.WritePhoto("a.png", Solid(8, 8, kRed));
  struct Case {
    const char* arguments;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {"import", 2, "cbmtool: import: no photo or folder given\n"},
      {"import --size 100 .", 2, "cbmtool: import: invalid value '100' for --size\n"},
      {"import --colours 16 .", 2, "cbmtool: import: invalid value '16' for --colours\n"},
      {"import --order random .", 2, "cbmtool: import: invalid value 'random' for --order\n"},
      {"import --fast .", 2, "cbmtool: import: unknown option '--fast'\n"},
      {"import -j 0 .", 2, "cbmtool: import: invalid value '0' for -j\n"},
      {"import --dest /tmp/a\\\\b .", 2, "cbmtool: /tmp/a\\b: the saver cannot name"},
      {"import --dest /tmp/\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE .", 2,  // Фото
       "cbmtool: /tmp/\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE: the saver cannot name a directory with a "
       "backslash, a control character or a letter its 8-bit character set lacks\n"},
      {"import --size 8x8 missing.jpg", 1, "cbmtool: missing.jpg: No such file or directory\n"},
      {"import --size 8x8 --dest /proc/none .", 3,
       "cbmtool: /proc/none: cannot create the picture directory"},
  };
  for (const Case& c : cases) {
    const ToolRun run = world.Cbmtool(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.arguments << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(world.windows_directory() / "kovashow.ini"));
}

}  // namespace
