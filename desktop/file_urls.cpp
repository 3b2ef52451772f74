/*
 * Turns QUrls into the strings the player keeps for tracks and back. Local files go through their
 * encoded URL to PathOfFileUrl, and other addresses stay as text only when IsStationUrl accepts
 * them.
 */
#include "desktop/file_urls.h"

#include "platform/file_url_path.h"
#include "platform/station_url.h"

#include <QFile>

std::string LocalPathOf(const QUrl& url)
{
    if (!url.isLocalFile()) return {};
    return PathOfFileUrl(url.toEncoded().toStdString());
}

QString FileUrlOf(const std::string& path)
{
    return QUrl::fromLocalFile(QFile::decodeName(path.c_str())).toString(QUrl::FullyEncoded);
}

std::string TrackPathOf(const QUrl& url)
{
    if (url.isLocalFile()) return LocalPathOf(url);
    // Invalid URLs and non-station addresses both give an empty string.
    if (!url.isValid()) return {};
    std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    return IsStationUrl(address) ? address : std::string();
}

QString UrlOfTrack(const std::string& path)
{
    return IsStationUrl(path) ? QString::fromStdString(path) : FileUrlOf(path);
}
