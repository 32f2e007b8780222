#include "engine/task/ipc/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KAVRI_UNIT_ID {

using kvio::MemoryStream;

TEST(MemoryStream, GrowsByWholeSteps) {
    MemoryStream s;
    const std::vector<std::uint8_t> bytes(1030, 0xAB);
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_EQ(s.Write(bytes.data(), 10), 10u);
    EXPECT_EQ(s.GetCapacity(), 1024u);
    EXPECT_EQ(s.Write(bytes.data(), 1020), 1020u);
    EXPECT_EQ(s.GetCapacity(), 2048u);
    EXPECT_EQ(s.GetSize(), 1030u);
    EXPECT_EQ(s.GetPosition(), 1030u);
}

TEST(MemoryStream, NonOwningStreamWritesWhatFits) {
    std::uint8_t buffer[16] = {};
    MemoryStream s(static_cast<void*>(buffer), sizeof buffer);
    EXPECT_FALSE(s.OwnsBuffer());
    EXPECT_EQ(s.Seek(kvio::SeekBegin, 12), 12u);
    const std::uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(s.Write(eight, 8), 4u);
    EXPECT_EQ(s.GetCapacity(), 16u);
    EXPECT_EQ(buffer[12], 1);
    EXPECT_EQ(buffer[15], 4);
}

TEST(MemoryStream, ReadOnlyViewRefusesWrites) {
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    MemoryStream s(static_cast<const void*>(bytes), sizeof bytes);
    EXPECT_EQ(s.Write(bytes, 1), 0u);
    std::uint8_t out[8] = {};
    EXPECT_EQ(s.Read(out, 8), 4u);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(s.Read(out, 8), 0u);
}

TEST(MemoryStream, SeekRules) {
    MemoryStream s;
    const std::uint8_t ten[10] = {};
    s.Write(ten, 10);
    s.Seek(kvio::SeekBegin, 3);
    EXPECT_EQ(s.Seek(kvio::SeekCurrent, -5), 3u);
    EXPECT_EQ(s.Seek(kvio::SeekEnd, -4), 6u);
    EXPECT_EQ(s.Seek(kvio::SeekBegin, 20), 10u);
    EXPECT_EQ(s.Seek(kvio::SeekBegin, -1), 10u);
    EXPECT_EQ(s.Seek(kvio::SeekEnd, 1), 10u);
    EXPECT_EQ(s.Seek(kvio::SeekEnd, -11), 10u);
    EXPECT_EQ(s.Seek(kvio::SeekEnd, 0), 10u);
    EXPECT_EQ(s.Seek(kvio::SeekCurrent, -10), 0u);
    EXPECT_EQ(s.Seek(kvio::SeekCurrent, INT64_MAX), 10u);
    EXPECT_EQ(s.Seek(kvio::SeekCurrent, INT64_MIN), 10u);
    EXPECT_EQ(s.Seek(7, 1), 10u);
    s.Rewind();
    EXPECT_EQ(s.GetPosition(), 0u);
    EXPECT_EQ(s.SeekToEnd(), 10u);
}

TEST(MemoryStream, TakeBufferHandsOverTheBytes) {
    MemoryStream s;
    const char text[] = "abc";
    s.Write(text, 3);
    kvio::HeapBytes bytes = s.TakeBuffer();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::memcmp(bytes.get(), "abc", 3), 0);
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    std::uint8_t local[2] = {};
    MemoryStream view(static_cast<void*>(local), 2);
    EXPECT_FALSE(view.TakeBuffer());
}

}  // namespace KAVRI_UNIT_ID
