#include "desktop/cover_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// The file name's extension for a picture; empty for a kind a desktop may not show.
QString ExtensionOf(const std::string& picture, const std::string& mimeType)
{
    const QString type = QString::fromStdString(mimeType).toLower();
    if (type == QLatin1String("image/jpeg") || type == QLatin1String("image/jpg"))
        return QStringLiteral("jpg");
    if (type == QLatin1String("image/png")) return QStringLiteral("png");
    if (type == QLatin1String("image/gif")) return QStringLiteral("gif");
    if (type == QLatin1String("image/bmp")) return QStringLiteral("bmp");
    if (type == QLatin1String("image/webp")) return QStringLiteral("webp");
    // Files that name no type, or one of their own: the bytes' signature.
    if (picture.starts_with("\xFF\xD8\xFF")) return QStringLiteral("jpg");
    if (picture.starts_with("\x89PNG")) return QStringLiteral("png");
    if (picture.starts_with("GIF8")) return QStringLiteral("gif");
    return {};
}

// The length of a cover's name without its extension: a SHA-256 in hex. Other
// names (a write not yet committed, say) are left alone.
constexpr std::size_t kCoverNameLength = 64;

// Removes the covers of folder used longest ago until the rest hold at most
// kCoverCacheBytes; kept stays whatever its size.
void Prune(const std::filesystem::path& folder, const std::filesystem::path& kept)
{
    struct Cover {
        std::filesystem::file_time_type used;
        std::uintmax_t bytes;
        std::filesystem::path file;
    };
    std::vector<Cover> covers;
    std::uintmax_t total = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code unreadable;
        Cover cover{it->last_write_time(unreadable), it->file_size(unreadable), it->path()};
        if (unreadable || cover.file.stem().string().size() != kCoverNameLength) continue;
        total += cover.bytes;
        covers.push_back(std::move(cover));
    }
    std::sort(covers.begin(), covers.end(), [](const Cover& a, const Cover& b) { return a.used < b.used; });
    for (const Cover& cover : covers) {
        if (total <= kCoverCacheBytes) break;
        if (cover.file != kept && std::filesystem::remove(cover.file, error)) total -= cover.bytes;
    }
}

} // namespace

std::string CachedCover(const std::string& picture, const std::string& mimeType)
{
    const QString extension = ExtensionOf(picture, mimeType);
    if (picture.empty() || extension.isEmpty()) return {};
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
        QStringLiteral("/lirvan1/covers");
    const QByteArray bytes = QByteArray::fromRawData(picture.data(), static_cast<qsizetype>(picture.size()));
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const QString target = folder + QLatin1Char('/') + name + QLatin1Char('.') + extension;
    const std::string path = QFile::encodeName(target).toStdString();
    // The name is the content: a file there already holds these bytes.
    if (QFileInfo(target).isFile()) {
        std::error_code unmarked; // a cover not marked is only pruned sooner
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), unmarked);
        return path;
    }
    if (!QDir().mkpath(folder)) return {};
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return {};
    Prune(QFile::encodeName(folder).toStdString(), path);
    return path;
}
