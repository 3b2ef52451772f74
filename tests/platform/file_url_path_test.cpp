// The local path of a file: URL, as every door that takes URLs reads it.

#include "platform/file_url_path.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(PathOfFileUrl, EachFormOfALocalFileGivesItsPath)
{
    EXPECT_EQ(PathOfFileUrl("file:///abs/%D0%AF%20b.opus"), "/abs/Я b.opus");
    EXPECT_EQ(PathOfFileUrl("FILE:///abs/a.mp3"), "/abs/a.mp3");
    EXPECT_EQ(PathOfFileUrl("file://localhost/abs/c.wav"), "/abs/c.wav");
    EXPECT_EQ(PathOfFileUrl("file:/abs/x.mp3"), "/abs/x.mp3");
    // A lone or malformed escape is the character itself; an escaped slash is one.
    EXPECT_EQ(PathOfFileUrl("file:///a/50%.mp3"), "/a/50%.mp3");
    EXPECT_EQ(PathOfFileUrl("file:///a/%zz%4"), "/a/%zz%4");
    EXPECT_EQ(PathOfFileUrl("file:///a/b%2Fc"), "/a/b/c");
    // The query and the fragment are not the file's.
    EXPECT_EQ(PathOfFileUrl("file:///a/%231.mp3?x=1#t=10"), "/a/#1.mp3");
}

TEST(PathOfFileUrl, AnEscapedByteIsKeptAsItIs)
{
    // "Я.mp3" written in Windows-1251 on a file system that took the bytes as they came.
    EXPECT_EQ(PathOfFileUrl("file:///m/%DF.mp3"), "/m/\xDF.mp3");
}

TEST(PathOfFileUrl, WhatNamesNoLocalFileGivesNothing)
{
    EXPECT_EQ(PathOfFileUrl("file://elsewhere/abs/d.wav"), "") << "another host";
    EXPECT_EQ(PathOfFileUrl("file://elsewhere"), "");
    EXPECT_EQ(PathOfFileUrl("file:relative/x.mp3"), "") << "no absolute path";
    EXPECT_EQ(PathOfFileUrl("file:"), "");
    EXPECT_EQ(PathOfFileUrl("file:///a/%00b.mp3"), "") << "a NUL would cut the path short";
}
