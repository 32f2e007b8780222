// The ".bin" form: versioned, with checksum, verified by Deserialize; bad bytes
// are refused with misc::mwException, never with a crash or a huge allocation.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kavri/kernel/mwArchive.h"
#include "kavri/kernel/mwGeoLib.h"
#include "NestedContours.h"

namespace KAVRI_UNIT_ID {

namespace {

mwGeoLib MakeFilled() {
    mwGeoLib geo(1);
    auto& mp = geo.GetMachParam();
    mp.SetCutTolerance(0.005);
    mp.SetFeedRate(1234.5);
    mp.GetLinkParams().GetFirstEntry().SetType(4);
    mp.GetLinkParams().SetHomePosition({1, -2, 3.5});
    mp.GetTpCalcMethodsParams().SetMethod(4);
    mp.GetTpCalcMethodsParams().GetTurningTpCalcParams().GetThreadingPatternParams().SetPitch(1.25);
    mp.GetCollisionControlOperations()[2].SetShankFlg(true);
    mp.AddAdditionalStockRemainParams(mw5axParams::StockRemainParams(1, 1));
    geo.SetToolInfo(misc::mwAutoPointer<cadcam::mwTool>(new mwDrill(6.8, {}, 40, 80, {}, 118, 1)));
    mwCurvArray curves;
    curves.AddCurve(mwGeos2Nurbs::Convert(geoDef::mwTSegmentFactory<double>::Create({0, 0, 0}, {10, 0, 0})));
    curves.AddCurve(mwGeos2Nurbs::Convert(
        geoDef::mwTArcCircleFactory<double>::Create({10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0, 0, 1}, 10.0, 1)));
    geo.SetDriveCurves(curves);
    mwMeshArray meshes;
    cadcam::mwTMesh<double> mesh(1);
    mesh.AddTriangle({0, 0, 0}, {5, 0, 0}, {0, 5, 1});
    meshes.AddMesh(mesh);
    geo.SetCheckSurfacesForLink2Toolpaths(meshes);
    geo.SetStartPoints({{1, 1, 1}, {2, 2, 2}});
    return geo;
}

std::vector<std::uint8_t> Bytes(const mwGeoLib& geo) {
    misc::mwMemoryIOStream s;
    geo.Serialize(s, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(s);
    return s.GetBytes();
}

void ExpectRefused(const std::vector<std::uint8_t>& bytes, int code, const std::string& containing) {
    mwGeoLib target(1);
    target.GetMachParam().SetFeedRate(777);
    misc::mwMemoryIOStream s(bytes);
    try {
        target.Deserialize(s, false);
        FAIL() << "accepted bad bytes";
    } catch (const misc::mwException& e) {
        EXPECT_EQ(e.GetErrorCode(), code) << e.what();
        EXPECT_NE(std::string(e.what()).find(containing), std::string::npos) << e.what();
    }
    EXPECT_EQ(target.GetMachParam().GetFeedRate(), 777) << "a refused object must stay unchanged";
}

TEST(KernelSerialization, RoundTripEquals) {
    mwGeoLib geo = MakeFilled();
    misc::mwMemoryIOStream s(Bytes(geo));
    mwGeoLib back(1);
    back.Deserialize(s, false);
    EXPECT_TRUE(back == geo);
    EXPECT_EQ(back.ToJson(), geo.ToJson());
    EXPECT_EQ(back.GetMachParam().GetFeedRate(), 1234.5);
    EXPECT_EQ(back.GetMachParam().GetLinkParams().GetHomePosition(), cadcam::mwTPoint3d<double>(1, -2, 3.5));
    EXPECT_STREQ(back.GetToolInfo()->KernelTypeName(), "mwDrill");
    EXPECT_EQ(back.GetToolInfo()->GetDiameter(), 6.8);
    EXPECT_EQ(back.GetDriveCurves().Size(), 2u);
    EXPECT_EQ(back.GetCheckSurfacesForLink2Toolpaths().GetMesh(0).GetNumberOfTriangles(), 1u);
    EXPECT_EQ(Bytes(back), Bytes(geo));
}

TEST(KernelSerialization, DefaultObjectRoundTrips) {
    mwGeoLib geo(1);
    misc::mwMemoryIOStream s(Bytes(geo));
    mwGeoLib back(1);
    back.GetMachParam().SetFeedRate(5);
    back.Deserialize(s, false);
    EXPECT_TRUE(back == geo);
}

TEST(KernelSerialization, FlippedBytesAnywhereAreRefused) {
    auto good = Bytes(MakeFilled());
    // Every byte of the header and the trailer, and a spread of the body.
    for (size_t i = 0; i < good.size(); i += (i < 64 || i + 64 > good.size()) ? 1 : 13) {
        auto bad = good;
        bad[i] ^= 0x5A;
        mwGeoLib target(1);
        misc::mwMemoryIOStream s(bad);
        EXPECT_THROW(target.Deserialize(s, false), misc::mwException) << "byte " << i;
    }
}

TEST(KernelSerialization, FlippedByteNamesTheChecksum) {
    auto bad = Bytes(MakeFilled());
    bad[bad.size() / 2] ^= 1;
    ExpectRefused(bad, misc::mwErrorCodes::Checksum, "Checksum mismatch");
}

TEST(KernelSerialization, TruncationIsRefused) {
    auto good = Bytes(MakeFilled());
    for (size_t len : {size_t(0), size_t(3), size_t(15), size_t(16), good.size() / 2, good.size() - 1}) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(len));
        mwGeoLib target(1);
        misc::mwMemoryIOStream s(cut);
        EXPECT_THROW(target.Deserialize(s, false), misc::mwException) << "length " << len;
    }
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    ExpectRefused(cut, misc::mwErrorCodes::Checksum, "Checksum");
}

TEST(KernelSerialization, MissingChecksumIsRefused) {
    misc::mwMemoryIOStream s;
    MakeFilled().Serialize(s, true, true);
    ExpectRefused(s.GetBytes(), misc::mwErrorCodes::Checksum, "Checksum");
}

TEST(KernelSerialization, WrongVersionIsRefused) {
    misc::mwMemoryIOStream s;
    MakeFilled().Serialize(s, true, true);
    auto bytes = s.GetBytes();
    bytes[8] = 99;  // the version follows the 8-byte marker
    misc::mwMemoryIOStream withSum(bytes);
    withSum.Seek(bytes.size());
    misc::mwDataIntegrityUtils::AddChecksum(withSum);
    ExpectRefused(withSum.GetBytes(), misc::mwErrorCodes::Version, "unsupported format version 99");
}

TEST(KernelSerialization, ForeignDataIsRefused) {
    misc::mwMemoryIOStream s;
    const char text[] = "not a kernel object at all";
    s.Write(text, sizeof text);
    misc::mwDataIntegrityUtils::AddChecksum(s);
    ExpectRefused(s.GetBytes(), misc::mwErrorCodes::BadData, "marker");
}

// Bytes with a valid checksum whose counts claim far more than the bytes hold.
TEST(KernelSerialization, HugeCountsAreBoundedBeforeAllocation) {
    misc::mwMemoryIOStream s;
    MakeFilled().Serialize(s, true, true);
    std::vector<std::uint8_t> bytes = s.GetBytes();
    ASSERT_GT(bytes.size(), 16u);
    // The root block's field count sits right after the 12-byte header.
    std::fill_n(bytes.begin() + 12, 4, std::uint8_t(0xFF));
    misc::mwMemoryIOStream withSum(bytes);
    withSum.Seek(bytes.size());
    misc::mwDataIntegrityUtils::AddChecksum(withSum);
    ExpectRefused(withSum.GetBytes(), misc::mwErrorCodes::BadData, "field count");
}

// Nesting is bounded: a contour chain a little too deep and one tens of
// thousands deep are refused with the reader's error, not by the stack.
TEST(KernelSerialization, NestingDeeperThanTheBoundIsRefused) {
    for (std::size_t depth : {std::size_t{10}, std::size_t{120}}) {
        mwGeoLib back(1);
        misc::mwMemoryIOStream s(KavriTest::NestedContoursRequest(depth));
        ASSERT_NO_THROW(back.Deserialize(s, false)) << depth;
        const auto* tool = dynamic_cast<const mwContourTurningTool*>(back.GetToolInfo().get());
        ASSERT_TRUE(tool);
        std::size_t levels = 0;
        for (const auto* c = &tool->GetContour(); !c->IsEmpty(); ++levels)
            c = dynamic_cast<const cadcam::mw2dContour<double>*>(c->GetGeometry().front().get());
        EXPECT_EQ(levels, depth);
    }
    for (std::size_t depth : {std::size_t{130}, std::size_t{50000}})
        ExpectRefused(KavriTest::NestedContoursRequest(depth), misc::mwErrorCodes::BadData,
                      "nested deeper than " + std::to_string(kvmw::kMaxReadDepth) + " levels");
}

TEST(KernelSerialization, WrongFieldKindNamesThePath) {
    // A block whose CutTolerance is an int32 instead of a double.
    struct Fake {
        std::int32_t CutTolerance = 3;
        void Fields(kvmw::mwFieldVisitor& v) { kvmw::VisitField(v, "CutTolerance", CutTolerance); }
    };
    struct Root {
        std::int32_t Units = 1;
        Fake MachParam;
        void Fields(kvmw::mwFieldVisitor& v) {
            kvmw::VisitField(v, "Units", Units);
            kvmw::VisitField(v, "MachParam", MachParam);
        }
    };
    auto body = kvmw::EncodeFields(Root{});
    misc::mwMemoryIOStream s;
    const char header[12] = {'K', 'V', 'M', 'W', 'G', 'E', 'O', 'L', 1, 0, 0, 0};
    s.Write(header, 12);
    s.Write(body.data(), body.size());
    misc::mwDataIntegrityUtils::AddChecksum(s);
    ExpectRefused(s.GetBytes(), misc::mwErrorCodes::BadData, "MachParam");
}

TEST(KernelSerialization, UnknownFieldsAreSkippedAndMissingOnesKeepDefaults) {
    struct Newer {
        double CutTolerance = 0.25;
        double SomeFutureSetting = 9;
        void Fields(kvmw::mwFieldVisitor& v) {
            kvmw::VisitField(v, "SomeFutureSetting", SomeFutureSetting);
            kvmw::VisitField(v, "CutTolerance", CutTolerance);
        }
    };
    auto bytes = kvmw::EncodeFields(Newer{});
    mw5axParams p;
    kvmw::DecodeFields(bytes.data(), bytes.size(), p, "mw5axParams");
    EXPECT_EQ(p.GetCutTolerance(), 0.25);
    EXPECT_EQ(p.GetMaxStepoverDistance(), mw5axParams().GetMaxStepoverDistance());
}

TEST(KernelSerialization, FileRoundTrip) {
    auto path = std::filesystem::temp_directory_path() / ("kv_kernel_test_" + std::to_string(::getpid()) + ".bin");
    mwGeoLib geo = MakeFilled();
    geo.Serialize(path.string());
    mwGeoLib back(1);
    back.Deserialize(path.string());
    EXPECT_TRUE(back == geo);
    std::filesystem::remove(path);
    EXPECT_THROW(back.Deserialize(path.string()), misc::mwException);
}

TEST(KernelSerialization, ChecksumUtilities) {
    const std::uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(misc::mwDataIntegrityUtils::Crc32(text, 9), 0xCBF43926u);  // the CRC-32 check value
    misc::mwMemoryIOStream s(text, 9);
    misc::mwDataIntegrityUtils::AddChecksum(s);
    EXPECT_EQ(s.GetDataLength(), 9u + misc::mwDataIntegrityUtils::kTrailerSize);
    EXPECT_EQ(misc::mwDataIntegrityUtils::VerifyChecksum(s.GetBuffer(), s.GetDataLength()), 9u);
}

}  // namespace

namespace {

// Mutated bodies under a freshly computed checksum reach the reader itself: it
// must refuse them with mwException (or read them), never crash or over-allocate.
TEST(KernelSerialization, MutatedBodiesWithValidChecksumAreReadOrRefused) {
    misc::mwMemoryIOStream plain;
    MakeFilled().Serialize(plain, true, true);
    const std::vector<std::uint8_t> body = plain.GetBytes();
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int refused = 0, read = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<std::uint8_t> b = body;
        int kind = round % 3;
        if (kind == 0) {
            for (int k = 0; k < 1 + static_cast<int>(next() % 4); ++k) b[12 + next() % (b.size() - 12)] = static_cast<std::uint8_t>(next());
        } else if (kind == 1) {
            b.resize(12 + next() % (b.size() - 12));
        } else {
            // A length or count field set to a huge value.
            size_t at = 12 + next() % (b.size() - 16);
            for (int i = 0; i < 4; ++i) b[at + i] = 0xFF;
        }
        misc::mwMemoryIOStream s(b);
        s.Seek(b.size());
        misc::mwDataIntegrityUtils::AddChecksum(s);
        misc::mwMemoryIOStream in(s.GetBytes());
        mwGeoLib target(1);
        try {
            target.Deserialize(in, false);
            ++read;
        } catch (const misc::mwException&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_EQ(refused + read, 600);
}

}  // namespace

}  // namespace KAVRI_UNIT_ID
