#include "engine/convert/MeshConverter.h"

#include "engine/framework/PkEntityHelpers.h"
#include "engine/framework/PreparationProgress.h"

#include "kavri/kvpk/Error.h"
#include "kavri/kvpk/Operation.h"
#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

#include <algorithm>
#include <exception>

namespace Kavri::Cam::MW {

namespace {

// An index table whose every entry lies in [0, size).
bool IndicesWithin(const kvpk::FacetTable& table, size_t size) {
    return std::all_of(table.ints.begin(), table.ints.end(),
                       [size](int i) { return i >= 0 && static_cast<size_t>(i) < size; });
}

template <class T>
cadcam::mwTPoint3d<T> Place(const double* v, const KVM::SSE::Matrix4d* m, bool translate) {
    double x = v[0], y = v[1], z = v[2];
    if (m) {
        const auto& a = m->m;
        const double px = a[0] * x + a[4] * y + a[8] * z + (translate ? a[12] : 0.0);
        const double py = a[1] * x + a[5] * y + a[9] * z + (translate ? a[13] : 0.0);
        const double pz = a[2] * x + a[6] * y + a[10] * z + (translate ? a[14] : 0.0);
        x = px, y = py, z = pz;
    }
    return {static_cast<T>(x), static_cast<T>(y), static_cast<T>(z)};
}

}  // namespace

kvpk::FacetOptions MakeFacetOptions(const FacetParams& params) {
    kvpk::FacetOptions options;
    options.maxFacetSides = 3;
    options.isCurveChordTol = params.GetCurveChordTolerance() != 0.0;
    options.curveChordTol = params.GetCurveChordToleranceToMeter();
    options.isCurveChordAng = params.GetCurveChordAngle() != 0;
    options.curveChordAng = params.GetCurveChordAngleToRadian();
    options.isSurfacePlaneTol = params.GetSurfacePlaneTolerance() != 0.0;
    options.surfacePlaneTol = params.GetSurfacePlaneToleranceToMeter();
    options.isSurfacePlaneAng = params.GetSurfacePlaneAngle() != 0;
    options.surfacePlaneAng = params.GetSurfacePlaneAngleToRadian();
    options.matchMode = 22801;
    options.qualityMode = 22512;
    options.densityMode = 24111;
    std::fill(std::begin(options.wantTable), std::end(options.wantTable), true);
    return options;
}

template <class T>
std::optional<cadcam::mwTMesh<T>> MeshConverterBase<T>::TablesToMesh(const std::vector<kvpk::FacetTable>& tables,
                                                                      const KVM::SSE::Matrix4d* placement) {
    auto find = [&](int type) -> const kvpk::FacetTable* {
        for (const kvpk::FacetTable& table : tables)
            if (table.type == type) return &table;
        return nullptr;
    };
    const kvpk::FacetTable* fins = find(kvpk::kFacetTableFinData);
    const kvpk::FacetTable* dataPoints = find(kvpk::kFacetTableDataPoint);
    const kvpk::FacetTable* dataNormals = find(kvpk::kFacetTableDataNormal);
    const kvpk::FacetTable* pointVectors = find(kvpk::kFacetTablePointVec);
    const kvpk::FacetTable* normalVectors = find(kvpk::kFacetTableNormalVec);
    if (!fins || !dataPoints || !dataNormals || !pointVectors || !normalVectors) return std::nullopt;
    if (dataPoints->ints.size() != dataNormals->ints.size() || fins->ints.size() % 3 != 0) return std::nullopt;
    const size_t pointCount = pointVectors->doubles.size() / 3;
    const size_t normalCount = normalVectors->doubles.size() / 3;
    // Every reference is checked before anything is built: a table that
    // points outside another gives no mesh rather than stray memory.
    if (!IndicesWithin(*fins, dataPoints->ints.size()) || !IndicesWithin(*dataPoints, pointCount) ||
        !IndicesWithin(*dataNormals, normalCount))
        return std::nullopt;

    const T factor = static_cast<T>(GetUnitFactor(KVUnits::Meter, KVUnits::Millimeter));
    const T normalFactor = static_cast<T>(GetUnitFactor(nullptr, nullptr));
    std::vector<cadcam::mwTPoint3d<T>> points;
    points.reserve(pointCount);
    for (size_t i = 0; i < pointCount; ++i) {
        const cadcam::mwTPoint3d<T> p = Place<T>(&pointVectors->doubles[3 * i], placement, true);
        points.emplace_back(p.x() * factor, p.y() * factor, p.z() * factor);
    }
    std::vector<cadcam::mwTPoint3d<T>> normals;
    normals.reserve(normalCount);
    for (size_t i = 0; i < normalCount; ++i) {
        const cadcam::mwTPoint3d<T> n = Place<T>(&normalVectors->doubles[3 * i], placement, false);
        normals.emplace_back(n.x() * normalFactor, n.y() * normalFactor, n.z() * normalFactor);
    }
    const std::vector<int>& fin = fins->ints;
    const std::vector<int>& dp = dataPoints->ints;
    const std::vector<int>& dn = dataNormals->ints;
    std::vector<cadcam::mwTriangle<T>> triangles(fin.size() / 3);
    for (size_t k = 0; k < triangles.size(); ++k) {
        cadcam::mwTriangle<T>& t = triangles[k];
        for (size_t c = 0; c < 3; ++c) {
            const auto d = static_cast<size_t>(fin[3 * k + c]);
            t.points[c] = dp[d];
            t.normals[c] = dn[d];
        }
        t.facetNormal = normals[static_cast<size_t>(t.normals[0])];
    }
    return cadcam::mwTMesh<T>(std::move(points), std::move(normals), std::move(triangles), 1);
}

template class MeshConverterBase<double>;
template class MeshConverterBase<float>;

namespace {

// Facets the body and converts the tables; nothing on any failure.
template <class T>
std::optional<cadcam::mwTMesh<T>> FacetOne(int body, const KVM::SSE::Matrix4d* placement, const FacetParams& params,
                                           const Kavri::Geometry::ReadProgress& progress = {}) {
    if (body == PK_ENTITY_null) return std::nullopt;
    kvpk::FacetFromBody faceter;
    faceter.options = MakeFacetOptions(params);
    faceter.progress = progress;
    if (!faceter.Run(1, &body, nullptr)) {
        FlushPkError();
        return std::nullopt;
    }
    if (faceter.GetTables().empty()) return std::nullopt;
    std::optional<cadcam::mwTMesh<T>> mesh = MeshConverterBase<T>::TablesToMesh(faceter.GetTables(), placement);
    faceter.flush();
    return mesh;
}

}  // namespace

mwMeshArray MeshConverter::FacetBody(int body, const KVM::SSE::Matrix4d* placement, FacetParams params,
                                     const Kavri::Geometry::ReadProgress& progress) {
    mwMeshArray out;
    if (auto mesh = FacetOne<double>(body, placement, params, progress)) out.AddMesh(*mesh);
    return out;
}

std::vector<cadcam::mwTMesh<float>> MeshConverter::FacetBodyFloat(int body, const KVM::SSE::Matrix4d* placement,
                                                                  FacetParams params) {
    std::vector<cadcam::mwTMesh<float>> out;
    if (auto mesh = FacetOne<float>(body, placement, params)) out.push_back(std::move(*mesh));
    return out;
}

mwMeshArray MeshConverter::ToMeshArray(const Bodies& bodies, FacetParams params,
                                       const Kavri::Geometry::ReadProgress& progress) {
    mwMeshArray out;
    for (const PKBodyInfo& info : CollectSequence(bodies)) {
        const mwMeshArray one = FacetBody(info.body.get(), &info.placement, params, progress);
        for (const auto& mesh : one.GetMeshes()) out.AddMesh(mesh);
    }
    return out;
}

MeshConverter& MeshConverter::SetMachiningSurfaces(const Bodies& bodies, FacetParams params) {
    mwMeshArray meshes = ToMeshArray(bodies, params, Watched());
    ThrowIfPreparationCanceled(GetContext());
    GetGeoLib().SetMachiningSurfaces(meshes);
    return *this;
}

Kavri::Geometry::ReadProgress MeshConverter::Watched() const { return PreparationShare(GetContext(), 0.25, 0.75); }

mw5axParams::StockRemainParams MeshConverter::StockRemainOf(const AllowanceData& allowance) const {
    if (allowance.Type == 1) {
        mw5axParams::StockRemainParams record(1, 1);
        record.SetRadialOffset(Length(allowance.Radial));
        record.SetAxialOffset(Length(allowance.Axial));
        return record;
    }
    mw5axParams::StockRemainParams record(0, 1);
    record.SetStockRemain(Length(allowance.Common));
    return record;
}

MeshConverter& MeshConverter::SetMachiningSurfacesWithAllowances(const std::vector<PkBodyInfoAllowance>& items,
                                                                 FacetParams params, bool additionalOnly) {
    bool first = !additionalOnly;
    for (const PkBodyInfoAllowance& item : items) {
        mwMeshArray meshes = FacetBody(item.BodyInfo.body.get(), &item.BodyInfo.placement, params, Watched());
        ThrowIfPreparationCanceled(GetContext());
        if (first) {
            GetGeoLib().SetMachiningSurfaces(meshes);
            first = false;
            continue;
        }
        GetGeoLib().AddAdditionalMachiningSurface(meshes);
        GetMachParam().AddAdditionalStockRemainParams(StockRemainOf(item.Allowance));
    }
    return *this;
}

MeshConverter& MeshConverter::SetFixtures(const Bodies& bodies, const DoubleValue& allowance, FacetParams params) {
    mwMeshArray meshes = ToMeshArray(bodies, params, Watched());
    ThrowIfPreparationCanceled(GetContext());
    GetGeoLib().SetFixtureSurfaces({meshes});
    mw5axParams::StockRemainParams record(0, 1);
    record.SetStockRemain(Length(allowance));
    GetMachParam().SetFixtureStockRemainParams({record});
    return *this;
}

MeshConverter& MeshConverter::AddFixtures(const std::vector<PkBodyInfoAllowance>& items, FacetParams params) {
    for (const PkBodyInfoAllowance& item : items) {
        mwMeshArray meshes = FacetBody(item.BodyInfo.body.get(), &item.BodyInfo.placement, params, Watched());
        ThrowIfPreparationCanceled(GetContext());
        GetGeoLib().AddFixtureSurface(meshes);
        GetMachParam().AddFixtureStockRemainParams(StockRemainOf(item.Allowance));
    }
    return *this;
}

MeshConverter& MeshConverter::SetStockDefinition(const Bodies& bodies, FacetParams params) {
    mwMeshArray meshes = ToMeshArray(bodies, params, Watched());
    ThrowIfPreparationCanceled(GetContext());
    GetMachParam().GetCollCtrlOpStockParams().SetStockCheckFlg(true);
    GetMachParam().GetCollCtrlOpStockParams().SetStockType(1);
    GetGeoLib().SetStockDefinition(meshes);
    return *this;
}

MwFacet::MwFacet(const cadcam::mwTMesh<double>& mesh) {
    const double factor = GetUnitFactor(KVUnits::Millimeter, KVUnits::Meter);
    points_.reserve(mesh.GetPoints().size());
    for (const auto& p : mesh.GetPoints()) points_.emplace_back(p.x() * factor, p.y() * factor, p.z() * factor);
    indices_.reserve(mesh.GetTriangles().size() * 3);
    for (const auto& t : mesh.GetTriangles())
        for (int i : t.points) {
            if (i < 0 || static_cast<size_t>(i) >= points_.size())
                throw misc::mwException(misc::mwErrorCodes::InvalidInput, "mesh triangle refers to no point");
            indices_.push_back(i);
        }
}

bool MwFacet::GetDescription(Description& description) const {
    description.kind = 1;
    description.pointCount = GetPointCount();
    description.points = points_.data();
    description.normals = nullptr;
    description.indexCount = GetIndexCount();
    description.indices = indices_.data();
    return true;
}

kvpk::SharedEntityPtr MeshConverter::MakeMeshBody(const cadcam::mwTMesh<float>& mesh) {
    const MwFacet facets(cadcam::mwMeshFactory::Convert<double>(mesh));
    kvpk::MeshFromFacets fromFacets;
    if (!fromFacets.Run(facets)) {
        FlushPkError();
        return {};
    }
    kvpk::UniqueEntityPtr<int> meshEntity(fromFacets.GetResult());
    PK_MESH_make_bodies_o_t options;
    options.o_t_version = 1;
    options.crease_angle = 4.0;
    options.merge = PK_LOGICAL_true;
    options.body_type = 5601;
    int count = 0;
    PK_BODY_t* bodies = nullptr;
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    const PK_MESH_t meshTag = meshEntity.get();
    try {
        error = PK_MESH_make_bodies(1, &meshTag, &options, &count, &bodies);
    } catch (const std::exception& e) {
        kvpk::Session::Tidy();
        kvpk::detail::RecordException(e.what());
        error = PK_ERROR_exception;
    }
    if (error != PK_ERROR_no_errors) {
        FlushPkError();
        return {};
    }
    kvpk::SharedEntityPtr result;
    if (count > 0) result = kvpk::SharedEntityPtr(bodies[0], kvpk::kEntityOwned);
    // Further bodies (a mesh that falls apart) are not wanted here.
    if (count > 1) kvpk::DeleteEntities(count - 1, bodies + 1);
    if (PK_MEMORY_free(bodies) != PK_ERROR_no_errors) FlushPkError();
    return result;
}

}  // namespace Kavri::Cam::MW
