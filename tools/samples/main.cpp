// make_samples OUTDIR: writes the sample pictures as OUTDIR/<name>.bmp and prints one line per
// picture, "<name>.bmp<TAB><title>", in catalogue order.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/samples/sample_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fputs("usage: make_samples OUTDIR\n"
               "  writes the sample pictures into the existing directory OUTDIR as BMP files\n"
               "  and prints one line per picture: its file name, a tab, its title\n",
               argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 1;
  }
  for (const SamplePicture& sample : SamplePictures()) {
    const std::string path = std::string(argv[1]) + "/" + sample.name + ".bmp";
    if (!WriteBmp(path, sample.draw())) {
      std::fprintf(stderr, "make_samples: %s: cannot write\n", path.c_str());
      return 2;
    }
    std::printf("%s.bmp\t%s\n", sample.name, sample.title);
  }
  return 0;
}
