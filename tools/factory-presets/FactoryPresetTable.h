#pragma once

// The factory presets of both plug-ins, one table per plug-in. The generator writes the
// embedded preset files from these tables; the tests read the embedded texts back against
// them. Values are kept as the exact texts the files carry ("-0.1", "2.5").

#include <string>
#include <vector>

namespace factory_presets
{
struct Preset
{
    const char* name;
    const char* category;
    std::vector<const char*> values; // in the order of the family's columns
};

struct Family
{
    const char* folder;               // below resources/
    const char* extension;            // file extension of the family's presets
    std::vector<const char*> columns; // parameter ids, in the order the texts list them
    std::vector<Preset> presets;      // in list order
    std::string (*render)(const Family&, const Preset&);
};

// Characters that would be awkward in a file name are spelled out ("&" becomes "and").
std::string fileNameFor(const Family& family, const Preset& preset);

// text with "&" written as "&amp;", the only character the preset texts need escaped.
std::string escapeXml(const char* text);

const Family& qn01Family();
const Family& qn02Family();

// Every family the generator writes.
std::vector<const Family*> allFamilies();
} // namespace factory_presets
