#pragma once
// Kernel bodies as the calculation's triangle meshes: each body is faceted
// by the modeller into facet tables, and the tables become a kernel mesh in
// millimetres, placed by the body's matrix; double precision for the
// calculation, single precision for the simulation. The meshes go to the
// kernel object as machining, additional machining, fixture or stock
// surfaces, each with the allowance it carries. The other way round, a
// single-precision kernel mesh becomes a mesh body of the modeller.
//
// A body that cannot be faceted, or whose tables are incomplete or refer
// outside themselves, gives no mesh; nothing is reported.

#include "engine/convert/BasicMwConverter.h"
#include "engine/framework/ConverterFunctionsBodies.h"

#include "kavri/geometry/ReadProgress.h"
#include "kavri/host/Enumerable.h"
#include "kavri/host/FacetParams.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/kvpk/Query.h"
#include "kavri/kernel/mwMesh.h"
#include "kavri/math/Vector.h"

#include <memory>
#include <optional>
#include <vector>

namespace Kavri::Cam::MW {

// The facet options of one body: triangles, the four limits of the settings
// (a limit of 0 sets none), the fixed quality tokens and every table.
kvpk::FacetOptions MakeFacetOptions(const FacetParams& params);

// Facet tables to a kernel mesh of one precision.
template <class T>
class MeshConverterBase {
public:
    // The mesh of the tables (global metres) placed by the matrix (null: as
    // they are) and scaled to millimetres; nothing when a table is missing,
    // the tables disagree in length or an index leaves its table.
    static std::optional<cadcam::mwTMesh<T>> TablesToMesh(const std::vector<kvpk::FacetTable>& tables,
                                                          const KVM::SSE::Matrix4d* placement);
};

class MeshConverter : public BasicMwConverter, public MeshConverterBase<double>, public MeshConverterBase<float> {
public:
    using BasicMwConverter::BasicMwConverter;
    using Bodies = std::shared_ptr<IEnumerable<PKBodyInfo>>;

    // One mesh of the body (tag 0: none), or an empty array.
    // A watched faceting gives nothing once the progress says stop.
    static mwMeshArray FacetBody(int body, const KVM::SSE::Matrix4d* placement, FacetParams params,
                                 const Kavri::Geometry::ReadProgress& progress = {});
    static std::vector<cadcam::mwTMesh<float>> FacetBodyFloat(int body, const KVM::SSE::Matrix4d* placement,
                                                               FacetParams params);
    // The meshes of all bodies in order (a null sequence gives none).
    static mwMeshArray ToMeshArray(const Bodies& bodies, FacetParams params,
                                   const Kavri::Geometry::ReadProgress& progress = {});

    MeshConverter& SetMachiningSurfaces(const Bodies& bodies, FacetParams params);
    // The setters below facet with the preparation's progress and throw
    // PreparationCanceled once its request is cancelled.
    // The first item becomes the machining surfaces (unless additionalOnly),
    // every other an additional surface with its stock-remain record.
    MeshConverter& SetMachiningSurfacesWithAllowances(const std::vector<PkBodyInfoAllowance>& items,
                                                      FacetParams params, bool additionalOnly);
    // One fixture-surface list of all bodies and one stock-remain record of
    // the allowance.
    MeshConverter& SetFixtures(const Bodies& bodies, const DoubleValue& allowance, FacetParams params);
    // One fixture surface and stock-remain record per item.
    MeshConverter& AddFixtures(const std::vector<PkBodyInfoAllowance>& items, FacetParams params);
    // The stock's meshes, with the stock check switched on.
    MeshConverter& SetStockDefinition(const Bodies& bodies, FacetParams params);

    // A mesh body of the modeller (metres) holding the mesh's triangles; empty
    // when the modeller refuses it.
    static kvpk::SharedEntityPtr MakeMeshBody(const cadcam::mwTMesh<float>& mesh);

private:
    Kavri::Geometry::ReadProgress Watched() const;
    mw5axParams::StockRemainParams StockRemainOf(const AllowanceData& allowance) const;
};

// The triangles of a kernel mesh as the modeller's facet reader takes them
// (points in metres, three point indices per triangle).
class MwFacet : public kvpk::IFacetReader {
public:
    explicit MwFacet(const cadcam::mwTMesh<double>& mesh);
    int GetPointCount() const override { return static_cast<int>(points_.size()); }
    int GetIndexCount() const override { return static_cast<int>(indices_.size()); }
    bool GetDescription(Description& description) const override;

private:
    std::vector<int> indices_;
    std::vector<KVM::SSE::Vector3d> points_;
    std::vector<KVM::SSE::Vector3d> normals_;  // kept empty
};

}  // namespace Kavri::Cam::MW
