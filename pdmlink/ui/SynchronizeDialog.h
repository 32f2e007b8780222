#pragma once
// The synchronisation dialog over a whole document: the CAM objects by kind,
// each with its link and whether its values agree with its product-data
// object; the user opens links, refreshes objects from their linked
// objects, drops links or links an object to a product-data object. The
// document changes only when the user accepts, in one change scope.

#include "pdmlink/exchange/PdmCamComparator.h"
#include "pdmlink/model/CamObjectRef.h"

#include "kavri/forms/Dialogs.h"
#include "kavri/forms/ListControl.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CKvw32Doc;

namespace Kavri::Cam::Pdm {

class SynchronizeDialog : public kvpf::ModalDialog {
public:
    enum Folders { Projects = 0, Groups = 1, Machinings = 2, Tools = 3, Stocks = 4, Parts = 5, Fixtures = 6 };
    // List columns.
    enum Column { NameColumn = 0, ValueColumn = 1, StatusColumn = 2, FilterColumn = 3, LinkColumn = 4 };
    static constexpr int FolderCount = 7;

    explicit SynchronizeDialog(CKvw32Doc* document);
    ~SynchronizeDialog() override;

    kvpf::SimpleListControl* GetList() const { return list_; }
    kvpf::ButtonControl* GetAcceptButton() const { return accept_; }

protected:
    using Parameter = PdmCamComparator::Parameter;
    struct Entry {
        CamObjectRef object;
        std::vector<std::pair<long long, std::shared_ptr<Parameter>>> parameters;
        std::vector<long long> children;
    };

    void buildUI(kvpf::AddStandardControl& adder);
    int getCurrentObjectRow() const;
    int getCurrentFolderRow() const;
    void selectionChanged();
    void showLink();
    void updateFromLink();
    void updateNodeFromLink();
    void updateAllFromLink();
    bool updateFromRowLink(long long rowId);
    // Updates the rows and every row below them, breadth first.
    void updateFromLinkBelow(std::deque<long long> queue);
    void removeLink();
    void findLink();
    void addLink();
    void addLinkToObject(kvpf::ButtonControl* button, bool search);
    void apply();
    // Lists the objects under the folder; answers the index of the last row.
    int addCamObject(const std::vector<CamObjectRef>& objects, Folders folder, int lastRow);

private:
    // Lists one object under the parent row (level 0 for a folder's object,
    // then the parts of a tool and their elements); its row id, or -1 when it
    // is not listed.
    long long listObject(const CamObjectRef& object, long long parentId, int level);
    void appendParameterRows(long long objectId, std::vector<Parameter>& parameters, bool fromPdm, bool statusFromValues,
                             bool checked);
    void removeParameterRows(Entry& entry);
    int subtreeEnd(int row) const;
    void afterUpdate();
    void chooseRule(long long objectId, const std::vector<std::pair<std::wstring, std::wstring>>& rules, bool search,
                    int position);
    // Runs one user action as a door of the link.
    void act(const wchar_t* name, const std::function<void()>& action);

    CKvw32Doc* document_;
    long long lastRowId_ = -1;
    std::unordered_map<long long, Entry> rows_;
    std::set<long long> changed_;
    std::function<void(int)> pendingMenuAction_;
    kvpf::ButtonControl* show_ = nullptr;
    kvpf::ButtonControl* update_ = nullptr;
    kvpf::ButtonControl* delete_ = nullptr;
    kvpf::ButtonControl* find_ = nullptr;
    kvpf::ButtonControl* add_ = nullptr;
    kvpf::ButtonControl* accept_ = nullptr;
    kvpf::SimpleListControl* list_ = nullptr;
};

}  // namespace Kavri::Cam::Pdm
