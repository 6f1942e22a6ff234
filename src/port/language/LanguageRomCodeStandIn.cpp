// Other regions' ROMs are not known to this build yet: no file is recognised as one. The language
// code replaces this file.

#include "port/language/Language.h"

std::string Lang_LanguageRomCode(const std::string& /*path*/) {
    return {};
}
