#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/utils/StringHelper.h"

#include <stdexcept>

namespace Kit {

std::string GetMappingSettingKey(const char* prefix, const std::string& mappingId, const char* field) {
    return Sprintf("%s%s.%s", prefix, mappingId.c_str(), field);
}

ConsoleVariable& RequireMappingConsoleVariables(const std::shared_ptr<ConsoleVariable>& consoleVariables,
                                                const char* owner) {
    if (!consoleVariables) {
        throw std::runtime_error(std::string(owner) + " requires ConsoleVariable dependency");
    }
    return *consoleVariables;
}

} // namespace Kit
