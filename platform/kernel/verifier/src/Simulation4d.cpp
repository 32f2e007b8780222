#include "kavri/verifier/mwvSimulation4d.h"

#include <cstring>
#include <map>

#include "Mesher.h"
#include "Snapshot.h"
#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace kvv {
namespace {

// What one frame changed against the frame before. A tile of which a few
// columns changed keeps those columns' segments above the ones that stayed as
// they were (a cut lowers a column's top and leaves what lies under it); a tile
// that changed more than its columns would weigh is kept whole (shared with the
// stock it came from), as is a tile that went away.
struct FrameChange {
    struct Column {
        std::uint16_t index;  // within the tile
        std::uint16_t kept;   // bottom segments left as they were
        std::uint16_t count;  // segments above them, next in `segs`
    };
    struct TileChange {
        std::int32_t tile;
        bool whole;
        TilePtr replacement;                  // when whole
        std::uint32_t first, count, firstSeg;  // columns and their first segment, when not whole
    };
    std::vector<TileChange> tiles;
    std::vector<Column> columns;
    std::vector<Seg> segs;

    std::size_t Bytes() const {
        std::size_t bytes = sizeof(*this) + tiles.size() * sizeof(TileChange) + columns.size() * sizeof(Column) +
                            segs.size() * sizeof(Seg);
        for (const TileChange& t : tiles)
            if (t.whole && t.replacement) bytes += sizeof(Tile);
        return bytes;
    }
};

int ColumnOf(const Tile* tile, int k, const Seg*& segs) {
    static const Seg none = EmptySeg();
    if (!tile) {
        segs = &none;
        return 0;
    }
    return tile->Segments(k, segs);
}

// How many segments from the bottom are the same bit for bit, so that a rebuilt
// column is the one recorded.
int SamePrefix(const Seg* a, int na, const Seg* b, int nb) {
    int k = 0;
    while (k < na && k < nb && std::memcmp(a + k, b + k, sizeof(Seg)) == 0) ++k;
    return k;
}

// Appends to `out` how tile t went from `before` to `after`.
void RecordTile(int t, const TilePtr& before, const TilePtr& after, FrameChange& out) {
    if (!after) {
        out.tiles.push_back({t, true, nullptr, 0, 0, 0});
        return;
    }
    const auto firstColumn = static_cast<std::uint32_t>(out.columns.size());
    const std::size_t firstSeg = out.segs.size();
    for (int k = 0; k < kTileColumns; ++k) {
        const Seg *sa, *sb;
        const int na = ColumnOf(before.get(), k, sa), nb = ColumnOf(after.get(), k, sb);
        const int kept = SamePrefix(sa, na, sb, nb);
        if (kept == na && kept == nb) continue;
        out.columns.push_back({static_cast<std::uint16_t>(k), static_cast<std::uint16_t>(kept),
                               static_cast<std::uint16_t>(nb - kept)});
        out.segs.insert(out.segs.end(), sb + kept, sb + nb);
    }
    const auto count = static_cast<std::uint32_t>(out.columns.size()) - firstColumn;
    const std::size_t columnBytes = count * sizeof(FrameChange::Column) + (out.segs.size() - firstSeg) * sizeof(Seg);
    if (columnBytes >= sizeof(Tile)) {
        out.columns.resize(firstColumn);
        out.segs.resize(firstSeg);
        out.tiles.push_back({t, true, after, 0, 0, 0});
    } else if (count > 0) {
        out.tiles.push_back({t, false, nullptr, firstColumn, count, static_cast<std::uint32_t>(firstSeg)});
    }
}

// Brings `tiles` from the frame before `change` to its frame. A tile shared
// with anything else is copied before it is written.
void Apply(const FrameChange& change, std::vector<TilePtr>& tiles) {
    SegBuf column;
    for (const FrameChange::TileChange& t : change.tiles) {
        TilePtr& slot = tiles[static_cast<std::size_t>(t.tile)];
        if (t.whole) {
            slot = t.replacement;
            continue;
        }
        if (!slot) slot = std::make_shared<Tile>();
        else if (slot.use_count() > 1) slot = std::make_shared<Tile>(*slot);
        const Seg* above = change.segs.data() + t.firstSeg;
        for (std::uint32_t c = t.first; c < t.first + t.count; ++c) {
            const FrameChange::Column& entry = change.columns[c];
            slot->Read(entry.index, column);
            column.truncate(entry.kept);
            for (int k = 0; k < entry.count; ++k) column.push_back(above[k]);
            above += entry.count;
            slot->Write(entry.index, column.data(), column.size());
        }
    }
}

std::size_t StockBytes(const std::vector<TilePtr>& tiles) {
    std::size_t bytes = 0;
    for (const TilePtr& t : tiles)
        if (t) bytes += sizeof(Tile);
    return bytes;
}

// Frames are kept as their changes; a key frame also keeps the whole tile list.
// A new key is taken once the changes since the last one weigh kKeySpacing times
// the stock: a key comes to hold a stock of its own as the tiles it shares are
// written, so the keys cost at most 1 / kKeySpacing of the changes, and any
// frame is rebuilt from its key by replaying at most that many stocks' worth
// of columns.
constexpr std::size_t kKeySpacing = 4;

class Simulation4d final : public VerifierUtil::mwvSimulation4d {
public:
    void SetMeshVisible(std::uint32_t, bool) override {}
    void RemoveMesh(std::uint32_t) override {}
    void AcceptVisitor(VerifierUtil::mwvRendererVisitor& v) override { v.Visit(*this); }

    void TakeSnapshot(const VerifierUtil::mwvStockSnapshot& s) override {
        if (s.grid != grid_) {
            // Another grid: what was recorded cannot be compared with it.
            frames_.clear();
            keys_.clear();
            lastClosed_.clear();
            sent_.clear();
            shownFrame_ = -1;
            allChanged_ = true;
        }
        grid_ = s.grid;
        current_ = s.tiles;
        colors_ = s.colors;
        if (frames_.empty()) shown_ = current_;
    }
    void StartFirstFrame() override {
        frames_.assign(1, {});
        keys_.clear();
        keys_[0] = current_;
        bytesSinceKey_ = 0;
        lastClosed_ = current_;
        selected_ = 0;
        shown_ = current_;
        shownFrame_ = 0;
        allChanged_ = true;
    }
    void CloseFrame() override {
        if (frames_.empty()) {
            StartFirstFrame();
            return;
        }
        scratch_.tiles.clear();
        scratch_.columns.clear();
        scratch_.segs.clear();
        for (std::size_t t = 0; t < current_.size(); ++t) {
            const TilePtr before = t < lastClosed_.size() ? lastClosed_[t] : nullptr;
            if (current_[t] != before) RecordTile(static_cast<int>(t), before, current_[t], scratch_);
        }
        lastClosed_ = current_;
        if (scratch_.tiles.empty()) return;
        // Copied to their exact sizes: the scratch lists keep their room for the next frame.
        FrameChange f;
        f.tiles.assign(scratch_.tiles.begin(), scratch_.tiles.end());
        f.columns.assign(scratch_.columns.begin(), scratch_.columns.end());
        f.segs.assign(scratch_.segs.begin(), scratch_.segs.end());
        bytesSinceKey_ += f.Bytes();
        frames_.push_back(std::move(f));
        if (bytesSinceKey_ >= kKeySpacing * StockBytes(current_)) {
            keys_[static_cast<int>(frames_.size() - 1)] = current_;
            bytesSinceKey_ = 0;
        }
    }
    int GetFrameCount() const override { return static_cast<int>(frames_.size()); }
    void SelectFrame(int frame) override {
        if (frame < 0 || frame >= GetFrameCount())
            throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                    L"Frame " + std::to_wstring(frame) + L" was not recorded (there are " +
                                        std::to_wstring(frames_.size()) + L" frames)");
        // Forward from the frame shown when no key lies between; else from the key.
        auto key = std::prev(keys_.upper_bound(frame));
        int from = shownFrame_;
        if (shownFrame_ < key->first || shownFrame_ > frame) {
            shown_ = key->second;
            from = key->first;
        }
        for (int f = from + 1; f <= frame; ++f) Apply(frames_[static_cast<std::size_t>(f)], shown_);
        selected_ = shownFrame_ = frame;
    }
    int GetSelectedFrame() const override { return selected_; }
    void SetAllChanged() override { allChanged_ = true; }
    void RenderCurrentFrame(VerifierUtil::mwvIndexedAbstractRenderer& r) override {
        if (!grid_ || !grid_->Valid()) return;
        const GridDesc& g = *grid_;
        const bool all = allChanged_ || sent_.size() != shown_.size();
        std::vector<std::uint8_t> want(shown_.size(), all ? 1 : 0);
        if (!all)
            for (int t = 0; t < static_cast<int>(shown_.size()); ++t) {
                if (shown_[t] == sent_[t]) continue;
                want[t] = 1;
                if (t % g.ntx > 0) want[t - 1] = 1;
                if (t / g.ntx > 0) want[t - g.ntx] = 1;
            }
        std::vector<int> list;
        for (int t = 0; t < static_cast<int>(want.size()); ++t)
            if (want[t]) list.push_back(t);
        ColorContext fallback;
        SendTiles(g, shown_, list, colors_ ? *colors_ : fallback, r);
        r.RenderFinished();
        sent_ = shown_;
        allChanged_ = false;
    }
    void GetSelectedSnapshot(VerifierUtil::mwvStockSnapshot& out) const override {
        out.grid = grid_;
        out.tiles = shown_;
        out.colors = colors_;
    }

private:
    std::shared_ptr<const GridDesc> grid_;
    std::shared_ptr<const ColorContext> colors_;
    std::vector<TilePtr> current_, lastClosed_, shown_, sent_;
    std::vector<FrameChange> frames_;
    FrameChange scratch_;
    std::map<int, std::vector<TilePtr>> keys_;
    std::size_t bytesSinceKey_ = 0;
    int selected_ = 0;
    int shownFrame_ = -1;  // the frame shown_ holds; -1 when it holds none
    bool allChanged_ = true;
};

}  // namespace
}  // namespace kvv

std::unique_ptr<VerifierUtil::mwvSimulation4d> VerifierUtil::mwvSimulation4d::Create() {
    return std::make_unique<kvv::Simulation4d>();
}
