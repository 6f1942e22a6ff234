#pragma once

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

} // namespace Kit
