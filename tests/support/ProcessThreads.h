#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvale::test
{
// The ids of this process's threads whose name is name (Linux keeps at most 15 characters).
inline std::vector<int> threadsNamed(const char* name)
{
    std::vector<int> ids;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return ids;
    while (const dirent* entry = readdir(tasks))
    {
        const int id = std::atoi(entry->d_name);
        if (id <= 0)
            continue;
        char path[64];
        char comm[32] = {};
        std::snprintf(path, sizeof(path), "/proc/self/task/%d/comm", id);
        FILE* file = std::fopen(path, "r");
        if (file == nullptr)
            continue;
        const bool read = std::fgets(comm, sizeof(comm), file) != nullptr;
        std::fclose(file);
        comm[std::strcspn(comm, "\n")] = '\0';
        if (read && std::strcmp(comm, name) == 0)
            ids.push_back(id);
    }
    closedir(tasks);
    return ids;
}
} // namespace korvale::test
