#include "kavri/verifier/mwvSimulation4d.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "Mesher.h"
#include "Snapshot.h"
#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace kvv {
namespace {

// Frames are written to a scratch file, not held in memory: a long job changes
// its stock's columns many times over, and what every frame changed can weigh
// many stocks. Memory keeps where each record lies.
//
// A frame's record holds, for each tile that changed, the tile's number and
// whether it went away; else its changed columns, each with the bottom segments
// left as they were and the segments above them (a cut lowers a column's top
// and leaves what lies under it). A key record holds the whole stock.
class FrameFile {
public:
    FrameFile() = default;
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;
    ~FrameFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    // Appends the bytes; answers where they start.
    std::uint64_t Append(const std::vector<char>& bytes) {
        Open();
        const std::uint64_t at = size_;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
            if (n <= 0) Fail(L"written");
            done += static_cast<std::size_t>(n);
        }
        size_ += bytes.size();
        return at;
    }
    void Read(std::uint64_t at, std::size_t size, std::vector<char>& out) const {
        out.resize(size);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd_, out.data() + done, size - done, static_cast<off_t>(at + done));
            if (n <= 0) Fail(L"read");
            done += static_cast<std::size_t>(n);
        }
    }
    void Clear() {
        if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0) Fail(L"emptied");
        size_ = 0;
    }

private:
    void Open() {
        if (fd_ >= 0) return;
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
        if (ec) Fail(L"created");
        std::string name = (dir / "kavricam-frames-XXXXXX").string();
        fd_ = ::mkstemp(name.data());
        if (fd_ < 0) Fail(L"created");
        ::unlink(name.c_str());  // gone with the process, whatever ends it
    }
    [[noreturn]] static void Fail(const wchar_t* what) {
        throw misc::mwException(misc::mwErrorCodes::File,
                                std::wstring(L"The four-axis frames could not be ") + what +
                                    L" in the temporary folder (TMPDIR, else /tmp): point TMPDIR at a folder that "
                                    L"can be written and has room, or simulate without four-axis frames");
    }
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

template <class T>
void Put(std::vector<char>& out, const T& v) {
    const char* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}
template <class T>
T Take(const char*& p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return v;
}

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

constexpr std::uint8_t kColumns = 0, kGone = 1;

// Appends how tile t went from `before` to `after`: nothing when no column changed.
void RecordTile(int t, const Tile* before, const Tile* after, std::vector<char>& out) {
    if (!after) {
        Put(out, static_cast<std::int32_t>(t));
        Put(out, kGone);
        return;
    }
    const std::size_t head = out.size();
    Put(out, static_cast<std::int32_t>(t));
    Put(out, kColumns);
    Put(out, std::uint32_t{0});
    std::uint32_t count = 0;
    for (int k = 0; k < kTileColumns; ++k) {
        const Seg *sa, *sb;
        const int na = ColumnOf(before, k, sa), nb = ColumnOf(after, k, sb);
        const int kept = SamePrefix(sa, na, sb, nb);
        if (kept == na && kept == nb) continue;
        Put(out, static_cast<std::uint16_t>(k));
        Put(out, static_cast<std::uint32_t>(kept));
        Put(out, static_cast<std::uint32_t>(nb - kept));
        const char* p = reinterpret_cast<const char*>(sb + kept);
        out.insert(out.end(), p, p + sizeof(Seg) * static_cast<std::size_t>(nb - kept));
        ++count;
    }
    if (count == 0) out.resize(head);
    else std::memcpy(out.data() + head + sizeof(std::int32_t) + 1, &count, sizeof count);
}

// Brings `tiles` from the frame before a record to its frame. A tile shared with
// anything else is copied before it is written.
void Apply(const std::vector<char>& record, std::vector<TilePtr>& tiles) {
    SegBuf column;
    const char* p = record.data();
    const char* end = p + record.size();
    while (p < end) {
        const auto t = Take<std::int32_t>(p);
        const auto kind = Take<std::uint8_t>(p);
        TilePtr& slot = tiles[static_cast<std::size_t>(t)];
        if (kind == kGone) {
            slot.reset();
            continue;
        }
        if (!slot) slot = std::make_shared<Tile>();
        else if (slot.use_count() > 1) slot = std::make_shared<Tile>(*slot);
        const auto count = Take<std::uint32_t>(p);
        for (std::uint32_t c = 0; c < count; ++c) {
            const auto k = Take<std::uint16_t>(p);
            const auto kept = Take<std::uint32_t>(p);
            const auto above = Take<std::uint32_t>(p);
            slot->Read(k, column);
            column.truncate(static_cast<int>(kept));
            for (std::uint32_t s = 0; s < above; ++s) column.push_back(Take<Seg>(p));
            slot->Write(k, column.data(), column.size());
        }
    }
}

// The whole stock as a record: each tile as the change from no tile.
void RecordStock(const std::vector<TilePtr>& tiles, std::vector<char>& out) {
    out.clear();
    for (std::size_t t = 0; t < tiles.size(); ++t)
        if (tiles[t]) RecordTile(static_cast<int>(t), nullptr, tiles[t].get(), out);
}

std::size_t StockBytes(const std::vector<TilePtr>& tiles) {
    std::size_t bytes = 0;
    for (const TilePtr& t : tiles)
        if (t) bytes += sizeof(Tile);
    return bytes;
}

// Frames are kept as records of their changes; a key frame's record holds the
// whole stock. A new key is written once the changes since the last one weigh
// kKeySpacing times the last key, so that the keys take at most a fifth of
// the file and any frame is rebuilt from its key by replaying at most that many
// stocks' worth of columns. Frame 0, the stock the recording started from, stays
// in memory (it is shared with whoever holds that stock).
constexpr std::size_t kKeySpacing = 4;

class Simulation4d final : public VerifierUtil::mwvSimulation4d {
public:
    void SetMeshVisible(std::uint32_t, bool) override {}
    void RemoveMesh(std::uint32_t) override {}
    void AcceptVisitor(VerifierUtil::mwvRendererVisitor& v) override { v.Visit(*this); }

    void TakeSnapshot(const VerifierUtil::mwvStockSnapshot& s) override {
        if (s.grid != grid_) {
            // Another grid: what was recorded cannot be compared with it.
            Forget();
            sent_.clear();
            allChanged_ = true;
        }
        grid_ = s.grid;
        current_ = s.tiles;
        colors_ = s.colors;
        if (records_.empty()) shown_ = current_;
    }
    void StartFirstFrame() override {
        Forget();
        records_.push_back({0, 0});
        first_ = current_;
        keyBytes_ = StockBytes(current_);  // until a key is written
        lastClosed_ = current_;
        selected_ = 0;
        shown_ = current_;
        shownFrame_ = 0;
        allChanged_ = true;
    }
    void CloseFrame() override {
        if (records_.empty()) {
            StartFirstFrame();
            return;
        }
        buffer_.clear();
        for (std::size_t t = 0; t < current_.size(); ++t) {
            const TilePtr before = t < lastClosed_.size() ? lastClosed_[t] : nullptr;
            if (current_[t] != before) RecordTile(static_cast<int>(t), before.get(), current_[t].get(), buffer_);
        }
        lastClosed_ = current_;
        if (buffer_.empty()) return;
        records_.push_back({file_.Append(buffer_), buffer_.size()});
        bytesSinceKey_ += buffer_.size();
        if (bytesSinceKey_ >= kKeySpacing * keyBytes_) {
            RecordStock(current_, buffer_);
            keys_[static_cast<int>(records_.size() - 1)] = {file_.Append(buffer_), buffer_.size()};
            keyBytes_ = buffer_.size();
            bytesSinceKey_ = 0;
        }
    }
    int GetFrameCount() const override { return static_cast<int>(records_.size()); }
    void SelectFrame(int frame) override {
        if (frame < 0 || frame >= GetFrameCount())
            throw misc::mwException(misc::mwErrorCodes::InvalidInput,
                                    L"Frame " + std::to_wstring(frame) + L" was not recorded (there are " +
                                        std::to_wstring(records_.size()) + L" frames)");
        // Forward from the frame shown when no key lies between; else from the key.
        auto key = keys_.upper_bound(frame);
        const int keyFrame = key == keys_.begin() ? 0 : std::prev(key)->first;
        int from = shownFrame_;
        if (shownFrame_ < keyFrame || shownFrame_ > frame) {
            if (keyFrame == 0) {
                shown_ = first_;
            } else {
                const Record& r = std::prev(key)->second;
                file_.Read(r.at, r.size, buffer_);
                std::vector<TilePtr> tiles(first_.size());
                Apply(buffer_, tiles);
                shown_ = std::move(tiles);
            }
            from = keyFrame;
        }
        for (int f = from + 1; f <= frame; ++f) {
            const Record& r = records_[static_cast<std::size_t>(f)];
            file_.Read(r.at, r.size, buffer_);
            Apply(buffer_, shown_);
        }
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
    struct Record {
        std::uint64_t at;
        std::size_t size;
    };
    void Forget() {
        records_.clear();
        keys_.clear();
        file_.Clear();
        first_.clear();
        lastClosed_.clear();
        bytesSinceKey_ = 0;
        shownFrame_ = -1;
    }

    std::shared_ptr<const GridDesc> grid_;
    std::shared_ptr<const ColorContext> colors_;
    std::vector<TilePtr> current_, lastClosed_, first_, shown_, sent_;
    FrameFile file_;
    std::vector<Record> records_;  // by frame; frame 0 has none
    std::map<int, Record> keys_;   // by frame
    std::vector<char> buffer_;
    std::size_t bytesSinceKey_ = 0;
    std::size_t keyBytes_ = 0;  // the last key's record
    int selected_ = 0;
    int shownFrame_ = -1;  // the frame shown_ holds; -1 when it holds none
    bool allChanged_ = true;
};

}  // namespace
}  // namespace kvv

std::unique_ptr<VerifierUtil::mwvSimulation4d> VerifierUtil::mwvSimulation4d::Create() {
    return std::make_unique<kvv::Simulation4d>();
}
