#include "platform/engine/station_overlap.h"

#include <algorithm>
#include <functional>

std::size_t RepeatedBytes(std::string_view tail, std::string_view fresh)
{
    if (fresh.size() < kLeastOverlap || tail.size() < kLeastOverlap) return 0;
    // The last place, since the burst ends at what is live now: an earlier
    // match would be sound that repeats itself, not the one heard last.
    const auto found = std::search(tail.rbegin(), tail.rend(),
                                   std::boyer_moore_horspool_searcher(fresh.rbegin(), fresh.rend()));
    if (found != tail.rend()) return std::size_t(found - tail.rbegin()) + fresh.size();
    for (std::size_t shared = std::min(fresh.size(), tail.size()); shared >= kLeastOverlap; --shared)
        if (tail.substr(tail.size() - shared) == fresh.substr(0, shared)) return shared;
    return 0;
}
