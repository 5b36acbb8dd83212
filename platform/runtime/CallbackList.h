#pragma once
// An ordered list of frame callbacks, each run inside the catch-and-log boundary. Callbacks
// added or removed while the list runs take effect from the next run.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

using CallbackToken = std::uint64_t;

class CallbackList {
    struct Entry;

public:
    using Callback = std::function<void()>;

    // The list as it stands at Take(): running it later runs exactly those callbacks.
    class Snapshot {
    public:
        void Run() const;

    private:
        friend class CallbackList;
        std::shared_ptr<const std::vector<Entry>> entries_;
    };

    CallbackToken Add(Callback callback);
    bool Remove(CallbackToken token);
    bool Contains(CallbackToken token) const;
    void Run() const { Take().Run(); }
    Snapshot Take() const;
    size_t Count() const { return entries_->size(); }
    void Clear();

private:
    struct Entry {
        CallbackToken token;
        std::shared_ptr<Callback> callback;
    };
    std::shared_ptr<const std::vector<Entry>> entries_ = std::make_shared<const std::vector<Entry>>();
    static CallbackToken NextToken();
};

}  // namespace platform
