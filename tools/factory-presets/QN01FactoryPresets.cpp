/*
 * Defines the compressor family: its folder, file extension, twenty parameter columns and one row
 * per factory preset, together with the renderer that turns a row into the text of its embedded
 * preset file. The generator reaches it through qn01Family and calls family.render once per
 * preset. The renderer pairs columns[i] with values[i], so each row must list as many values as
 * there are columns, in column order. Values are copied verbatim as text, so "-0.1" is written
 * exactly as "-0.1".
 */
#include "FactoryPresetTable.h"

namespace factory_presets
{
namespace
{
// The XML declaration, an empty line, the root with the schema version the factory texts were
// written in, one PARAM line per column, the closing tag; LF line ends throughout.
std::string escape(const char* text)
{
    // Builds the copy one character at a time: "&" becomes "&amp;" and every other byte is kept,
    // so "Guitars & Keys" is written "Guitars &amp; Keys". Quotes and angle brackets pass through
    // unchanged; no name or category in the table contains them.
    std::string escaped;
    for (const char* c = text; *c != 0; ++c)
        escaped += *c == '&' ? std::string("&amp;") : std::string(1, *c);
    return escaped;
}

// This output is what --check compares against byte for byte, so any change to spacing, attribute
// order or the schema version here appears as a difference in every QN01 preset file.
std::string renderQN01(const Family& family, const Preset& preset)
{
    // The declaration is followed by an empty line before the root element.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";
    // Attribute order is schemaVersion, category, name. Only category and name go through escape;
    // the ids and values are written as they stand.
    text += "<QN01State schemaVersion=\"9\" category=\"" + escape(preset.category) + "\" name=\"" + escape(preset.name)
            + "\">\n";

    // One indented PARAM per column, in column order. values[i] is indexed without a bounds check,
    // which is why the generator skips any row whose count differs. For "Lead Level" the first
    // line is <PARAM id="threshold" value="-24"/>.
    for (size_t i = 0; i < family.columns.size(); ++i)
        text += std::string("  <PARAM id=\"") + family.columns[i] + "\" value=\"" + preset.values[i] + "\"/>\n";

    // The closing tag ends the text with a final LF.
    text += "</QN01State>\n";
    return text;
}
} // namespace

// A function-local static, built on the first call and shared by every later caller, so the
// returned reference stays valid for the whole program. For example, "Air & Drive Showcase" is
// written to "Air and Drive Showcase.qn01preset", while its name attribute reads "Air &amp; Drive
// Showcase".
const Family& qn01Family()
{
    // A hand-aligned table, one preset a row: the formatter leaves it as it is.
    // clang-format off
    static const Family family {
        "qn01/presets",
        ".qn01preset",
        { "threshold", "ratio", "attack", "release", "knee", "makeup", "sidechainHPF", "drive", "contour", "air",
          "sidechainGain", "warmth", "output", "mix", "sidechainSource", "adaptiveRecovery", "inputTrim", "link",
          "smoothPeak", "driveComp" },
        {
            //                                        thresh  ratio   att    rel    knee  makeup  hpf    drive  contour air  scGain warmth output  mix    scSrc adapt trim  link   smooth dComp
            { "Lead Level",           "Vocals",         { "-24", "3",   "8",  "120", "8",  "4",   "80",  "10", "20",  "15", "0", "20", "0",    "100", "0", "1", "0", "100", "1", "1" } },
            { "Rap Upfront",          "Vocals",         { "-28", "6",   "2",  "60",  "3",  "7",   "120", "30", "-20", "25", "0", "30", "-0.1", "100", "0", "0", "0", "100", "1", "1" } },
            { "Smooth Ballad",        "Vocals",         { "-22", "2.5", "15", "250", "12", "3",   "60",  "5",  "60",  "20", "0", "30", "0",    "100", "0", "1", "0", "100", "1", "1" } },
            { "Tight Pop",            "Vocals",         { "-26", "5",   "3",  "70",  "4",  "6",   "100", "20", "-30", "30", "0", "25", "-0.1", "100", "0", "0", "0", "100", "1", "1" } },
            { "Bus Glue",             "Drums",          { "-20", "2",   "30", "200", "6",  "2",   "60",  "15", "30",  "10", "0", "20", "0",    "100", "0", "1", "0", "100", "1", "1" } },
            { "Kick Control",         "Drums",          { "-16", "4",   "10", "60",  "6",  "3",   "0",   "10", "-20", "0",  "0", "30", "0",    "100", "0", "0", "0", "100", "1", "1" } },
            { "Overheads Gentle",     "Drums",          { "-20", "2",   "25", "150", "10", "2",   "120", "0",  "40",  "25", "0", "0",  "0",    "100", "0", "0", "0", "100", "1", "1" } },
            { "Room Crush",           "Drums",          { "-36", "12",  "1",  "120", "2",  "12",  "0",   "50", "-50", "30", "0", "40", "-2.3", "100", "0", "0", "0", "100", "1", "1" } },
            { "Snare Snap",           "Drums",          { "-18", "4",   "15", "80",  "4",  "4",   "0",   "25", "-40", "20", "0", "15", "-0.1", "100", "0", "0", "0", "100", "1", "1" } },
            { "Even Bass",            "Bass",           { "-22", "4",   "20", "150", "8",  "4",   "0",   "10", "30",  "0",  "0", "30", "0",    "100", "0", "1", "0", "100", "1", "1" } },
            { "Tight Pick",           "Bass",           { "-20", "5",   "5",  "80",  "4",  "4",   "0",   "20", "-30", "15", "0", "20", "-0.1", "100", "0", "0", "0", "100", "1", "1" } },
            { "Warm DI",              "Bass",           { "-20", "3",   "15", "120", "10", "3",   "0",   "35", "20",  "0",  "0", "60", "-0.2", "100", "0", "0", "0", "100", "1", "1" } },
            { "Acoustic Even",        "Guitars & Keys", { "-22", "3",   "12", "120", "8",  "3",   "80",  "0",  "20",  "25", "0", "10", "0",    "100", "0", "0", "0", "100", "1", "1" } },
            { "Electric Body",        "Guitars & Keys", { "-18", "3",   "20", "150", "8",  "2",   "100", "20", "0",   "10", "0", "30", "-0.1", "100", "0", "0", "0", "100", "1", "1" } },
            { "Piano Gentle",         "Guitars & Keys", { "-18", "2",   "25", "200", "12", "2",   "0",   "0",  "50",  "10", "0", "0",  "0",    "100", "0", "1", "0", "100", "1", "1" } },
            { "Dense Modern",         "Mix Bus",        { "-20", "3",   "10", "120", "6",  "3",   "80",  "15", "0",   "15", "0", "20", "0",    "100", "0", "0", "0", "100", "1", "1" } },
            { "Gentle Glue",          "Mix Bus",        { "-14", "1.5", "30", "300", "12", "1",   "60",  "0",  "40",  "0",  "0", "0",  "0",    "100", "0", "1", "0", "100", "1", "1" } },
            { "Stereo Width-Safe",    "Mix Bus",        { "-16", "2",   "20", "200", "10", "1.5", "80",  "0",  "30",  "0",  "0", "0",  "0",    "100", "0", "0", "0", "60",  "1", "1" } },
            { "Bass Weight",          "Parallel",       { "-34", "8",   "5",  "150", "4",  "8",   "0",   "25", "20",  "0",  "0", "40", "-0.1", "40",  "0", "0", "0", "100", "1", "1" } },
            { "NY Drums",             "Parallel",       { "-40", "10",  "1",  "100", "0",  "10",  "0",   "30", "-30", "20", "0", "30", "-0.1", "40",  "0", "0", "0", "100", "1", "1" } },
            { "Vocal Lift",           "Parallel",       { "-36", "6",   "3",  "120", "6",  "8",   "120", "20", "0",   "30", "0", "20", "-0.1", "35",  "0", "0", "0", "100", "1", "1" } },
            { "Kick Duck Fast",       "Sidechain",      { "-24", "6",   "1",  "120", "6",  "0",   "0",   "0",  "-25", "0",  "0", "0",  "0",    "100", "1", "0", "0", "100", "1", "1" } },
            { "Kick Duck Smooth",     "Sidechain",      { "-24", "4",   "5",  "300", "10", "0",   "0",   "0",  "20",  "0",  "0", "0",  "0",    "100", "1", "0", "0", "100", "1", "1" } },
            { "Air & Drive Showcase", "Character",      { "-20", "3",   "10", "120", "8",  "2",   "0",   "75", "0",   "60", "0", "40", "-1",   "100", "0", "0", "0", "100", "1", "1" } },
            { "Warm Tape-ish",        "Character",      { "-18", "2",   "20", "150", "12", "1",   "0",   "55", "30",  "10", "0", "70", "-0.4", "100", "0", "0", "0", "100", "1", "1" } },
            { "Init",                 "Utility",        { "0",   "4",   "10", "100", "6",  "0",   "0",   "0",  "0",   "0",  "0", "0",  "0",    "100", "0", "0", "0", "100", "1", "1" } },
        },
        renderQN01,
    };
    // clang-format on
    return family;
}
} // namespace factory_presets
