#pragma once
// file: URLs and the paths they name, and stations' addresses, as the
// desktop's doors pass them.

#include <QString>
#include <QUrl>
#include <string>

// The path a file: URL names, byte for byte as its escapes give it (as
// PathOfFileUrl reads it); empty for any other URL, another host's file or
// a URL that names no absolute path.
std::string LocalPathOf(const QUrl& url);

// The fully encoded file: URL of path (file-system encoding).
QString FileUrlOf(const std::string& path);

// What url stands for as a track: the path of a file: URL (LocalPathOf), the
// fully encoded address of a station's http: or https: URL; empty for any
// other URL.
std::string TrackPathOf(const QUrl& url);

// The URL that names a track's path to another program: a station's address
// as it is, a file's file: URL.
QString UrlOfTrack(const std::string& path);
