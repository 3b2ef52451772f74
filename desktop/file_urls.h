#pragma once
// file: URLs and the paths they name, as the desktop's doors pass them.

#include <QString>
#include <QUrl>
#include <string>

// The path a file: URL names, byte for byte as its escapes give it (as
// PathOfFileUrl reads it); empty for any other URL, another host's file or
// a URL that names no absolute path.
std::string LocalPathOf(const QUrl& url);

// The fully encoded file: URL of path (file-system encoding).
QString FileUrlOf(const std::string& path);
