// cbmtool import keeps a photo's colours: one without a colour profile comes out as libvips'
// own thumbnail of it, one with a profile is converted into sRGB.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <vips/vips.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/cbmtool/photo_world.h"

namespace fs = std::filesystem;

namespace {

// A 24-bit picture: its rows from the top, three bytes (red, green, blue) a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  Rgb At(int x, int y) const {
    const std::size_t at = static_cast<std::size_t>((y * width + x) * 3);
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

// The 24-bit BMP that picture file `cbm` holds.
Picture UnpackedPicture(const PhotoWorld& world, const fs::path& cbm) {
  const fs::path bmp = world.windows_directory() / "unpacked.bmp";
  if (world.Cbmtool("-f unpack '" + cbm.string() + "' '" + bmp.string() + "'").exit_code != 0)
    throw std::runtime_error("cannot unpack " + cbm.string());
  const std::string bytes = world.ReadFile(bmp);
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes.at(i)); };
  const auto word = [&at](std::size_t i) { return at(i) | at(i + 1) << 8; };
  if (word(28) != 24) throw std::runtime_error("not a 24-bit picture");
  Picture picture;
  picture.width = word(18);
  picture.height = word(22);
  const auto offset = static_cast<std::size_t>(word(10));
  const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) & ~std::size_t{3};
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t row = offset + stride * static_cast<std::size_t>(picture.height - 1 - y);
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t pixel = row + static_cast<std::size_t>(x) * 3;
      picture.rgb.insert(picture.rgb.end(), {at(pixel + 2), at(pixel + 1), at(pixel)});
    }
  }
  return picture;
}

// libvips' thumbnail of `photo` into width x height, as `vips thumbnail` makes it.
Picture VipsThumbnail(const fs::path& photo, int width, int height) {
  VipsImage* image = nullptr;
  if (vips_thumbnail(photo.c_str(), &image, width, "height", height, nullptr) != 0)
    throw std::runtime_error("vips_thumbnail failed");
  Picture picture;
  picture.width = image->Xsize;
  picture.height = image->Ysize;
  std::size_t size = 0;
  void* memory = vips_image_write_to_memory(image, &size);
  g_object_unref(image);
  const auto* bytes = static_cast<unsigned char*>(memory);
  picture.rgb.assign(bytes, bytes + size);
  g_free(memory);
  return picture;
}

// The largest difference of one channel between two pictures of the same size.
int LargestDifference(const Picture& a, const Picture& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  if (a.rgb.size() != b.rgb.size()) return 256;
  int largest = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i)
    largest = std::max(largest, std::abs(int{a.rgb[i]} - int{b.rgb[i]}));
  return largest;
}

// Writes an Adobe RGB (1998) profile, made with LittleCMS from the space's primaries, white
// point and gamma, to `path`.
void WriteAdobeRgbProfile(const fs::path& path) {
  const cmsCIExyY d65{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
  const bool saved = profile != nullptr && cmsSaveProfileToFile(profile, path.c_str()) != 0;
  if (profile != nullptr) cmsCloseProfile(profile);
  cmsFreeToneCurve(gamma);
  if (!saved) throw std::runtime_error("cannot write the Adobe RGB profile");
}

TEST(cbmtool_import_colours, APhotoWithoutAProfileKeepsItsColoursAsLibvipsThumbnailDoes) {
  PhotoWorld world;
  // Flat saturated colours, in stripes of 16 pixels.
  const Rgb stripes[] = {{20, 200, 200}, {20, 20, 220}, {230, 130, 20}, {250, 10, 10}};
  PhotoSpec flat;
  flat.width = 64;
  flat.height = 16;
  flat.pixel = [&stripes](int x, int) {
    const Rgb& c = stripes[x / 16];
    return std::array<int, 4>{c[0], c[1], c[2], 255};
  };
  world.WritePhoto("flat.png", flat);
  ASSERT_EQ(world.Cbmtool("import --size 64x16 -q flat.png").exit_code, 0);
  const Picture made = UnpackedPicture(world, world.pictures() / "0.cbm");
  for (int i = 0; i < 4; ++i) {
    const Rgb seen = made.At(i * 16 + 8, 8);
    EXPECT_TRUE(Near(seen, stripes[i], 0))
        << i << ": " << seen[0] << " " << seen[1] << " " << seen[2];
  }

  // A real photograph, shrunk.
  const fs::path storm = "/usr/share/backgrounds/mate/nature/Storm.jpg";
  ASSERT_TRUE(fs::exists(storm)) << "mate-backgrounds is missing";
  ASSERT_EQ(world.Cbmtool("import --size 320x240 --no-pad -q '" + storm.string() + "'").exit_code,
            0);
  const Picture photo = UnpackedPicture(world, world.pictures() / "1.cbm");
  EXPECT_LE(LargestDifference(photo, VipsThumbnail(storm, 320, 240)), 2);
}

TEST(cbmtool_import_colours, APhotoInAnotherColourSpaceShowsInItsOwnColours) {
  PhotoWorld world;
  const fs::path adobe_rgb = world.windows_directory() / "adobe-rgb.icc";
  WriteAdobeRgbProfile(adobe_rgb);
  // Pure sRGB green is 117 251 76 in the P3 space and 144 255 60 in Adobe RGB: shown as those
  // numbers, it would look grey-green.
  for (const std::string& profile : {std::string("p3"), adobe_rgb.string()}) {
    PhotoSpec wide_gamut;
    wide_gamut.pixel = [](int, int) { return std::array<int, 4>{0, 255, 0, 255}; };
    wide_gamut.profile = profile;
    world.WritePhoto("wide.png", wide_gamut);
    ASSERT_EQ(world.Cbmtool("import --size 8x8 -q wide.png").exit_code, 0) << profile;
    const std::string name = world.CatalogueEntries().at(0).first;
    const Rgb seen = UnpackedPicture(world, world.pictures() / (name + ".cbm")).At(4, 4);
    EXPECT_TRUE(Near(seen, {0, 255, 0}, 8)) << profile << ": " << seen[0] << " " << seen[1] << " "
                                            << seen[2];
  }
}

}  // namespace
