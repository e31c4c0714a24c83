/*
 * Defines the transient-shaper family: its folder, extension, seventeen parameter columns and one
 * row per factory preset, together with the renderer that writes a row as its embedded preset
 * text. Unlike the compressor format, each value becomes an attribute named after its column on a
 * single QN02Preset element, so every column id must be a valid XML attribute name. Each row must
 * hold as many values as there are columns. The generator reaches the family through qn02Family
 * and calls render once per preset; escaping uses the shared escapeXml.
 */
#include "FactoryPresetTable.h"

namespace factory_presets
{
namespace
{
// One line per preset: the XML declaration, an empty line, then a single empty element whose
// attributes are the schema version, category, name and every value, and a final LF.
std::string renderQN02(const Family& family, const Preset& preset)
{
    // The same declaration and empty line as the QN01 texts; only the element that follows
    // differs.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";
    // Attribute order is schemaVersion, category, name, then the columns. Only category and name
    // are escaped, so "Toms & Percussion" becomes "Toms &amp; Percussion".
    text += "<QN02Preset schemaVersion=\"3\" category=\"" + escapeXml(preset.category) + "\" name=\""
            + escapeXml(preset.name) + "\"";

    // Each column appends an attribute in column order; the Init row, for instance, starts
    // strike="0" body="0" tail="0" amount="100". values[i] is not bounds-checked, so a short row
    // must never reach this loop, which the generator's count check prevents.
    for (size_t i = 0; i < family.columns.size(); ++i)
        text += std::string(" ") + family.columns[i] + "=\"" + preset.values[i] + "\"";

    // The element closes itself and the text ends with the final LF; there is no separate closing
    // tag.
    text += "/>\n";
    return text;
}
} // namespace

// A function-local static built on the first call; every caller shares the returned reference.
// Reading the choice lists below, the Snare rows use focus 2 (Mid), and Drive Strike uses
// driveTarget 1 (Strike). The four Drive rows lower the output as drive rises, pairing 30, 35, 45
// and 55 with -0.1, -0.2, -0.3 and -0.4.
const Family& qn02Family()
{
    // Focus and drive target are choice indices (Full, Low, Mid, High; All, Strike, Body, Tail),
    // switches 0 or 1.
    // A hand-aligned table, one preset a row: the formatter leaves it as it is.
    // clang-format off
    static const Family family {
        "qn02/presets",
        ".qn02preset",
        { "strike", "body", "tail", "amount", "contour", "drive", "strikeTime", "bodyTime", "tailTime", "input", "mix",
          "output", "focus", "driveTarget", "externalTrigger", "sensitivity", "driveComp" },
        {
            //                                               strike body   tail   amount contour drive sTime  bTime  tTime  input  mix    output focus  target extTrg sens   dComp
            { "Kick Punch",         "Kick",              { "5",   "0",   "-3",  "100", "-10", "0",   "12",  "80",  "300", "0",   "100", "0",   "1",   "0",   "0",   "50",  "1" } },
            { "Kick Tighten",       "Kick",              { "2",   "-4",  "-10", "100", "-30", "0",   "20",  "90",  "200", "0",   "100", "0",   "1",   "0",   "0",   "50",  "1" } },
            { "Kick Weight",        "Kick",              { "-2",  "4",   "2",   "100", "0",   "0",   "15",  "120", "300", "0",   "100", "0",   "1",   "0",   "0",   "50",  "1" } },
            { "Snare Crack",        "Snare",             { "6",   "-2",  "-4",  "100", "0",   "0",   "8",   "60",  "250", "0",   "100", "0",   "2",   "0",   "0",   "50",  "1" } },
            { "Snare Dry Room",     "Snare",             { "2",   "0",   "-12", "100", "0",   "0",   "20",  "90",  "400", "0",   "100", "0",   "2",   "0",   "0",   "50",  "1" } },
            { "Snare Fatten",       "Snare",             { "1",   "5",   "1",   "100", "20",  "0",   "15",  "90",  "300", "0",   "100", "0",   "2",   "0",   "0",   "50",  "1" } },
            { "Percussion Snap",    "Toms & Percussion", { "6",   "-3",  "-8",  "100", "-40", "0",   "6",   "40",  "150", "0",   "100", "0",   "3",   "0",   "0",   "50",  "1" } },
            { "Tom Attack",         "Toms & Percussion", { "5",   "2",   "-6",  "100", "0",   "0",   "15",  "110", "450", "0",   "100", "0",   "1",   "0",   "0",   "50",  "1" } },
            { "Overheads Soften",   "Room & Overheads",  { "-5",  "0",   "2",   "100", "30",  "0",   "10",  "90",  "400", "0",   "100", "0",   "3",   "0",   "0",   "50",  "1" } },
            { "Room Reveal",        "Room & Overheads",  { "-3",  "3",   "6",   "100", "40",  "0",   "20",  "150", "800", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Room Shorten",       "Room & Overheads",  { "2",   "-2",  "-14", "100", "20",  "0",   "20",  "90",  "350", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Bass Even",          "Bass",              { "-3",  "3",   "1",   "100", "50",  "0",   "25",  "150", "500", "0",   "100", "0",   "1",   "0",   "0",   "50",  "1" } },
            { "Bass Pluck",         "Bass",              { "4",   "1",   "-2",  "100", "30",  "0",   "20",  "120", "400", "0",   "100", "0",   "1",   "0",   "0",   "50",  "1" } },
            { "Loop Punch",         "Loops & Mix",       { "4",   "0",   "-3",  "100", "10",  "0",   "12",  "80",  "300", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Loop Tighten",       "Loops & Mix",       { "2",   "-3",  "-8",  "100", "-20", "0",   "20",  "90",  "250", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Mix Transient Lift", "Loops & Mix",       { "2",   "0",   "0",   "100", "40",  "0",   "10",  "60",  "200", "0",   "50",  "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Parallel Smack",     "Loops & Mix",       { "8",   "2",   "-6",  "100", "0",   "0",   "20",  "90",  "300", "0",   "40",  "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Key Duck Tail",      "External Trigger",  { "0",   "-6",  "-18", "100", "30",  "0",   "20",  "150", "500", "0",   "100", "0",   "0",   "0",   "1",   "50",  "1" } },
            { "Key Shape",          "External Trigger",  { "3",   "0",   "-6",  "100", "0",   "0",   "15",  "100", "400", "0",   "100", "0",   "0",   "0",   "1",   "50",  "1" } },
            { "Drive All",          "Drive",             { "0",   "0",   "0",   "100", "0",   "30",  "20",  "90",  "300", "0",   "100", "-0.1", "0",   "0",   "0",   "50",  "1" } },
            { "Drive Body Warmth",  "Drive",             { "0",   "2",   "0",   "100", "0",   "35",  "20",  "90",  "300", "0",   "100", "-0.2", "0",   "2",   "0",   "50",  "1" } },
            { "Drive Strike",       "Drive",             { "3",   "0",   "0",   "100", "0",   "45",  "20",  "90",  "300", "0",   "100", "-0.3", "0",   "1",   "0",   "50",  "1" } },
            { "Drive Tail Grit",    "Drive",             { "0",   "0",   "2",   "100", "0",   "55",  "20",  "90",  "500", "0",   "100", "-0.4", "0",   "3",   "0",   "50",  "1" } },
            { "Body",               "Utility",           { "0",   "4",   "-2",  "100", "25",  "0",   "20",  "90",  "300", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Init",               "Utility",           { "0",   "0",   "0",   "100", "0",   "0",   "20",  "90",  "300", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Long Tail",          "Utility",           { "-2",  "0",   "5",   "100", "40",  "0",   "20",  "90",  "600", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Punch",              "Utility",           { "4",   "0",   "-3",  "100", "0",   "0",   "20",  "90",  "300", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
            { "Tighten",            "Utility",           { "2",   "-2",  "-6",  "100", "-40", "0",   "20",  "90",  "200", "0",   "100", "0",   "0",   "0",   "0",   "50",  "1" } },
        },
        renderQN02,
    };
    // clang-format on
    return family;
}
} // namespace factory_presets
