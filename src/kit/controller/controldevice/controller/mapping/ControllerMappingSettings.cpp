/*
 * Builds the setting keys under which mappings are stored, and writes or clears a whole
 * stick-direction entry. Fields common to such entries are handled here, while the caller lists
 * the ones its own input source adds. Each write or clear ends in a single save.
 */
#include "kit/controller/controldevice/controller/mapping/ControllerMappingSettings.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/utils/StringHelper.h"

#include <stdexcept>

namespace Kit {

// The dot goes only between id and field, so a prefix must bring its own separator. Prefix "P.",
// id "a1" and field "Stick" give "P.a1.Stick".
std::string GetMappingSettingKey(const char* prefix, const std::string& mappingId, const char* field) {
    return Sprintf("%s%s.%s", prefix, mappingId.c_str(), field);
}

// The owner's name opens the exception text, showing which class lacked the dependency. The
// returned reference does not extend the store's lifetime, so the caller must keep its shared_ptr
// while using it.
ConsoleVariable& RequireMappingConsoleVariables(const std::shared_ptr<ConsoleVariable>& consoleVariables,
                                                const char* owner) {
    if (!consoleVariables) {
        throw std::runtime_error(std::string(owner) + " requires ConsoleVariable dependency");
    }
    return *consoleVariables;
}

// The class name must match one that the stick-direction factory compares against, or the entry
// cannot be turned back into a mapping.
void WriteAxisDirectionMappingSettings(ConsoleVariable& variables, const std::string& mappingId,
                                       const char* className, std::int32_t stick, std::int32_t direction,
                                       std::initializer_list<MappingSettingField> source) {
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.SetString(GetMappingSettingKey(prefix, mappingId, "AxisDirectionMappingClass").c_str(),
                        className);
    variables.SetInteger(GetMappingSettingKey(prefix, mappingId, "Stick").c_str(), stick);
    variables.SetInteger(GetMappingSettingKey(prefix, mappingId, "Direction").c_str(), direction);
    for (const MappingSettingField& f : source) {
        variables.SetInteger(GetMappingSettingKey(prefix, mappingId, f.field).c_str(), f.value);
    }
    variables.Save();
}

// Pass the same field names that were given when writing, because a source field left out of the
// list stays in the settings.
void ClearAxisDirectionMappingSettings(ConsoleVariable& variables, const std::string& mappingId,
                                       std::initializer_list<const char*> sourceFields) {
    const char* prefix = AxisDirectionMappingsSettingsPrefix;
    variables.ClearVariable(GetMappingSettingKey(prefix, mappingId, "Stick").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, mappingId, "Direction").c_str());
    variables.ClearVariable(GetMappingSettingKey(prefix, mappingId, "AxisDirectionMappingClass").c_str());
    for (const char* field : sourceFields) {
        variables.ClearVariable(GetMappingSettingKey(prefix, mappingId, field).c_str());
    }
    variables.Save();
}

} // namespace Kit
