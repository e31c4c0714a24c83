// Writes every factory preset file under a resources folder from the tables, or with --check
// compares the files there with what it would write and lists every difference.
//
//   generate-factory-presets [--check] <resources folder>

#include "FactoryPresetTable.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace
{
// Reads the whole file in binary mode, so line ends are compared exactly as stored; returns false
// only when the file cannot be opened, and contents is then left untouched.
bool readFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (! in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Creates or truncates the file and writes the text byte for byte; the result is the stream state
// afterwards, so a failed open or a short write both return false. The folder itself is not
// created here and must already exist.
bool writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return static_cast<bool>(out);
}
} // namespace

int main(int argc, char** argv)
{
    // "--check" counts only as the first of exactly two arguments; with a single argument,
    // whatever it is, including "--check", is taken as the folder.
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;

    // Exit code 2 is kept for wrong usage, apart from 1 for differences or failures.
    if (argc != (check ? 3 : 2))
    {
        std::cerr << "usage: " << argv[0] << " [--check] <resources folder>\n";
        return 2;
    }

    const std::string resources = argv[argc - 1];
    int problems = 0;

    for (const auto* family : factory_presets::allFamilies())
    {
        for (const auto& preset : family->presets)
        {
            // render reads values[i] for every column, so a row whose count differs is reported
            // and skipped instead of being rendered.
            if (preset.values.size() != family->columns.size())
            {
                std::cerr << preset.name << ": " << preset.values.size() << " values for " << family->columns.size()
                          << " columns\n";
                ++problems;
                continue;
            }

            const auto path = resources + "/" + family->folder + "/" + factory_presets::fileNameFor(*family, preset);
            const auto text = family->render(*family, preset);

            if (check)
            {
                std::string existing;
                // A file that is missing or cannot be opened counts as a difference, just like
                // mismatched text.
                if (! readFile(path, existing) || existing != text)
                {
                    std::cerr << path << " differs from the table\n";
                    ++problems;
                }
            }
            else if (! writeFile(path, text))
            {
                std::cerr << "cannot write " << path << "\n";
                ++problems;
            }
        }
    }

    // All problems are reported before the tool exits; any one of them makes the exit code 1.
    return problems == 0 ? 0 : 1;
}
