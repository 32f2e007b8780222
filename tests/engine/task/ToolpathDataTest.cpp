#include "engine/task/ipc/ToolpathData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/task/ipc/InterProcessData.h"
#include "kavri/win/MfcExceptions.h"
#include "TestBytes.h"

namespace KAVRI_UNIT_ID {

using namespace Kavri::Cam::MW::Convert;
using Kavri::Cam::Ipc::CInterProcessDataContainer;
using KavriTest::ByteVector;

namespace {

ByteVector Write(const StageDataList& records) {
    kvio::MemoryStream s;
    WriteToolpathData(records, s);
    return KavriTest::StreamBytes(s);
}

StageDataList Read(const ByteVector& bytes) {
    kvio::MemoryStream s(static_cast<const void*>(bytes.data()), bytes.size());
    StageDataList records;
    ReadToolpathRecords(s, records);
    return records;
}

}  // namespace

TEST(ToolpathData, EmptyListIsAZeroCount) {
    EXPECT_EQ(Write({}), ByteVector(8, 0));
    EXPECT_TRUE(Read(ByteVector(8, 0)).empty());
}

TEST(ToolpathData, OneLineGoldenBytes) {
    StageDataList records;
    auto line = std::make_unique<LineData>();
    line->Point = {1.0, 2.0, 3.0};
    records.push_back(std::move(line));
    const ByteVector expected = {
        0x01, 0, 0, 0, 0, 0, 0, 0,                         // count 1
        0x01,                                              // line
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                      // 1.0
        0, 0, 0, 0, 0, 0, 0x00, 0x40,                      // 2.0
        0, 0, 0, 0, 0, 0, 0x08, 0x40,                      // 3.0
    };
    EXPECT_EQ(Write(records), expected);
    StageDataList back = Read(expected);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GetType(), kLine);
    ASSERT_NE(back[0]->AsMoveToPoint(), nullptr);
    EXPECT_EQ(back[0]->AsMoveToPoint()->Point.z, 3.0);
}

TEST(ToolpathData, FactoryAndInitialValues) {
    for (int code : {0, 10, 255}) EXPECT_EQ(CreateStageData(static_cast<std::uint8_t>(code)), nullptr);
    for (int code = 1; code <= 9; ++code) {
        auto record = CreateStageData(static_cast<std::uint8_t>(code));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetType(), code);
        const bool move = code == kLine || code == kArc || code == kHelix || code == kStartMove;
        EXPECT_EQ(record->AsMoveToPoint() != nullptr, move) << code;
    }
    EXPECT_EQ(static_cast<StageBeginData&>(*CreateStageData(kStageBegin)).Kind, 6u);
    EXPECT_EQ(static_cast<CutterCompensationData&>(*CreateStageData(kCutterCompensation)).Marker, 2u);
    EXPECT_FALSE(static_cast<FeedrateData&>(*CreateStageData(kFeedrate)).Rapid);
}

TEST(ToolpathData, PayloadSizesAndRoundTrip) {
    StageDataList records;
    auto arc = std::make_unique<ArcData>();
    arc->Point = {1, 2, 3};
    arc->Center = {4, 5, 6};
    arc->Normal = {0, 0, 2};
    arc->Radius = 7.5;
    arc->Sweep = -1.25;
    records.push_back(std::move(arc));
    auto helix = std::make_unique<HelixData>();
    helix->Count = 0;
    helix->Radius = 3;
    records.push_back(std::move(helix));
    auto feed = std::make_unique<FeedrateData>();
    feed->Feedrate = 1200;
    feed->Rapid = true;
    records.push_back(std::move(feed));
    auto begin = std::make_unique<StageBeginData>();
    begin->Kind = 4;
    records.push_back(std::move(begin));
    records.push_back(std::make_unique<StageEndData>());
    auto axis = std::make_unique<ToolAxisData>();
    axis->Axis = {0, 0, 1};
    records.push_back(std::move(axis));
    auto comp = std::make_unique<CutterCompensationData>();
    comp->Marker = 1;
    records.push_back(std::move(comp));
    auto start = std::make_unique<StartMoveData>();
    start->Point = {9, 8, 7};
    records.push_back(std::move(start));

    const ByteVector bytes = Write(records);
    EXPECT_EQ(bytes.size(), 8u + (1 + 88) + (1 + 92) + (1 + 9) + (1 + 4) + 1 + (1 + 24) + (1 + 4) + (1 + 24));
    StageDataList back = Read(bytes);
    ASSERT_EQ(back.size(), records.size());
    const auto& a = static_cast<const ArcData&>(*back[0]);
    EXPECT_EQ(a.Center.y, 5.0);
    EXPECT_EQ(a.Normal.z, 2.0);
    EXPECT_EQ(a.Radius, 7.5);
    EXPECT_EQ(a.Sweep, -1.25);
    EXPECT_EQ(static_cast<const HelixData&>(*back[1]).Radius, 3.0);
    EXPECT_TRUE(static_cast<const FeedrateData&>(*back[2]).Rapid);
    EXPECT_EQ(static_cast<const FeedrateData&>(*back[2]).Feedrate, 1200.0);
    EXPECT_EQ(static_cast<const StageBeginData&>(*back[3]).Kind, 4u);
    EXPECT_EQ(back[4]->GetType(), kStageEnd);
    EXPECT_EQ(static_cast<const ToolAxisData&>(*back[5]).Axis.z, 1.0);
    EXPECT_EQ(static_cast<const CutterCompensationData&>(*back[6]).Marker, 1u);
    EXPECT_EQ(static_cast<const StartMoveData&>(*back[7]).Point.x, 9.0);
    EXPECT_EQ(Write(back), bytes);
}

TEST(ToolpathData, RapidByteSevenReadsAsRapid) {
    ByteVector bytes(8, 0);
    bytes[0] = 1;
    bytes.push_back(kFeedrate);
    KavriTest::AppendScalar(bytes, 500.0);
    bytes.push_back(7);
    StageDataList back = Read(bytes);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(static_cast<const FeedrateData&>(*back[0]).Rapid);
}

TEST(ToolpathData, MalformedBytesAreRefusedWithoutAppending) {
    ByteVector good(8, 0);
    good[0] = 2;
    good.push_back(kStageEnd);
    good.push_back(kStageEnd);

    struct Case {
        const char* what;
        ByteVector bytes;
        const char* message;
    };
    std::vector<Case> cases;
    {
        ByteVector b = good;
        b[8 + 1] = 0;  // type code 0 in the middle
        cases.push_back({"type 0", b, "unknown record type code 0"});
        b[8 + 1] = 10;
        cases.push_back({"type 10", b, "unknown record type code 10"});
    }
    cases.push_back({"short count", ByteVector{1, 0, 0}, "record count"});
    {
        ByteVector b = good;
        b[0] = 3;  // count larger than the bytes that follow
        cases.push_back({"count too large", b, "exceeds"});
        b = good;
        b[0] = 0xFF;
        b[7] = 0xFF;
        cases.push_back({"huge count", b, "exceeds"});
    }
    {
        ByteVector b(8, 0);
        b[0] = 1;
        b.push_back(kLine);
        KavriTest::AppendScalar(b, 1.0);  // 8 of 24 bytes
        cases.push_back({"truncated payload", b, "truncated"});
    }
    {
        ByteVector b = good;
        b.push_back(0x42);
        cases.push_back({"trailing byte", b, "left over"});
    }
    for (const auto& c : cases) {
        CInterProcessDataContainer message;
        ByteVector copy = c.bytes;
        message.SetByteArray(L"Result", copy.data(), copy.size(), true, true);
        auto data = std::make_shared<ToolpathData>();
        data->Records.push_back(std::make_unique<StageEndData>());
        try {
            ReadToolpathData(message, L"Result", data);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const CArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("Result"), std::string::npos) << e.what();
        }
        EXPECT_EQ(data->Records.size(), 1u) << c.what;
    }
}

TEST(ToolpathData, ReadFromMessageItem) {
    CInterProcessDataContainer message;
    auto data = std::make_shared<ToolpathData>();
    EXPECT_FALSE(ReadToolpathData(message, L"Result", data));
    message.SetInt(L"Result", 3, true);
    EXPECT_FALSE(ReadToolpathData(message, L"Result", data));  // not a byte array

    StageDataList records;
    records.push_back(std::make_unique<StageBeginData>());
    records.push_back(std::make_unique<StageEndData>());
    kvio::MemoryStream s;
    WriteToolpathData(records, s);
    const std::uint64_t size = s.GetSize();
    CInterProcessDataContainer reply;
    ASSERT_TRUE(reply.SetByteArray(L"Result", s.TakeBuffer(), size, true));
    ASSERT_TRUE(ReadToolpathData(reply, L"Result", data));
    ASSERT_TRUE(ReadToolpathData(reply, L"Result", data));  // appends
    EXPECT_EQ(data->Records.size(), 4u);
}

namespace {
struct Recorder : IToolpathDataVisitor {
    std::string trace;
    void Visit(const CutterCompensationData&) override { trace += "C"; }
    void Visit(const ToolAxisData&) override { trace += "X"; }
    void Visit(const StageEndData&) override { trace += "E"; }
    void Visit(const StageBeginData&) override { trace += "B"; }
    void Visit(const FeedrateData&) override { trace += "F"; }
    void Visit(const StartMoveData&) override { trace += "S"; }
    void Visit(const HelixData&) override { trace += "H"; }
    void Visit(const ArcData&) override { trace += "A"; }
    void Visit(const LineData&) override { trace += "L"; }
};
}  // namespace

TEST(ToolpathData, VisitorDispatchesOnTheTypeCode) {
    ToolpathData data;
    for (int code = 1; code <= 9; ++code) data.Records.push_back(CreateStageData(static_cast<std::uint8_t>(code)));
    Recorder recorder;
    VisitToolpathData(data, recorder);
    EXPECT_EQ(recorder.trace, "LAHSFBEXC");
}

}  // namespace KAVRI_UNIT_ID
