#pragma once
// A counting spy on the COM task allocator, for the whole test process. A spy can't be
// revoked while blocks it saw are alive, and the shell allocates and caches blocks of
// its own: tests look at the blocks they own, never at totals.
#include <windows.h>
#include <objidl.h>

#include <map>
#include <set>
#include <vector>

class SpyAllocator : public IMallocSpy {
public:
    // One block handed out since the last Reset.
    struct Block {
        void* address;
        SIZE_T size;
        int frees;  // how often it was given back (since the last Reset)
    };

    // Every block handed out while the spy was registered and not yet given back.
    bool IsLive(const void* block) const { return live_.count(const_cast<void*>(block)) != 0; }
    // Blocks given back, in order, since the last Reset (a second free of one included).
    const std::vector<void*>& Freed() const { return freed_; }
    // Blocks handed out since the last Reset, in order.
    std::vector<void*> Allocated() const;
    // The same blocks with their sizes and frees. The allocator reuses the addresses of
    // freed blocks: one address may stand for several blocks here.
    const std::vector<Block>& Blocks() const { return blocks_; }
    // Frees since the last Reset of a block that was already given back; the spy
    // swallows them, so that the test can report them.
    int DoubleFrees() const { return doubleFrees_; }
    // Every call into the allocator (null frees included) since the last Reset.
    int Calls() const { return calls_; }
    void Reset();
    // While set (0 to 255), every new block is filled with this byte before the caller
    // sees it; -1 leaves new blocks as the allocator made them.
    void FillNewBlocks(int value) { fill_ = value; }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T size) override;
    STDMETHODIMP_(void*) PostAlloc(void* actual) override;
    STDMETHODIMP_(void*) PreFree(void* request, BOOL spied) override;
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override;
    STDMETHODIMP_(void*) PostRealloc(void* actual, BOOL) override;
    STDMETHODIMP_(void*) PreGetSize(void* request, BOOL) override { return request; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T actual, BOOL) override { return actual; }
    STDMETHODIMP_(void*) PreDidAlloc(void* request, BOOL) override { return request; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}

private:
    std::set<void*> live_;
    std::set<void*> everFreed_;  // given back and not handed out again since
    std::vector<void*> freed_;
    std::vector<Block> blocks_;
    std::map<void*, std::size_t> liveBlocks_;  // live blocks of blocks_, by address
    int doubleFrees_ = 0;
    int calls_ = 0;
    SIZE_T pendingSize_ = 0;
    int fill_ = -1;
};

// The process's spy, registered on first use; the test process's COM apartment
// registers it at its start.
SpyAllocator& Spy();
