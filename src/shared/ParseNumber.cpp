/*
 * Rewrites the number text into a small ASCII buffer and reads it with a classic-locale stream.
 * Surrounding whitespace is trimmed, one leading sign (ASCII or the UTF-8 minus) becomes '-', a
 * comma becomes '.', and a trailing separator gets a '0'. Any other character, a second separator
 * or a text with no digit fails before the stream is reached.
 */
#include "shared/ParseNumber.h"

#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

namespace
{
bool isTrimmedSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Longest number text we accept, including a leading minus.
constexpr int maxNumberCharacters = 63;
} // namespace

bool parseNumber(const char* text, double& value)
{
    if (text == nullptr)
        return false;

    const char* begin = text;
    // strlen requires a NUL-terminated text; begin and end are then narrowed from both sides.
    const char* end = text + std::strlen(text);

    while (begin < end && isTrimmedSpace(*begin))
        ++begin;
    while (end > begin && isTrimmedSpace(end[-1]))
        --end;

    if (begin == end)
        return false;

    bool negative = false;
    const auto first = static_cast<unsigned char>(*begin);

    // Only the full three-byte sequence counts; any other text starting with byte 0xE2 fails.
    if (first == 0xE2)
    {
        // U+2212 MINUS SIGN in UTF-8 is E2 88 92.
        if (end - begin < 3 || static_cast<unsigned char>(begin[1]) != 0x88
            || static_cast<unsigned char>(begin[2]) != 0x92)
            return false;
        negative = true;
        begin += 3;
    }
    else if (*begin == '-')
    {
        negative = true;
        ++begin;
    }
    else if (*begin == '+')
    {
        ++begin;
    }

    // A bare sign fails here; "- 5" passes this point but fails on the inner space below.
    if (begin == end)
        return false;

    // The extra byte leaves room for the terminator written after the loop.
    char buffer[maxNumberCharacters + 1] = {};
    int length = 0;

    if (negative)
        buffer[length++] = '-';

    bool seenSeparator = false;
    // ".5" is accepted, since a digit follows the separator; "." alone fails the seenDigit check.
    bool seenDigit = false;

    for (const char* p = begin; p < end; ++p)
    {
        const char c = *p;
        char stored;

        if (c >= '0' && c <= '9')
        {
            stored = c;
            seenDigit = true;
        }
        else if (c == '.' || c == ',')
        {
            if (seenSeparator)
                return false;
            seenSeparator = true;
            stored = '.';
        }
        else
        {
            return false;
        }

        // The minus sign counts toward the limit, so a negative number may hold one digit fewer.
        if (length >= maxNumberCharacters)
            return false;
        buffer[length++] = stored;
    }

    if (! seenDigit)
        return false;

    // length is at least 1 here because a digit was seen; for example, "-3," becomes "-3.0".
    if (buffer[length - 1] == '.')
    {
        // "5." reads as "5.0"; there must still be room for the appended digit.
        if (length >= maxNumberCharacters)
            return false;
        buffer[length++] = '0';
    }

    buffer[length] = '\0';

    std::istringstream stream(buffer);
    // The classic locale keeps '.' as the decimal point whatever the global locale is.
    stream.imbue(std::locale::classic());
    double result = 0.0;
    stream >> result;

    // peek reaching eof proves the stream consumed the whole buffer.
    if (stream.fail() || stream.peek() != std::char_traits<char>::eof() || ! std::isfinite(result))
        return false;

    value = result;
    return true;
}
