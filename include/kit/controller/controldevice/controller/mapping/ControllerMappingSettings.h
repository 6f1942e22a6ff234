#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

// What every mapping class needs to persist itself in the console variables.
namespace Kit {

class ConsoleVariable;

inline constexpr const char* ButtonMappingsSettingsPrefix = "gControllers.ButtonMappings.";
inline constexpr const char* AxisDirectionMappingsSettingsPrefix = "gControllers.AxisDirectionMappings.";
inline constexpr const char* GyroMappingsSettingsPrefix = "gControllers.GyroMappings.";
inline constexpr const char* LEDMappingsSettingsPrefix = "gControllers.LEDMappings.";
inline constexpr const char* RumbleMappingsSettingsPrefix = "gControllers.RumbleMappings.";

// The console variable holding one field of a mapping: prefix, id, a dot and the field, as in
// "gControllers.ButtonMappings.P0-B32768-KB45.Bitmask".
std::string GetMappingSettingKey(const char* prefix, const std::string& mappingId, const char* field);

// The console variables, or std::runtime_error "<owner> requires ConsoleVariable dependency" when
// the mapping was made without them.
ConsoleVariable& RequireMappingConsoleVariables(const std::shared_ptr<ConsoleVariable>& consoleVariables,
                                                const char* owner);

// One integer field of a mapping's source (the key, button or axis it reads).
struct MappingSettingField {
    const char* field;
    std::int32_t value;
};

// Stores an axis-direction mapping: its class first, then stick, direction and the source's fields,
// then saves.
void WriteAxisDirectionMappingSettings(ConsoleVariable& variables, const std::string& mappingId,
                                       const char* className, std::int32_t stick, std::int32_t direction,
                                       std::initializer_list<MappingSettingField> source);
// Removes stick and direction, then the class, then the source's fields, then saves.
void ClearAxisDirectionMappingSettings(ConsoleVariable& variables, const std::string& mappingId,
                                       std::initializer_list<const char*> sourceFields);

} // namespace Kit
