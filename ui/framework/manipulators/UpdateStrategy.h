#pragma once
// Where a box manipulator takes its boxes from: a strategy answers the box of
// what a page has selected in global coordinates and in the machining's
// coordinate system. Boxes are PK_BOX_s (lower corner x, y, z, then upper
// corner x, y, z) in metres.

#include "kavri/host/CamObjects.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/pk/pk.h"

#include <vector>

namespace Kavri::Cam::MW::Manipulators {

class IUpdateStrategy {
public:
    virtual ~IUpdateStrategy() = default;
    virtual PK_BOX_s GetGlobalBox() const = 0;
    virtual PK_BOX_s GetLocalBox() const = 0;
};

// The boxes of the selected objects. Faces and loops picked on their own
// (no body, picture or other whole object among the selection) stand for
// their parents, so that the box covers the bodies they lie on.
class SizeByParentUpdateStrategy : public IUpdateStrategy {
public:
    SizeByParentUpdateStrategy(std::vector<GenericObjectInfo> objects, const MCS* mcs);
    PK_BOX_s GetGlobalBox() const override { return global_; }
    PK_BOX_s GetLocalBox() const override { return local_; }

private:
    PK_BOX_s global_{};
    PK_BOX_s local_{};
};

}  // namespace Kavri::Cam::MW::Manipulators
