#pragma once
// Drivers that tie the handles of a manipulator in the scene to compound
// model reference markups: typing a value moves the matching handle to the
// reference's total offset, and dropping a dragged handle writes the place it
// was dropped at back as the reference's dynamic offset (a handle dropped on
// a model object makes that object the reference first).
//
// A driver makes its manipulator on the first UpdateManip and keeps it until
// it goes itself; before that every operation that needs the manipulator
// does nothing, so a page may refresh, show or colour the driver in any order
// of the host's hooks. The markups belong to the page and outlive the driver.

#include "kavri/scene/Color.h"
#include "kavri/scene/HostManipulators.h"
#include "ui/framework/CompoundModelRefMarkup.h"
#include "ui/framework/manipulators/UpdateStrategy.h"

#include <memory>

namespace Kavri::Cam::MW::Manipulators {

using CompoundMarkup = UI::CompoundModelRefMarkup;

// A box round the machined area with a top and a bottom handle, the two
// limits of the area along the Z axis of the machining's coordinate system.
class BiDirectedBoxManipDriver {
public:
    BiDirectedBoxManipDriver(CompoundMarkup& top, CompoundMarkup& bottom);
    BiDirectedBoxManipDriver(const BiDirectedBoxManipDriver&) = delete;
    BiDirectedBoxManipDriver& operator=(const BiDirectedBoxManipDriver&) = delete;

    void UpdateManip(Cam::UI::IManipulatorContext& context);
    // Sizes the box round the top markup's stock, else its part.
    void updateBox();
    // Sizes the box from the strategy's boxes.
    void applyUpdateStrategy(const IUpdateStrategy& strategy);
    void SetColor(const Kavri::Color::Rgba& color);
    void SetVisible(bool visible);
    // Null before the first UpdateManip.
    BiDirectedBoxManipulator* GetManipulator() const { return manip_.get(); }

private:
    void applyBoxes(const PK_BOX_s& global, const PK_BOX_s& local);
    void OnApply(bool top);
    void OnDragEnd(bool top, mnp3d::DragElem* element);

    CompoundMarkup& top_;
    CompoundMarkup& bottom_;
    std::shared_ptr<BiDirectedBoxManipulator> manip_;
    // The inputs' handlers hold it weakly: they do nothing once the driver went.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A hollow cylinder about the Z axis of the machining's coordinate system:
// top and bottom ends, outer and inner diameters.
class BoundingHollowCylinderManipDriver {
public:
    // The markups in the order top end, bottom end, outer diameter, inner diameter.
    BoundingHollowCylinderManipDriver(CompoundMarkup& top, CompoundMarkup& bottom, CompoundMarkup& outer,
                                      CompoundMarkup& inner);
    BoundingHollowCylinderManipDriver(const BoundingHollowCylinderManipDriver&) = delete;
    BoundingHollowCylinderManipDriver& operator=(const BoundingHollowCylinderManipDriver&) = delete;

    void UpdateManip(Cam::UI::IManipulatorContext& context);
    // Places the cylinder in the top markup's coordinate system at the four totals.
    void update();
    void SetVisible(bool visible);
    // Which handles are shown (HollowCylinderManipPart::SetParts).
    void SetRingParts(int parts);
    BoundingHollowCylinderManip* GetManipulator() const { return manip_.get(); }

    enum class Handle { Top, Bottom, Outer, Inner };

private:
    CompoundMarkup& MarkupOf(Handle handle) const;
    void OnApply(Handle handle);
    void OnDragEnd(Handle handle, mnp3d::DragElem* element);

    CompoundMarkup& top_;
    CompoundMarkup& bottom_;
    CompoundMarkup& outer_;
    CompoundMarkup& inner_;
    std::shared_ptr<BoundingHollowCylinderManip> manip_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A plane across the Z axis of the machining's coordinate system with one
// handle: a single level.
class MonoDirectedPlaneManipDriver {
public:
    explicit MonoDirectedPlaneManipDriver(CompoundMarkup& markup);
    MonoDirectedPlaneManipDriver(const MonoDirectedPlaneManipDriver&) = delete;
    MonoDirectedPlaneManipDriver& operator=(const MonoDirectedPlaneManipDriver&) = delete;

    void UpdateManip(Cam::UI::IManipulatorContext& context);
    // Sizes the plane round the markup's stock, else its part, and places it
    // at the total offset.
    void update();
    // Places the plane over other boxes than the stock's or the part's: its
    // origin under the global box's centre, its sizes the local box's
    // extents plus a quarter of the larger (nothing when there is nothing to
    // face), at `offset` along the markup's Z axis.
    void placeOver(const PK_BOX_s& global, const PK_BOX_s& local, const DoubleValue& offset);
    void SetVisible(bool visible);
    MonoDirectedPlaneManipulator* GetManipulator() const { return manip_.get(); }

private:
    void OnApply();
    void OnDragEnd(mnp3d::DragElem* element);
    // The plane is shown while the markup is.
    void FollowMarkupVisibility();

    CompoundMarkup& markup_;
    std::shared_ptr<MonoDirectedPlaneManipulator> manip_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Kavri::Cam::MW::Manipulators
