#include "ui/framework/manipulators/UpdateStrategy.h"

#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsElements.h"

namespace Kavri::Cam::MW::Manipulators {

SizeByParentUpdateStrategy::SizeByParentUpdateStrategy(std::vector<GenericObjectInfo> objects, const MCS* mcs) {
    const auto kinds = ConverterFunctions::GetCountTypes(objects);
    auto has = [&kinds](ElemTypes kind) { return kinds.count(kind) != 0; };
    const bool wholeObjects = has(ElemTypes::Body) || has(ElemTypes::Picture336) || has(ElemTypes::Picture117);
    if (!wholeObjects && (has(ElemTypes::Face) || has(ElemTypes::Loop))) {
        for (GenericObjectInfo& object : objects) {
            const ElemTypes kind = ConverterFunctions::GetElemType(object);
            if (kind != ElemTypes::Face && kind != ElemTypes::Loop) continue;
            GenericObjectInfo parent = ConverterFunctions::GetParent(object);
            if (parent.object) object = std::move(parent);
        }
    }
    global_ = ConverterFunctions::GetBoundBox(objects, nullptr, nullptr);
    local_ = ConverterFunctions::GetBoundBox(objects, mcs, nullptr);
}

}  // namespace Kavri::Cam::MW::Manipulators
