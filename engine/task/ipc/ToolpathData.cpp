#include "engine/task/ipc/ToolpathData.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/task/ipc/ByteIo.h"
#include "engine/task/ipc/InterProcessData.h"
#include "engine/task/ipc/MemoryStream.h"
#include "kavri/win/MfcExceptions.h"

namespace Kavri::Cam::MW::Convert {

namespace Bytes = Kavri::Cam::Ipc::Bytes;

void PointData::Read(kvio::IReadStream& stream) {
    const double rx = Bytes::Read<double>(stream, "point x");
    const double ry = Bytes::Read<double>(stream, "point y");
    const double rz = Bytes::Read<double>(stream, "point z");
    x = rx;
    y = ry;
    z = rz;
}

void PointData::Write(kvio::IWriteStream& stream) const {
    Bytes::Write(stream, x);
    Bytes::Write(stream, y);
    Bytes::Write(stream, z);
}

void MoveToPointData::Read(kvio::IReadStream& stream) { Point.Read(stream); }
void MoveToPointData::Write(kvio::IWriteStream& stream) const { Point.Write(stream); }

void HelixLikeMoveData::Read(kvio::IReadStream& stream) {
    MoveToPointData::Read(stream);
    Center.Read(stream);
    Normal.Read(stream);
    Radius = Bytes::Read<double>(stream, "radius");
    Sweep = Bytes::Read<double>(stream, "sweep");
}

void HelixLikeMoveData::Write(kvio::IWriteStream& stream) const {
    MoveToPointData::Write(stream);
    Center.Write(stream);
    Normal.Write(stream);
    Bytes::Write(stream, Radius);
    Bytes::Write(stream, Sweep);
}

void HelixData::Read(kvio::IReadStream& stream) {
    HelixLikeMoveData::Read(stream);
    Count = Bytes::Read<std::uint32_t>(stream, "helix count");
}

void HelixData::Write(kvio::IWriteStream& stream) const {
    HelixLikeMoveData::Write(stream);
    Bytes::Write(stream, Count);
}

void FeedrateData::Read(kvio::IReadStream& stream) {
    Feedrate = Bytes::Read<double>(stream, "feed rate");
    Rapid = Bytes::Read<std::uint8_t>(stream, "rapid flag") != 0;
}

void FeedrateData::Write(kvio::IWriteStream& stream) const {
    Bytes::Write(stream, Feedrate);
    Bytes::Write<std::uint8_t>(stream, Rapid ? 1 : 0);
}

void StageBeginData::Read(kvio::IReadStream& stream) { Kind = Bytes::Read<std::uint32_t>(stream, "section kind"); }
void StageBeginData::Write(kvio::IWriteStream& stream) const { Bytes::Write(stream, Kind); }

void ToolAxisData::Read(kvio::IReadStream& stream) { Axis.Read(stream); }
void ToolAxisData::Write(kvio::IWriteStream& stream) const { Axis.Write(stream); }

void CutterCompensationData::Read(kvio::IReadStream& stream) {
    Marker = Bytes::Read<std::uint32_t>(stream, "compensation marker");
}
void CutterCompensationData::Write(kvio::IWriteStream& stream) const { Bytes::Write(stream, Marker); }

std::unique_ptr<IStageData> CreateStageData(std::uint8_t code) {
    switch (code) {
    case kLine: return std::make_unique<LineData>();
    case kArc: return std::make_unique<ArcData>();
    case kHelix: return std::make_unique<HelixData>();
    case kStartMove: return std::make_unique<StartMoveData>();
    case kFeedrate: return std::make_unique<FeedrateData>();
    case kStageBegin: return std::make_unique<StageBeginData>();
    case kStageEnd: return std::make_unique<StageEndData>();
    case kToolAxis: return std::make_unique<ToolAxisData>();
    case kCutterCompensation: return std::make_unique<CutterCompensationData>();
    default: return nullptr;
    }
}

void WriteToolpathData(const StageDataList& records, kvio::IWriteStream& stream) {
    Bytes::Write<std::uint64_t>(stream, records.size());
    for (const auto& record : records) {
        if (!record) throw std::invalid_argument("WriteToolpathData: the record list holds a null record");
        Bytes::Write<std::uint8_t>(stream, record->GetType());
        record->Write(stream);
    }
}

void WriteToolpathData(const ToolpathData& data, kvio::IWriteStream& stream) { WriteToolpathData(data.Records, stream); }

void ReadToolpathRecords(kvio::IReadStream& stream, StageDataList& records) {
    const std::uint64_t count = Bytes::Read<std::uint64_t>(stream, "record count");
    // Every record takes at least its type byte.
    if (count > Bytes::Remaining(stream))
        Bytes::Fail(stream, CArchiveException::endOfFile,
                    "record count " + std::to_string(count) + " exceeds the " +
                        std::to_string(Bytes::Remaining(stream)) + " bytes that follow");
    StageDataList read;
    read.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, 4096)));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t start = stream.GetPosition();
        const std::uint8_t code = Bytes::Read<std::uint8_t>(stream, "record type");
        std::unique_ptr<IStageData> record = CreateStageData(code);
        if (!record)
            throw CArchiveException(CArchiveException::genericException,
                                    "unknown record type code " + std::to_string(code) + " (record " +
                                        std::to_string(i + 1) + " of " + std::to_string(count) + ") at byte " +
                                        std::to_string(start));
        try {
            record->Read(stream);
        } catch (const CArchiveException& e) {
            throw CArchiveException(e.m_cause, "record " + std::to_string(i + 1) + " of " + std::to_string(count) +
                                                   " (type " + std::to_string(code) + "): " + e.what());
        }
        read.push_back(std::move(record));
    }
    if (Bytes::Remaining(stream) != 0)
        Bytes::Fail(stream, CArchiveException::genericException,
                    std::to_string(Bytes::Remaining(stream)) + " bytes left over after the last of " +
                        std::to_string(count) + " records");
    records.reserve(records.size() + read.size());
    for (auto& record : read) records.push_back(std::move(record));
}

bool ReadToolpathData(const Ipc::CInterProcessDataContainer& message, const CString& name,
                      const std::shared_ptr<ToolpathData>& data) {
    const std::uint8_t* bytes = nullptr;
    std::uint64_t size = 0;
    if (!message.GetByteArray(name, bytes, size)) return false;
    if (!data) throw std::invalid_argument("ReadToolpathData: no tool-path data to fill");
    kvio::MemoryStream stream(static_cast<const void*>(bytes), size);
    try {
        ReadToolpathRecords(stream, data->Records);
    } catch (const CArchiveException& e) {
        throw CArchiveException(e.m_cause, "tool-path records in item \"" + name.ToUtf8() + "\": " + e.what());
    }
    return true;
}

namespace {
template <class Record>
const Record& As(const IStageData& record) {
    const auto* typed = dynamic_cast<const Record*>(&record);
    if (!typed)
        throw std::logic_error("tool-path record with type code " + std::to_string(record.GetType()) +
                               " is not of the class of that code");
    return *typed;
}
}  // namespace

void DispatchStageData(const IStageData& record, IToolpathDataVisitor& visitor) {
    switch (record.GetType()) {
    case kLine: visitor.Visit(As<LineData>(record)); break;
    case kArc: visitor.Visit(As<ArcData>(record)); break;
    case kHelix: visitor.Visit(As<HelixData>(record)); break;
    case kStartMove: visitor.Visit(As<StartMoveData>(record)); break;
    case kFeedrate: visitor.Visit(As<FeedrateData>(record)); break;
    case kStageBegin: visitor.Visit(As<StageBeginData>(record)); break;
    case kStageEnd: visitor.Visit(As<StageEndData>(record)); break;
    case kToolAxis: visitor.Visit(As<ToolAxisData>(record)); break;
    case kCutterCompensation: visitor.Visit(As<CutterCompensationData>(record)); break;
    default:
        throw std::logic_error("tool-path record with unknown type code " + std::to_string(record.GetType()));
    }
}

void VisitToolpathData(const ToolpathData& data, IToolpathDataVisitor& visitor) {
    for (const auto& record : data.Records)
        if (record) DispatchStageData(*record, visitor);
}

}  // namespace Kavri::Cam::MW::Convert
