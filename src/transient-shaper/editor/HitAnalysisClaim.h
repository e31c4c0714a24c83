#pragma once

#include "transient-shaper/HitAnalysis.h"

// One editor's claim on its processor's hit analysis, which the audio thread runs only while an
// editor shows what it gathers: held while the editor is open and its window shown, let go while
// a host hides the window and when the editor closes. Claims are counted, so every editor of one
// processor holds its own. The audio thread clears the analysis when it turns off or on, so a
// window shown again starts its history afresh, as a newly opened one does. Message thread only.
class HitAnalysisClaim
{
public:
    explicit HitAnalysisClaim(HitAnalysis& analysisToClaim) : analysis(analysisToClaim) {}
    ~HitAnalysisClaim() { hold(false); }

    HitAnalysisClaim(const HitAnalysisClaim&) = delete;
    HitAnalysisClaim& operator=(const HitAnalysisClaim&) = delete;

    void hold(bool wanted)
    {
        if (wanted == held)
            return;
        held = wanted;
        if (wanted)
        {
            analysis.editorCount.fetch_add(1);
            analysis.active.store(true, std::memory_order_release);
        }
        else if (analysis.editorCount.fetch_sub(1) == 1)
        {
            analysis.active.store(false, std::memory_order_release);
        }
    }

private:
    HitAnalysis& analysis;
    bool held = false;
};
