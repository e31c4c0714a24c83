/*
 * Reads the maker's web host, site name and support address from values the build must define, and
 * the #error stops any build that leaves one of them out. The manual, notices and support links
 * are built as https URLs on that host by appending a fixed path.
 */
#include "ui/editor/MakerLinks.h"

#if ! defined(KORVALE_MAKER_WEB_HOST) || ! defined(KORVALE_MAKER_SITE_NAME) || ! defined(KORVALE_MAKER_SUPPORT_ADDRESS)
#error "the kit's build defines the maker's web host, site name and support address"
#endif

namespace qn01
{
namespace
{
juce::URL onMakerSite(const juce::String& path)
{
    // No slash is added between host and path, so every path passed in must start with one, e.g.
    // "/notices".
    return juce::URL("https://" + makerWebHost() + path);
}
} // namespace

juce::String makerWebHost()
{
    return KORVALE_MAKER_WEB_HOST;
}

juce::String makerSiteName()
{
    return KORVALE_MAKER_SITE_NAME;
}

juce::String makerSupportAddress()
{
    return KORVALE_MAKER_SUPPORT_ADDRESS;
}

juce::URL makeManualUrl(const juce::String& productKey)
{
    return onMakerSite("/plugins/" + productKey + "/manual");
}

juce::URL makeNoticesUrl()
{
    return onMakerSite("/notices");
}

juce::URL makeSupportUrl()
{
    return onMakerSite("/support");
}
} // namespace qn01
