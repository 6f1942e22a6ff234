#pragma once

#include <cstdint>
#include <memory>

namespace Kit {

class Context;

// Every long-lived object of the kit: a process-wide unique id and a weak link to the application's
// Context. Ids come from one atomic counter, so they follow construction order across all kinds of
// parts and are never reused.
class Part {
  public:
    Part();
    explicit Part(const std::shared_ptr<Context>& context);
    virtual ~Part();

    // A part is an identity; a copy would carry the same id.
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    // Called by a part list right after it has stored (or erased) this part and run its own
    // notification. `forced` is true when the list's check refused the change and the caller forced it.
    virtual void OnAdded(bool forced);
    virtual void OnRemoved(bool forced);

    std::uint64_t GetId() const { return mId; }

    // Empty when none was set or the Context no longer exists.
    std::shared_ptr<Context> GetContext() const { return mContext.lock(); }
    void SetContext(const std::shared_ptr<Context>& context) { mContext = context; }

    bool operator==(const Part& other) const { return mId == other.mId; }

  private:
    std::uint64_t mId;
    std::weak_ptr<Context> mContext;
};

} // namespace Kit
