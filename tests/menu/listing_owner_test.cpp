// Ownership inside a listing: every relative list the enumeration delivers is freed
// once, the absolute list of a listed entry passes to the caller, and the lists of an
// item that is dropped or left out are freed once. Counted with a malloc spy on the
// task allocator, on the IShellFolder double (whose lists are 5-byte blocks).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_folder.h"
#include "listing.h"
#include "listing_fixture.h"

namespace {

// Records the task-allocator blocks of one size while recording is on.
class BlockSpy final : public IMallocSpy {
public:
    struct Block {
        void* address;
        int frees;
    };
    std::vector<Block> blocks;
    int strayFrees = 0;  // frees of a recorded block that was already freed
    bool recording = false;
    SIZE_T watchedSize = 5;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IMallocSpy) {
            *object = static_cast<IMallocSpy*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override {
        requested_ = size;
        return size;
    }
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override {
        if (recording && actual != nullptr && requested_ == watchedSize) {
            live_[actual] = blocks.size();
            blocks.push_back({actual, 0});
        }
        return actual;
    }
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL spied) override {
        const auto found = live_.find(request);
        if (found != live_.end()) {
            ++blocks[found->second].frees;
            freed_.insert(request);
            live_.erase(found);
        } else if (freed_.count(request) != 0) {
            ++strayFrees;
        }
        // A block the spy never saw (a second free among them) is not passed on.
        return spied ? request : nullptr;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override {
        *newRequest = request;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

    void Start() {
        blocks.clear();
        live_.clear();
        freed_.clear();
        strayFrees = 0;
        recording = true;
    }

private:
    SIZE_T requested_ = 0;
    std::map<void*, std::size_t> live_;
    std::set<void*> freed_;
};

// Registered once and kept: the spy can't be revoked while blocks it saw are alive.
BlockSpy& Spy() {
    static BlockSpy* spy = [] {
        static BlockSpy instance;
        EXPECT_EQ(CoRegisterMallocSpy(&instance), S_OK);
        return &instance;
    }();
    return *spy;
}

TEST(ListingOwnership, EveryListHasOneOwnerAndIsFreedOnce) {
    BlockSpy& spy = Spy();
    FakeFolder folder;
    folder.items = {
        {L"kept", 0},
        {L"C:\\dir\\Driver.SYS", SFGAO_FILESYSTEM},  // dropped by the system-file filter
        {L"nameless", 0, true},                     // left out: no display name
        {L"also kept", SFGAO_FOLDER},
    };
    TObjectList list;
    spy.Start();
    ReadFolderInto(list, nullptr, &folder, nullptr, false, false, TFactSource::ListedFolder);
    spy.recording = false;

    ASSERT_EQ(list.size(), 2u);
    std::set<void*> entries;
    for (const TObjectItem& entry : list) entries.insert(entry.IdList);
    // Four relative lists from the enumeration, four absolute copies (the desktop
    // stands in for the folder, so each absolute list is a copy of its relative one).
    EXPECT_EQ(spy.blocks.size(), 8u);
    int live = 0;
    // The allocator reuses the addresses of freed blocks: an entry's list is the latest
    // block at its address.
    std::set<void*> seen;
    for (auto block = spy.blocks.rbegin(); block != spy.blocks.rend(); ++block) {
        const bool latest = seen.insert(block->address).second;
        if (latest && entries.count(block->address) != 0) {
            EXPECT_EQ(block->frees, 0) << "an entry's list was freed";
            ++live;
        } else {
            EXPECT_EQ(block->frees, 1) << "a list of the listing not freed once";
        }
    }
    EXPECT_EQ(live, 2);
    EXPECT_EQ(spy.strayFrees, 0);
    for (TObjectItem& entry : list) FreeIdList(entry.IdList);
}

}  // namespace
