#pragma once
// The base of everything that raises events: a sender that handlers can compare or
// cast. Free of Windows headers.
#include <functional>

class TComponent {
public:
    TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    virtual ~TComponent() = default;
};

// A plain event: the sender only.
using TNotifyEvent = std::function<void(TComponent* sender)>;
