#pragma once
// Kernel tools: a polymorphic tool with its typed kinds. Every
// tool keeps the values its constructor was given and answers them back; the
// calculators read its diameter, corner radius and lengths.

#include <string>
#include <vector>

#include "kavri/kernel/mwAutoPointer.h"
#include "kavri/kernel/mwFields.h"
#include "kavri/kernel/mwToolParts.h"

namespace cadcam {

class mwTool {
public:
    virtual ~mwTool() = default;
    // The kernel type name used by the serialisation ("mwEndMill", ...).
    virtual const char* KernelTypeName() const = 0;
    virtual void Fields(kvmw::mwFieldVisitor& v) = 0;
    virtual mwTool* Clone() const = 0;

    // Cutting diameter in the tool's units (0 for tools without one).
    virtual double GetDiameter() const { return 0.0; }
    // Corner radius of the cutting edge (0 for sharp corners).
    virtual double GetCornerRadius() const { return 0.0; }
    // Length of the cutting part along the axis.
    virtual double GetFluteLength() const { return 0.0; }
    // Length from the tip to the holder.
    virtual double GetOverallLength() const { return 0.0; }
    int GetUnits() const { return units_; }

    // Creates an empty tool of the named kind; raises misc::mwException (BadData) for
    // an unknown name.
    static mwTool* CreateByTypeName(const std::string& name);

protected:
    explicit mwTool(int units = 1) : units_(units) {}
    void BaseFields(kvmw::mwFieldVisitor& v) { kvmw::VisitField(v, "Units", units_); }
    int units_;
};

using mwToolPtr = misc::mwAutoPointer<mwTool>;

}  // namespace cadcam

#include "kavri/kernel/mwTools.h"
