#include "desktop/file_urls.h"

#include "platform/file_url_path.h"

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
