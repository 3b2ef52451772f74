// The covers' cache folder keeps the pictures used last, within its bound.

#include "desktop/cover_cache.h"
#include "fake_platform.h"

#include <QCryptographicHash>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string PngNamed(char mark) { return std::string("\x89PNG\r\n\x1A\n", 8) + mark; }

std::string NameOf(const std::string& picture)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(picture), QCryptographicHash::Sha256)
               .toHex()
               .toStdString() +
        ".png";
}

class CoverCacheTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(folder.Path() + "cache")); }
    void TearDown() override { qunsetenv("XDG_CACHE_HOME"); }

    fs::path Covers() const { return folder.Path() + "cache/lirvan1/covers"; }
    // A cover of the given size (sparse, so nothing is written) last used hoursAgo.
    fs::path OldCover(char mark, std::uintmax_t bytes, int hoursAgo)
    {
        const fs::path file = Covers() / NameOf(PngNamed(mark));
        fs::create_directories(Covers());
        WriteBytes(file.string(), "");
        fs::resize_file(file, bytes);
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
        return file;
    }

    TempExeFolder folder;
};

TEST_F(CoverCacheTest, TheCoversUsedLongestAgoGoFirstOnceTheFolderIsFull)
{
    const std::string used = PngNamed('u');
    ASSERT_EQ(CachedCover(used, "image/png"), (Covers() / NameOf(used)).string());
    fs::last_write_time(Covers() / NameOf(used), fs::file_time_type::clock::now() - std::chrono::hours(4));
    // Three covers that fill the folder past its bound, all used after that one.
    const std::uintmax_t third = kCoverCacheBytes * 15 / 32;
    const fs::path oldest = OldCover('a', third, 3);
    const fs::path older = OldCover('b', third, 2);
    const fs::path old = OldCover('c', third, 1);

    // Handed out again, the first is used last; a new one makes room by the oldest.
    EXPECT_EQ(CachedCover(used, "image/png"), (Covers() / NameOf(used)).string());
    const std::string fresh = PngNamed('f');
    EXPECT_EQ(CachedCover(fresh, ""), (Covers() / NameOf(fresh)).string());
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_TRUE(fs::exists(older));
    EXPECT_TRUE(fs::exists(old));
    EXPECT_TRUE(fs::exists(Covers() / NameOf(used)));
    EXPECT_EQ(ReadBytes((Covers() / NameOf(fresh)).string()), fresh);
}

TEST_F(CoverCacheTest, APictureLargerThanTheBoundIsStillHandedOut)
{
    const fs::path old = OldCover('a', kCoverCacheBytes / 2, 1);
    const std::string huge = PngNamed('h') + std::string(kCoverCacheBytes, '\0');
    const std::string cached = CachedCover(huge, "image/png");
    EXPECT_EQ(ReadBytes(cached), huge);
    EXPECT_FALSE(fs::exists(old));
}

} // namespace
