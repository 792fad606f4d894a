/*
 * Records what passes through the COM task allocator, which calls a Pre method before and a Post
 * method after an operation; PostAlloc relies on the size that PreAlloc left in pendingSize_.
 * live_ and everFreed_ follow addresses for the life of the process, while the block list, the
 * freed list and the counters start afresh at Reset. liveBlocks_ ties an address to its newest
 * entry in blocks_.
 */
#include "spy_allocator.h"

#include <gtest/gtest.h>

#include <cstring>

SpyAllocator& Spy() {
    static SpyAllocator* spy = [] {
        auto* s = new SpyAllocator;
        const HRESULT hr = CoRegisterMallocSpy(s);
        if (FAILED(hr)) ADD_FAILURE() << "CoRegisterMallocSpy failed: " << std::hex << hr;
        return s;
    }();
    return *spy;
}

std::vector<void*> SpyAllocator::Allocated() const {
    std::vector<void*> addresses;
    for (const Block& block : blocks_) addresses.push_back(block.address);
    return addresses;
}

// live_, everFreed_ and fill_ stay, so a block from before the call is still known as live or
// freed. liveBlocks_ must go together with blocks_, since it holds indexes into it.
void SpyAllocator::Reset() {
    freed_.clear();
    blocks_.clear();
    liveBlocks_.clear();
    doubleFrees_ = 0;
    calls_ = 0;
}

STDMETHODIMP SpyAllocator::QueryInterface(REFIID riid, void** out) {
    if (riid == IID_IUnknown || riid == IID_IMallocSpy) {
        *out = static_cast<IMallocSpy*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(SIZE_T) SpyAllocator::PreAlloc(SIZE_T size) {
    ++calls_;
    pendingSize_ = size;
    return size;
}

STDMETHODIMP_(void*) SpyAllocator::PostAlloc(void* actual) {
    if (actual != nullptr) {
        live_.insert(actual);
        // The allocator may hand out a freed address again; without this its next free would count
        // as a double one.
        everFreed_.erase(actual);
        liveBlocks_[actual] = blocks_.size();
        blocks_.push_back({actual, pendingSize_, 0});
        if (fill_ >= 0) std::memset(actual, fill_, pendingSize_);
    }
    return actual;
}

STDMETHODIMP_(void*) SpyAllocator::PreFree(void* request, BOOL spied) {
    ++calls_;
    if (request == nullptr) return nullptr;
    freed_.push_back(request);
    live_.erase(request);
    const auto block = liveBlocks_.find(request);
    if (block != liveBlocks_.end()) {
        ++blocks_[block->second].frees;
        liveBlocks_.erase(block);
    }
    // A block given back twice reaches the spy as not spied: swallow the second free.
    if (everFreed_.count(request) != 0) {
        ++doubleFrees_;
        if (!spied) return nullptr;
    }
    everFreed_.insert(request);
    return request;
}

STDMETHODIMP_(SIZE_T) SpyAllocator::PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) {
    ++calls_;
    if (request != nullptr) {
        live_.erase(request);
        liveBlocks_.erase(request);
    }
    *newRequest = request;
    return size;
}

STDMETHODIMP_(void*) SpyAllocator::PostRealloc(void* actual, BOOL) {
    if (actual != nullptr) {
        live_.insert(actual);
        everFreed_.erase(actual);
    }
    return actual;
}
