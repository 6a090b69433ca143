#include "tools/cbmtool/photo_conversion.h"

#include <vips/vips.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "tools/cbmtool/png_texts.h"

namespace {

struct Unref {
  void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, Unref>;

// The first line of libvips' error buffer, which is then cleared.
std::string VipsError(const char* fallback) {
  std::string text = vips_error_buffer();
  vips_error_clear();
  if (const std::size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
  return text.empty() ? fallback : text;
}

std::string StringField(VipsImage* image, const char* name) {
  const char* value = nullptr;
  if (vips_image_get_typeof(image, name) == 0 || vips_image_get_string(image, name, &value) != 0) {
    vips_error_clear();
    return {};
  }
  return value != nullptr ? value : "";
}

// "2023:07:14 18:03:22" as "2023-07-14 18:03:22"; empty for anything that is not such a date
// (cameras without a clock write blanks or zeros).
std::string NormalisedDate(const std::string& exif_date) {
  if (exif_date.size() < 19 || exif_date.compare(0, 4, "0000") == 0) return {};
  std::string date = exif_date.substr(0, 19);
  for (std::size_t i = 0; i < date.size(); ++i) {
    const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
    if (!separator && (date[i] < '0' || date[i] > '9')) return {};
  }
  date[4] = '-';
  date[7] = '-';
  date[10] = ' ';
  return date;
}

PhotoFacts ReadFacts(VipsImage* image, const std::string& path) {
  PhotoFacts facts;
  for (const char* field :
       {"exif-ifd2-DateTimeOriginal", "exif-ifd2-DateTimeDigitized", "exif-ifd0-DateTime"}) {
    facts.date_taken = NormalisedDate(ExifFieldValue(StringField(image, field)));
    if (!facts.date_taken.empty()) break;
  }
  std::string description = ExifFieldValue(StringField(image, "exif-ifd0-ImageDescription"));
  // A PNG keeps its texts in chunks of their own, before or after the image data.
  for (const char* key : {"Title", "Description"}) {
    if (description.empty()) description = PngText(path, key);
  }
  // Blanks only count as no description (cameras pad the field).
  if (description.find_first_not_of(' ') == std::string::npos) description.clear();
  facts.description = description;
  return facts;
}

// The size of a width x height picture padded to the shape of the format's box: the smallest
// of that shape that holds it. A picture that fills the box one way is padded to the box.
std::pair<int, int> PaddedSize(int width, int height, const PictureFormat& format) {
  const long long w = width;
  const long long h = height;
  if (w * format.height >= h * format.width) {
    return {width, static_cast<int>((w * format.height + format.width - 1) / format.width)};
  }
  return {static_cast<int>((h * format.width + format.height - 1) / format.height), height};
}

// Whether the photo at `path` has an embedded colour profile (its header read only).
bool CarriesProfile(const std::string& path) {
  VipsImage* header =
      vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
  if (header == nullptr) {
    vips_error_clear();
    return false;
  }
  const bool carries = vips_image_get_typeof(header, VIPS_META_ICC_NAME) != 0;
  g_object_unref(header);
  return carries;
}

// The photo, upright, as 8-bit sRGB without alpha, fitted into the format's box.
Image Decoded(const std::string& path, const PictureFormat& format, std::string& error) {
  VipsImage* out = nullptr;
  // Shrink-on-load, the EXIF orientation applied, never enlarged. Only a photo that carries a
  // colour profile is transformed (from it to sRGB): one without is taken to be sRGB already,
  // and a round trip through the built-in profile would shift its colours.
  const bool transform = CarriesProfile(path);
  if (vips_thumbnail(path.c_str(), &out, format.width, "height", format.height, "size",
                     VIPS_SIZE_DOWN, "export_profile", transform ? "srgb" : nullptr, "fail_on",
                     VIPS_FAIL_ON_ERROR, nullptr) != 0) {
    error = VipsError("cannot decode");
    return nullptr;
  }
  Image image(out);
  if (vips_image_hasalpha(image.get())) {
    double black[] = {0.0};
    VipsArrayDouble* background = vips_array_double_new(black, 1);
    const int failed = vips_flatten(image.get(), &out, "background", background, nullptr);
    vips_area_unref(VIPS_AREA(background));
    if (failed != 0) {
      error = VipsError("cannot flatten the alpha channel");
      return nullptr;
    }
    image.reset(out);
  }
  if (vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
    error = VipsError("cannot convert to sRGB");
    return nullptr;
  }
  image.reset(out);
  if (vips_cast_uchar(image.get(), &out, nullptr) != 0) {
    error = VipsError("cannot convert to 8 bits");
    return nullptr;
  }
  image.reset(out);
  if (image->Bands > 3) {
    if (vips_extract_band(image.get(), &out, 0, "n", 3, nullptr) != 0) {
      error = VipsError("cannot take the colour bands");
      return nullptr;
    }
    image.reset(out);
  }
  if (format.pad) {
    const auto [width, height] = PaddedSize(image->Xsize, image->Ysize, format);
    if (vips_gravity(image.get(), &out, VIPS_COMPASS_DIRECTION_CENTRE, width, height, "extend",
                     VIPS_EXTEND_BLACK, nullptr) != 0) {
      error = VipsError("cannot pad");
      return nullptr;
    }
    image.reset(out);
  }
  return image;
}

}  // namespace

std::string ExifFieldValue(const std::string& field) {
  // The value comes twice: before " (" and at the start of the parenthesis.
  for (std::size_t at = field.find(" ("); at != std::string::npos; at = field.find(" (", at + 1)) {
    const std::string value = field.substr(0, at);
    if (field.compare(at + 2, value.size() + 2, value + ", ") == 0) return value;
  }
  const std::size_t at = field.find(" (");
  return at == std::string::npos ? field : field.substr(0, at);
}

bool StartPhotoLibrary(const char* program) {
  if (VIPS_INIT(program) != 0) return false;
  // A photo that does not load is reported once, with the first error; the decoders' warnings
  // on the way would only repeat it.
  g_log_set_handler(
      "VIPS", G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
      nullptr);
  // Photos come from anywhere: the loaders libvips marks as unfit for untrusted input (PDF,
  // SVG, ImageMagick, and the like) stay off.
  vips_block_untrusted_set(TRUE);
  vips_concurrency_set(1);
  vips_cache_set_max(0);  // every photo is read once
  return true;
}

std::optional<std::string> ConvertPhoto(const std::string& path, const PictureFormat& format,
                                        PhotoFacts& facts, std::string& error) {
  if (vips_foreign_find_load(path.c_str()) == nullptr) {
    vips_error_clear();
    error = "not a picture file of a kind this tool reads";
    return std::nullopt;
  }
  const Image image = Decoded(path, format, error);
  if (!image) return std::nullopt;
  facts = ReadFacts(image.get(), path);

  std::size_t size = 0;
  void* memory = vips_image_write_to_memory(image.get(), &size);
  if (memory == nullptr) {
    error = VipsError("cannot decode");
    return std::nullopt;
  }
  RgbImage rgb;
  rgb.width = image->Xsize;
  rgb.height = image->Ysize;
  rgb.pixels.assign(static_cast<const char*>(memory), size);
  g_free(memory);
  if (format.palette) return EncodePaletteBmp(rgb, error);
  return EncodeTrueColourBmp(rgb);
}
