#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/kvpk/Error.h"
#include "kavri/pk/pk.h"

namespace Kavri::Cam::MW::ConverterFunctions {

namespace {
KVM::SSE::Vector3d ToVector(const PK_VECTOR_t& v) { return {v.coord[0], v.coord[1], v.coord[2]}; }
}  // namespace

const LCSystem& GetLcs(const MCS* mcs) { return mcs ? mcs->GetLCSystem() : LCSystem::GLOBAL; }

KVM::SSE::Matrix4d GetMapToGlobal(const LCSystem& lcs) { return lcs.GetMapToGlobal(); }

bool GetLCSystem(const std::vector<int>& topologies, LCSystem& out) {
    const PK_TOPOL_find_nabox_o_t options;
    PK_NABOX_sf_t box{};
    if (PK_TOPOL_find_nabox(static_cast<int>(topologies.size()), topologies.data(), nullptr, &options, &box) !=
        PK_ERROR_no_errors) {
        kvpk::concurrency::Manager::flushLastError(true);
        return false;
    }
    const KVM::SSE::Vector3d x = ToVector(box.basis_set.ref_direction);
    const KVM::SSE::Vector3d z = ToVector(box.basis_set.axis);
    KVM::SSE::Vector3d y = z.Cross(x);
    y.Normalize();  // divides only when longer than the single-precision epsilon
    out = LCSystem(ToVector(box.basis_set.location), x, y, z);
    return true;
}

}  // namespace Kavri::Cam::MW::ConverterFunctions
