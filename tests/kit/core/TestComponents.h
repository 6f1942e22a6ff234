#pragma once

#include "kit/core/Component.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KorvaneTest {

// A component that counts its OnInit runs, can be told to throw from it, and records the list
// hooks it receives into a shared journal as "<name>.OnAdded(<forced>)".
class ProbeComponent : public Kit::Component {
  public:
    explicit ProbeComponent(const std::string& name,
                            std::shared_ptr<std::vector<std::string>> journal = nullptr)
        : Kit::Component(name), mJournal(std::move(journal)) {}

    void OnAdded(bool forced) override { Note("OnAdded", forced); }
    void OnRemoved(bool forced) override { Note("OnRemoved", forced); }

    using Kit::Component::MarkInitialized;

    int initRuns = 0;
    bool throwOnInit = false;
    nlohmann::json lastInit;

  protected:
    void OnInit(const nlohmann::json& initJson) override {
        ++initRuns;
        lastInit = initJson;
        if (throwOnInit) {
            throw std::runtime_error("init failed");
        }
    }

  private:
    void Note(const char* hook, bool forced) {
        if (mJournal) {
            mJournal->push_back(GetName() + "." + hook + "(" + (forced ? "true" : "false") + ")");
        }
    }

    std::shared_ptr<std::vector<std::string>> mJournal;
};

class WindowProbe : public ProbeComponent {
  public:
    using ProbeComponent::ProbeComponent;
};

class FancyWindowProbe : public WindowProbe {
  public:
    using WindowProbe::WindowProbe;
};

} // namespace KorvaneTest
