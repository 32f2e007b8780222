#pragma once
// The calculation-kernel object: parameters, tool and
// geometry of one calculation, its serialisation with checksum, its JSON dump and
// the tool-path calculation.

#include <cstdint>
#include <string>
#include <vector>

#include "kavri/kernel/mwCurve.h"
#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"
#include "kavri/kernel/mwFields.h"
#include "kavri/kernel/mwMemoryIOStream.h"
#include "kavri/kernel/mwMesh.h"
#include "kavri/kernel/mwParams.h"
#include "kavri/kernel/mwSurface.h"
#include "kavri/kernel/mwTool.h"
#include "kavri/kernel/mwToolPath.h"
#include "kavri/kernel/mwUpdateHandler.h"

// Geometry handed to the kernel object. Set##Name replaces, Get##Name answers.
// PlungedPoints: the bottoms of plunges made before this calculation (the
// layers above, in a layered plunge task); over the tool's disc about each,
// the stock above it is gone. RemainingStock2d: in turning, the stock the
// job's machinings before this one leave, as closed loops in the XZ plane
// (X the radius); the tool's holder keeps off it. A groove is handed the
// bar's outline when it is the job's first turning machining: its plunges
// come down to the stock beyond its limits.
#define MW_GEOLIB_GEOMETRY_FIELDS(V, B)                                          \
    V(mwMeshArray, MachiningSurfaces, {})                                        \
    B(std::vector<mwMeshArray>, AdditionalMachiningSurfaces, {})                 \
    B(std::vector<mwMeshArray>, FixtureSurfaces, {})                             \
    V(mwMeshArray, StockDefinition, {})                                          \
    V(mwMeshArray, CheckSurfArray1, {})                                          \
    V(mwMeshArray, CheckSurfArray2, {})                                          \
    V(mwMeshArray, CheckSurfArray3, {})                                          \
    V(mwMeshArray, CheckSurfArray4, {})                                          \
    V(mwMeshArray, CheckSurfacesForLink2Toolpaths, {})                           \
    V(mwMeshArray, ContactBoundarySurfaces, {})                                  \
    V(mwMeshArray, PartSupportSurfaces, {})                                      \
    V(mwMeshArray, SingleEdgeSurfaces, {})                                       \
    V(mwMeshArray, UpperEdgeSurfaces, {})                                        \
    V(mwMeshArray, LowerEdgeSurfaces, {})                                        \
    V(mwSurfArray, DriveSurfArray, {})                                           \
    V(mwCurvArray, DriveCurves, {})                                              \
    V(mwCurvArray, HoleMakingLines, {})                                          \
    V(mwCurvArray, 2dContainmentCurves, {})                                      \
    V(mwCurvArray, Stock2dContainment, {})                                       \
    V(mwCurvArray, RemainingStock2d, {})                                         \
    V(mwCurvArray, OrientationLines, {})                                         \
    V(mwCurvArray, FixtureCurves, {})                                            \
    V(mwCurvArray, EdgeCurves, {})                                               \
    V(mwCurve, LeadCurve, {})                                                    \
    V(mwCurve, UpperEdgeCurve, {})                                               \
    V(mwCurve, LowerEdgeCurve, {})                                               \
    V(std::vector<cadcam::mwTPoint3d<double>>, StartPoints, {})                  \
    V(std::vector<cadcam::mwTPoint3d<double>>, DrillPoints, {})                  \
    V(std::vector<cadcam::mwTPoint3d<double>>, PlungedPoints, {})

class mwGeoLib {
public:
    // Version of the serialised form written by Serialize and accepted by Deserialize.
    static constexpr std::uint32_t kSerializationVersion = 1;

    struct mwSerializationSettings {};

    // A report of the collisions found while calculating; created with 0 by the worker.
    class mwCollisionsReport {
    public:
        explicit mwCollisionsReport(int flags = 0) : flags_(flags) {}
        int GetFlags() const { return flags_; }
        const std::vector<misc::mwstring>& GetCollisions() const { return collisions_; }
        void AddCollision(const misc::mwstring& text) { collisions_.push_back(text); }

    private:
        int flags_;
        std::vector<misc::mwstring> collisions_;
    };

    // The units value 1 selects millimetre data.
    explicit mwGeoLib(int units = 1);
    mwGeoLib(const mwGeoLib&) = default;
    mwGeoLib& operator=(const mwGeoLib&) = default;
    virtual ~mwGeoLib();

    measures::mwUnitsFactory::Units GetUnits() const { return static_cast<measures::mwUnitsFactory::Units>(m_Units); }

    mw5axParams& GetMachParam() { return m_MachParam; }
    const mw5axParams& GetMachParam() const { return m_MachParam; }

    void SetToolInfo(const misc::mwAutoPointer<cadcam::mwTool>& tool) { m_ToolInfo = tool; }
    const misc::mwAutoPointer<cadcam::mwTool>& GetToolInfo() const { return m_ToolInfo; }

    void AddAdditionalMachiningSurface(const mwMeshArray& a) { m_AdditionalMachiningSurfaces.push_back(a); }
    void AddFixtureSurface(const mwMeshArray& a) { m_FixtureSurfaces.push_back(a); }

    // Not owned; the caller keeps it alive during CalcToolPath. Copies share it.
    void SetUpdateHandler(mwUpdateHandler* handler) { m_UpdateHandler = handler; }
    mwUpdateHandler* GetUpdateHandler() const { return m_UpdateHandler; }

    // Calculates the tool path with the calculator of the calculation method and
    // pattern. Raises misc::mwException when no calculator serves them ("calculation
    // method N is not available"), when the inputs are refused, or when the update
    // handler asks to stop.
    cadcam::mwToolPath CalcToolPath(mwCollisionsReport& report, bool flag = false);

    // Writes the versioned serialised form into the stream (at its position). The two
    // flags are accepted and have no effect. Append the checksum with
    // misc::mwDataIntegrityUtils::AddChecksum before handing the bytes on.
    void Serialize(misc::mwMemoryIOStream& stream, bool flag1 = true, bool flag2 = true) const;
    // Writes the serialised form followed by its checksum into a file (".bin").
    // Raises misc::mwException (code File) when the file cannot be written.
    void Serialize(const misc::mwstring& fileName, const mwSerializationSettings& settings = {}) const;
    void Serialize(const std::string& fileNameUtf8, const mwSerializationSettings& settings = {}) const;

    // Replaces this object by the one serialised in the stream from its position to
    // its end (the serialised form followed by its checksum). Verifies the checksum,
    // the marker and the version; raises misc::mwException (Checksum, Version or
    // BadData) naming what was wrong; the object is left unchanged then.
    void Deserialize(misc::mwMemoryIOStream& stream, bool flag,
                     const misc::mwAutoPointer<cadcam::mwToolPath>& toolPath = {});
    // Reads a file written by Serialize(fileName). Files above 1 GiB are refused.
    void Deserialize(const misc::mwstring& fileName);
    void Deserialize(const std::string& fileNameUtf8);

    // The whole object as JSON (UTF-8), for golden tests and the developer dumps.
    std::string ToJson(int indent = 2) const;
    // The serialised bytes without header and checksum (for comparisons).
    std::vector<std::uint8_t> EncodeFields() const;
    friend bool operator==(const mwGeoLib& a, const mwGeoLib& b) { return a.EncodeFields() == b.EncodeFields(); }

    void Fields(kvmw::mwFieldVisitor& v);

    MW_GEOLIB_GEOMETRY_FIELDS(MW_FIELD_DECL_V_, MW_FIELD_DECL_B_)

private:
    std::int32_t m_Units = 1;
    mw5axParams m_MachParam;
    misc::mwAutoPointer<cadcam::mwTool> m_ToolInfo;
    mwUpdateHandler* m_UpdateHandler = nullptr;
};
