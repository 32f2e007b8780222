#pragma once
// Materials of the CAM model: the host's library of materials by name with
// their densities, the materials a document holds (objects of kind 54), how
// an object shows its material and coating, and the masses of parts and
// stocks (volume times density).

#include "kavri/host/ModelObject.h"
#include "kavri/host/Values.h"

#include <filesystem>
#include <memory>
#include <vector>

class KVDocRegenContext;

namespace Kavri::Cam {

inline constexpr int GR_Material = 54;

// A material: its name and its density in kilograms per cubic metre.
class Material3DBase {
public:
    Material3DBase(CString name, double density) : name_(std::move(name)), density_(density) {}
    virtual ~Material3DBase() = default;
    const CString& GetMaterialName() const { return name_; }
    double GetDensity() const { return density_; }

private:
    CString name_;
    double density_;
};

// A material a document holds, made from one of the library.
class DocumentMaterial : public CKVObject, public Material3DBase {
public:
    DocumentMaterial(CKvw32Doc* document, const Material3DBase& from);
    int GetGroupType() const override { return GR_Material; }
    // Readies the material inside a regeneration of its document; nothing
    // is left to do for a material of this host.
    void Initialize(KVDocRegenContext& context);
};

// The materials the host knows: a file of lines "name<TAB>density" (kg/m³),
// by default share/materials/library.tsv beside the host's folder.
class MaterialLibraryManager {
public:
    static MaterialLibraryManager& Instance();
    // Reads the library from the file; false, with an empty library, when the
    // file cannot be read. A line that is no name and positive density is left out.
    bool Load(const std::filesystem::path& file);
    // The material of that name (key and flags select nothing here), or null.
    const Material3DBase* GetMaterialAsName(const CString& name, const CString& key, int flags) const;
    int GetCount() const { return static_cast<int>(materials_.size()); }

private:
    MaterialLibraryManager();
    std::vector<std::unique_ptr<Material3DBase>> materials_;
};
MaterialLibraryManager& GetMaterialLibraryManager();

// The document's material of that name, or null.
DocumentMaterial* FindDocumentMaterial(const CKvw32Doc* document, const CString& name);

// How an object shows: its material and coating, named materials of its
// document, and whether each follows a generic choice (derived).
class VisualProperty {
public:
    explicit VisualProperty(const CKVObject& owner) : owner_(&owner) {}
    // The document's material of the chosen name; null when none is chosen
    // or the document holds no such material.
    Material3DBase* GetMaterial() const;
    Material3DBase* GetCoatingMaterial() const;
    // Choose by name; the index selects nothing here. False when the
    // document holds no material of that name.
    bool SetMaterial(CKvw32Doc* document, const CString& name, int index);
    bool SetCoatingMaterial(CKvw32Doc* document, const CString& name, int index);
    bool IsGenericMaterialDerived() const { return materialDerived_; }
    void SetGenericMaterialDerived(bool derived) { materialDerived_ = derived; }
    bool IsCoatingMaterialDerived() const { return coatingDerived_; }
    void SetCoatingMaterialDerived(bool derived) { coatingDerived_ = derived; }

private:
    const CKVObject* owner_;
    CString material_;
    CString coating_;
    bool materialDerived_ = true;
    bool coatingDerived_ = true;
};

// The volume in cubic metres of an object's solids (a stock's bounding
// block or cylinder from its sizes).
double VolumeOf(const SelScnObj& object);

// A mass as stored: computed from volume and material (default) or given.
class MassProp {
public:
    bool IsMassDefault() const { return default_; }
    void SetMassDefault(bool isDefault) { default_ = isDefault; }
    const DoubleValue& GetStoredMass() const { return mass_; }
    void SetStoredMass(const DoubleValue& mass) { mass_ = mass; }

private:
    bool default_ = true;
    DoubleValue mass_{0.0, KVUnits::Kilogram};
};

}  // namespace Kavri::Cam
