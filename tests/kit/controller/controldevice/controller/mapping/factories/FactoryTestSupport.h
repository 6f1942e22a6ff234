#pragma once

#include "../GamepadMappingTestSupport.h"

#include <nlohmann/json.hpp>

#include <string>

namespace KorvaneTest {

// Stores mapping entries as a settings file would hold them, and tells whether one is gone for
// good: no variable left and none written back by the next save.
class FactoryTest : public GamepadMappingTest {
  public:
    // Strings, integers and floats by their JSON type; an object {R, G, B} as a colour.
    void Store(const std::string& key, const nlohmann::json& fields) {
        for (const auto& [field, value] : fields.items()) {
            const std::string name = key + "." + field;
            if (value.is_string()) {
                mConsoleVariables->SetString(name.c_str(), value.get<std::string>().c_str());
            } else if (value.is_number_integer()) {
                mConsoleVariables->SetInteger(name.c_str(), value.get<int>());
            } else if (value.is_number_float()) {
                mConsoleVariables->SetFloat(name.c_str(), value.get<float>());
            } else if (value.is_object()) {
                mConsoleVariables->SetColor24(name.c_str(), Kit::RgbColor{value["R"].get<std::uint8_t>(),
                                                                          value["G"].get<std::uint8_t>(),
                                                                          value["B"].get<std::uint8_t>()});
            }
        }
        mConsoleVariables->Save();
    }

    // Whether any variable or saved setting of the entry is left, after one more save.
    bool StillStored(const std::string& prefix, const std::string& id, const nlohmann::json& fields) {
        const std::string key = prefix + id;
        mConsoleVariables->Save();
        for (const auto& [field, value] : fields.items()) {
            if (mConsoleVariables->Get((key + "." + field).c_str()) != nullptr) {
                return true;
            }
        }
        return SettingsFileMentions("\"" + id + "\"");
    }
};

} // namespace KorvaneTest
