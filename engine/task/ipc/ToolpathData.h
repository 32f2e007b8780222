#pragma once
// Move records and the record list of a computed tool path: the
// worker writes them, the engine reads them back and walks them with visitors.
// Lengths in millimetres in the kernel's frame, feeds in mm/min, angles in radians.
//
// Byte form: u64 count, then per record its u8 type code and its payload (see
// the record table). Reading is strict: an unknown type code, a payload
// that ends early, a count larger than the bytes that follow and bytes left
// over after the last record raise CArchiveException, and nothing is appended.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/task/ipc/Stream.h"
#include "kavri/win/CString.h"

namespace Kavri::Cam::Ipc {
class CInterProcessDataContainer;
}

namespace Kavri::Cam::MW::Convert {

class MoveToPointData;

class IStageData {
public:
    virtual ~IStageData() = default;
    virtual std::uint8_t GetType() const = 0;
    // The record itself for line, arc, helix and start-move records; null otherwise.
    virtual MoveToPointData* AsMoveToPoint() { return nullptr; }
    const MoveToPointData* AsMoveToPoint() const { return const_cast<IStageData*>(this)->AsMoveToPoint(); }
    virtual void Read(kvio::IReadStream& stream) = 0;
    virtual void Write(kvio::IWriteStream& stream) const = 0;
};

class StageData : public IStageData {
public:
    void Read(kvio::IReadStream&) override {}
    void Write(kvio::IWriteStream&) const override {}
};

struct PointData {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // 24 bytes: x, y, z.
    void Read(kvio::IReadStream& stream);
    void Write(kvio::IWriteStream& stream) const;
};

class MoveToPointData : public StageData {
public:
    MoveToPointData* AsMoveToPoint() override { return this; }
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    PointData Point;
};

class HelixLikeMoveData : public MoveToPointData {
public:
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    PointData Center;
    PointData Normal;  // the arc's axis as the kernel gives it, not necessarily unit length
    double Radius = 0.0;
    double Sweep = 0.0;
};

// Type codes.
enum StageDataType : std::uint8_t {
    kLine = 1,
    kArc = 2,
    kHelix = 3,
    kStartMove = 4,
    kFeedrate = 5,
    kStageBegin = 6,
    kStageEnd = 7,
    kToolAxis = 8,
    kCutterCompensation = 9,
};

class LineData final : public MoveToPointData {
public:
    std::uint8_t GetType() const override { return kLine; }
};

class ArcData final : public HelixLikeMoveData {
public:
    std::uint8_t GetType() const override { return kArc; }
};

class HelixData final : public HelixLikeMoveData {
public:
    std::uint8_t GetType() const override { return kHelix; }
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    std::uint32_t Count = 0;
};

class StartMoveData final : public MoveToPointData {
public:
    std::uint8_t GetType() const override { return kStartMove; }
};

class FeedrateData final : public StageData {
public:
    std::uint8_t GetType() const override { return kFeedrate; }
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    double Feedrate = 0.0;  // mm/min
    bool Rapid = false;
};

class StageBeginData final : public StageData {
public:
    std::uint8_t GetType() const override { return kStageBegin; }
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    std::uint32_t Kind = 6;  // section kind 0..6
};

class StageEndData final : public StageData {
public:
    std::uint8_t GetType() const override { return kStageEnd; }
};

class ToolAxisData final : public StageData {
public:
    std::uint8_t GetType() const override { return kToolAxis; }
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    PointData Axis;
};

class CutterCompensationData final : public StageData {
public:
    std::uint8_t GetType() const override { return kCutterCompensation; }
    void Read(kvio::IReadStream& stream) override;
    void Write(kvio::IWriteStream& stream) const override;

    std::uint32_t Marker = 2;
};

using StageDataList = std::vector<std::unique_ptr<IStageData>>;

// The computed tool path, in path order; held through std::make_shared.
struct ToolpathData {
    StageDataList Records;
};

// A new record for codes 1 to 9 with its initial values; null for any other code.
std::unique_ptr<IStageData> CreateStageData(std::uint8_t code);

// Writes the byte form of a record list.
void WriteToolpathData(const StageDataList& records, kvio::IWriteStream& stream);
void WriteToolpathData(const ToolpathData& data, kvio::IWriteStream& stream);

// Reads the byte form from the stream's position to its end and appends the
// records; raises CArchiveException on malformed bytes (nothing appended then).
void ReadToolpathRecords(kvio::IReadStream& stream, StageDataList& records);

// Appends the records stored in the message's byte-array item of that name;
// false when there is no byte-array item of that name. Malformed bytes raise
// CArchiveException naming the item and the byte, and nothing is appended.
bool ReadToolpathData(const Ipc::CInterProcessDataContainer& message, const CString& name,
                      const std::shared_ptr<ToolpathData>& data);

// A walk over the records; the walk dispatches on GetType().
class IToolpathDataVisitor {
public:
    virtual ~IToolpathDataVisitor() = default;
    virtual void Visit(const CutterCompensationData& record) = 0;
    virtual void Visit(const ToolAxisData& record) = 0;
    virtual void Visit(const StageEndData& record) = 0;
    virtual void Visit(const StageBeginData& record) = 0;
    virtual void Visit(const FeedrateData& record) = 0;
    virtual void Visit(const StartMoveData& record) = 0;
    virtual void Visit(const HelixData& record) = 0;
    virtual void Visit(const ArcData& record) = 0;
    virtual void Visit(const LineData& record) = 0;
};

// Calls the visitor's operation for the record's type code; a record whose code
// and class disagree raises std::logic_error.
void DispatchStageData(const IStageData& record, IToolpathDataVisitor& visitor);
// Dispatches every record in order.
void VisitToolpathData(const ToolpathData& data, IToolpathDataVisitor& visitor);

}  // namespace Kavri::Cam::MW::Convert
