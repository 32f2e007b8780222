#pragma once
// The CAM model of a document as containers that make its elements: tools,
// machining projects and groups, parts, fixtures, stocks and shared geometry
// sets. A new element joins the document (inside an open change scope, a
// cancel takes it out again) with a document id and an identifier of its own,
// so geometry sets can select it and the document file can name it.

#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/Document.h"
#include "kavri/host/DocumentLoader.h"

#include <string>
#include <vector>

namespace Kavri::Cam {

class Model {
public:
    // Makes and lists the document's objects of one class.
    template <class T>
    class Container {
    public:
        explicit Container(CKvw32Doc* document) : document_(document) {}
        // Null without a document.
        T* CreateNew();
        std::vector<T*> GetAll() const;

    private:
        CKvw32Doc* document_;
    };

    class ToolsContainer {
    public:
        explicit ToolsContainer(CKvw32Doc* document) : document_(document) {}
        // A tool without logic, named "Tool N"; null without a document.
        Tool* CreateNew();
        std::vector<Tool*> GetAll() const;

    private:
        CKvw32Doc* document_;
    };

    explicit Model(CKvw32Doc* document) : document_(document) {}

    ToolsContainer GetTools() const { return ToolsContainer(document_); }
    Container<MachiningProject> GetMachiningProjects() const { return Container<MachiningProject>(document_); }
    Container<MachiningGroup> GetMachiningGroups() const { return Container<MachiningGroup>(document_); }
    Container<Part> GetParts() const { return Container<Part>(document_); }
    Container<Fixture> GetFixtures() const { return Container<Fixture>(document_); }
    Container<Stock> GetStocks() const { return Container<Stock>(document_); }
    Container<SharedGeometrySet> GetSharedGeometrySets() const { return Container<SharedGeometrySet>(document_); }

private:
    CKvw32Doc* document_;
};

// The order of a machining or a group in the machining tree: its position
// (from 1) in the list of its project or group; 0 when it stands in none.
int GetTreeOrder(const CKvw32Doc& document, const Machining* machining);
int GetTreeOrder(const CKvw32Doc& document, const MachiningGroup* group);
// Moves the item to that position of its list (an order past the end puts
// it last, one below 1 first); false when it stands in no list.
bool SetTreeOrder(CKvw32Doc& document, Machining* machining, int order);
bool SetTreeOrder(CKvw32Doc& document, MachiningGroup* group, int order);

// A document id not used yet in the document: the prefix and the first free
// number from 1 ("part-1", "part-2", ...), whose identifier is free too.
std::string NewDocumentId(const CKvw32Doc& document, const std::string& prefix);

// Adds an object made for the document under a new document id of the prefix
// and the identifier derived from it.
template <class T>
T& AddNewObject(CKvw32Doc& document, std::unique_ptr<T> object, const std::string& prefix, const CString& name) {
    const std::string id = NewDocumentId(document, prefix);
    T& added = document.AddObject(std::move(object), UidOfDocumentId(id), name);
    document.SetDocumentId(&added, id);
    return added;
}

}  // namespace Kavri::Cam
