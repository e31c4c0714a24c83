// The panel's fixed data: where each knob sits and what it controls, the readout's names
// and the page each control brings up, and QN-02's own help rows.
#include "transient-shaper/editor/QN02RackPanel.h"

#include "ui/editor/HelpTable.h"

// Appended by literal concatenation to each knob's help text; the selector, switch, setting and
// page rows omit it, and Sensitivity carries its own reset hint.
#define DOUBLE_CLICK_HINT "\n\nDouble-click to reset;\nright-click to enter a value."

// Knob index = construction order; the control id is the parameter's row in the processor's
// table. Primary knobs are the large fluted ones of the top row.
const std::array<QN02RackPanel::KnobRow, QN02RackPanel::numKnobs> QN02RackPanel::knobTable { {
    { "Strike", true, 86, 115, 0 },
    { "Body", true, 204, 115, 1 },
    { "Tail", true, 322, 115, 2 },
    { "Strike length", false, 86, 245, 6 },
    { "Body length", false, 189, 245, 7 },
    { "Tail reach", false, 292, 245, 8 },
    { "Amount", true, 958, 115, 3 },
    { "Mix", true, 1076, 115, 10 },
    { "Contour", false, 528, 245, 4 },
    { "Drive", false, 626, 245, 5 },
    { "Output", false, 0, 0, outputControl }, // placed on its own: the gain knob
} };

// Indexed by control id: entries 0..11 follow the processor's parameter table, so INPUT and OUTPUT
// must sit where the table has "input" and "output", and the last four follow focusControlId,
// driveTargetControl, triggerControl and deltaControl.
const std::array<const char*, QN02RackPanel::numControls> QN02RackPanel::controlDisplayNames {
    "STRIKE",     "BODY",  "TAIL", "AMOUNT", "CONTOUR", "DRIVE",        "STRIKE LENGTH", "BODY LENGTH",
    "TAIL REACH", "INPUT", "MIX",  "OUTPUT", "FOCUS",   "DRIVE TARGET", "TRIGGER",       "DELTA",
};

// The page a user focus brings up, indexed by control id: for example id 3, AMOUNT, goes to
// TRANSIENTS and id 5, DRIVE, goes to COLOUR.
const std::array<int, QN02RackPanel::numControls> QN02RackPanel::controlPageTable {
    shapePage, shapePage,      shapePage,      transientsPage, detectPage, colourPage, shapePage,  shapePage,
    shapePage, transientsPage, transientsPage, transientsPage, detectPage, colourPage, detectPage, transientsPage,
};

namespace qn02
{
namespace
{
// Rows are found by exact key: knob rows by the spec's name in wireKnobs, the others by the
// literal keys used in wiring and in tooltipAt, so a key must match its lookup character for
// character.
const qn01::HelpEntry ownHelpRows[] = {
    { "Strike", "Strike: boosts or cuts the initial attack." DOUBLE_CLICK_HINT },
    { "Body", "Body: boosts or cuts the sustain\nimmediately after Strike." DOUBLE_CLICK_HINT },
    { "Tail", "Tail: boosts or cuts the decay after Body." DOUBLE_CLICK_HINT },
    { "Amount", "Amount: scales the Strike, Body and\nTail gain changes together." DOUBLE_CLICK_HINT },
    { "Contour", "Contour: left for tighter transitions and more responsive detection, right for smoother "
                 "transitions and more selective detection." DOUBLE_CLICK_HINT },
    { "Drive", "Drive: adds saturation after\nenvelope shaping." DOUBLE_CLICK_HINT },
    { "Strike length", "Strike length: sets Strike length\nbefore handing over to Body." DOUBLE_CLICK_HINT },
    { "Body length", "Body length: sets Body length after\nStrike, before handing over to Tail." DOUBLE_CLICK_HINT },
    { "Tail reach", "Tail reach: sets Tail length." DOUBLE_CLICK_HINT },
    { "Mix", "Mix: blends the original dry signal\nwith the shaped and driven signal." DOUBLE_CLICK_HINT },
    { "Output", "Output: adjusts the final level after Mix." DOUBLE_CLICK_HINT },
    { "FOCUS selector", "Focus: selects the frequency range used to detect hits." },
    { "DRIVE TARGET selector",
      "Drive target: applies saturation to the whole signal or the Strike, Body or Tail region." },
    { "TRIGGER switch", "Trigger source: INT detects hits in this track. EXT uses the signal routed to "
                        "QN-02" KORVALE_UTF8_APOSTROPHE "s External Trigger input." },
    { "DELTA switch", "Delta: hear the difference between\nthe processed output and dry signal." },
    { "Safety clip", "Safety clip: soft-clips after Output, keeping the processed output at or below 0 dBFS. "
                     "Levels below " KORVALE_UTF8_MINUS "1 dBFS are unchanged." },
    { "Sensitivity",
      "Sensitivity: sets how much quieter than the recent level a hit can be and still be detected. "
      "Higher values catch ghost notes and hits under louder sounds.\n\nDouble-click to reset to 50 %." },
    { "Drive comp", "Drive comp: restores level after Drive, following Drive target, so colour can be judged at "
                    "equal loudness. Matched for material peaking around " KORVALE_UTF8_MINUS "6 dBFS; louder "
                    "material still comes down slightly." },
    { "Transients page", "Transients: displays one bar with processed and original audio, detected hits and applied "
                         "gain. Boosts appear above the centre line; cuts below." },
    { "Shape page", "Shape: overlays up to six recent hits across the Strike, Body and Tail regions. The gain trace "
                    "shows the applied shaping; the dashed line shows the target." },
    { "Detect page", "Detect: displays the key after Focus filtering, the detected hits and the selected Focus band." },
    { "Colour page", "Colour: shows Drive influence alongside\nthe saturation curve." },
};
} // namespace

const qn01::HelpTable& helpTable()
{
    // helpRows builds the table from ownHelpRows; a function-local static is initialised once,
    // even when the first calls run concurrently, and the returned reference stays valid for the
    // rest of the program.
    static const qn01::HelpTable table { qn01::helpRows(ownHelpRows) };
    return table;
}
} // namespace qn02
