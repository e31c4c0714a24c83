#pragma once

// Strict decimal parser shared by both plug-ins' parameter texts, state and preset readers
// and typed values in the editors. Accepts an optional sign ("-", "+" or U+2212), digits and
// at most one decimal separator ("." or ","), surrounded by optional space, tab, LF or CR.
// No exponent, no thousands separator, no hexadecimal. Returns false and leaves value
// untouched when the whole text is not one such number or the result is not finite.
bool parseNumber(const char* text, double& value);
