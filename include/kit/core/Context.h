#pragma once

#include "kit/core/Component.h"

#include <memory>
#include <string>

namespace Kit {

// The root of the application's object tree, one per process: a component whose children are the
// application's services. Its own Context is itself.
class Context : public Component {
  public:
    // Use CreateInstance; the constructor alone leaves the Context without its self reference.
    Context(const std::string& name, const std::string& shortName);
    ~Context() override;

    // A new, empty Context whose Context is itself.
    static std::shared_ptr<Context> CreateInstance(const std::string& name, const std::string& shortName);

    // The application's short name, used for file names.
    const std::string& GetShortName() const { return mShortName; }

  private:
    std::string mShortName;
};

} // namespace Kit
