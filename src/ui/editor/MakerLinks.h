#pragma once

#include <juce_core/juce_core.h>

// The maker's web site and support address, set once by the build (a vendor build can
// change them) and used by both editors' ABOUT links and help texts.
namespace qn01
{
juce::String makerWebHost();        // "korvaleaudio.com"
juce::String makerSiteName();       // as named in the "Manual" help text
juce::String makerSupportAddress(); // "support@korvaleaudio.com"

// https://<host>/plugins/<productKey>/manual, e.g. the product key "qn-01".
juce::URL makeManualUrl(const juce::String& productKey);
// https://<host>/notices
juce::URL makeNoticesUrl();
// https://<host>/support
juce::URL makeSupportUrl();
} // namespace qn01
