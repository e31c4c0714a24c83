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

std::vector<const Family*> allFamilies()
{
    return { &qn01Family() };
}
} // namespace factory_presets
