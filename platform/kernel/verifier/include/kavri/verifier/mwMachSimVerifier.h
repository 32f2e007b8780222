#pragma once
// The machining-simulation verifier: keeps the stock as a solid, removes what the
// tool sweeps on each move, answers which tool part met the stock or the check
// model, turns stock about a turning axis, saves and restores states, draws the
// stock into a renderer and exports it as a mesh. Millimetres throughout; poses
// are frames {position; rotation quaternion w, x, y, z}. See README.md beside this
// folder for what each record field means.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kavri/kernel/mwAutoPointer.h"
#include "kavri/kernel/mwMesh.h"
#include "kavri/kernel/mwTool.h"
#include "kavri/verifier/mwvRenderer.h"

using mwvMeshPtr = misc::mwAutoPointer<cadcam::mwTMesh<float>>;
using mwvPoint = cadcam::mwTPoint3d<float>;

// A tool pose: the tool tip (millimetres) and the rotation that carries the tool's
// own axes onto the world's; the tool axis is the rotated +Z.
struct mwvFrame {
    mwvPoint position;
    float rotation[4] = {1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z
};

// The settings record of a tool (80 bytes, little-endian, no gaps). groups[0..3] are
// the tool's parts 1 cutting, 2 non-cutting, 3 arbor, 4 holder; within a group the
// byte at Removes makes the part remove what it sweeps, Reports makes it report
// contact with the stock, TouchTest makes it report contact and remove nothing.
struct mwvToolSettings {
    static constexpr int Removes = 0;
    static constexpr int Reports = 1;
    static constexpr int TouchTest = 7;

    std::uint8_t groups[4][8] = {};
    std::int32_t units = 1;           // 1: millimetres
    std::int32_t turningMode = 0;     // 1: a turning tool turns about the axis below
    float axisPoint[3] = {};          // millimetres
    float axisDirection[3] = {};
    std::uint8_t reserved[8] = {};
    float touchDistance = -1.0f;      // kept; contact is decided by the contact tolerance
    std::int32_t reserved76 = 0;
};
static_assert(sizeof(mwvToolSettings) == 80);

// Mesh settings: hideTool leaves the tool out of renders; closedExport makes
// exports closed (watertight); toolChord is the chord tolerance of the drawn tool.
struct mwvMeshSettings {
    std::int32_t reserved0 = 0;
    std::uint8_t hideTool = 0;
    std::uint8_t reserved5 = 0;
    std::uint8_t closedExport = 0;
    std::uint64_t reserved8 = 0;
    float toolChord = 0.1f;
};

// An export: faces merged when their planes lie within `tolerance` (with
// `mergeFaces` on), and every point p carried to frame * (p, 1), row i of the
// frame giving coordinate i.
struct mwvExportSettings {
    float tolerance = 0.0f;
    std::uint8_t mergeFaces = 0;
    float frame[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

// One contact of a move (20 bytes): the group (1 cutting ... 4 holder, 0 the check
// model), the deepest penetration and where it was (a column centre and height).
struct mwvContactItem {
    std::int32_t group = 0;
    float depth = 0.0f;
    float point[3] = {};
};
static_assert(sizeof(mwvContactItem) == 20);

// The result of one move (56 bytes). contactCode has bit 1, 2, 4, 8 for the
// cutting part, non-cutting part, arbor and holder meeting the stock.
struct mwvMoveResult {
    std::uint64_t moveIndex = 0;
    std::int32_t contactCode = 0;
    float penetration = -1.0f;               // deepest, millimetres; -1 without contact
    std::int32_t toolId = INT32_MIN;         // the tool of a contact; INT32_MIN without
    std::uint8_t checkModelContact = 0;
    std::uint8_t rapidContact = 0;
    std::uint8_t removed = 0;
    std::vector<mwvContactItem> contacts;
    std::uint8_t recolored = 0;              // surfaces marked by a contact
    std::uint8_t reserved = 0;

    bool AnyChange() const { return checkModelContact || rapidContact || removed || recolored; }
};
static_assert(sizeof(mwvMoveResult) == 56);

// Check-model options: testEveryPart 1 measures every acting part against the check
// model, 0 the cutting part only.
struct mwvCheckModelOptions {
    std::uint8_t testEveryPart = 0;
    std::uint8_t reserved[7] = {};
};

// Touch marking: reported contacts colour what they touched with the collision
// colour, touch-test contacts with the touching tool's colour.
struct mwvTouchMarking {
    std::uint8_t markContacts = 0;
    std::uint8_t markTouches = 0;
};

// A saved state's name; deleteAfterRestore asks its owner to delete it once it is
// restored for the last time.
struct mwvStateName {
    std::wstring wide;
    std::string narrow;
    bool deleteAfterRestore = true;
};

// A colour map of the verifier: entries {key, red, green, blue in 0..1} in the
// order they were added.
class mwvColorMap {
public:
    struct Entry {
        float key;
        float rgb[3];
    };
    void Clear() { entries_.clear(); }
    void AddEntry(float key, float red, float green, float blue) { entries_.push_back({key, {red, green, blue}}); }
    void AddEntry(float key, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        AddEntry(key, red / 255.0f, green / 255.0f, blue / 255.0f);
    }
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    // Raises misc::mwException for an index outside the map.
    float GetKey(int index) const;
    void SetEntry(int index, float key, float red, float green, float blue);
    void SetEntry(int index, float key, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        SetEntry(index, key, red / 255.0f, green / 255.0f, blue / 255.0f);
    }
    // The colour of the last entry with this key; false when there is none.
    bool Find(float key, float rgb[3]) const;
    const std::vector<Entry>& GetEntries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// One move of a batch (ApplyMoves).
struct mwvMove {
    mwvFrame start, end;
    bool arc = false;
    mwvPoint center, normal;  // arcs only
    bool rapid = false;
    std::int32_t toolId = 0;
};

class mwMachSimVerifier {
public:
    // Colour kinds: surfaces by the tool that cut them, or by their depth below the
    // check model (colour map keys -1 deeper than the lower limit, 0 between the
    // limits, 1 above the upper limit).
    static constexpr int ColorByToolId = 2;
    static constexpr int ColorByCheckModelDepth = 11;
    // Turning axes.
    static constexpr int AxisX = 0, AxisY = 1, AxisZ = 2;
    // The most columns a stock grid may have; a finer precision is coarsened to stay
    // within it (GetNotice says so).
    static constexpr std::int64_t MaxColumns = std::int64_t(1) << 24;

    static std::unique_ptr<mwMachSimVerifier> Create();
    virtual ~mwMachSimVerifier() = default;

    // ---- set-up
    virtual void SetModeSetting(int mode) = 0;
    virtual int GetModeSetting() const = 0;
    virtual void SetTurningMode(bool on) = 0;
    virtual bool IsTurningMode() const = 0;
    // The axis (AxisX, AxisY or AxisZ) through a point about which turning tools turn.
    virtual void SetTurningAxis(int axis, const mwvPoint& point) = 0;
    // The cell size of the stock grid for the next SetStock (1, 0.5, 0.1 ...).
    virtual void SetPrecision(float precision) = 0;
    virtual float GetPrecision() const = 0;
    // A partial cut thinner than this does not change a column (0.01 by default).
    virtual void SetCutTolerance(float tolerance) = 0;
    // A part meets material when it overlaps it by more than this (0.0005 by default).
    virtual void SetContactTolerance(float tolerance) = 0;
    virtual void SetColorKind(int kind) = 0;
    virtual int GetColorKind() const = 0;
    // Depth limits of ColorByCheckModelDepth, for one tool id or -1 for all.
    virtual void SetLowerColorLimit(float limit, int toolId) = 0;
    virtual void SetUpperColorLimit(float limit, int toolId) = 0;
    // The stock: the union of the meshes' insides, sampled on a grid of the precision's
    // cell. The offset and the two triples are kept for the callers' form; the grid
    // is placed on the meshes' box.
    virtual void SetStock(const std::vector<mwvMeshPtr>& meshes, float offset, const mwvPoint& lower,
                          const mwvPoint& upper) = 0;
    // The model to check against (the finished part or a fixture), on the stock's grid.
    virtual void SetCheckModel(const mwvMeshPtr& mesh, bool enabled) = 0;
    // 0xFFBBGGRR.
    virtual void SetStockColor(std::uint32_t color) = 0;
    virtual void SetPartOption(int option) = 0;
    // Contact tests against the check model: switch 0 off.
    virtual void SetCheckModelSwitch(int on) = 0;
    virtual void SetCheckModelOptions(const mwvCheckModelOptions& options) = 0;
    virtual void SetCollisionColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    virtual void SetTouchMarking(const mwvTouchMarking& marking) = 0;
    virtual mwvMeshSettings GetMeshSettings() const = 0;
    virtual void SetMeshSettings(const mwvMeshSettings& settings) = 0;
    virtual mwvColorMap& GetColorMap(int kind) = 0;

    // ---- tools
    // Registers a kernel tool under an id (shared). Milling tools act by their revolved
    // parts; a mwContourTurningTool by its insert (and holder) contour.
    virtual void AddTool(const misc::mwAutoPointer<cadcam::mwTool>& tool, int id) = 0;
    // The kernel tool registered under an id (shared); null for an id never registered.
    virtual misc::mwAutoPointer<cadcam::mwTool> GetToolObject(int id) const = 0;
    // -1 when no tool is current.
    virtual int GetCurrentTool() const = 0;
    // Raises misc::mwException for an id that was not registered.
    virtual void SetCurrentTool(int id) = 0;
    virtual mwvToolSettings GetToolSettings() const = 0;
    virtual void SetToolSettings(const mwvToolSettings& settings, bool apply) = 0;
    // Hands every registered tool over to the caller and forgets them.
    virtual std::vector<std::pair<int, misc::mwAutoPointer<cadcam::mwTool>>> ReleaseTools() = 0;

    // ---- motion (the current tool; misc::mwException for a pose that is not finite
    // or without a current tool). Both answer whether the stock changed.
    virtual void SetRapid(bool rapid) = 0;
    virtual bool MoveLine(const mwvFrame& start, const mwvFrame& end) = 0;
    // An arc about the line through `center` along `normal`, counter-clockwise seen
    // from the normal's tip, from start to end (a full turn when they coincide);
    // the difference of the two positions along the normal makes a helix.
    virtual bool MoveArc(const mwvFrame& start, const mwvFrame& end, const mwvPoint& center,
                         const mwvPoint& normal) = 0;
    // Moves that nobody reads between: the same result as moving one by one; the
    // answer tells for each move whether it changed the stock.
    virtual std::vector<bool> ApplyMoves(const std::vector<mwvMove>& moves) = 0;

    // ---- results
    virtual const mwvMoveResult& GetLastMoveResult() const = 0;
    // The results of the moves since the previous call (at most the last 65536).
    virtual std::vector<mwvMoveResult> GetMoveResults() = 0;

    // ---- states (copy-on-write: saving is cheap)
    virtual mwvStateName SaveState() = 0;
    // Both raise misc::mwException for a name that is not (or no longer) saved.
    virtual void RestoreState(const mwvStateName& name) = 0;
    virtual void DeleteState(const mwvStateName& name) = 0;
    // The stock of the frame the four-axis object shows, as RestoreState brings
    // back a state: so a recorded frame is exported without a state of its own.
    // Raises misc::mwException when the object recorded nothing.
    virtual void RestoreFrame(const VerifierUtil::mwvSimulation4d& frames) = 0;

    // ---- display and export
    virtual void SetAllChanged() = 0;
    // Sends what changed since the last render: the tiles' meshes and the tool.
    virtual void Render(VerifierUtil::mwvAbstractRendererBase& renderer) = 0;
    // The stock as a mesh (a VerifierUtil::StockExportMesh); false and a null pointer
    // when there is no stock.
    virtual bool ExportStockMesh(mwvMeshPtr& out, const mwvExportSettings& settings) = 0;
    // The same closed or open stock a band of grid lines at a time, handed to the
    // sink as each is made, so that the whole mesh is never held; faces are split
    // where they cross from one band into the next. False when there is no stock.
    virtual bool ExportStockMeshBands(const mwvExportSettings& settings, VerifierUtil::StockExportBandSink& sink) = 0;
    virtual bool HasOpenRecording() const = 0;
    virtual void CloseRecording() = 0;

    // ---- inspection
    // The cell the grid was built with (the precision, or coarser, see MaxColumns).
    virtual double GetCellSize() const = 0;
    // What the verifier changed on its own (a coarsened cell), empty otherwise.
    virtual std::wstring GetNotice() const = 0;
    // The stock's volume in cubic millimetres.
    virtual double GetStockVolume() const = 0;
    // The material intervals of the column containing (x, y); empty outside the grid.
    virtual std::vector<std::pair<float, float>> GetColumn(double x, double y) const = 0;
};
