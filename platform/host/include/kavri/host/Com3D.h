#pragma once
// The host's 3D command object: modelling operations that the host runs for
// its modules. This host offers the sweep of a sheet body into a solid.

#include "kavri/geometry/Solids.h"
#include "kavri/host/ModelObject.h"
#include "kavri/kvpk/Entity.h"
#include "kavri/kvpk/Error.h"
#include "kavri/win/CString.h"
#include "kavri/math/Vector.h"

#include <cstdint>
#include <vector>

class CKvw32Doc;

class CKVCom_Is3D {
public:
    static CKVCom_Is3D& Instance() {
        static CKVCom_Is3D instance;
        return instance;
    }

    // Sweeps the sheet by the vector; the new bodies (owned by the caller)
    // are appended to `bodies`. The owner is the scene object the bodies are
    // made for (this host keeps no per-object state for them). Answers 0 on
    // success, else the kernel's error code (the error flushed); the sheet is
    // kept.
    int ExtrudeSheet(int sheet, const KVM::SSE::Vector3d& sweep, const SelScnObj* owner,
                     std::vector<int>& bodies) const {
        (void)owner;
        const PK_BODY_t body = Kavri::Geometry::ExtrudeBody(sheet, sweep);
        if (body == PK_ENTITY_null) {
            const int code = kvpk::concurrency::Manager::flushLastError(true);
            return code != 0 ? code : PK_ERROR_modelling_failed;
        }
        bodies.push_back(body);
        return 0;
    }

    // A body object of the document holding the bodies at the placement, named
    // `name`; null when there is no body to hold. The text asks nothing here.
    SelScnObj* CreateBodyObject(CKvw32Doc& document, const std::vector<kvpk::SharedEntityPtr>& bodies,
                                const KVM::SSE::Matrix4d& placement, const CString& text, const CString& name) const;
    // A mesh object of the document (vertices and normals x, y, z each, three
    // vertex indices per triangle, colour 0xRRGGBB); null when the arrays do
    // not agree or an index leaves the vertices.
    SelScnObj* CreateMeshObject(CKvw32Doc& document, std::vector<float> vertices, std::vector<float> normals,
                                std::vector<std::int32_t> triangles, std::uint32_t colour, const CString& name) const;
};
