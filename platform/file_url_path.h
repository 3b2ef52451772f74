#pragma once
// The local path that a file: URL names, for every door a URL comes in by
// (drops, D-Bus, the lists of other players).

#include <string>
#include <string_view>

// The path of url, a file: URL whose scheme the caller has checked ("file", in
// any letter case): "file:///a%20b", "file://localhost/a%20b" and "file:/a%20b"
// all give "/a b". Each %XX gives its byte as it is, so a name in any encoding
// comes back as the file system holds it; a query or a fragment is no part of
// the path. Empty when the URL names another host, no absolute path, or a NUL
// (no file's path holds one).
std::string PathOfFileUrl(std::string_view url);

// text with each %XX escape (two hex digits) replaced by its byte as it is;
// anything else, a "%" without two hex digits after it too, stays.
std::string PercentDecoded(std::string_view text);
