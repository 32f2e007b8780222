#include "engine/simulation/MwVerifierSession.h"

#include "engine/framework/ConverterFunctionsLcs.h"

#include "kavri/host/CamObjects.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Strategy.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace Kavri::Cam::MW {

namespace {
constexpr float kMillimetresPerMetre = 1000.0f;
}

std::array<float, 4> RotationToQuaternion(const float a0[3], const float b0[3], const float c0[3]) {
    float rows[3][3];
    const float* in[3] = {a0, b0, c0};
    for (int r = 0; r < 3; ++r) {
        float length = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rows[r][i] = std::fabs(in[r][i]) < 1e-5f ? 0.0f : in[r][i];
            length += rows[r][i] * rows[r][i];
        }
        length = std::sqrt(length);
        if (length > 0.0f)
            for (float& v : rows[r]) v /= length;
    }
    const float* a = rows[0];
    const float* b = rows[1];
    const float* c = rows[2];
    float w, x, y, z;
    const float t = a[0] + b[1] + c[2];
    if (t > 0.0f) {
        w = 0.5f * std::sqrt(t + 1.0f);
        const float s = 1.0f / (4.0f * w);
        x = (b[2] - c[1]) * s;
        y = (c[0] - a[2]) * s;
        z = (a[1] - b[0]) * s;
    } else if (a[0] >= b[1] && a[0] >= c[2]) {
        x = 0.5f * std::sqrt(1.0f + a[0] - b[1] - c[2]);
        const float s = 1.0f / (4.0f * x);
        y = (a[1] + b[0]) * s;
        w = (b[2] - c[1]) * s;
        z = (c[0] + a[2]) * s;
    } else if (b[1] >= c[2] && b[1] >= a[0]) {
        y = 0.5f * std::sqrt(1.0f - a[0] + b[1] - c[2]);
        const float s = 1.0f / (4.0f * y);
        w = (c[0] - a[2]) * s;
        x = (a[1] + b[0]) * s;
        z = (b[2] + c[1]) * s;
    } else {
        z = 0.5f * std::sqrt(1.0f - a[0] - b[1] + c[2]);
        const float s = 1.0f / (4.0f * z);
        x = (c[0] + a[2]) * s;
        y = (b[2] + c[1]) * s;
        w = (a[1] - b[0]) * s;
    }
    const float length = std::sqrt(w * w + x * x + y * y + z * z);
    return {w / length, x / length, y / length, z / length};
}

MwVerifierSession::MwVerifierSession() : verifier_(mwMachSimVerifier::Create()) {
    verifier_->SetModeSetting(3);
    verifier_->SetTurningMode(false);
    verifier_->SetColorKind(mwMachSimVerifier::ColorByToolId);
    verifier_->GetColorMap(mwMachSimVerifier::ColorByToolId).Clear();
    verifier_->SetCutTolerance(kCutToleranceMm);
    verifier_->SetContactTolerance(0.0005f);
    mwvMeshSettings settings;
    settings.toolChord = 0.1f;
    verifier_->SetMeshSettings(settings);
}

MwVerifierSession::~MwVerifierSession() {
    if (verifier_ && verifier_->HasOpenRecording()) verifier_->CloseRecording();
}

// ---- stock and display ------------------------------------------------------

float MwVerifierSession::PrecisionForAccuracy(int accuracy) {
    switch (accuracy) {
    case 1: return 0.5f;
    case 2: return 0.1f;
    default: return 1.0f;
    }
}

float MwVerifierSession::PrecisionForBody(int accuracy, const std::vector<mwvMeshPtr>& meshes) {
    // A body only a few cells wide would come out as a few blocks, or none:
    // it gets cells of a tenth of its smallest width instead.
    constexpr float kCellsAcross = 10.0f, kFinest = 0.001f;
    const float precision = PrecisionForAccuracy(accuracy);
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const auto& mesh : meshes) {
        if (!mesh) continue;
        for (const auto& p : mesh->GetPoints())
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
    if (!(lo[0] <= hi[0])) return precision;
    const float narrowest = std::min({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    return std::clamp(narrowest / kCellsAcross, kFinest, precision);
}

void MwVerifierSession::SetStock(const std::vector<mwvMeshPtr>& meshes, int accuracy, bool isStock) {
    verifier_->SetPrecision(PrecisionForBody(accuracy, meshes));
    verifier_->SetStock(meshes, -1.0f, mwvPoint(0, 0, 0), mwvPoint(0, 0, 0));
    if (isStock || meshes.empty() || !meshes.front()) return;
    // The union goes into a mesh of its own: the first mesh is the stock's too.
    mwvMeshPtr model(new cadcam::mwTMesh<float>(*meshes.front()));
    for (std::size_t i = 1; i < meshes.size(); ++i)
        if (meshes[i] && meshes[i].get() != meshes.front().get()) model->Append(*meshes[i]);
    verifier_->SetCheckModel(model, true);
}

void MwVerifierSession::SetStockColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    verifier_->SetStockColor(std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16 |
                             std::uint32_t(255) << 24);
}

void MwVerifierSession::SetSourceKind(SourceBodyType type) {
    switch (type) {
    case SourceBodyType::Stock: registry_.SetSourceKind(-1); break;
    case SourceBodyType::Part: registry_.SetSourceKind(-3); break;
    case SourceBodyType::Fixture: registry_.SetSourceKind(-4); break;
    }
}

void MwVerifierSession::SetTransparency(float transparency) { registry_.SetTransparency(transparency); }

void MwVerifierSession::SetVisible(bool visible) { registry_.SetVisible(visible); }

void MwVerifierSession::SetTurningFrame(const LCSystem& lcs) {
    turningLcs_ = lcs;
    const KVM::SSE::Matrix4d toGlobal = lcs.GetMapToGlobal();
    globalToTurning_ = toGlobal.Inverse();
    turning_ = true;
    // The scene takes the matrix column by column.
    std::array<float, 16> display{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) display[static_cast<std::size_t>(c * 4 + r)] = static_cast<float>(toGlobal(r, c));
    registry_.SetDisplayMatrix(display);
}

// ---- tools ----------------------------------------------------------------

void MwVerifierSession::SetToolColor(float red, float green, float blue, std::size_t machiningIndex) {
    std::lock_guard<std::mutex> lock(mutex_);
    SetToolColorUnlocked(red, green, blue, machiningIndex);
}

void MwVerifierSession::SetToolColorUnlocked(float red, float green, float blue, std::size_t machiningIndex) {
    mwvColorMap& colors = verifier_->GetColorMap(mwMachSimVerifier::ColorByToolId);
    if (machiningIndex >= toolElements_.size()) return;
    ToolElements& elements = toolElements_[machiningIndex];
    for (std::int32_t kind : {WholeTool, ToolWithExtension, ToolWithHolder}) {
        const auto found = elements.find(kind);
        if (found == elements.end()) continue;
        const int previous = verifier_->GetCurrentTool();
        verifier_->SetCurrentTool(found->second);
        const mwvToolSettings settings = verifier_->GetToolSettings();
        const std::int32_t id = nextToolId_;
        verifier_->AddTool(verifier_->GetToolObject(found->second), id);
        colors.AddEntry(static_cast<float>(id), red, green, blue);
        verifier_->SetCurrentTool(id);
        verifier_->SetToolSettings(settings, true);
        if (previous >= 0) verifier_->SetCurrentTool(previous);
        found->second = id;
        ++nextToolId_;
        toolsRecolored_ = true;
    }
}

bool MwVerifierSession::SelectToolElement(std::size_t machiningIndex, std::int32_t kind) {
    if (machiningIndex >= toolElements_.size()) return false;
    const auto found = toolElements_[machiningIndex].find(kind);
    if (found == toolElements_[machiningIndex].end()) return false;
    verifier_->SetCurrentTool(found->second);
    return true;
}

bool MwVerifierSession::ReloadTools() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ReloadToolsUnlocked();
}

bool MwVerifierSession::ReloadToolsUnlocked() {
    if (!reloadTools_) return false;
    // The machining is made current again before it plays, so the new tools get
    // its turning settings.
    currentMachining_ = nullptr;
    nextToolId_ = 0;
    toolElements_.clear();
    verifier_->ReleaseTools();
    // Ids start again at 0: entries of the old ids would colour the new tools.
    verifier_->GetColorMap(mwMachSimVerifier::ColorByToolId).Clear();
    reloadTools_();
    return true;
}

// ---- machine set-up ----------------------------------------------------------

namespace {
bool Near(const KVM::SSE::Vector3d& a, const KVM::SSE::Vector3d& b) {
    return std::fabs(a.x - b.x) < 1e-8 && std::fabs(a.y - b.y) < 1e-8 && std::fabs(a.z - b.z) < 1e-8;
}
// Every one of the twelve numbers within 1e-8.
bool SameSystem(const LCSystem& a, const LCSystem& b) {
    return Near(a.GetOrigin(), b.GetOrigin()) && Near(a.GetXAxis(), b.GetXAxis()) && Near(a.GetYAxis(), b.GetYAxis()) &&
           Near(a.GetZAxis(), b.GetZAxis());
}
}  // namespace

int MwVerifierSession::ApplyMachineSetup(const LCSystem& n) {
    int axis = 2;
    const LCSystem& s = turningLcs_;
    if (!SameSystem(n, s)) {
        const KVM::SSE::Vector3d d = n.GetOrigin() - s.GetOrigin();
        using KVM::SSE::AreParallel;
        if (AreParallel(n.GetZAxis(), s.GetZAxis()) && AreParallel(d, s.GetZAxis())) {
            axis = 2;
        } else if (AreParallel(n.GetZAxis(), s.GetXAxis()) && AreParallel(d, s.GetXAxis())) {
            axis = 0;
        } else if (AreParallel(n.GetZAxis(), s.GetYAxis()) && AreParallel(d, s.GetYAxis())) {
            axis = 1;
        } else {
            verifier_->SetTurningMode(false);
            // Old frame to global, then global into N.
            const KVM::SSE::Matrix4d carry = globalToTurning_.Inverse() * n.GetMapToGlobal().Inverse();
            mwvExportSettings settings;
            const std::array<float, 12> frame = ToFloatFrame(carry);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) settings.frame[r][c] = frame[static_cast<std::size_t>(r * 4 + c)];
            mwvMeshPtr exported;
            if (!verifier_->ExportStockMesh(exported, settings) || !exported)
                throw std::runtime_error("The stock could not be carried into the machining's coordinate system: "
                                         "the verifier holds no stock. Set the stock before the turning machining.");
            verifier_->SetStock({exported}, -1.0f, mwvPoint(0, 0, 0), mwvPoint(0, 0, 0));
            SetTurningFrame(n);
        }
    }
    verifier_->SetTurningAxis(axis, mwvPoint(0, 0, 0));
    verifier_->SetTurningMode(true);
    return axis;
}

int MwVerifierSession::ApplyMachineSetup() {
    return ApplyMachineSetup(currentMachining_ ? GetMachineFrame(*currentMachining_) : LCSystem::GLOBAL);
}

const LCSystem& MwVerifierSession::GetMachineFrame(const Machining& machining) {
    auto& set = const_cast<GeometrySet&>(machining.GetGeometrySet());
    const auto* mcs = dynamic_cast<const MCS*>(CommonGeometries::MachineSetupAccessor(&set).mcs.GetModelObject(true));
    return ConverterFunctions::GetLcs(mcs);
}

bool MwVerifierSession::IsTurningMachining(const Machining& machining) {
    return machining.GetStrategy() && machining.GetStrategy()->GetInfo().Category == 2;
}

void MwVerifierSession::SetMachining(Machining& machining, std::int32_t machiningIndex) {
    currentMachining_ = &machining;
    const bool turningMachining = IsTurningMachining(machining);
    if (turningMachining && turning_) ApplyMachineSetup(GetMachineFrame(machining));
    else if (turningMachining) SetTurningAxisSettings(GetMachineFrame(machining), machiningIndex);
    else if (turning_) verifier_->SetTurningMode(false);
    if (turning_ && activePart_) activePart_->Activate();
}

void MwVerifierSession::SetTurningAxisSettings(const LCSystem& frame, std::int32_t machiningIndex) {
    auto withAxis = [&](mwvToolSettings settings) {
        settings.turningMode = 1;
        const KVM::SSE::Vector3d& origin = frame.GetOrigin();
        const KVM::SSE::Vector3d& axis = frame.GetZAxis();
        const float point[3] = {static_cast<float>(origin.x * 1000.0), static_cast<float>(origin.y * 1000.0),
                                static_cast<float>(origin.z * 1000.0)};
        const float direction[3] = {static_cast<float>(axis.x), static_cast<float>(axis.y), static_cast<float>(axis.z)};
        std::copy(point, point + 3, settings.axisPoint);
        std::copy(direction, direction + 3, settings.axisDirection);
        return settings;
    };
    const int previous = verifier_->GetCurrentTool();
    if (machiningIndex >= 0 && static_cast<std::size_t>(machiningIndex) < toolElements_.size() &&
        !toolElements_[static_cast<std::size_t>(machiningIndex)].empty()) {
        // Every element of the machining turns, not only the tool last selected
        // (which may be another machining's).
        for (const auto& [kind, id] : toolElements_[static_cast<std::size_t>(machiningIndex)]) {
            verifier_->SetCurrentTool(id);
            verifier_->SetToolSettings(withAxis(verifier_->GetToolSettings()), true);
        }
        if (previous >= 0) verifier_->SetCurrentTool(previous);
    } else if (previous >= 0) {
        verifier_->SetToolSettings(withAxis(verifier_->GetToolSettings()), true);
    }
}

void MwVerifierSession::SetPlaying(bool playing) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!turning_ || !currentMachining_ || !IsTurningMachining(*currentMachining_)) return;
    verifier_->SetTurningMode(!playing);
    if (activePart_) activePart_->Activate();
}

// ---- poses and moves ----------------------------------------------------------

MwPose MwVerifierSession::GetPose(const LCSystem& lcs) {
    const KVM::SSE::Matrix4d m = lcs.GetMapToGlobal();
    MwPose pose;
    for (int i = 0; i < 3; ++i) pose.position[i] = static_cast<float>(m(3, i)) * kMillimetresPerMetre;
    float rows[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rows[r][c] = static_cast<float>(m(r, c));
    const std::array<float, 4> q = RotationToQuaternion(rows[0], rows[1], rows[2]);
    std::copy(q.begin(), q.end(), pose.rotation);
    return pose;
}

std::array<float, 12> MwVerifierSession::ToFloatFrame(const KVM::SSE::Matrix4d& m) {
    std::array<float, 12> frame{};
    for (int i = 0; i < 3; ++i) {
        frame[static_cast<std::size_t>(i * 4 + 0)] = static_cast<float>(m(0, i));
        frame[static_cast<std::size_t>(i * 4 + 1)] = static_cast<float>(m(1, i));
        frame[static_cast<std::size_t>(i * 4 + 2)] = static_cast<float>(m(2, i));
        frame[static_cast<std::size_t>(i * 4 + 3)] = static_cast<float>(m(3, i)) * 1000.0f;
    }
    return frame;
}

mwvFrame MwVerifierSession::ToVerifierFrame(const LCSystem& lcs) const {
    LCSystem local = lcs;
    local *= globalToTurning_;
    const MwPose pose = GetPose(local);
    mwvFrame frame;
    frame.position = mwvPoint(pose.position[0], pose.position[1], pose.position[2]);
    std::copy(std::begin(pose.rotation), std::end(pose.rotation), frame.rotation);
    return frame;
}

void MwVerifierSession::MoveLine(const LCSystem& from, const LCSystem& to) {
    // A reversed tool axis has no rotation between the two poses to sweep through.
    const KVM::SSE::Vector3d& a = from.GetZAxis();
    const KVM::SSE::Vector3d& b = to.GetZAxis();
    if (a.Dot(b) < 0.0 && a.Cross(b).Length() <= 1e-8 * a.Length() * b.Length()) return;
    ++movesSubmitted_;
    if (batching_) {
        mwvMove move;
        move.start = ToVerifierFrame(from);
        move.end = ToVerifierFrame(to);
        move.rapid = rapid_;
        move.toolId = verifier_->GetCurrentTool();
        batch_.push_back(move);
        return;
    }
    stockChanged_ |= verifier_->MoveLine(ToVerifierFrame(from), ToVerifierFrame(to));
}

void MwVerifierSession::MoveArc(const LCSystem& from, const LCSystem& to, const KVM::SSE::Vector3d& center,
                                const KVM::SSE::Vector3d& normal) {
    const KVM::SSE::Vector3d c = globalToTurning_.TransformPoint(center);
    const KVM::SSE::Vector3d n = globalToTurning_.TransformVector(normal);
    const mwvPoint centre(static_cast<float>(c.x) * kMillimetresPerMetre, static_cast<float>(c.y) * kMillimetresPerMetre,
                          static_cast<float>(c.z) * kMillimetresPerMetre);
    const mwvPoint axis(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
    ++movesSubmitted_;
    if (batching_) {
        mwvMove move;
        move.start = ToVerifierFrame(from);
        move.end = ToVerifierFrame(to);
        move.arc = true;
        move.center = centre;
        move.normal = axis;
        move.rapid = rapid_;
        move.toolId = verifier_->GetCurrentTool();
        batch_.push_back(move);
        return;
    }
    stockChanged_ |= verifier_->MoveArc(ToVerifierFrame(from), ToVerifierFrame(to), centre, axis);
}

void MwVerifierSession::SetBatching(bool on) {
    if (!on) FlushMoves();
    batching_ = on;
}

void MwVerifierSession::FlushMoves() {
    if (batch_.empty()) return;
    for (bool changed : verifier_->ApplyMoves(batch_)) stockChanged_ |= changed;
    batch_.clear();
}

// ---- parts and playback -------------------------------------------------------

void MwVerifierSession::AddPart(std::int32_t key, std::unique_ptr<IMwExtructionStrategy> part) {
    parts_.emplace_back(key, std::move(part));
}

void MwVerifierSession::Activate(std::int32_t key) {
    for (auto& [partKey, part] : parts_) {
        if (partKey != key) continue;
        if (part && part.get() != activePart_) {
            activePart_ = part.get();
            activePart_->Activate();
        }
        return;
    }
}

mwvExportSettings MwVerifierSession::ResultExportSettings() const {
    mwvExportSettings settings;
    settings.tolerance = verifier_->GetPrecision() / 5.0f;
    settings.mergeFaces = 1;
    if (!(turningLcs_ == LCSystem::GLOBAL)) {
        // Back from the turning frame to global coordinates.
        const std::array<float, 12> frame = ToFloatFrame(globalToTurning_.Inverse());
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) settings.frame[r][c] = frame[static_cast<std::size_t>(r * 4 + c)];
    }
    return settings;
}

template <class Export>
bool MwVerifierSession::ExportClosed(Export exportStock) {
    std::lock_guard<std::mutex> lock(mutex_);
    const mwvMeshSettings kept = verifier_->GetMeshSettings();
    mwvMeshSettings closed = kept;
    closed.closedExport = 1;
    verifier_->SetMeshSettings(closed);
    const bool done = exportStock(ResultExportSettings());
    verifier_->SetMeshSettings(kept);
    return done;
}

mwvMeshPtr MwVerifierSession::GetResultMesh() {
    mwvMeshPtr result;
    ExportClosed([&](const mwvExportSettings& settings) { return verifier_->ExportStockMesh(result, settings); });
    return result;
}

bool MwVerifierSession::ExportResultBands(VerifierUtil::StockExportBandSink& sink) {
    return ExportClosed(
        [&](const mwvExportSettings& settings) { return verifier_->ExportStockMeshBands(settings, sink); });
}

void MwVerifierSession::AddToScene(Scene::IDocumentScene& scene) {
    if (!activePart_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    activePart_->Redraw(scene, registry_);
}

void MwVerifierSession::RemoveFromScene(Scene::IDocumentScene& scene) {
    if (!activePart_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    activePart_->RemoveFromScene(scene, registry_);
}

void MwVerifierSession::UpdateInScene(Scene::IDocumentScene& scene) {
    if (!activePart_) return;
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    activePart_->UpdateInScene(scene, registry_);
}

void MwVerifierSession::Play(double& from, double to) {
    if (!activePart_) return;
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    activePart_->Step(from, to);
}

}  // namespace Kavri::Cam::MW
