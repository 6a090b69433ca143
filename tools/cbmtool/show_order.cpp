#include "tools/cbmtool/show_order.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <utility>

#include "tools/cbmtool/photo_sources.h"

void OrderShow(std::vector<ShowPicture>& show, const ImportOptions& options, std::uint64_t seed) {
  const auto by_name = [](const ShowPicture& a, const ShowPicture& b) {
    return NaturalLess(a.source.display, b.source.display);
  };
  std::stable_sort(show.begin(), show.end(), by_name);
  if (options.order == ShowOrder::kDate) {
    // Photos without a date taken come after the others.
    std::stable_sort(show.begin(), show.end(), [](const ShowPicture& a, const ShowPicture& b) {
      if (a.facts.date_taken.empty() != b.facts.date_taken.empty())
        return b.facts.date_taken.empty();
      return a.facts.date_taken < b.facts.date_taken;
    });
  } else if (options.order == ShowOrder::kShuffle) {
    // Fisher-Yates over a generator whose sequence the standard fixes, so a seed gives the
    // same order everywhere.
    std::mt19937_64 generator(seed);
    for (std::size_t i = show.size(); i > 1; --i) {
      std::swap(show[i - 1], show[generator() % i]);
    }
  }
}
