/*
 * Helpers shared by both preset tables: a file name built from a preset's name with each "&"
 * spelled "and" plus the family's extension, XML escaping of "&" alone, and the list of both
 * families in the order the generator writes them.
 */
#include "FactoryPresetTable.h"

namespace factory_presets
{
std::string fileNameFor(const Family& family, const Preset& preset)
{
    std::string name;
    for (const char* c = preset.name; *c != 0; ++c)
        name += *c == '&' ? std::string("and") : std::string(1, *c);
    return name + family.extension;
}

std::string escapeXml(const char* text)
{
    std::string escaped;
    for (const char* c = text; *c != 0; ++c)
        escaped += *c == '&' ? std::string("&amp;") : std::string(1, *c);
    return escaped;
}

std::vector<const Family*> allFamilies()
{
    return { &qn01Family(), &qn02Family() };
}
} // namespace factory_presets
