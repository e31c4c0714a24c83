/*
 * Carries control characters through XML text by swapping their numeric references for three-byte
 * placeholders in the U+FDD0 range, then mapping decoded placeholders back to single bytes.
 * replaceControlCharacterReferences changes text only when it holds a forbidden control reference
 * and no placeholder of its own, so restoreControlCharacters can take every placeholder it meets
 * as a swapped control.
 */
#include "shared/XmlControlCharacters.h"

namespace korvale
{
namespace
{
// U+FDD0 .. U+FDEF in UTF-8: EF B7 90 .. EF B7 AF.
constexpr unsigned char placeholderLead = 0xef;
constexpr unsigned char placeholderSecond = 0xb7;
constexpr unsigned char placeholderFirstLast = 0x90;
constexpr unsigned char placeholderLastLast = 0xaf;

bool isPlaceholderAt(const std::string& text, size_t i)
{
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == placeholderLead
           && static_cast<unsigned char>(text[i + 1]) == placeholderSecond
           && static_cast<unsigned char>(text[i + 2]) >= placeholderFirstLast
           && static_cast<unsigned char>(text[i + 2]) <= placeholderLastLast;
}

bool isForbiddenControl(juce::int64 c)
{
    // Tab, newline and carriage return are left alone, 0 is not forbidden, and the -1 of a failed
    // parse never is.
    return c >= 1 && c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

bool isPlaceholderCode(juce::int64 c)
{
    return c >= 0xfdd0 && c <= 0xfdef;
}

// The character a numeric reference ("&#233;", "&#xe9;") at position i stands for, and its
// length; -1 when there is none.
juce::int64 numericReferenceAt(const std::string& text, size_t i, size_t& length)
{
    if (text.compare(i, 2, "&#") != 0)
        return -1;
    const bool hex = i + 2 < text.size() && (text[i + 2] == 'x' || text[i + 2] == 'X');
    size_t end = i + (hex ? 3 : 2);
    const size_t first = end;
    juce::int64 value = 0;
    constexpr juce::int64 beyondUnicode = 0x110000;
    for (; end < text.size(); ++end)
    {
        const int digit = hex ? juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(text[end]))
                              : (text[end] >= '0' && text[end] <= '9' ? text[end] - '0' : -1);
        if (digit < 0)
            break;
        // Capping at 0x110000 keeps a long digit run from overflowing while still placing it
        // beyond any placeholder or control.
        value = juce::jmin(beyondUnicode, value * (hex ? 16 : 10) + digit);
    }
    // Needs at least one digit and a closing semicolon: '&#;' and '&#12' both give -1.
    if (end == first || end >= text.size() || text[end] != ';')
        return -1;
    length = end + 1 - i;
    return value;
}

} // namespace

bool replaceControlCharacterReferences(std::string& text)
{
    if (text.find("&#") == std::string::npos)
        return false;

    bool any = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        size_t length = 0;
        const auto referenced = numericReferenceAt(text, i, length);
        // Text already holding a placeholder, raw or referenced, is left unchanged, since
        // restoring would turn it into a control character.
        if (isPlaceholderAt(text, i) || isPlaceholderCode(referenced))
            return false;
        any = any || isForbiddenControl(referenced);
    }
    if (! any)
        return false;

    std::string replaced;
    replaced.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        size_t length = 0;
        const auto referenced = numericReferenceAt(text, i, length);
        if (isForbiddenControl(referenced))
        {
            replaced += static_cast<char>(placeholderLead);
            replaced += static_cast<char>(placeholderSecond);
            // Reference code c becomes third byte 0x90 + c: '&#1;' becomes EF B7 91, and the
            // largest code 0x1f reaches 0xaf.
            replaced += static_cast<char>(placeholderFirstLast + referenced);
            i += length;
        }
        else
        {
            replaced += text[i++];
        }
    }
    text.swap(replaced);
    return true;
}

juce::String restoreControlCharacters(const char* utf8, size_t size)
{
    std::string restored(utf8, size);
    size_t kept = 0;
    // Compacts in place: each placeholder's three bytes shrink to one, so kept never passes i.
    for (size_t i = 0; i < restored.size(); ++kept)
    {
        if (isPlaceholderAt(restored, i))
        {
            // The third byte minus 0x90 gives the control back: EF B7 91 restores code 1.
            restored[kept] = static_cast<char>(static_cast<unsigned char>(restored[i + 2]) - placeholderFirstLast);
            i += 3;
        }
        else
        {
            restored[kept] = restored[i++];
        }
    }
    return juce::String::fromUTF8(restored.data(), static_cast<int>(kept));
}
} // namespace korvale
