#include "kavri/kernel/mwGeoLib.h"

#include <cstring>
#include <fstream>

#include "kavri/kernel/mwArchive.h"
#include "kavri/win/Utf16.h"
#include "calc/CalcRegistry.h"

namespace {
constexpr char kMagic[8] = {'K', 'V', 'M', 'W', 'G', 'E', 'O', 'L'};
constexpr std::size_t kHeaderSize = 12;          // marker and version
constexpr std::uint64_t kMaxFileSize = 1ull << 30;  // 1 GiB
}  // namespace

void mwToolAxisControlParams::SetDefaultContactPointProfileSegment(const misc::mwAutoPointer<cadcam::mwTool>& tool) {
    m_DefaultContactPointProfileSegmentFlg = static_cast<bool>(tool);
    m_DefaultContactPointProfileSegmentDiameter = tool ? tool->GetDiameter() : 0.0;
}

mwGeoLib::mwGeoLib(int units) : m_Units(units) {}
mwGeoLib::~mwGeoLib() = default;

void mwGeoLib::Fields(kvmw::mwFieldVisitor& v_) {
    kvmw::VisitField(v_, "Units", m_Units);
    kvmw::VisitField(v_, "MachParam", m_MachParam);
    kvmw::VisitField(v_, "ToolInfo", m_ToolInfo);
    MW_GEOLIB_GEOMETRY_FIELDS(MW_FIELD_VISIT_V_, MW_FIELD_VISIT_B_)
}

std::vector<std::uint8_t> mwGeoLib::EncodeFields() const { return kvmw::EncodeFields(*this); }

std::string mwGeoLib::ToJson(int indent) const { return kvmw::DumpFieldsJson(EncodeFields(), indent); }

void mwGeoLib::Serialize(misc::mwMemoryIOStream& stream, bool, bool) const {
    std::vector<std::uint8_t> body = EncodeFields();
    std::uint8_t header[kHeaderSize];
    std::memcpy(header, kMagic, 8);
    for (int i = 0; i < 4; ++i) header[8 + i] = static_cast<std::uint8_t>(kSerializationVersion >> (8 * i));
    stream.Write(header, kHeaderSize);
    stream.Write(body.data(), body.size());
}

void mwGeoLib::Deserialize(misc::mwMemoryIOStream& stream, bool, const misc::mwAutoPointer<cadcam::mwToolPath>&) {
    const std::uint8_t* data = stream.GetBuffer() + stream.GetPosition();
    std::size_t size = stream.GetRemaining();
    std::size_t payload = misc::mwDataIntegrityUtils::VerifyChecksum(data, size);
    if (payload < kHeaderSize || std::memcmp(data, kMagic, 8) != 0)
        throw misc::mwException(misc::mwErrorCodes::BadData,
                                "Deserialize mwGeoLib: the data is not a serialised kernel object (marker missing)");
    std::uint32_t version = 0;
    for (int i = 0; i < 4; ++i) version |= std::uint32_t(data[8 + i]) << (8 * i);
    if (version != kSerializationVersion)
        throw misc::mwException(misc::mwErrorCodes::Version,
                                L"Deserialize mwGeoLib: unsupported format version {0} (this kernel reads version {1})",
                                {static_cast<unsigned>(version), static_cast<unsigned>(kSerializationVersion)});
    mwGeoLib fresh(1);
    kvmw::DecodeFields(data + kHeaderSize, payload - kHeaderSize, fresh, "mwGeoLib");
    fresh.m_UpdateHandler = m_UpdateHandler;
    *this = std::move(fresh);
    stream.Seek(stream.GetDataLength());
}

void mwGeoLib::Serialize(const std::string& fileName, const mwSerializationSettings&) const {
    misc::mwMemoryIOStream s;
    Serialize(s, true, true);
    misc::mwDataIntegrityUtils::AddChecksum(s);
    std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
    if (f) f.write(reinterpret_cast<const char*>(s.GetBuffer()), static_cast<std::streamsize>(s.GetDataLength()));
    if (!f)
        throw misc::mwException(misc::mwErrorCodes::File, ("Serialize: cannot write the file '" + fileName + "'").c_str());
}

void mwGeoLib::Serialize(const misc::mwstring& fileName, const mwSerializationSettings& settings) const {
    Serialize(Kavri::Win::ToUtf8(fileName), settings);
}

void mwGeoLib::Deserialize(const std::string& fileName) {
    std::ifstream f(fileName, std::ios::binary | std::ios::ate);
    if (!f) throw misc::mwException(misc::mwErrorCodes::File, ("Deserialize: cannot open the file '" + fileName + "'").c_str());
    std::streamoff size = f.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileSize)
        throw misc::mwException(misc::mwErrorCodes::File,
                                ("Deserialize: the file '" + fileName + "' is larger than 1 GiB or unreadable").c_str());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    f.seekg(0);
    if (size > 0 && !f.read(reinterpret_cast<char*>(bytes.data()), size))
        throw misc::mwException(misc::mwErrorCodes::File, ("Deserialize: cannot read the file '" + fileName + "'").c_str());
    misc::mwMemoryIOStream s(std::move(bytes));
    Deserialize(s, false);
}

void mwGeoLib::Deserialize(const misc::mwstring& fileName) { Deserialize(Kavri::Win::ToUtf8(fileName)); }

cadcam::mwToolPath mwGeoLib::CalcToolPath(mwCollisionsReport& report, bool) {
    return kvmw::calc::CalcRegistry::Instance().Calculate(*this, report);
}
