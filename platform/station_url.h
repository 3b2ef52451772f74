#pragma once
// Internet stations: the addresses the player takes as a stream to listen to
// rather than a file to open. Only http:// and https://, the two schemes the
// engine opens; every other scheme stays what it was (a file: URL a path, the
// rest left out).

#include <string_view>

// Whether text is a station's address: "http://" or "https://" (the scheme in
// any letter case) and a host after it. Looks at nothing but the text, so a
// row's path answers at once wherever it goes.
bool IsStationUrl(std::string_view text);
